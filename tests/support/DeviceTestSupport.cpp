// Helpers of drawing tests: a plain window, a windowed device on it, and what it presented read back.
#include "tests/support/DeviceTestSupport.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/D3D9TestHooks.h"
#include "tests/support/TestSupport.h"

HWND MakePlainTestWindow(int x, int y, int w, int h) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "Plain Test Window";
  RegisterClassExA(&wc);  // fails harmlessly when the class is there already
  return CreateWindowExA(0, "Plain Test Window", "Test", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                         nullptr, nullptr);
}

D3DPRESENT_PARAMETERS TestPresentParameters(HWND hWnd) {
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D24S8;
  params.hDeviceWindow = hWnd;
  return params;
}

HRESULT CreateTestDevice(IDirect3D9* pD3D, D3DPRESENT_PARAMETERS& params, IDirect3DDevice9** ppDevice,
                         DWORD dwBehavior) {
  return pD3D->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, dwBehavior, &params, ppDevice);
}

D3DCOLOR PresentedPixel(IDirect3DDevice9* pDevice, int x, int y) {
  std::vector<uint32_t> pixels;
  UINT w = 0, h = 0;
  EXPECT_TRUE(PlatformD3DReadPresentedImage(pDevice, pixels, w, h));
  return pixels.at(size_t(y) * w + size_t(x)) & 0xFFFFFF;
}

std::string SampleEffectFilePath() {
  // TestDataDir() is tests/<folder>/data in the source tree.
  const std::filesystem::path source =
      std::filesystem::path(TestDataDir()).parent_path().parent_path().parent_path();
  return (source / "data" / "install" / "Tolvek3D_HLSL.fx").string();
}

std::vector<uint32_t> ShownPixelsOf(HWND hWnd, const std::function<void()>& present,
                                    const std::function<bool(const std::vector<uint32_t>&)>& accept,
                                    int& iWidth, int& iHeight) {
  // The X server shows a presented frame some time after the present; on a busy machine that can
  // take long. Tries again (window raised, messages handled, presented anew) until the window shows
  // what the caller waits for, for up to 15 s.
  std::vector<uint32_t> pixels;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (int iTry = 0;; ++iTry) {
    if (iTry > 0) {
      SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      present();
    }
    if (PlatformGrabWindowPixels(hWnd, pixels, iWidth, iHeight) && accept(pixels)) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    if (iTry >= 10) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pixels;
}
