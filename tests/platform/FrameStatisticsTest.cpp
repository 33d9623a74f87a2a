// The frame-statistics switch: draws, triangles and frames counted by the device and written to a file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QWindow>

#include "platform/D3D9.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/DeviceTestSupport.h"

namespace {

std::map<std::string, double> ReadStatistics(const std::string& sFile) {
  std::map<std::string, double> values;
  std::ifstream in(sFile);
  std::string sKey;
  double value = 0;
  while (in >> sKey >> value) values[sKey] = value;
  return values;
}

// A device on a shown window, with the switch naming a file of the test's own. Each test is a process
// of its own: the switch is read at the process's first frame.
class FrameStatistics : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sFile = std::string(TOLVEK_TEST_BINARY_DIR) + "/frame-stats-" + std::to_string(getpid());
    setenv("TOLVEK_FRAME_STATS", m_sFile.c_str(), 1);
    HWND hWnd = MakeRecordingWindow(40, 40, 64, 64);
    // A frame counts when it is shown: a window not yet on the display presents nothing.
    ASSERT_TRUE(PumpUntil([&] { return QtWindowOf(hWnd)->isExposed(); }));
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    ASSERT_EQ(D3D_OK, m_pDevice->SetFVF(D3DFVF_XYZ));
  }
  void TearDown() override {
    if (m_pDevice) m_pDevice->Release();
    if (m_pD3D) m_pD3D->Release();
    std::remove(m_sFile.c_str());
  }

  // Draws a quad (2 triangles) over the middle of the window.
  void DrawQuad() {
    ASSERT_EQ(D3D_OK, m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuad, D3DFMT_INDEX16,
                                                        kCorners, sizeof(SVertex)));
  }

  struct SVertex {
    float x, y, z;
  };
  static constexpr SVertex kCorners[4] = {
      {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
  static constexpr WORD kQuad[6] = {0, 1, 2, 0, 2, 3};

  std::string m_sFile;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
};

TEST_F(FrameStatistics, CountsTheDrawsAndTrianglesOfEachPresentedFrame) {
  const WORD aEdges[8] = {0, 1, 1, 2, 2, 3, 3, 0};
  // One frame of a quad (2 triangles) and its outline (4 lines, no triangle).
  ASSERT_EQ(D3D_OK, m_pDevice->BeginScene());
  DrawQuad();
  ASSERT_EQ(D3D_OK, m_pDevice->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 4, 4, aEdges, D3DFMT_INDEX16,
                                                      kCorners, sizeof(SVertex)));
  ASSERT_EQ(D3D_OK, m_pDevice->EndScene());
  ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));

  std::map<std::string, double> stats = ReadStatistics(m_sFile);
  EXPECT_EQ(stats["frames"], 1);
  EXPECT_EQ(stats["draws_per_frame"], 2);
  EXPECT_EQ(stats["triangles_per_frame"], 2);
  EXPECT_GT(stats["first_frame_ms"], 0);
  EXPECT_GT(stats["peak_rss_kb"], 0);
  // No texture drawn: the first frame shows the whole view.
  EXPECT_EQ(stats["complete_frame"], 0);
  EXPECT_EQ(stats["complete_ms"], stats["first_frame_ms"]);

  // A texture drawn for the first time in the second frame completes the view there; a third frame
  // that uploads nothing new keeps that.
  IDirect3DTexture9* pTexture = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(m_pDevice, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture));
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &locked, nullptr, 0));
  for (int y = 0; y < 4; ++y) std::memset(static_cast<char*>(locked.pBits) + y * locked.Pitch, 0xff, 16);
  ASSERT_EQ(D3D_OK, pTexture->UnlockRect(0));
  for (int iFrame = 0; iFrame < 2; ++iFrame) {
    ASSERT_EQ(D3D_OK, m_pDevice->SetTexture(0, iFrame == 0 ? pTexture : nullptr));
    ASSERT_EQ(D3D_OK, m_pDevice->BeginScene());
    DrawQuad();
    ASSERT_EQ(D3D_OK, m_pDevice->EndScene());
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  }
  stats = ReadStatistics(m_sFile);
  EXPECT_EQ(stats["complete_frame"], 1);
  EXPECT_GE(stats["complete_ms"], stats["first_frame_ms"]);
  EXPECT_EQ(stats.count("process_cpu_ms_per_frame"), 1u);
  pTexture->Release();
}

// What the host makes whole at its start, before the first frame, and draws first frames later: the
// hint font's text (the pointer comes to rest on a valve) and the white texel of the hover box (on a
// group of equipment). Its first drawing adds no texture, and the first frame stays the one that
// completes the view.
enum class ELateDrawing { FontText, FilledTexture };

class FrameStatisticsLateDrawing : public FrameStatistics,
                                   public ::testing::WithParamInterface<ELateDrawing> {};

void FillWhite(D3DXVECTOR4* pOut, const D3DXVECTOR2*, const D3DXVECTOR2*, void*) {
  *pOut = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
}

TEST_P(FrameStatisticsLateDrawing, KeepsTheFirstFrameTheOneThatCompletesTheView) {
  ID3DXFont* pFont = nullptr;
  IDirect3DTexture9* pTexture = nullptr;
  if (GetParam() == ELateDrawing::FontText) {
    ASSERT_EQ(D3D_OK,
              D3DXCreateFontA(m_pDevice, -15, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &pFont));
  } else {
    ASSERT_EQ(D3D_OK, D3DXCreateTexture(m_pDevice, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture));
    ASSERT_EQ(D3D_OK, D3DXFillTexture(pTexture, FillWhite, nullptr));
  }

  // Frame 0 draws neither; frames 1 and 2 draw it.
  for (int iFrame = 0; iFrame < 3; ++iFrame) {
    ASSERT_EQ(D3D_OK, m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0));
    ASSERT_EQ(D3D_OK, m_pDevice->BeginScene());
    if (iFrame > 0 && pFont) {
      RECT rc = {2, 2, 64, 40};
      EXPECT_GT(pFont->DrawTextA(nullptr, "Valve", -1, &rc, 0, 0xFFFFFFFF), 0);
    }
    if (iFrame > 0 && pTexture) {
      ASSERT_EQ(D3D_OK, m_pDevice->SetTexture(0, pTexture));
      DrawQuad();
      ASSERT_EQ(D3D_OK, m_pDevice->SetTexture(0, nullptr));
    }
    ASSERT_EQ(D3D_OK, m_pDevice->EndScene());
    ASSERT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  }

  // The file is written at each frame that completes the view (and every second).
  std::map<std::string, double> stats = ReadStatistics(m_sFile);
  EXPECT_EQ(stats["complete_frame"], 0);
  EXPECT_EQ(stats["complete_ms"], stats["first_frame_ms"]);
  if (pFont) pFont->Release();
  if (pTexture) pTexture->Release();
}

INSTANTIATE_TEST_SUITE_P(Start, FrameStatisticsLateDrawing,
                         ::testing::Values(ELateDrawing::FontText, ELateDrawing::FilledTexture),
                         [](const ::testing::TestParamInfo<ELateDrawing>& info) {
                           return info.param == ELateDrawing::FontText ? "FontText" : "FilledTexture";
                         });

}  // namespace
