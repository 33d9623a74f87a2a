// Sprite buttons drawn on a device: the button's look at its fitted place, and draw group 2 above the depth
// buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/D3DXSprite.h"
#include "platform/Windows.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const D3DCOLOR kClear = D3DCOLOR_XRGB(10, 20, 30);
// The sheet's four 16 x 16 looks side by side: normal, over, pushed, pushed and over.
const D3DCOLOR kLooks[4] = {D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(0, 255, 0), D3DCOLOR_XRGB(0, 0, 255),
                            D3DCOLOR_XRGB(255, 255, 0)};

// Writes a 64 x 16 24-bit bitmap of the four looks.
void WriteSheet(const std::string& sPath) {
  const int w = 64, h = 16, iRow = w * 3;
  std::vector<uint8_t> file(54 + size_t(iRow) * h, 0);
  auto Put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  Put32(2, uint32_t(file.size()));
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, w);
  Put32(22, h);  // rows from the bottom
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const D3DCOLOR c = kLooks[x / 16];
      uint8_t* p = &file[54 + size_t(y) * iRow + size_t(x) * 3];
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  std::ofstream(sPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A device on a 200 x 150 window and a button sheet read from a file.
class SpriteButtonPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sDir = MakeTempDir();
    WriteSheet(m_sDir + "/Sheet.bmp");
    m_hWnd = MakePlainTestWindow(30, 30, 200, 150);
    ASSERT_NE(nullptr, m_hWnd);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    ASSERT_EQ(200u, params.BackBufferWidth);
    ASSERT_EQ(150u, params.BackBufferHeight);
    m_pButtons = new CMySpriteButtonsContainter(m_pDevice, "Sheet.bmp", m_sDir.c_str(), 1);
    ASSERT_EQ(0, m_pButtons->ResetDeviceObjects());
    ASSERT_NE(nullptr, m_pButtons->m_pTexture);
    EXPECT_TRUE(TakeRecordedBoxes().empty());
  }
  void TearDown() override {
    delete m_pButtons;
    if (m_pDevice) {
      EXPECT_EQ(0u, m_pDevice->Release());
    }
    if (m_pD3D) m_pD3D->Release();
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  // A 16 x 16 button at layout point (x, y), its looks side by side from the sheet's origin.
  CMySpriteButton* AddButton(int x, int y, int iDrawGroup, int iGroup) {
    return m_pButtons->AddButton(nullptr, MYBUTTONENABLE_ENABLED, iDrawGroup, x, y, 16, 16, 2, 0, "", 0, 0, 0,
                                 0, 0, 0, iGroup, false, nullptr, 0, -1, nullptr, nullptr, false, false,
                                 nullptr, false, false, nullptr);
  }

  // Clears, draws the buttons of the draw group and reads the back buffer.
  void Draw(int iDrawGroup, float fClearDepth = 1.0f) {
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, fClearDepth, 0);
    m_pDevice->BeginScene();
    m_pButtons->RenderButtons(iDrawGroup, 0);
    m_pDevice->EndScene();
    UINT w = 0, h = 0;
    ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, m_aPixels, w, h));
    ASSERT_EQ(200u, w);
  }
  D3DCOLOR At(int x, int y) const { return m_aPixels.at(size_t(y) * 200 + size_t(x)) & 0xFFFFFF; }

  std::string m_sDir;
  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  CMySpriteButtonsContainter* m_pButtons = nullptr;
  std::vector<uint32_t> m_aPixels;
};

TEST_F(SpriteButtonPixels, ButtonIsDrawnAtItsFittedPlaceWithTheLookOfItsState) {
  // A 100 x 75 layout fitted into the 200 x 150 window: scale 2, origin at the window's corner,
  // so the button at (10, 20) covers (20, 40) to (52, 72).
  m_pButtons->SetWindowFit(true, false, 200, 150, 0, 0, 0, 0, 100, 75);
  CMySpriteButton* p = AddButton(10, 20, 1, 1000);
  Draw(1);
  EXPECT_EQ(kLooks[0] & 0xFFFFFF, At(22, 42));
  EXPECT_EQ(kLooks[0] & 0xFFFFFF, At(50, 70));
  EXPECT_EQ(kClear & 0xFFFFFF, At(18, 56));
  EXPECT_EQ(kClear & 0xFFFFFF, At(36, 74));
  EXPECT_EQ(kClear & 0xFFFFFF, At(54, 56));

  // Pointer over it (layout pixels), then pushed down and still under the pointer.
  EXPECT_TRUE(m_pButtons->HandleMouse(15, 25, 0, 0));
  Draw(1);
  EXPECT_EQ(kLooks[1] & 0xFFFFFF, At(36, 56));
  EXPECT_TRUE(m_pButtons->HandleMouse(15, 25, 1, 0));
  EXPECT_TRUE(p->m_bPushedDown);
  m_pButtons->HandleMouse(15, 25, 0, 0);
  Draw(1);
  EXPECT_EQ(kLooks[3] & 0xFFFFFF, At(36, 56));

  // Hidden buttons are not drawn.
  m_pButtons->SetButtonEnableState(1000, MYBUTTONENABLE_HIDDEN);
  Draw(1);
  EXPECT_EQ(kClear & 0xFFFFFF, At(36, 56));
}

TEST_F(SpriteButtonPixels, DrawGroupTwoIsDrawnOverTheDepthBufferAndPutsTheDepthStatesBack) {
  AddButton(10, 10, 1, 0);
  AddButton(50, 10, 2, 0);
  m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  // Depth cleared to 0: a sprite at depth 0 fails the test unless the test is off.
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 0.0f, 0);
  m_pDevice->BeginScene();
  m_pButtons->RenderButtons(0, 0);
  m_pDevice->EndScene();
  UINT w = 0, h = 0;
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, m_aPixels, w, h));
  EXPECT_EQ(kClear & 0xFFFFFF, At(18, 18));
  EXPECT_EQ(kLooks[0] & 0xFFFFFF, At(58, 18));
  DWORD dwZ = 0, dwZWrite = 0;
  m_pDevice->GetRenderState(D3DRS_ZENABLE, &dwZ);
  m_pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &dwZWrite);
  EXPECT_EQ(1u, dwZ);
  EXPECT_EQ(1u, dwZWrite);

  // A sprite that cannot begin (lost with its device) fails the drawing and still puts the
  // depth states back.
  CMySpriteButton* pOnTop = m_pButtons->m_pFirst->m_pNext;
  pOnTop->m_pSprite->OnLostDevice();
  EXPECT_TRUE(FAILED(pOnTop->Render()));
  m_pDevice->GetRenderState(D3DRS_ZENABLE, &dwZ);
  m_pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &dwZWrite);
  EXPECT_EQ(1u, dwZ);
  EXPECT_EQ(1u, dwZWrite);
}

TEST_F(SpriteButtonPixels, ButtonsDrawnInRunsShowWhatEachDrawnAloneShows) {
  // Overlapping buttons in list order, with changing blend flags and draw groups (which end a run),
  // fitted at scale 2; one is pushed down, one hidden, one of another module.
  m_pButtons->SetWindowFit(true, false, 200, 150, 0, 0, 0, 0, 100, 75);
  const struct {
    int x, y, iDrawGroup, iAlphaBlend, iModule;
  } aButtons[] = {{5, 5, 1, 0, -1},   {12, 8, 1, 0, -1},  {18, 10, 1, 1, -1}, {24, 12, 2, 1, -1},
                  {30, 14, 2, 1, -1}, {34, 16, 1, 0, -1}, {40, 18, 2, 0, 0},  {44, 20, 1, 0, 7},
                  {50, 22, 2, 0, -1}, {56, 24, 1, 1, -1}};
  for (const auto& b : aButtons) {
    CMySpriteButton* p = m_pButtons->AddButton(
        nullptr, MYBUTTONENABLE_ENABLED, b.iDrawGroup, b.x, b.y, 16, 16, 2, b.iAlphaBlend, "", 0, 0, 0, 0, 0,
        0, 0, false, nullptr, 0, b.iModule, nullptr, nullptr, false, false, nullptr, false, false, nullptr);
    if (b.x == 12 || b.x == 30) p->m_bPushedDown = true;
    if (b.x == 34) p->m_eEnabled = MYBUTTONENABLE_HIDDEN;
  }
  m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  // Depth cleared to 0: the buttons of draw group 2 show, the others fail the depth test; with 1 all show.
  for (float fDepth : {0.0f, 1.0f}) {
    std::vector<uint32_t> aAlone;
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, fDepth, 0);
    m_pDevice->BeginScene();
    for (CMySpriteButton* p = m_pButtons->m_pFirst; p; p = p->m_pNext)
      if (p->m_eEnabled != MYBUTTONENABLE_HIDDEN && p->m_iModuleFilter != 7) p->Render();
    m_pDevice->EndScene();
    UINT w = 0, h = 0;
    ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, aAlone, w, h));
    Draw(0, fDepth);
    ASSERT_EQ(aAlone.size(), m_aPixels.size());
    EXPECT_TRUE(aAlone == m_aPixels) << "depth cleared to " << fDepth;
    // The pushed button of draw group 2 over its forerunner, and the first button only above depth 1.
    EXPECT_EQ(kLooks[2] & 0xFFFFFF, At(2 * 30 + 4, 2 * 14 + 4));
    EXPECT_EQ(fDepth == 0.0f ? kClear & 0xFFFFFF : kLooks[0] & 0xFFFFFF, At(2 * 5 + 4, 2 * 5 + 4));
    DWORD dwZ = 0, dwZWrite = 0;
    m_pDevice->GetRenderState(D3DRS_ZENABLE, &dwZ);
    m_pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &dwZWrite);
    EXPECT_EQ(1u, dwZ);
    EXPECT_EQ(1u, dwZWrite);
  }
}

TEST_F(SpriteButtonPixels, TextureRectangleKeepsItsTransformAfterScaledButtons) {
  // Buttons of a container at scale 2 without a fit; its own rectangle afterwards is not scaled.
  auto* pScaled = new CMySpriteButtonsContainter(m_pDevice, "Sheet.bmp", m_sDir.c_str(), 2);
  ASSERT_EQ(0, pScaled->ResetDeviceObjects());
  delete m_pButtons;
  m_pButtons = pScaled;
  AddButton(10, 10, 1, 0);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
  m_pDevice->BeginScene();
  m_pButtons->RenderButtons(1, 0);
  EXPECT_EQ(0, m_pButtons->DrawTextureRect(16, 0, 32, 16, 100, 100, 255));
  m_pDevice->EndScene();
  UINT w = 0, h = 0;
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, m_aPixels, w, h));
  EXPECT_EQ(kLooks[0] & 0xFFFFFF, At(38, 38));
  EXPECT_EQ(kLooks[1] & 0xFFFFFF, At(114, 114));
  EXPECT_EQ(kClear & 0xFFFFFF, At(118, 118));
}

TEST_F(SpriteButtonPixels, OneBeginOfSeveralRectanglesDrawsWhatEachBeginDraws) {
  // Several rectangles of one sheet and one of another, overlapping in the order queued.
  WriteSheet(m_sDir + "/Other.bmp");
  CMySpriteButtonsContainter other(m_pDevice, "Other.bmp", m_sDir.c_str(), 1);
  ASSERT_EQ(0, other.ResetDeviceObjects());
  ID3DXSprite* pSprite = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateSprite(m_pDevice, &pSprite));
  const struct {
    IDirect3DTexture9* pTexture;
    int iLook, x, y;
  } aRects[] = {{m_pButtons->m_pTexture, 0, 10, 10},
                {m_pButtons->m_pTexture, 1, 18, 14},
                {m_pButtons->m_pTexture, 2, 26, 18},
                {other.m_pTexture, 3, 30, 20},
                {m_pButtons->m_pTexture, 1, 38, 22}};
  std::vector<uint32_t> aImages[2];
  for (int iTogether = 0; iTogether < 2; ++iTogether) {
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    m_pDevice->BeginScene();
    if (iTogether) {
      ASSERT_EQ(D3D_OK, pSprite->Begin(D3DXSPRITE_ALPHABLEND));
    }
    for (const auto& r : aRects) {
      if (!iTogether) {
        ASSERT_EQ(D3D_OK, pSprite->Begin(D3DXSPRITE_ALPHABLEND));
      }
      const RECT rc = {r.iLook * 16, 0, r.iLook * 16 + 16, 16};
      const D3DXVECTOR3 vPosition(float(r.x), float(r.y), 0.0f);
      EXPECT_EQ(D3D_OK, pSprite->Draw(r.pTexture, &rc, nullptr, &vPosition, 0xFFFFFFFF));
      if (!iTogether) {
        EXPECT_EQ(D3D_OK, pSprite->End());
      }
    }
    if (iTogether) {
      EXPECT_EQ(D3D_OK, pSprite->End());
    }
    m_pDevice->EndScene();
    UINT w = 0, h = 0;
    ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, aImages[iTogether], w, h));
  }
  pSprite->Release();
  m_aPixels = aImages[1];
  EXPECT_TRUE(aImages[0] == aImages[1]);
  EXPECT_EQ(kLooks[2] & 0xFFFFFF, At(29, 21));
  EXPECT_EQ(kLooks[3] & 0xFFFFFF, At(36, 26));
  EXPECT_EQ(kLooks[1] & 0xFFFFFF, At(40, 30));
}

TEST_F(SpriteButtonPixels, TextureRectangleIsBlendedWithItsAlpha) {
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
  m_pDevice->BeginScene();
  EXPECT_EQ(0, m_pButtons->DrawTextureRect(0, 0, 16, 16, 100, 100, 128));  // the normal look, half covering
  EXPECT_EQ(0, m_pButtons->DrawTextureRect(16, 0, 32, 16, -1, -1, 255));   // the over look at its own place
  EXPECT_EQ(0, m_pButtons->DrawTextureRect(32, 0, 0, 0, 150, 100, 255));   // no size: nothing drawn
  m_pDevice->EndScene();
  UINT w = 0, h = 0;
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, m_aPixels, w, h));
  const D3DCOLOR blended = At(108, 108);
  EXPECT_NEAR(int((255 + 10) / 2), int((blended >> 16) & 0xFF), 2);
  EXPECT_NEAR(int(20 / 2), int((blended >> 8) & 0xFF), 2);
  EXPECT_NEAR(int(30 / 2), int(blended & 0xFF), 2);
  EXPECT_EQ(kLooks[1] & 0xFFFFFF, At(24, 8));
  EXPECT_EQ(kClear & 0xFFFFFF, At(158, 108));
}

TEST_F(SpriteButtonPixels, ContainersOfOneSheetShareItsTextureUntilTheLastGoes) {
  // A second container of the same sheet on the device takes the first one's texture, also after
  // a reset; a sheet of another file has its own.
  auto* pSame = new CMySpriteButtonsContainter(m_pDevice, "Sheet.bmp", m_sDir.c_str(), 1);
  ASSERT_EQ(0, pSame->ResetDeviceObjects());
  EXPECT_EQ(m_pButtons->m_pTexture, pSame->m_pTexture);
  ASSERT_EQ(0, m_pButtons->ReleaseDeviceObjects());
  ASSERT_EQ(0, m_pButtons->ResetDeviceObjects());
  EXPECT_EQ(m_pButtons->m_pTexture, pSame->m_pTexture);
  WriteSheet(m_sDir + "/Other.bmp");
  CMySpriteButtonsContainter other(m_pDevice, "Other.bmp", m_sDir.c_str(), 1);
  ASSERT_EQ(0, other.ResetDeviceObjects());
  EXPECT_NE(m_pButtons->m_pTexture, other.m_pTexture);

  // The container left after the other went still draws its buttons from the sheet.
  delete m_pButtons;
  m_pButtons = pSame;
  m_pButtons->SetWindowFit(true, false, 200, 150, 0, 0, 0, 0, 100, 75);
  AddButton(10, 20, 1, 1000);
  Draw(1);
  EXPECT_EQ(kLooks[0] & 0xFFFFFF, At(22, 42));
}

}  // namespace
