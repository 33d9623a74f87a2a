// CDirect3D9: the Direct3D object over the desktop's monitors, one adapter per monitor.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/D3D9.h"

namespace TolvekPlatform {

// One adapter: the monitor it drives and the display modes it offers.
struct SAdapter {
  HMONITOR hMonitor = nullptr;
  RECT rcMonitor = {0, 0, 0, 0};
  std::string sDeviceName;  // "\\.\DISPLAY1", ...
  UINT uRefreshRate = 60;
  D3DFORMAT DesktopFormat = D3DFMT_X8R8G8B8;  // R5G6B5 on a 16-bit desktop
  std::vector<D3DDISPLAYMODE> aModes;         // every format, sorted by format, width, height
};

// The formats, multisample types and capabilities the layer's devices support.
bool IsDisplayFormat(D3DFORMAT format);
bool IsBackBufferFormatOf(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat);
bool IsDepthStencilFormat(D3DFORMAT format);
// Number of quality levels of a multisample type, 0 when it is not supported.
DWORD MultisampleQualityLevels(D3DMULTISAMPLE_TYPE type);
// Samples of a multisample type and quality as OpenGL takes them (0: no multisampling).
int MultisampleSamples(D3DMULTISAMPLE_TYPE type, DWORD quality);
// The one capability record of the layer's hardware device.
D3DCAPS9 HardwareCaps(UINT uAdapter);

class CDirect3D9 final : public IDirect3D9 {
 public:
  CDirect3D9();

  ULONG AddRef() override;
  ULONG Release() override;

  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
  UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
  HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                          D3DFORMAT BackBufferFormat, BOOL bWindowed) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                     BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                     DWORD* pQualityLevels) override;
  HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                 D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
  HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
  HMONITOR GetAdapterMonitor(UINT Adapter) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice9** ppReturnedDeviceInterface) override;

  const SAdapter* Adapter(UINT uAdapter) const;

 private:
  ~CDirect3D9() override = default;
  bool IsKnown(UINT uAdapter, D3DDEVTYPE type) const;

  std::atomic<ULONG> m_uRefCount{1};
  std::vector<SAdapter> m_aAdapters;
};

}  // namespace TolvekPlatform
