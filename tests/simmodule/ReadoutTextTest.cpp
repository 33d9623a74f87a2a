// The module's read-outs as drawn: their texts and rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/D3DXFont.h"

#include "shared/CSimModuleHostData.h"
#include "scene/CStringGajger.h"
#include "simmodule/CVostrel_Module.h"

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
