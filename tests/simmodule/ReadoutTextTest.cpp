// The module's read-outs as drawn: their texts and rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>

#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"

#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"
#include "tests/support/TestSupport.h"

TEST(ReadoutText, ValueWithItsDecimalsTheUnitAndALineBreak) {
  struct Row {
    double dValue;
    int iPrecision;
    const char* szUnit;
    const char* szText;
  } rows[] = {
      {3.14159, 2, "bar", "3.14 bar\n"},
      {3.14159, 0, "bar", "3 bar\n"},
      {-0.5, 1, "", "-0.5 \n"},
      {2.0, 4, "C", "2.0000 C\n"},
      {2.0, 5, "C", ""},
      {2.0, -1, "C", ""},
  };
  for (const Row& row : rows) {
    char szText[260];
    FormatReadoutText(szText, sizeof szText, row.dValue, row.iPrecision, row.szUnit);
    EXPECT_STREQ(szText, row.szText) << row.iPrecision;
  }
}

TEST(ReadoutText, ModuleDrawsItsVisibleReadOutsScaledAtTheirPlaces) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(
      new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "", "", "", "", 0, &data));
  pModule->m_pStringGajger[0]->m_fCurrValue = 21.25;
  pModule->m_pStringGajger[0]->m_fScale = 2.0;
  pModule->m_pStringGajger[1]->m_iScreenX = -1;  // hidden
  pModule->m_pStringGajger[2]->m_bHideUnlessAll = true;
  delete pModule->m_pStringGajger[3];
  pModule->m_pStringGajger[3] = nullptr;

  SReadoutText aTexts[VOSTREL_READOUT_COUNT];
  ASSERT_EQ(pModule->CollectReadoutTexts(10, 20, false, aTexts), 3);
  EXPECT_STREQ(aTexts[0].szText, "42.5 \n");
  EXPECT_EQ(aTexts[0].rc.left, 597);
  EXPECT_EQ(aTexts[0].rc.top, 176);
  EXPECT_EQ(aTexts[0].rc.right, 697);
  EXPECT_EQ(aTexts[0].rc.bottom, 204);
  EXPECT_EQ(aTexts[1].rc.left, 10 + 1113);  // read-out 4
  EXPECT_STREQ(aTexts[1].szText, "0.0 \n");

  // With bAll the read-outs marked to hide are drawn too.
  ASSERT_EQ(pModule->CollectReadoutTexts(0, 0, true, aTexts), 4);
  EXPECT_EQ(aTexts[1].rc.left, 1010);
  pModule->RenderText(nullptr, 0, 0, true);
}

namespace {

// A font that records what it is asked to draw.
struct CRecordingFont : public ID3DXFont {
  struct SCall {
    bool bSprite;
    std::string sText;
    INT iCount;
    RECT rc;
    DWORD dwFormat;
    D3DCOLOR colour;
  };
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetDevice(IDirect3DDevice9**) override { return E_FAIL; }
  INT DrawTextA(ID3DXSprite* pSprite, LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                D3DCOLOR Color) override {
    m_aCalls.push_back({pSprite != nullptr, pString, Count, *pRect, Format, Color});
    return 16;
  }
  HRESULT OnLostDevice() override { return S_OK; }
  HRESULT OnResetDevice() override { return S_OK; }
  std::vector<SCall> m_aCalls;
};

}  // namespace

TEST(ReadoutText, EachVisibleReadOutIsDrawnInOpaqueBlueFromTheTopLeftOfItsRectangle) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(
      new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "", "", "", "", 0, &data));
  pModule->m_pStringGajger[1]->m_fCurrValue = 47.6;
  pModule->m_pStringGajger[2]->m_bHideUnlessAll = true;
  CRecordingFont font;
  pModule->RenderText(&font, 5, 7, false);
  ASSERT_EQ(font.m_aCalls.size(), 5u);
  const CRecordingFont::SCall& call = font.m_aCalls[1];
  EXPECT_FALSE(call.bSprite);
  EXPECT_EQ(call.sText, "48 \n");
  EXPECT_EQ(call.iCount, -1);
  EXPECT_EQ(call.rc.left, 5 + 552);
  EXPECT_EQ(call.rc.top, 7 + 205);
  EXPECT_EQ(call.rc.right, 5 + 552 + 100);
  EXPECT_EQ(call.rc.bottom, 7 + 205 + 28);
  EXPECT_EQ(call.dwFormat, 0u);
  EXPECT_EQ(call.colour, 0xFF0000FFu);
  EXPECT_EQ(font.m_aCalls[2].rc.left, 5 + 1036) << "the read-out marked to hide is left out";
}

namespace {

// A room map's texels as 32-bit colours, read from the map texture of the run folder.
struct SMapPicture {
  std::vector<uint32_t> aTexels;
  UINT uWidth = 0, uHeight = 0;
  bool IsLight(int x, int y) const {
    const uint32_t c = aTexels[size_t(y) * uWidth + size_t(x)];
    return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) > 200 && (c >> 24) > 200;
  }
  // The share of the rectangle's texels for which bWanted holds of IsLight.
  double ShareOf(int x0, int y0, int w, int h, bool bWanted) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += IsLight(x, y) == bWanted;
    return double(n) / (w * h);
  }
};

bool ReadMapPicture(const std::string& sPath, SMapPicture& picture) {
  IDirect3DTexture9* pTexture = nullptr;
  if (FAILED(D3DXCreateTextureFromFileExA(nullptr, sPath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                          D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                          0, nullptr, nullptr, &pTexture)))
    return false;
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  bool bOk = SUCCEEDED(pTexture->GetLevelDesc(0, &desc)) &&
             SUCCEEDED(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  if (bOk) {
    picture.uWidth = desc.Width;
    picture.uHeight = desc.Height;
    picture.aTexels.resize(size_t(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&picture.aTexels[size_t(y) * desc.Width],
                  static_cast<const char*>(locked.pBits) + size_t(y) * locked.Pitch, desc.Width * 4);
    pTexture->UnlockRect(0);
  }
  pTexture->Release();
  return bOk;
}

}  // namespace

// The host draws the read-outs over the map of the room shown, each at its place in the map's
// texture (the map's corner on the screen less its source corner, plus the read-out's place). On
// every room map of the sample installation each value lands on a light field inside the map, with
// its label's dark text beside it.
TEST(ReadoutText, SampleRoomMapsShowEveryReadOutOnALabelledField) {
  CSimModuleHostData data;
  std::unique_ptr<CVostrel_Module> pModule(
      new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "", "", "", "", 0, &data));
  boost::property_tree::ptree tree;
  ASSERT_NO_THROW(boost::property_tree::read_info(TestRunDir() + "/Halcora/Halcora.sdi", tree));
  // Room for a value's text as the module writes it ("100.0") in the host's small font, and for the
  // beginning of its label (the unit) after the field.
  const int iTextWidth = 40, iTextHeight = 14, iLabelX = iTextWidth + 18, iLabelWidth = 60;
  int nMaps = 0;
  for (const auto& room : tree.get_child("SimModuleProperties.Rooms_Section")) {
    const std::string sMap = room.second.get<std::string>("sRoomMap_FileName", "");
    if (sMap.empty()) continue;
    ++nMaps;
    SCOPED_TRACE(sMap);
    SMapPicture picture;
    ASSERT_TRUE(ReadMapPicture(TestRunDir() + "/Halcora/" + sMap, picture));
    const int x0 = room.second.get<int>("iRoomMap_SrcX", 0), y0 = room.second.get<int>("iRoomMap_SrcY", 0);
    const int x1 = x0 + room.second.get<int>("iRoomMap_Width", 0);
    const int y1 = y0 + room.second.get<int>("iRoomMap_Height", 0);
    ASSERT_LE(x1, int(picture.uWidth));
    ASSERT_LE(y1, int(picture.uHeight));
    for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i) {
      const CStringGajger& readout = *pModule->m_pStringGajger[i];
      const int x = readout.m_iScreenX, y = readout.m_iScreenY;
      SCOPED_TRACE("read-out " + std::to_string(i));
      ASSERT_TRUE(x >= x0 && y >= y0 && x + iLabelX + iLabelWidth <= x1 && y + iTextHeight <= y1)
          << x << ", " << y << " lies outside the map";
      EXPECT_GT(picture.ShareOf(x, y, iTextWidth, iTextHeight, true), 0.95);
      EXPECT_GT(picture.ShareOf(x + iLabelX, y, iLabelWidth, iTextHeight, false), 0.03);
    }
  }
  EXPECT_EQ(2, nMaps);
}
