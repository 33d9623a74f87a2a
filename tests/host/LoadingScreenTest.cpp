// The loading screen: the window that paints it, the box for a missing picture, and where the picture,
// the title and the percentage appear.
#include <gtest/gtest.h>

#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TestSupport.h"
#include "HostFrameSupport.h"

namespace {

const uint32_t kGrey = 0xC0C0C0, kRed = 0xFF0000;

// The 200 x 200 main window shown, and a Direct3D object, while the scene loads.
class LoadingScreenTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    PlatformGdiCaptureShown(true);
    CHostFrameTest::SetUp();
    g_hLoadingPaintWindow = nullptr;
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    m_pApp->m_pD3D = m_pD3D;
    // Shown without the loading screen: the test paints it when it is ready.
    m_pApp->m_bLoading = false;
    ShowWindow(m_hMainWindow, SW_SHOW);
    auto* pWindow = static_cast<QWindow*>(PlatformTestNativeWindow(m_hMainWindow));
    ASSERT_NE(nullptr, pWindow);
    for (DWORD start = GetTickCount(); !pWindow->isExposed() && GetTickCount() - start < 3000;) Pump();
    ASSERT_TRUE(pWindow->isExposed());
    Pump();
    m_pApp->m_bLoading = true;
    m_pApp->m_dLoadingPercent = 45.0;
    TakeRecordedBoxes();
  }
  void TearDown() override {
    m_pApp->m_pD3D = nullptr;
    if (m_pD3D) m_pD3D->Release();
    CHostFrameTest::TearDown();
  }

  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  void Paint(HWND hWnd) { m_pApp->HandleWindowMessage(hWnd, WM_PAINT, 0, 0); }
  // Rows of the shown main window in which some pixel within the area [x0, x1) x [y0, y1) has
  // the colour.
  std::vector<int> RowsWith(uint32_t color, int x0 = 0, int x1 = 200, int y0 = 0, int y1 = 200) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(PlatformGdiShownPixels(m_hMainWindow, pixels, w, h));
    std::vector<int> rows;
    for (int y = y0; y < y1 && y < h; ++y)
      for (int x = x0; x < x1 && x < w; ++x)
        if ((pixels[size_t(y) * w + x] & 0xFFFFFF) == color) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
  uint32_t Shown(int x, int y) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(PlatformGdiShownPixels(m_hMainWindow, pixels, w, h));
    return pixels.at(size_t(y) * w + x) & 0xFFFFFF;
  }

  IDirect3D9* m_pD3D = nullptr;
};

// Whether every row lies in one of the bands [first, last], and each band has a row.
::testing::AssertionResult RowsFillBands(const std::vector<int>& rows,
                                         const std::vector<std::pair<int, int>>& bands) {
  for (int y : rows) {
    bool bInBand = false;
    for (const auto& b : bands) bInBand |= y >= b.first && y <= b.second;
    if (!bInBand) return ::testing::AssertionFailure() << "row " << y << " lies outside the text";
  }
  for (const auto& b : bands) {
    bool bHit = false;
    for (int y : rows) bHit |= y >= b.first && y <= b.second;
    if (!bHit)
      return ::testing::AssertionFailure() << "nothing drawn in rows " << b.first << " to " << b.second;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(LoadingScreenTest, TheFirstWindowPaintedWhileLoadingKeepsTheScreen) {
  HWND hSecond = CreateWindowExA(0, "Host Frame Test Window", "Second", WS_POPUP, 300, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
  m_pApp->m_HostConfig.sLoadingBmpFileName = "Missing.bmp";
  // Not loading: a paint is the framework's alone.
  m_pApp->m_bLoading = false;
  Paint(m_hMainWindow);
  EXPECT_EQ(nullptr, g_hLoadingPaintWindow);
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  m_pApp->m_bLoading = true;
  Paint(hSecond);
  EXPECT_EQ(hSecond, g_hLoadingPaintWindow);
  EXPECT_EQ(1u, TakeRecordedBoxes().size());
  // The main window now goes straight to the framework: no attempt at the picture.
  m_pApp->m_HostConfig.sLoadingBmpFileName = "Missing.bmp";
  Paint(m_hMainWindow);
  EXPECT_EQ(hSecond, g_hLoadingPaintWindow);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_EQ("Missing.bmp", m_pApp->m_HostConfig.sLoadingBmpFileName);
  DestroyWindow(hSecond);
}

TEST_F(LoadingScreenTest, AMissingPictureIsReportedOnceThenTheTextStandsAloneWhiteOnBlack) {
  m_pApp->m_HostConfig.sLoadingBmpFileName = "Pictures\\Loading.bmp";
  // The window is shown, so the invalid percentage strip asks for a paint at once: that nested
  // paint must not start the screen again (it would never end).
  Paint(m_hMainWindow);
  Paint(m_hMainWindow);
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Error", boxes[0].sCaption);
  EXPECT_EQ("'Loading bitmap' file 'Pictures\\Loading.bmp' loading error!", boxes[0].sText);
  EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes[0].uType);
  EXPECT_EQ("", m_pApp->m_HostConfig.sLoadingBmpFileName);

  // The title centred in the window (row 100), the percentage centred below row 40 (row 120).
  EXPECT_TRUE(RowsFillBands(RowsWith(0xFFFFFF), {{90, 110}, {111, 131}}));
}

TEST_F(LoadingScreenTest, APictureIsCentredWithTitleAndPercentageInBlackNearTheBottom) {
  // 160 x 160, grey with a red 10 x 10 corner at its top left: at (20, 20) in the window.
  WriteBytes(m_sDir + "/Loading.bmp",
             MakeBmp(160, 160, {kGrey, kRed}, [](int x, int y) { return x < 10 && y < 10 ? 1u : 0u; }));
  m_pApp->m_HostConfig.sLoadingBmpFileName = "loading.BMP";
  Paint(m_hMainWindow);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_EQ("loading.BMP", m_pApp->m_HostConfig.sLoadingBmpFileName);

  EXPECT_EQ(0u, Shown(18, 18));
  EXPECT_EQ(kRed, Shown(21, 21));
  EXPECT_EQ(kRed, Shown(29, 29));
  EXPECT_EQ(kGrey, Shown(31, 31));
  EXPECT_EQ(kGrey, Shown(178, 178));
  EXPECT_EQ(0u, Shown(181, 181));
  // Title from row 50 (bottom minus 150), percentage from row 80 (bottom minus 120), inside the
  // picture's columns; the rest of the picture stays grey.
  EXPECT_TRUE(RowsFillBands(RowsWith(0, 22, 178, 22, 178), {{50, 77}, {80, 107}}));
}
