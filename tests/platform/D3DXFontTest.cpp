// Tests of text and lines on a device: ID3DXFont, primitives from memory, and texture filling.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

// Ink treats any pixel that differs from this colour in its RGB bytes as drawn.
const D3DCOLOR kClear = D3DCOLOR_XRGB(0, 0, 0);

// A device on a 256 x 64 window, cleared to black.
class D3DXFontDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = MakeRecordingWindow(40, 40, 256, 64);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    // Each test starts from a black target with a cleared depth buffer.
    Clear();
  }
  void TearDown() override {
    // The font holds a reference to the device, so it is released first, letting the device's
    // count reach 0.
    if (m_pFont) m_pFont->Release();
    if (m_pDevice) {
      m_pDevice->SetTexture(0, nullptr);
      EXPECT_EQ(0u, m_pDevice->Release()) << "every object of the device gave its reference back";
    }
    if (m_pD3D) m_pD3D->Release();
  }

  void Clear() { m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0); }
  // Replaces any earlier font, so m_pFont holds at most one. As with GDI fonts, a positive height
  // asks for the cell height and a negative one for the character height.
  ID3DXFont* Font(INT iHeight, UINT uWeight = FW_BOLD) {
    if (m_pFont) m_pFont->Release();
    m_pFont = nullptr;
    EXPECT_EQ(D3D_OK,
              D3DXCreateFontA(m_pDevice, iHeight, 0, uWeight, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &m_pFont));
    return m_pFont;
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    // Reads back the last presented image. The width must be 256 for the row arithmetic used in
    // Ink and below.
    EXPECT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, pixels, w, h));
    EXPECT_EQ(256u, w);
    return pixels;
  }
  // The box around every pixel that is not the clear colour; empty (left > right) when none is.
  RECT Ink() {
    const std::vector<uint32_t> pixels = Pixels();
    // Starts inverted, so a blank image leaves left greater than right. The 64 x 256 loop bounds
    // match the window.
    RECT rc = {1000, 1000, -1, -1};
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x)
        if ((pixels[size_t(y) * 256 + x] & 0xFFFFFF) != (kClear & 0xFFFFFF)) {
          rc.left = std::min<LONG>(rc.left, x);
          rc.top = std::min<LONG>(rc.top, y);
          rc.right = std::max<LONG>(rc.right, x);
          rc.bottom = std::max<LONG>(rc.bottom, y);
        }
    return rc;
  }

  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  ID3DXFont* m_pFont = nullptr;
};

}  // namespace

TEST_F(D3DXFontDraw, TextIsDrawnInItsColourFromTheTopLeftOfItsRectangle) {
  ID3DXFont* pFont = Font(28);
  RECT rc = {10, 10, 256, 60};
  // The colour is ARGB: opaque, with red 0xFF and green and blue 0x40.
  EXPECT_GT(pFont->DrawTextA(nullptr, "PAUSED", -1, &rc, 0, 0xFFFF4040), 0);
  const RECT ink = Ink();
  ASSERT_LE(ink.left, ink.right) << "something was drawn";
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 14) << "the first letter starts at the left edge";
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.top, 20);
  EXPECT_GT(ink.right - ink.left, 60) << "six capitals of a 28-pixel cell";
  // The strongest pixel has the text colour.
  uint32_t uBest = 0;
  // Anti-aliased edge pixels carry less red than the full text colour. The pixel with the most red
  // is therefore the solid colour, and the strict > keeps the first such pixel found.
  for (uint32_t c : Pixels())
    if (((c >> 16) & 0xFF) > ((uBest >> 16) & 0xFF)) uBest = c;
  EXPECT_EQ(0xFF4040u, uBest & 0xFFFFFF);
}

TEST_F(D3DXFontDraw, AlignmentClippingAndMeasuring) {
  ID3DXFont* pFont = Font(-15);
  // Measuring draws nothing and gives the text's extent.
  RECT rcMeasure = {0, 0, 0, 0};
  // DT_CALCRECT only measures: it returns the text height and widens rcMeasure to fit the text.
  const INT iHeight = pFont->DrawTextA(nullptr, "Camera Pos", -1, &rcMeasure, DT_CALCRECT, 0xFFFFFF00);
  EXPECT_EQ(iHeight, rcMeasure.bottom);
  EXPECT_GE(iHeight, 15);
  EXPECT_LE(iHeight, 20);
  EXPECT_GT(rcMeasure.right, 50);
  // Each Ink call reads the image again; both reads see an image with nothing drawn.
  EXPECT_GT(Ink().left, Ink().right) << "measuring draws nothing";

  // Two lines are twice as high; a break at the very end opens no line.
  RECT rcTwo = {0, 0, 0, 0};
  // "a\nb\n" measures exactly two lines high, because the final break opens no third line.
  EXPECT_EQ(2 * iHeight, pFont->DrawTextA(nullptr, "a\nb\n", -1, &rcTwo, DT_CALCRECT, 0xFFFFFFFF));

  // Centred: the ink's middle is the rectangle's middle.
  RECT rcCentre = {0, 0, 256, 40};
  pFont->DrawTextA(nullptr, "Camera Pos", -1, &rcCentre, DT_CENTER, 0xFFFFFFFF);
  RECT ink = Ink();
  // The integer midpoint of the ink must lie within 3 pixels of 128, the centre of the 256-wide
  // rectangle.
  EXPECT_NEAR((ink.left + ink.right) / 2, 128, 3);

  // Clipped to a narrow rectangle, unless DT_NOCLIP.
  Clear();
  RECT rcNarrow = {20, 0, 40, 40};
  pFont->DrawTextA(nullptr, "Camera Pos", -1, &rcNarrow, 0, 0xFFFFFFFF);
  ink = Ink();
  EXPECT_GE(ink.left, 20);
  // The rectangle's right edge of 40 is exclusive, so clipped ink ends at column 39 at most.
  EXPECT_LE(ink.right, 39);
  Clear();
  pFont->DrawTextA(nullptr, "Camera Pos", -1, &rcNarrow, DT_NOCLIP, 0xFFFFFFFF);
  EXPECT_GT(Ink().right, 60);

  // Only Count characters are drawn.
  Clear();
  RECT rcCount = {0, 0, 256, 40};
  // A count of 1 draws only "C", which stays well inside 20 pixels.
  pFont->DrawTextA(nullptr, "Camera Pos", 1, &rcCount, 0, 0xFFFFFFFF);
  EXPECT_LT(Ink().right, 20);
}

TEST_F(D3DXFontDraw, ALostFontDrawsNothingUntilItIsResetAndACallersSpriteQueuesTheText) {
  ID3DXFont* pFont = Font(-12, FW_NORMAL);
  RECT rc = {0, 0, 256, 40};
  // After OnLostDevice, DrawText returns 0 and draws nothing until OnResetDevice.
  ASSERT_EQ(D3D_OK, pFont->OnLostDevice());
  EXPECT_EQ(0, pFont->DrawTextA(nullptr, "123.4", -1, &rc, 0, 0xFF0000FF));
  EXPECT_GT(Ink().left, Ink().right);
  ASSERT_EQ(D3D_OK, pFont->OnResetDevice());
  EXPECT_GT(pFont->DrawTextA(nullptr, "123.4", -1, &rc, 0, 0xFF0000FF), 0);
  EXPECT_LE(Ink().left, Ink().right);

  Clear();
  ID3DXSprite* pSprite = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateSprite(m_pDevice, &pSprite));
  ASSERT_EQ(D3D_OK, pSprite->Begin(D3DXSPRITE_ALPHABLEND));
  // With a caller's sprite, the text is queued and appears only when the sprite's End is called.
  EXPECT_GT(pFont->DrawTextA(pSprite, "123.4", -1, &rc, 0, 0xFF0000FF), 0);
  EXPECT_GT(Ink().left, Ink().right) << "queued, not drawn yet";
  pSprite->End();
  EXPECT_LE(Ink().left, Ink().right);
  pSprite->Release();

  IDirect3DDevice9* pDevice = nullptr;
  // GetDevice hands back a new reference, which must be released to keep the device's count
  // balanced.
  ASSERT_EQ(D3D_OK, pFont->GetDevice(&pDevice));
  EXPECT_EQ(m_pDevice, pDevice);
  pDevice->Release();
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXCreateFontA(nullptr, 12, 0, 400, 1, FALSE, 0, 0, 0, 0, "Arial", &m_pFont));
}

TEST_F(D3DXFontDraw, IndexedLinesFromMemoryAreDrawnThroughTheFixedFunctionPipeline) {
  // A square outline of four lines in screen-filling clip space, unlit white.
  struct SVertex {
    float x, y, z;
    float nx, ny, nz;
  };
  const SVertex aCorners[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1},
                               {0.5f, 0.5f, 0.5f, 0, 0, -1},
                               {0.5f, -0.5f, 0.5f, 0, 0, -1},
                               {-0.5f, -0.5f, 0.5f, 0, 0, -1}};
  // Four index pairs, one per edge, close the square outline.
  const WORD aIndices[8] = {0, 1, 1, 2, 2, 3, 3, 0};
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  ASSERT_EQ(D3D_OK, m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL));
  // The arguments are: vertices from 0, 4 vertices in use, and 4 lines taken from the index array.
  ASSERT_EQ(D3D_OK, m_pDevice->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 4, 4, aIndices, D3DFMT_INDEX16,
                                                      aCorners, sizeof(SVertex)));
  const std::vector<uint32_t> pixels = Pixels();
  // The top edge runs along row 16 from x 64 to 192; the middle stays clear.
  int iLit = 0;
  // Clip x of -0.5 to 0.5 maps to pixels 64 to 192, and y of 0.5 maps to row 16. Columns 70 to 185
  // (116 of them) avoid the corners, and rows 14 to 18 allow for rasterisation offset. The break
  // counts each column once.
  for (int x = 70; x < 186; ++x)
    for (int y = 14; y <= 18; ++y)
      if ((pixels[size_t(y) * 256 + x] & 0xFFFFFF) == 0xFFFFFF) {
        ++iLit;
        break;
      }
  EXPECT_EQ(116, iLit);
  // The centre (128, 32) lies inside the outline, away from every edge.
  EXPECT_EQ(kClear & 0xFFFFFF, pixels[size_t(32) * 256 + 128] & 0xFFFFFF);
  // D3DFMT_D16 is not an index format, so the draw is refused.
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 4, 4, aIndices,
                                                                  D3DFMT_D16, aCorners, sizeof(SVertex)));
}

namespace {

// Puts u into red, v into green, the texel width into blue, and the float behind pData into alpha.
void FillFromCoordinates(D3DXVECTOR4* pOut, const D3DXVECTOR2* pTexCoord, const D3DXVECTOR2* pTexelSize,
                         void* pData) {
  *pOut = D3DXVECTOR4(pTexCoord->x, pTexCoord->y, pTexelSize->x, *static_cast<float*>(pData));
}

}  // namespace

TEST(D3DXFillTexture, EveryTexelTakesTheColourOfItsCentre) {
  IDirect3DTexture9* pTexture = nullptr;
  // The texture is made with no device at all.
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture));
  float fAlpha = 2.0f;  // clamped to 1
  ASSERT_EQ(D3D_OK, D3DXFillTexture(pTexture, FillFromCoordinates, &fAlpha));
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  const uint32_t* pRow0 = static_cast<const uint32_t*>(locked.pBits);
  // Row 1 is found through Pitch, because rows may be padded beyond 2 texels.
  const uint32_t* pRow1 =
      reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + locked.Pitch);
  // Centres at 0.25 and 0.75 (64 and 191), texel size 0.5 (128) in blue, alpha 255.
  EXPECT_EQ(0xFF404080u, pRow0[0]);
  // 0.25 × 255 = 63.75 becomes 0x40 and 0.75 × 255 = 191.25 becomes 0xBF, while 0.5 × 255 = 127.5
  // becomes 0x80, so values round to the nearest step.
  EXPECT_EQ(0xFFBF4080u, pRow0[1]);
  EXPECT_EQ(0xFF40BF80u, pRow1[0]);
  pTexture->UnlockRect(0);
  // A fill with no callback is refused.
  EXPECT_EQ(D3DERR_INVALIDCALL, D3DXFillTexture(pTexture, nullptr, nullptr));
  pTexture->Release();
}
