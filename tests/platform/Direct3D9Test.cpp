// Tests of the Direct3D object and device: adapters from monitors, formats, and a device on a window
// that clears, presents, resets and gets lost the way Direct3D's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "tests/support/DeviceTestSupport.h"
#include "WindowTestSupport.h"

namespace {

// Installs the fake monitors for the life of the object; the destructor passes an empty list so
// the fakes do not reach later tests.
struct CFakeDesktop {
  explicit CFakeDesktop(const std::vector<SFakeMonitor>& m) { PlatformSetFakeMonitors(m); }
  ~CFakeDesktop() { PlatformSetFakeMonitors({}); }
};

std::vector<SFakeMonitor> TwoMonitors() {
  SFakeMonitor primary, second;
  primary.rcMonitor = {0, 0, 1280, 1024};
  primary.bPrimary = true;
  // The second monitor spans x 1280 to 2880, so its mode is 1600 x 900, and its 16 bits per pixel
  // come back as R5G6B5.
  second.rcMonitor = {1280, 0, 2880, 900};
  second.iRefreshRate = 75;
  second.iBitsPerPixel = 16;
  return {primary, second};
}

TEST(Direct3D9, AdaptersAreTheMonitorsWithTheirDesktopModes) {
  CFakeDesktop desktop(TwoMonitors());
  // Any version but D3D_SDK_VERSION gives no object.
  EXPECT_EQ(nullptr, Direct3DCreate9(31));
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(nullptr, pD3D);
  ASSERT_EQ(2u, pD3D->GetAdapterCount());

  D3DDISPLAYMODE mode;
  ASSERT_EQ(D3D_OK, pD3D->GetAdapterDisplayMode(1, &mode));
  EXPECT_EQ(1600u, mode.Width);
  EXPECT_EQ(900u, mode.Height);
  EXPECT_EQ(75u, mode.RefreshRate);
  EXPECT_EQ(D3DFMT_R5G6B5, mode.Format);
  EXPECT_EQ(D3DERR_INVALIDCALL, pD3D->GetAdapterDisplayMode(2, &mode));

  // The point (1300, 10) lies on the second monitor, adapter 1.
  EXPECT_EQ(MonitorFromPoint(POINT{1300, 10}, MONITOR_DEFAULTTONULL), pD3D->GetAdapterMonitor(1));
  D3DADAPTER_IDENTIFIER9 id;
  ASSERT_EQ(D3D_OK, pD3D->GetAdapterIdentifier(0, 0, &id));
  EXPECT_STREQ("\\\\.\\DISPLAY1", id.DeviceName);

  // Full-screen modes: the monitor's own size and the standard sizes that fit, each format.
  std::vector<std::pair<UINT, UINT>> sizes;
  // Full-screen modes run from 640 x 480 up to the monitor's own 1280 x 1024; the 16-bit format
  // lists the same number and A2R10G10B10 none.
  for (UINT i = 0; i < pD3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8); ++i) {
    ASSERT_EQ(D3D_OK, pD3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, i, &mode));
    sizes.emplace_back(mode.Width, mode.Height);
  }
  EXPECT_EQ((std::pair<UINT, UINT>(640, 480)), sizes.front());
  EXPECT_EQ((std::pair<UINT, UINT>(1280, 1024)), sizes.back());
  EXPECT_EQ(sizes.size(), pD3D->GetAdapterModeCount(0, D3DFMT_R5G6B5));
  EXPECT_EQ(0u, pD3D->GetAdapterModeCount(0, D3DFMT_A2R10G10B10));
  // A count of 0 shows that nothing else held the object.
  EXPECT_EQ(0u, pD3D->Release());
}

TEST(Direct3D9, WindowedDevicesTakeTheDesktopFormatAndOneHardwareDeviceExists) {
  CFakeDesktop desktop(TwoMonitors());
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(nullptr, pD3D);
  EXPECT_EQ(D3D_OK, pD3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE));
  // A windowed device must take its adapter's desktop format: R5G6B5 is refused windowed on
  // adapter 0 but accepted full-screen there and windowed on the 16-bit adapter 1. Only the HAL
  // device type is offered.
  EXPECT_NE(D3D_OK, pD3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE));
  EXPECT_EQ(D3D_OK, pD3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE));
  EXPECT_EQ(D3D_OK, pD3D->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE));
  EXPECT_NE(D3D_OK, pD3D->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE));

  D3DCAPS9 caps;
  EXPECT_NE(D3D_OK, pD3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps));
  ASSERT_EQ(D3D_OK, pD3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps));
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_GE(caps.VertexShaderVersion, static_cast<DWORD>(D3DVS_VERSION(1, 1)));
  EXPECT_GE(caps.MaxVertexBlendMatrices, 2u);

  EXPECT_EQ(D3D_OK,
            pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8));
  EXPECT_NE(D3D_OK, pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                            D3DRTYPE_SURFACE, D3DFMT_D15S1));
  DWORD dwQualities = 0;
  // Four samples report one quality level; three samples are refused.
  EXPECT_EQ(D3D_OK, pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                     D3DMULTISAMPLE_4_SAMPLES, &dwQualities));
  EXPECT_EQ(1u, dwQualities);
  EXPECT_NE(D3D_OK, pD3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                     D3DMULTISAMPLE_3_SAMPLES, &dwQualities));
  pD3D->Release();
}

// A device on a 160 x 120 window of the recording class.
class Direct3DDevice : public ::testing::Test {
 protected:
  // The ASSERTs end SetUp early when the object or device cannot be made, and TearDown releases
  // whatever was made.
  void SetUp() override {
    m_hWnd = MakeRecordingWindow(40, 40, 160, 120);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    m_Params = TestPresentParameters(m_hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, m_Params, &m_pDevice,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED));
  }
  // A release count of 0 means the test left no extra references, and the live device count
  // confirms that no device outlived its release.
  void TearDown() override {
    if (m_pDevice) {
      EXPECT_EQ(0u, m_pDevice->Release());
    }
    if (m_pD3D) {
      EXPECT_EQ(0u, m_pD3D->Release());
    }
    EXPECT_EQ(0, PlatformD3DLiveDeviceCount());
  }
  // The reported width and height are dropped; tests compare the vector's size instead.
  std::vector<uint32_t> BackBuffer() {
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    EXPECT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, pixels, w, h));
    return pixels;
  }
  // Presents the frame, whose top-left pixel is red, and reads what the window shows (empty when
  // the window is not 160 x 120).
  std::vector<uint32_t> ShownWithRedTopLeft() {
    // The window must be exposed before presenting. ShownPixelsOf presents repeatedly until it
    // sees a 160 x 120 frame with a red first pixel, and any other size is cleared so callers fail
    // on the size check.
    EXPECT_TRUE(PumpUntil([&] { return QtWindowOf(m_hWnd)->isExposed(); }));
    auto present = [&] { EXPECT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr)); };
    present();
    int w = 0, h = 0;
    std::vector<uint32_t> shown = ShownPixelsOf(
        m_hWnd, present,
        [](const std::vector<uint32_t>& p) { return p.size() == 160 * 120 && p[0] == 0xFFFF0000u; }, w, h);
    if (w != 160 || h != 120) shown.clear();
    return shown;
  }

  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  D3DPRESENT_PARAMETERS m_Params;
};

TEST_F(Direct3DDevice, WindowedBackBufferTakesTheClientSize) {
  EXPECT_EQ(160u, m_Params.BackBufferWidth);
  EXPECT_EQ(120u, m_Params.BackBufferHeight);
  IDirect3DSurface9* pBackBuffer = nullptr;
  ASSERT_EQ(D3D_OK, m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer));
  D3DSURFACE_DESC desc;
  ASSERT_EQ(D3D_OK, pBackBuffer->GetDesc(&desc));
  EXPECT_EQ(160u, desc.Width);
  EXPECT_EQ(D3DFMT_X8R8G8B8, desc.Format);
  EXPECT_EQ(static_cast<DWORD>(D3DUSAGE_RENDERTARGET), desc.Usage);
  // The surface holds the device: releasing the device leaves it alive until the surface goes.
  EXPECT_EQ(1u, m_pDevice->Release());
  EXPECT_EQ(1, PlatformD3DLiveDeviceCount());
  EXPECT_EQ(0u, pBackBuffer->Release());
  // Cleared so TearDown does not release the device a second time.
  m_pDevice = nullptr;
}

TEST_F(Direct3DDevice, ClearFillsTheViewportOrRectanglesFromTheTopLeft) {
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                     D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0));
  // The top-left 16 x 8 pixels red, through a rectangle.
  const D3DRECT rect = {0, 0, 16, 8};
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(1, &rect, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0));
  // A viewport in the bottom-right corner cleared green.
  const D3DVIEWPORT9 viewport = {140, 100, 20, 20, 0.0f, 1.0f};
  ASSERT_EQ(D3D_OK, m_pDevice->SetViewport(&viewport));
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0));

  std::vector<uint32_t> pixels = BackBuffer();
  ASSERT_EQ(160u * 120u, pixels.size());
  // Pixel (15, 7) is the last red one and (15, 8) the first blue one below the rectangle; the
  // viewport spans 140 to 159 by 100 to 119, so (159, 99) just above it stays blue.
  EXPECT_EQ(0xFFFF0000u, pixels[0]);
  EXPECT_EQ(0xFFFF0000u, pixels[7 * 160 + 15]);
  EXPECT_EQ(0xFF0000FFu, pixels[8 * 160 + 15]);
  EXPECT_EQ(0xFF00FF00u, pixels[119 * 160 + 159]);
  EXPECT_EQ(0xFF0000FFu, pixels[99 * 160 + 159]);

  // Presented, the window shows it upright.
  const std::vector<uint32_t> shown = ShownWithRedTopLeft();
  ASSERT_EQ(160u * 120u, shown.size());
  EXPECT_EQ(0xFFFF0000u, shown[0]);
  EXPECT_EQ(0xFF00FF00u, shown[119 * 160 + 159]);
  EXPECT_EQ(0xFF0000FFu, shown[60 * 160 + 80]);

  // Invalid calls are refused as Direct3D refuses them.
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
  const D3DVIEWPORT9 tooLarge = {100, 0, 100, 10, 0.0f, 1.0f};
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->SetViewport(&tooLarge));
}

// A multisampled back buffer of the window's size is shown upright with its samples resolved:
// the window shows exactly what the back buffer holds, the blended pixels along an edge included.
TEST_F(Direct3DDevice, AMultisampledFrameShowsInTheWindowAsItsBackBufferHoldsIt) {
  m_Params.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
  // The sample count takes effect through Reset on the existing device.
  ASSERT_EQ(D3D_OK, m_pDevice->Reset(&m_Params));
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255),
                                     1.0f, 0));
  const D3DRECT rect = {0, 0, 16, 8};
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(1, &rect, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0));
  // A white triangle whose long edge crosses the pixels at a slant.
  struct SVertex {
    float x, y, z;
  } aCorners[3] = {{-0.8f, 0.7f, 0.5f}, {0.9f, -0.6f, 0.5f}, {-0.8f, -0.6f, 0.5f}};
  const WORD aIndices[3] = {0, 1, 2};
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  ASSERT_EQ(D3D_OK, m_pDevice->SetFVF(D3DFVF_XYZ));
  ASSERT_EQ(D3D_OK, m_pDevice->BeginScene());
  ASSERT_EQ(D3D_OK, m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, aIndices, D3DFMT_INDEX16,
                                                      aCorners, sizeof(SVertex)));
  ASSERT_EQ(D3D_OK, m_pDevice->EndScene());
  const std::vector<uint32_t> held = BackBuffer();
  ASSERT_EQ(160u * 120u, held.size());
  const size_t nBlended = std::count_if(held.begin(), held.end(), [](uint32_t p) {
    return p != 0xFF0000FFu && p != 0xFFFFFFFFu && p != 0xFFFF0000u;
  });
  EXPECT_GT(nBlended, 20u) << "the edge's pixels mix the triangle and the background";

  const std::vector<uint32_t> shown = ShownWithRedTopLeft();
  ASSERT_EQ(160u * 120u, shown.size());
  size_t nDiffering = 0;
  // The alpha byte is forced to 0xFF before comparing, so only colour differences count against
  // the held back buffer.
  for (size_t i = 0; i < held.size(); ++i) nDiffering += (shown[i] | 0xFF000000u) != held[i];
  EXPECT_EQ(0u, nDiffering);
}

TEST_F(Direct3DDevice, StateKeepsDirect3DDefaultsAndResetRestoresThem) {
  DWORD dwValue = 0;
  m_pDevice->GetRenderState(D3DRS_CULLMODE, &dwValue);
  EXPECT_EQ(static_cast<DWORD>(D3DCULL_CCW), dwValue);
  m_pDevice->GetRenderState(D3DRS_ZENABLE, &dwValue);
  EXPECT_EQ(static_cast<DWORD>(D3DZB_TRUE), dwValue);
  m_pDevice->GetTextureStageState(0, D3DTSS_COLOROP, &dwValue);
  EXPECT_EQ(static_cast<DWORD>(D3DTOP_MODULATE), dwValue);
  m_pDevice->GetTextureStageState(1, D3DTSS_COLOROP, &dwValue);
  EXPECT_EQ(static_cast<DWORD>(D3DTOP_DISABLE), dwValue);

  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  D3DMATRIX view;
  std::memset(&view, 0, sizeof(view));
  view._11 = view._22 = view._33 = view._44 = 2.0f;
  m_pDevice->SetTransform(D3DTS_VIEW, &view);
  D3DMATRIX scale = view;
  // The view matrix of 2s multiplied by itself gives 4 on the diagonal.
  m_pDevice->MultiplyTransform(D3DTS_VIEW, &scale);
  D3DMATRIX got;
  m_pDevice->GetTransform(D3DTS_VIEW, &got);
  EXPECT_EQ(4.0f, got._11);
  EXPECT_EQ(4.0f, got._44);
  BOOL bEnabled = FALSE;
  // Light 3 was never defined, so its enable state cannot be read; LightEnable defines it.
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->GetLightEnable(3, &bEnabled));
  m_pDevice->LightEnable(3, TRUE);
  EXPECT_EQ(D3D_OK, m_pDevice->GetLightEnable(3, &bEnabled));
  EXPECT_TRUE(bEnabled);

  m_Params.BackBufferWidth = 80;
  m_Params.BackBufferHeight = 60;
  // Reset returns the states to their defaults: lighting on, an identity view, no light 3, and a
  // viewport of the new 80 x 60 size.
  ASSERT_EQ(D3D_OK, m_pDevice->Reset(&m_Params));
  m_pDevice->GetRenderState(D3DRS_LIGHTING, &dwValue);
  EXPECT_EQ(static_cast<DWORD>(TRUE), dwValue);
  m_pDevice->GetTransform(D3DTS_VIEW, &got);
  EXPECT_EQ(1.0f, got._11);
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->GetLightEnable(3, &bEnabled));
  D3DVIEWPORT9 viewport;
  m_pDevice->GetViewport(&viewport);
  EXPECT_EQ(80u, viewport.Width);
  EXPECT_EQ(60u, viewport.Height);
  EXPECT_EQ(80u * 60u, BackBuffer().size());
}

// Each state table keeps its last entry and refuses an index one beyond, or no value to read into.
TEST_F(Direct3DDevice, StateTablesEndAtTheirLastEntry) {
  IDirect3DDevice9* d = m_pDevice;
  const auto Stage = [](int i) { return D3DTEXTURESTAGESTATETYPE(i); };
  const auto Sampler = [](int i) { return D3DSAMPLERSTATETYPE(i); };
  const auto Render = [](int i) { return D3DRENDERSTATETYPE(i); };
  struct SCase {
    const char* szTable;
    std::function<HRESULT(DWORD)> set;
    std::function<HRESULT(DWORD*)> get;
    bool bValid;
  };
  const SCase aCases[] = {
      {"last stage and type", [&](DWORD v) { return d->SetTextureStageState(7, Stage(32), v); },
       [&](DWORD* p) { return d->GetTextureStageState(7, Stage(32), p); }, true},
      {"stage beyond", [&](DWORD v) { return d->SetTextureStageState(8, Stage(0), v); },
       [&](DWORD* p) { return d->GetTextureStageState(8, Stage(0), p); }, false},
      {"stage type beyond", [&](DWORD v) { return d->SetTextureStageState(0, Stage(33), v); },
       [&](DWORD* p) { return d->GetTextureStageState(0, Stage(33), p); }, false},
      {"last sampler and type", [&](DWORD v) { return d->SetSamplerState(15, Sampler(13), v); },
       [&](DWORD* p) { return d->GetSamplerState(15, Sampler(13), p); }, true},
      {"sampler beyond", [&](DWORD v) { return d->SetSamplerState(16, Sampler(0), v); },
       [&](DWORD* p) { return d->GetSamplerState(16, Sampler(0), p); }, false},
      {"sampler type beyond", [&](DWORD v) { return d->SetSamplerState(0, Sampler(14), v); },
       [&](DWORD* p) { return d->GetSamplerState(0, Sampler(14), p); }, false},
      {"last render state", [&](DWORD v) { return d->SetRenderState(Render(255), v); },
       [&](DWORD* p) { return d->GetRenderState(Render(255), p); }, true},
      {"render state beyond", [&](DWORD v) { return d->SetRenderState(Render(256), v); },
       [&](DWORD* p) { return d->GetRenderState(Render(256), p); }, false},
      {"negative render state", [&](DWORD v) { return d->SetRenderState(Render(-1), v); },
       [&](DWORD* p) { return d->GetRenderState(Render(-1), p); }, false},
  };
  // Each valid entry keeps 0x1234; invalid ones are refused on both set and get; reading into a
  // null pointer is always refused.
  for (const SCase& c : aCases) {
    const HRESULT hrExpected = c.bValid ? D3D_OK : D3DERR_INVALIDCALL;
    EXPECT_EQ(hrExpected, c.set(0x1234)) << c.szTable;
    DWORD dwValue = 0;
    EXPECT_EQ(hrExpected, c.get(&dwValue)) << c.szTable;
    if (c.bValid) {
      EXPECT_EQ(0x1234u, dwValue) << c.szTable;
    }
    EXPECT_EQ(D3DERR_INVALIDCALL, c.get(nullptr)) << c.szTable;
  }

  D3DMATRIX m;
  std::memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 3.0f;
  // World matrix 255 is the last one accepted; 3 times 3 gives 9.
  EXPECT_EQ(D3D_OK, d->SetTransform(D3DTS_WORLDMATRIX(255), &m));
  EXPECT_EQ(D3D_OK, d->MultiplyTransform(D3DTS_WORLDMATRIX(255), &m));
  D3DMATRIX got;
  EXPECT_EQ(D3D_OK, d->GetTransform(D3DTS_WORLDMATRIX(255), &got));
  EXPECT_EQ(9.0f, got._44);
  EXPECT_EQ(D3DERR_INVALIDCALL, d->SetTransform(D3DTS_WORLDMATRIX(256), &m));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->MultiplyTransform(D3DTS_WORLDMATRIX(256), &m));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->GetTransform(D3DTS_WORLDMATRIX(256), &got));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->SetTransform(D3DTS_VIEW, nullptr));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->MultiplyTransform(D3DTS_VIEW, nullptr));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->GetTransform(D3DTS_VIEW, nullptr));
}

TEST_F(Direct3DDevice, LostDeviceReportsLossThenNeedsAResetThenWorksAgain) {
  EXPECT_EQ(D3D_OK, m_pDevice->TestCooperativeLevel());
  // After the loss, Present and Reset report DEVICELOST, and TestCooperativeLevel reports it on
  // its first two calls and DEVICENOTRESET on the third.
  PlatformD3DLoseDevice(m_pDevice, 2);
  EXPECT_EQ(D3DERR_DEVICELOST, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(D3DERR_DEVICELOST, m_pDevice->TestCooperativeLevel());
  EXPECT_EQ(D3DERR_DEVICELOST, m_pDevice->Reset(&m_Params));
  EXPECT_EQ(D3DERR_DEVICELOST, m_pDevice->TestCooperativeLevel());
  EXPECT_EQ(D3DERR_DEVICENOTRESET, m_pDevice->TestCooperativeLevel());
  // Present stays lost until a Reset succeeds.
  EXPECT_EQ(D3DERR_DEVICELOST, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  ASSERT_EQ(D3D_OK, m_pDevice->Reset(&m_Params));
  EXPECT_EQ(D3D_OK, m_pDevice->TestCooperativeLevel());
  EXPECT_EQ(D3D_OK, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Direct3DDevice, BackBufferIsBlackAtItsSizeAfterCreationAndAfterAResetBeforeAnyDrawing) {
  UINT w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, pixels, w, h));
  EXPECT_EQ(160u, w);
  EXPECT_EQ(120u, h);
  // An undrawn back buffer reads as opaque black, 0xFF000000.
  EXPECT_EQ(std::vector<uint32_t>(160 * 120, 0xFF000000u), pixels);

  // Reset to another size before anything was drawn: black at the new size, and drawn into at it.
  m_Params.BackBufferWidth = 200;
  m_Params.BackBufferHeight = 90;
  ASSERT_EQ(D3D_OK, m_pDevice->Reset(&m_Params));
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, pixels, w, h));
  EXPECT_EQ(200u, w);
  EXPECT_EQ(90u, h);
  EXPECT_EQ(std::vector<uint32_t>(200 * 90, 0xFF000000u), pixels);
  const D3DRECT corner = {180, 80, 200, 90};
  ASSERT_EQ(D3D_OK, m_pDevice->Clear(1, &corner, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0));
  // PresentedPixel's value carries no alpha: green reads 0x00FF00 and black reads 0.
  EXPECT_EQ(0x00FF00u, PresentedPixel(m_pDevice, 199, 89));
  EXPECT_EQ(0u, PresentedPixel(m_pDevice, 179, 79));

  // A back buffer larger than the driver can draw into is refused when the device is made.
  D3DPRESENT_PARAMETERS huge = m_Params;
  // A width of 1 << 20 is beyond what the device can draw into, so creation fails and the out
  // pointer is set to null.
  huge.BackBufferWidth = 1u << 20;
  IDirect3DDevice9* pHuge = nullptr;
  EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY,
            CreateTestDevice(m_pD3D, huge, &pHuge, D3DCREATE_HARDWARE_VERTEXPROCESSING));
  EXPECT_EQ(nullptr, pHuge);
}

// A second BeginScene and a Present are refused while a scene is open, and EndScene is refused
// once none is open.
TEST_F(Direct3DDevice, ScenesDoNotNestAndPresentWaitsForTheirEnd) {
  EXPECT_EQ(D3D_OK, m_pDevice->BeginScene());
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->BeginScene());
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->Present(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(D3D_OK, m_pDevice->EndScene());
  EXPECT_EQ(D3DERR_INVALIDCALL, m_pDevice->EndScene());
}

TEST(Direct3D9Device, NeedsAWindowOfTheProgram) {
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS params;
  std::memset(&params, 0, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // Starts as a non-null value so the test can see CreateDevice writing null on failure.
  IDirect3DDevice9* pDevice = reinterpret_cast<IDirect3DDevice9*>(1);
  EXPECT_EQ(D3DERR_INVALIDCALL, pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                                   D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice));
  EXPECT_EQ(nullptr, pDevice);
  pD3D->Release();
}

}  // namespace
