// Tests of the GDI subset: window device contexts that show text and copied bitmaps, BMP files that
// load or are refused, and a Direct3D device on the same window that still draws its own frames.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"
#include "WindowTestSupport.h"

namespace {

const uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000;

// A visible 160 x 120 window and a folder for BMP files.
class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformGdiCaptureShown(true);
    m_hWnd = MakeRecordingWindow(40, 40, 160, 120);
    ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(m_hWnd)->isExposed(); }));
    PumpPending();
    m_sDir = MakeTempDir();
  }

  // A 40 x 20 bitmap of 8 bits per pixel: left half red, right half blue.
  HBITMAP LoadRedBlue() {
    const std::string sPath = m_sDir + "/RedBlue.bmp";
    WriteBytes(sPath, MakeBmp(40, 20, {kRed, kBlue}, [](int x, int) { return x < 20 ? 0u : 1u; }));
    return static_cast<HBITMAP>(LoadImageA(nullptr, sPath.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  }
  // Copies the bitmap to (x, y) of the window through a window device context.
  void BlitToWindow(HBITMAP hBitmap, int x, int y) {
    HDC hdc = GetDC(m_hWnd);
    HDC hMemory = CreateCompatibleDC(hdc);
    HGDIOBJ hPrevious = SelectObject(hMemory, hBitmap);
    EXPECT_TRUE(BitBlt(hdc, x, y, 40, 20, hMemory, 0, 0, SRCCOPY));
    SelectObject(hMemory, hPrevious);
    DeleteDC(hMemory);
    EXPECT_EQ(1, ReleaseDC(m_hWnd, hdc));
  }
  // The bitmap copied to (0, 0) and (100, 100), both shown; null when it does not load.
  HBITMAP PaintRedBlueAtTopLeftAndLowerRight() {
    HBITMAP hBitmap = LoadRedBlue();
    if (!hBitmap) return nullptr;
    BlitToWindow(hBitmap, 0, 0);
    BlitToWindow(hBitmap, 100, 100);
    EXPECT_EQ(kRed, Shown(5, 5));
    EXPECT_EQ(kRed, Shown(105, 105));
    return hBitmap;
  }
  // What the window shows now, as 0xRRGGBB values of its 160 x 120 client area.
  std::vector<uint32_t> ShownPixels() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(PlatformGdiShownPixels(m_hWnd, pixels, w, h));
    EXPECT_EQ(160, w);
    EXPECT_EQ(120, h);
    pixels.resize(160 * 120);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  uint32_t Shown(int x, int y) { return ShownPixels()[size_t(y) * 160 + x]; }
  // What the X server holds in the window, as 0xRRGGBB values; empty when it cannot be read.
  std::vector<uint32_t> ServerPixels() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::vector<uint32_t> pixels;
    const auto window = static_cast<xcb_window_t>(QtWindowOf(m_hWnd)->winId());
    xcb_get_image_reply_t* pImage = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, 160, 120, ~0u), nullptr);
    if (pImage && xcb_get_image_data_length(pImage) == 160 * 120 * 4) {
      const auto* p = reinterpret_cast<const uint32_t*>(xcb_get_image_data(pImage));
      for (size_t i = 0; i < 160 * 120; ++i) pixels.push_back(p[i] & 0xFFFFFF);
    }
    std::free(pImage);
    xcb_disconnect(c);
    return pixels;
  }

  // The server's pixels once they equal the expected ones, or the last read after 10 s: the
  // program's requests go on its own connection and reach the server some time after they are made.
  std::vector<uint32_t> ServerPixelsOnceTheyShow(const std::vector<uint32_t>& expected) {
    std::vector<uint32_t> pixels = ServerPixels();
    const DWORD start = GetTickCount();
    while (pixels != expected && GetTickCount() - start < 10000) {
      // Another test program's window may cover this one for a while: raised, it is painted again.
      SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      PumpPending();
      Sleep(20);
      pixels = ServerPixels();
    }
    return pixels;
  }

  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  std::string m_sDir;
};

}  // namespace

TEST_F(Gdi, WindowContextsShowACopiedBitmapAndTextOnTheirBackground) {
  HBITMAP hBitmap = LoadRedBlue();
  ASSERT_NE(nullptr, hBitmap);
  BITMAP bm{};
  ASSERT_EQ(int(sizeof bm), GetObjectA(hBitmap, sizeof bm, &bm));
  EXPECT_EQ(40, bm.bmWidth);
  EXPECT_EQ(20, bm.bmHeight);
  EXPECT_EQ(1, bm.bmPlanes);
  EXPECT_EQ(8, bm.bmBitsPixel);

  // The file's colour table, read through a memory context.
  HDC hMemory = CreateCompatibleDC(nullptr);
  SelectObject(hMemory, hBitmap);
  RGBQUAD colors[256] = {};
  ASSERT_EQ(2u, GetDIBColorTable(hMemory, 0, 256, colors));
  EXPECT_EQ(255, colors[0].rgbRed);
  EXPECT_EQ(255, colors[1].rgbBlue);
  EXPECT_EQ(0, colors[1].rgbRed);
  DeleteDC(hMemory);

  // A paint: the bitmap through GetDC, white text on green through BeginPaint's context.
  BlitToWindow(hBitmap, 10, 10);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(m_hWnd, &ps);
  ASSERT_NE(nullptr, hdc);
  EXPECT_EQ(hdc, ps.hdc);
  EXPECT_EQ(120, ps.rcPaint.bottom);
  SetTextColor(hdc, RGB(255, 255, 255));
  SetBkColor(hdc, RGB(0, 255, 0));
  EXPECT_EQ(OPAQUE, SetBkMode(hdc, OPAQUE));
  RECT rc = {0, 60, 160, 120};
  const int iHeight = DrawTextA(hdc, "MMMM", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_GT(iHeight, 30);  // from the top of the rectangle to the bottom of the centred line
  EXPECT_LT(iHeight, 60);
  EXPECT_TRUE(EndPaint(m_hWnd, &ps));
  DeleteObject(hBitmap);

  EXPECT_EQ(kBlack, Shown(5, 5));
  EXPECT_EQ(kRed, Shown(15, 15));
  EXPECT_EQ(kBlue, Shown(45, 25));
  EXPECT_EQ(kBlack, Shown(55, 25));
  // The text's box is filled green around the centre of the lower half; it has white in it.
  const std::vector<uint32_t> shown = ShownPixels();
  int iGreen = 0, iWhite = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const uint32_t c = shown[size_t(y) * 160 + x];
      iGreen += c == kGreen;
      iWhite += c == 0xFFFFFF;
      if (c == kGreen) {
        EXPECT_TRUE(x > 40 && x < 120 && y > 70 && y < 110) << x << "," << y;
      }
    }
  EXPECT_GT(iGreen, 100);
  EXPECT_GT(iWhite, 20);
}

TEST_F(Gdi, MissingOrMalformedBmpFilesGiveNoBitmap) {
  const std::string good = MakeBmp(4, 4, {}, [](int, int) { return kRed; });
  std::string wrongPlanes = good, badDepth = good, noWidth = good, lowestHeight = good;
  wrongPlanes[26] = 2;
  badDepth[28] = 7;
  noWidth[18] = 0;
  lowestHeight.replace(22, 4, std::string("\0\0\0\x80", 4));  // -2147483648: top row first, no size
  const struct {
    const char* szName;
    std::string sBytes;
  } cases[] = {
      {"Empty.bmp", ""},
      {"Text.bmp", "This is no picture at all, only text."},
      {"HeaderOnly.bmp", good.substr(0, 30)},
      {"Truncated.bmp", good.substr(0, good.size() - 10)},
      {"WrongPlanes.bmp", wrongPlanes},
      {"BadDepth.bmp", badDepth},
      {"NoWidth.bmp", noWidth},
      {"LowestHeight.bmp", lowestHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    const std::string sPath = m_sDir + "/" + c.szName;
    WriteBytes(sPath, c.sBytes);
    EXPECT_EQ(nullptr, LoadImageA(nullptr, sPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  EXPECT_EQ(nullptr,
            LoadImageA(nullptr, (m_sDir + "/Missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // A device named as a bitmap file is refused without reading it: it never ends.
  EXPECT_EQ(nullptr, LoadImageA(nullptr, "/dev/zero", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  // The good file loads, also by a Windows-style name in another case.
  WriteBytes(m_sDir + "/Good.bmp", good);
  HANDLE h = LoadImageA(nullptr, (m_sDir + "\\GOOD.BMP").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(nullptr, h);
  BITMAP bm{};
  GetObjectA(h, sizeof bm, &bm);
  EXPECT_EQ(24, bm.bmBitsPixel);
  EXPECT_TRUE(DeleteObject(h));
  EXPECT_FALSE(DeleteObject(h));
}

TEST_F(Gdi, ABitmapFreedWhileSelectedLeavesItsContextUsable) {
  HBITMAP hBitmap = LoadRedBlue();
  ASSERT_NE(nullptr, hBitmap);
  HDC hMemory = CreateCompatibleDC(nullptr);
  SelectObject(hMemory, hBitmap);
  EXPECT_TRUE(DeleteObject(hBitmap));
  RGBQUAD colors[2];
  EXPECT_EQ(0u, GetDIBColorTable(hMemory, 0, 2, colors));
  HDC hdc = GetDC(m_hWnd);
  EXPECT_TRUE(BitBlt(hdc, 0, 0, 40, 20, hMemory, 0, 0, SRCCOPY));
  EXPECT_EQ(nullptr, SelectObject(hdc, hBitmap));  // freed, and no bitmap goes into a window's context
  EXPECT_FALSE(BitBlt(hdc, 0, 0, 40, 20, hMemory, 0, 0, 0x00EE0086));  // only SRCCOPY
  ReleaseDC(m_hWnd, hdc);
  EXPECT_TRUE(DeleteDC(hMemory));
  EXPECT_EQ(0, ReleaseDC(m_hWnd, hdc));  // released already
}

TEST_F(Gdi, TheXServerHoldsThePictureRowForRowAfterItIsPutInSeveralRequests) {
  // The 160 x 120 picture (75 KB) goes in more than one request; the lower bitmap straddles two.
  HBITMAP hBitmap = PaintRedBlueAtTopLeftAndLowerRight();
  ASSERT_NE(nullptr, hBitmap);
  std::vector<uint32_t> server = ServerPixelsOnceTheyShow(ShownPixels());
  ASSERT_EQ(size_t(160 * 120), server.size());
  EXPECT_EQ(ShownPixels(), server);
  EXPECT_EQ(kRed, server[size_t(105) * 160 + 105]);
  EXPECT_EQ(kBlue, server[size_t(119) * 160 + 139]);
  // A later showing puts only the changed rows, in the second request's range.
  BlitToWindow(hBitmap, 60, 95);
  server = ServerPixelsOnceTheyShow(ShownPixels());
  EXPECT_EQ(ShownPixels(), server);
  EXPECT_EQ(kRed, server[size_t(110) * 160 + 65]);
  DeleteObject(hBitmap);
}

TEST_F(Gdi, AWindowThatShrinksAndGrowsAgainShowsBlackWhereItsSmallerPictureEnded) {
  HBITMAP hBitmap = PaintRedBlueAtTopLeftAndLowerRight();
  ASSERT_NE(nullptr, hBitmap);

  auto resize = [&](int w, int h) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    RECT rc{};
    return PumpUntil([&] { return GetClientRect(m_hWnd, &rc) && rc.right == w && rc.bottom == h; });
  };
  // Smaller: what was painted at the top left stays; the lower right is cut away.
  ASSERT_TRUE(resize(90, 80));
  BlitToWindow(hBitmap, 50, 50);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(PlatformGdiShownPixels(m_hWnd, pixels, w, h));
  ASSERT_EQ(90, w);
  ASSERT_EQ(80, h);
  EXPECT_EQ(kRed, pixels[size_t(15) * 90 + 15] & 0xFFFFFF);
  EXPECT_EQ(kRed, pixels[size_t(55) * 90 + 55] & 0xFFFFFF);

  // Larger again: the parts the smaller picture did not cover are black.
  ASSERT_TRUE(resize(160, 120));
  BlitToWindow(hBitmap, 0, 30);
  EXPECT_EQ(kRed, Shown(15, 15));
  EXPECT_EQ(kRed, Shown(55, 55));
  EXPECT_EQ(kBlack, Shown(105, 105));
  EXPECT_EQ(kBlack, Shown(85, 95));
  DeleteObject(hBitmap);
}

TEST_F(Gdi, ADeviceOnThePaintedWindowStillDrawsAndPresentsItsFrames) {
  HBITMAP hBitmap = PaintRedBlueAtTopLeftAndLowerRight();
  ASSERT_NE(nullptr, hBitmap);

  // A device made afterwards shows its own frame.
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(nullptr, pD3D);
  D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
  IDirect3DDevice9* pDevice = nullptr;
  ASSERT_EQ(D3D_OK, CreateTestDevice(pD3D, params, &pDevice));
  ASSERT_EQ(D3D_OK, pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0));
  ASSERT_EQ(D3D_OK, pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(kBlue, PresentedPixel(pDevice, 5, 5));

  // Painting again shows a new picture over the frame (what was painted before the frame is
  // gone), and leaves the device's context current as it was.
  QOpenGLContext* pDeviceContext = QOpenGLContext::currentContext();
  ASSERT_NE(nullptr, pDeviceContext);
  BlitToWindow(hBitmap, 0, 0);
  EXPECT_EQ(pDeviceContext, QOpenGLContext::currentContext());
  EXPECT_EQ(kRed, Shown(5, 5));
  EXPECT_EQ(kBlack, Shown(105, 105));

  // The device's next frame is whole again in its back buffer.
  ASSERT_EQ(D3D_OK, pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0));
  ASSERT_EQ(D3D_OK, pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(kGreen, PresentedPixel(pDevice, 5, 5));
  EXPECT_EQ(kGreen, PresentedPixel(pDevice, 100, 100));

  DeleteObject(hBitmap);
  EXPECT_EQ(0u, pDevice->Release());
  EXPECT_EQ(0u, pD3D->Release());
}
