// CDirect3D9: the Direct3D object over the desktop's monitors, one adapter per monitor.
#include "d3d/CDirect3D9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "d3d/CGLDevice9.h"
#include "qt/Monitors.h"

namespace TolvekPlatform {

namespace {

// Display formats offered. A windowed device takes its desktop's format.
const D3DFORMAT kDisplayFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};

// Full-screen sizes offered besides the monitor's own, where they fit on it.
const UINT kStandardSizes[][2] = {{640, 480},   {800, 600},   {1024, 768}, {1280, 720},  {1280, 800},
                                  {1280, 1024}, {1366, 768},  {1600, 900}, {1680, 1050}, {1920, 1080},
                                  {1920, 1200}, {2560, 1440}, {3840, 2160}};

// Builds an adapter from one monitor record. A refresh rate of zero or less falls back to 60, and
// a 16-bit desktop gets R5G6B5 while any other depth gets X8R8G8B8. For each display format the
// list holds the monitor's own size plus every standard size that fits. Example: a 1920x1080
// monitor gets its own mode and nine standard sizes (640x480 up to 1680x1050) per format, 20 modes
// in all; 1920x1080 is skipped as the own size, and 1920x1200 and larger are skipped as too big.
SAdapter AdapterOf(const SMonitorRecord& monitor) {
  SAdapter adapter;
  adapter.hMonitor = monitor.hMonitor;
  adapter.rcMonitor = monitor.rcMonitor;
  adapter.sDeviceName = monitor.sDevice;
  adapter.uRefreshRate = monitor.iRefreshRate > 0 ? static_cast<UINT>(monitor.iRefreshRate) : 60;
  adapter.DesktopFormat = monitor.iBitsPerPixel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  // An inverted or empty monitor rectangle clamps to 0x0, so the own mode is 0x0 and no standard
  // size fits.
  const UINT uWidth = static_cast<UINT>(std::max<LONG>(0, monitor.rcMonitor.right - monitor.rcMonitor.left));
  const UINT uHeight = static_cast<UINT>(std::max<LONG>(0, monitor.rcMonitor.bottom - monitor.rcMonitor.top));
  for (D3DFORMAT format : kDisplayFormats) {
    adapter.aModes.push_back({uWidth, uHeight, adapter.uRefreshRate, format});
    for (const auto& size : kStandardSizes) {
      // Skipping the exact own size keeps that mode from appearing twice in one format.
      if (size[0] > uWidth || size[1] > uHeight || (size[0] == uWidth && size[1] == uHeight)) continue;
      adapter.aModes.push_back({size[0], size[1], adapter.uRefreshRate, format});
    }
  }
  // Ordering by format first keeps each format's modes together, in ascending width and then
  // height. EnumAdapterModes numbers modes in this order, and the refresh rate needs no key
  // because every mode shares it.
  std::sort(
      adapter.aModes.begin(), adapter.aModes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return std::make_tuple(a.Format, a.Width, a.Height) < std::make_tuple(b.Format, b.Width, b.Height);
      });
  return adapter;
}

}  // namespace

// Only the two formats of kDisplayFormats are display formats; every adapter-format check below
// goes through this.
bool IsDisplayFormat(D3DFORMAT format) {
  return std::find(std::begin(kDisplayFormats), std::end(kDisplayFormats), format) !=
         std::end(kDisplayFormats);
}

// Pairs an adapter format with the back-buffer formats it can present. X8R8G8B8 also takes
// A8R8G8B8, R5G6B5 takes only itself, and any other adapter format takes none. CheckDeviceType,
// CheckDeviceMultiSampleType and the device's AdoptParameters all rely on it.
bool IsBackBufferFormatOf(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat) {
  switch (adapterFormat) {
    case D3DFMT_X8R8G8B8:
      return backBufferFormat == D3DFMT_X8R8G8B8 || backBufferFormat == D3DFMT_A8R8G8B8;
    case D3DFMT_R5G6B5:
      return backBufferFormat == D3DFMT_R5G6B5;
    default:
      return false;
  }
}

// D24S8 is the only one of these with stencil; the device maps D24X8 to its default 24-bit depth
// buffer.
bool IsDepthStencilFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8 || format == D3DFMT_D32;
}

// NONE, 2 and 4 samples have one quality level, and NONMASKABLE has two. Every other type, 8 and
// 16 samples included, yields 0, which the Check calls report as not available.
DWORD MultisampleQualityLevels(D3DMULTISAMPLE_TYPE type) {
  switch (type) {
    case D3DMULTISAMPLE_NONE:
    case D3DMULTISAMPLE_2_SAMPLES:
    case D3DMULTISAMPLE_4_SAMPLES:
      return 1;
    case D3DMULTISAMPLE_NONMASKABLE:
      return 2;  // quality 0: 2 samples, quality 1: 4 samples
    default:
      return 0;
  }
}

// A D3DMULTISAMPLE_n_SAMPLES value is its own sample count, so 2 to 16 pass straight through.
// NONMASKABLE gives 2 at quality 0 and 4 at quality 1 or above, and NONE gives 0. The device then
// clamps the result to the driver's maximum.
int MultisampleSamples(D3DMULTISAMPLE_TYPE type, DWORD quality) {
  if (type == D3DMULTISAMPLE_NONMASKABLE) return quality >= 1 ? 4 : 2;
  if (type >= D3DMULTISAMPLE_2_SAMPLES && type <= D3DMULTISAMPLE_16_SAMPLES) return static_cast<int>(type);
  return 0;
}

// Every field not set below stays zero from the memset. Each adapter gets the same record apart
// from its ordinals, and both GetDeviceCaps methods return it.
D3DCAPS9 HardwareCaps(UINT uAdapter) {
  D3DCAPS9 caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = uAdapter;
  caps.Caps2 = D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_DYNAMICTEXTURES;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  caps.CursorCaps = D3DCURSORCAPS_COLOR;
  caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                 D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY |
                 D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                 D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                 D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_PUREDEVICE;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                           D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP |
                           D3DPMISCCAPS_SEPARATEALPHABLEND;
  caps.TextureCaps =
      D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_CUBEMAP;
  caps.MaxTextureWidth = 8192;
  caps.MaxTextureHeight = 8192;
  caps.MaxVolumeExtent = 2048;
  caps.MaxTextureRepeat = 8192;
  caps.MaxTextureAspectRatio = 8192;
  caps.MaxAnisotropy = 16;
  caps.MaxVertexW = 1e10f;
  caps.GuardBandLeft = -1e8f;
  caps.GuardBandTop = -1e8f;
  caps.GuardBandRight = 1e8f;
  caps.GuardBandBottom = 1e8f;
  caps.MaxTextureBlendStages = 8;
  caps.MaxSimultaneousTextures = 8;
  caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                              D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                              D3DVTXPCAPS_LOCALVIEWER | D3DVTXPCAPS_TWEENING;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = 6;
  caps.MaxVertexBlendMatrices = 4;
  caps.MaxVertexBlendMatrixIndex = 255;
  caps.MaxPointSize = 256.0f;
  caps.MaxPrimitiveCount = 0xFFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = 16;
  caps.MaxStreamStride = 255;
  caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
  caps.MaxVertexShaderConst = 256;
  caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
  caps.PixelShader1xMaxValue = 65504.0f;
  caps.MasterAdapterOrdinal = uAdapter;
  caps.AdapterOrdinalInGroup = 0;
  caps.NumberOfAdaptersInGroup = 1;
  caps.NumSimultaneousRTs = 4;
  caps.MaxVShaderInstructionsExecuted = 65535;
  caps.MaxPShaderInstructionsExecuted = 65535;
  caps.MaxVertexShader30InstructionSlots = 32768;
  caps.MaxPixelShader30InstructionSlots = 32768;
  return caps;
}

// Adapter ordinals are indexes into MonitorList's order, fixed for the object's life. The
// reference count starts at 1, owned by whoever created the object.
CDirect3D9::CDirect3D9() {
  for (const SMonitorRecord& monitor : MonitorList()) m_aAdapters.push_back(AdapterOf(monitor));
}

ULONG CDirect3D9::AddRef() { return ++m_uRefCount; }

// The count returned comes from the decrement itself rather than a second read of the atomic. The
// destructor is private, so reaching zero here is the only way the object is destroyed.
ULONG CDirect3D9::Release() {
  const ULONG uLeft = --m_uRefCount;
  if (uLeft == 0) delete this;
  return uLeft;
}

// Returns null for an ordinal out of range, and every public method checks for that before use.
const SAdapter* CDirect3D9::Adapter(UINT uAdapter) const {
  return uAdapter < m_aAdapters.size() ? &m_aAdapters[uAdapter] : nullptr;
}

// Only the HAL device type exists on a valid adapter.
bool CDirect3D9::IsKnown(UINT uAdapter, D3DDEVTYPE type) const {
  return uAdapter < m_aAdapters.size() && type == D3DDEVTYPE_HAL;
}

UINT CDirect3D9::GetAdapterCount() { return static_cast<UINT>(m_aAdapters.size()); }

// Flags is ignored. The record is zeroed first so every field not written reads zero, and snprintf
// truncates names to each buffer. The description counts from 1, so ordinal 0 reads "adapter 1".
HRESULT CDirect3D9::GetAdapterIdentifier(UINT Adapter, DWORD, D3DADAPTER_IDENTIFIER9* pIdentifier) {
  const SAdapter* pAdapter = this->Adapter(Adapter);
  if (!pAdapter || !pIdentifier) return D3DERR_INVALIDCALL;
  std::memset(pIdentifier, 0, sizeof(*pIdentifier));
  std::snprintf(pIdentifier->Driver, sizeof(pIdentifier->Driver), "TolvekPlatform OpenGL");
  std::snprintf(pIdentifier->Description, sizeof(pIdentifier->Description), "OpenGL 3.3 display adapter %u",
                Adapter + 1);
  std::snprintf(pIdentifier->DeviceName, sizeof(pIdentifier->DeviceName), "%s",
                pAdapter->sDeviceName.c_str());
  pIdentifier->DriverVersion.QuadPart = 0x0003000300000000LL;
  pIdentifier->DeviceIdentifier.Data1 = 0x546f6c76;  // "Tolv"
  pIdentifier->DeviceIdentifier.Data2 = static_cast<uint16_t>(Adapter);
  pIdentifier->WHQLLevel = 1;
  return D3D_OK;
}

// Counts only the modes of the asked format; an unknown adapter or a format outside
// kDisplayFormats gives 0.
UINT CDirect3D9::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) {
  const SAdapter* pAdapter = this->Adapter(Adapter);
  if (!pAdapter) return 0;
  return static_cast<UINT>(std::count_if(pAdapter->aModes.begin(), pAdapter->aModes.end(),
                                         [Format](const D3DDISPLAYMODE& m) { return m.Format == Format; }));
}

// Mode indexes only the modes of the asked format in sorted order. Example: on a 1920x1080 monitor
// with 10 modes per format, Mode 0 is the format's 640x480 and Mode 9 is 1920x1080, while Mode 10
// returns INVALIDCALL.
HRESULT CDirect3D9::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) {
  const SAdapter* pAdapter = this->Adapter(Adapter);
  if (!pAdapter || !pMode) return D3DERR_INVALIDCALL;
  UINT uIndex = 0;
  for (const D3DDISPLAYMODE& m : pAdapter->aModes) {
    if (m.Format != Format) continue;
    if (uIndex++ == Mode) {
      *pMode = m;
      return D3D_OK;
    }
  }
  return D3DERR_INVALIDCALL;
}

// The current mode is the monitor rectangle itself, not an entry of the mode list, with the
// desktop's refresh rate and format.
HRESULT CDirect3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
  const SAdapter* pAdapter = this->Adapter(Adapter);
  if (!pAdapter || !pMode) return D3DERR_INVALIDCALL;
  pMode->Width = static_cast<UINT>(pAdapter->rcMonitor.right - pAdapter->rcMonitor.left);
  pMode->Height = static_cast<UINT>(pAdapter->rcMonitor.bottom - pAdapter->rcMonitor.top);
  pMode->RefreshRate = pAdapter->uRefreshRate;
  pMode->Format = pAdapter->DesktopFormat;
  return D3D_OK;
}

HRESULT CDirect3D9::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                    D3DFORMAT BackBufferFormat, BOOL bWindowed) {
  // A bad ordinal is an invalid call, while an unsupported combination on a valid adapter is only
  // not available.
  if (Adapter >= m_aAdapters.size()) return D3DERR_INVALIDCALL;
  if (DevType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  // A windowed device presents into the desktop, so it takes the desktop's format.
  if (bWindowed && AdapterFormat != m_aAdapters[Adapter].DesktopFormat) return D3DERR_NOTAVAILABLE;
  if (!IsDisplayFormat(AdapterFormat) || !IsBackBufferFormatOf(AdapterFormat, BackBufferFormat))
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

// Depth-stencil usage is tested before render-target usage, so it wins when both bits are set; it
// accepts only surfaces of the four depth formats. Render targets accept six colour formats
// whatever the resource type. Any other usage accepts the texture formats in the switch, whatever
// RType is.
HRESULT CDirect3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                      DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
  if (Adapter >= m_aAdapters.size()) return D3DERR_INVALIDCALL;
  if (DeviceType != D3DDEVTYPE_HAL || !IsDisplayFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
  if (Usage & D3DUSAGE_DEPTHSTENCIL)
    return RType == D3DRTYPE_SURFACE && IsDepthStencilFormat(CheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (Usage & D3DUSAGE_RENDERTARGET) {
    const bool bColour = CheckFormat == D3DFMT_A8R8G8B8 || CheckFormat == D3DFMT_X8R8G8B8 ||
                         CheckFormat == D3DFMT_R5G6B5 || CheckFormat == D3DFMT_A16B16G16R16F ||
                         CheckFormat == D3DFMT_A32B32G32R32F || CheckFormat == D3DFMT_R32F;
    return bColour ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  switch (CheckFormat) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_R16F:
    case D3DFMT_R32F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_A32B32G32R32F:
      return D3D_OK;
    default:
      return D3DERR_NOTAVAILABLE;
  }
}

HRESULT CDirect3D9::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                               BOOL, D3DMULTISAMPLE_TYPE MultiSampleType,
                                               DWORD* pQualityLevels) {
  // Zeroed first, so every failing return leaves no quality levels behind.
  if (pQualityLevels) *pQualityLevels = 0;
  if (Adapter >= m_aAdapters.size()) return D3DERR_INVALIDCALL;
  // The surface format may be any back-buffer format of either display format, or a depth format,
  // whatever the adapter's own format is. Windowed is ignored.
  const bool bSurface = IsBackBufferFormatOf(D3DFMT_X8R8G8B8, SurfaceFormat) ||
                        IsBackBufferFormatOf(D3DFMT_R5G6B5, SurfaceFormat) ||
                        IsDepthStencilFormat(SurfaceFormat);
  const DWORD uLevels = MultisampleQualityLevels(MultiSampleType);
  if (DeviceType != D3DDEVTYPE_HAL || !bSurface || uLevels == 0) return D3DERR_NOTAVAILABLE;
  if (pQualityLevels) *pQualityLevels = uLevels;
  return D3D_OK;
}

HRESULT CDirect3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                           D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) {
  if (Adapter >= m_aAdapters.size()) return D3DERR_INVALIDCALL;
  if (DeviceType != D3DDEVTYPE_HAL || !IsDisplayFormat(AdapterFormat) ||
      !IsDepthStencilFormat(DepthStencilFormat))
    return D3DERR_NOTAVAILABLE;
  // Any accepted depth format pairs with any accepted colour format, so the result is the
  // render-target check of RenderTargetFormat alone.
  return CheckDeviceFormat(Adapter, DeviceType, AdapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                           RenderTargetFormat);
}

HRESULT CDirect3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) {
  if (Adapter >= m_aAdapters.size() || !pCaps) return D3DERR_INVALIDCALL;
  // The adapter was already checked above, so only a non-HAL device type fails here.
  if (!IsKnown(Adapter, DeviceType)) return D3DERR_NOTAVAILABLE;
  *pCaps = HardwareCaps(Adapter);
  return D3D_OK;
}

HMONITOR CDirect3D9::GetAdapterMonitor(UINT Adapter) {
  const SAdapter* pAdapter = this->Adapter(Adapter);
  return pAdapter ? pAdapter->hMonitor : nullptr;
}

HRESULT CDirect3D9::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) {
  // Nulled first, so every failing return leaves the caller without a device.
  if (ppReturnedDeviceInterface) *ppReturnedDeviceInterface = nullptr;
  if (!ppReturnedDeviceInterface || !pPresentationParameters || Adapter >= m_aAdapters.size())
    return D3DERR_INVALIDCALL;
  if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  // Example: HARDWARE together with MIXED masks to a value equal to none of the three, and so does
  // asking for none; both are invalid calls.
  const DWORD dwVertexProcessing =
      BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                       D3DCREATE_MIXED_VERTEXPROCESSING);
  // Exactly one kind of vertex processing must be asked for.
  if (dwVertexProcessing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
      dwVertexProcessing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      dwVertexProcessing != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  // The device holds its own reference to this object and needs the adapter ordinal, which is
  // checked above.
  return CGLDevice9::Create(this, Adapter, hFocusWindow, BehaviorFlags, pPresentationParameters,
                            ppReturnedDeviceInterface);
}

}  // namespace TolvekPlatform

IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
  // Any other SDK version gets null. On success the caller owns the single starting reference.
  if (SDKVersion != D3D_SDK_VERSION) return nullptr;
  return new TolvekPlatform::CDirect3D9();
}
