// CFakeDirect3D: a Direct3D object with adapters described by the test, for enumeration and selection.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "platform/D3D9.h"

// One adapter: its desktop, display modes and what its devices accept.
struct SFakeAdapter {
  // Stands in for the Direct3D 9 object so that enumeration and the settings dialog can run
  // without hardware. Each SFakeAdapter describes one adapter, and CFakeDirect3D answers the
  // capability queries from a list of them, indexed by adapter ordinal. Each query checks the
  // ordinal first, and the device type through HasType where it takes one, so an unknown value
  // gives D3DERR_INVALIDCALL or D3DERR_NOTAVAILABLE, or a zero count or null monitor. The object's
  // count starts at 1 and it deletes itself on the last Release, so it must be created with new.
  // CreateDevice always fails.
  D3DDISPLAYMODE desktop = {1280, 1024, 60, D3DFMT_X8R8G8B8};
  std::vector<D3DDISPLAYMODE> modes;  // empty: the desktop mode only
  std::vector<D3DDEVTYPE> deviceTypes = {D3DDEVTYPE_HAL};
  // With these two caps the application offers pure, hardware and software vertex processing.
  DWORD dwDevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
  DWORD dwPresentIntervals =
      D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_TWO;
  // Reported as PrimitiveMiscCaps by GetDeviceCaps.
  DWORD dwMiscCaps = 0;
  bool bWindowed = true;    // windowed combinations exist (for the desktop format)
  bool bFullscreen = true;  // full-screen combinations exist
  // The only back buffer format that CheckDeviceType accepts by default, windowed or not.
  std::vector<D3DFORMAT> backBufferFormats = {D3DFMT_X8R8G8B8};
  // The initial depth choice takes D24X8 from this list, or the first entry when D24X8 is
  // unusable.
  std::vector<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
  std::vector<D3DMULTISAMPLE_TYPE> multisampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES,
                                                       D3DMULTISAMPLE_4_SAMPLES, D3DMULTISAMPLE_8_SAMPLES,
                                                       D3DMULTISAMPLE_16_SAMPLES};
  // Depth formats that cannot be multisampled with the type.
  std::set<std::pair<D3DFORMAT, D3DMULTISAMPLE_TYPE>> depthMultisampleConflicts;
  // D24X8 cannot be used with the desktop's back buffer on adapter 0 (IsDepthFormatUsable).
  bool bRejectD24X8 = false;
};

class CFakeDirect3D final : public IDirect3D9 {
 public:
  // Filling empty mode lists here means every query below sees at least the desktop's mode.
  explicit CFakeDirect3D(std::vector<SFakeAdapter> adapters) : m_adapters(std::move(adapters)) {
    for (SFakeAdapter& a : m_adapters)
      if (a.modes.empty()) a.modes.push_back(a.desktop);
  }

  ULONG AddRef() override { return ++m_uRefs; }
  ULONG Release() override {
    // The decremented count is kept in a local because the members are gone once the object
    // deletes itself.
    const ULONG u = --m_uRefs;
    if (u == 0) delete this;
    return u;
  }
  UINT GetAdapterCount() override { return static_cast<UINT>(m_adapters.size()); }
  HRESULT GetAdapterIdentifier(UINT a, DWORD, D3DADAPTER_IDENTIFIER9* p) override {
    if (a >= m_adapters.size()) return D3DERR_INVALIDCALL;
    std::memset(p, 0, sizeof(*p));
    // Adapters are numbered from 1 in their descriptions, so adapter 0 is "Fake adapter 1" in the
    // dialog.
    std::snprintf(p->Description, sizeof(p->Description), "Fake adapter %u", a + 1);
    std::snprintf(p->DeviceName, sizeof(p->DeviceName), "\\\\.\\DISPLAY%u", a + 1);
    return D3D_OK;
  }
  UINT GetAdapterModeCount(UINT a, D3DFORMAT f) override {
    if (a >= m_adapters.size()) return 0;
    const auto& modes = m_adapters[a].modes;
    // Counts only the modes of the asked format, in list order, matching what EnumAdapterModes
    // indexes.
    return static_cast<UINT>(
        std::count_if(modes.begin(), modes.end(), [f](const D3DDISPLAYMODE& m) { return m.Format == f; }));
  }
  HRESULT EnumAdapterModes(UINT a, D3DFORMAT f, UINT i, D3DDISPLAYMODE* p) override {
    if (a >= m_adapters.size()) return D3DERR_INVALIDCALL;
    // i-- == 0 counts down over matching modes only, so index i gives the i-th mode of format f;
    // with i = 1 the first match is skipped and the second returned.
    for (const D3DDISPLAYMODE& m : m_adapters[a].modes)
      if (m.Format == f && i-- == 0) {
        *p = m;
        return D3D_OK;
      }
    // An index at or past the count of matching modes fails.
    return D3DERR_INVALIDCALL;
  }
  HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE* p) override {
    if (a >= m_adapters.size()) return D3DERR_INVALIDCALL;
    *p = m_adapters[a].desktop;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT adapterFormat, D3DFORMAT bb,
                          BOOL windowed) override {
    if (!HasType(a, t)) return D3DERR_NOTAVAILABLE;
    const SFakeAdapter& ad = m_adapters[a];
    // Windowed use needs windowed combinations and an adapter format equal to the desktop's; full
    // screen accepts any adapter format.
    if (windowed && (!ad.bWindowed || adapterFormat != ad.desktop.Format)) return D3DERR_NOTAVAILABLE;
    if (!windowed && !ad.bFullscreen) return D3DERR_NOTAVAILABLE;
    const auto& bbs = ad.backBufferFormats;
    return std::find(bbs.begin(), bbs.end(), bb) != bbs.end() ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                            D3DFORMAT f) override {
    if (!HasType(a, t)) return D3DERR_NOTAVAILABLE;
    // Only depth-stencil usage is checked; any other usage or format is accepted for a known
    // device type.
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
      // The rejection holds even when D24X8 is in depthFormats.
      if (f == D3DFMT_D24X8 && m_adapters[a].bRejectD24X8) return D3DERR_NOTAVAILABLE;
      const auto& ds = m_adapters[a].depthFormats;
      return std::find(ds.begin(), ds.end(), f) != ds.end() ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
  }
  HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE t, D3DFORMAT surface, BOOL, D3DMULTISAMPLE_TYPE ms,
                                     DWORD* pQualities) override {
    // Zeroed first so every failure leaves the quality count at 0.
    if (pQualities) *pQualities = 0;
    if (!HasType(a, t)) return D3DERR_NOTAVAILABLE;
    const SFakeAdapter& ad = m_adapters[a];
    if (std::find(ad.multisampleTypes.begin(), ad.multisampleTypes.end(), ms) == ad.multisampleTypes.end())
      return D3DERR_NOTAVAILABLE;
    // A conflict pair fails only for its own surface format, so the type stays usable with other
    // depth formats.
    if (ad.depthMultisampleConflicts.count({surface, ms})) return D3DERR_NOTAVAILABLE;
    // NONE has one quality level and every other type three.
    if (pQualities) *pQualities = ms == D3DMULTISAMPLE_NONE ? 1 : 3;
    return D3D_OK;
  }
  HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE t, D3DFORMAT, D3DFORMAT, D3DFORMAT ds) override {
    // The adapter and render target formats are ignored: a depth format matches whenever it is
    // accepted as a depth stencil.
    return CheckDeviceFormat(a, t, D3DFMT_UNKNOWN, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, ds);
  }
  HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9* p) override {
    if (!HasType(a, t)) return D3DERR_NOTAVAILABLE;
    // Zeroed so any field not set below reads 0.
    std::memset(p, 0, sizeof(*p));
    p->DeviceType = t;
    p->AdapterOrdinal = a;
    p->DevCaps = m_adapters[a].dwDevCaps;
    p->PresentationIntervals = m_adapters[a].dwPresentIntervals;
    p->PrimitiveMiscCaps = m_adapters[a].dwMiscCaps;
    p->VertexShaderVersion = D3DVS_VERSION(2, 0);
    p->MaxVertexBlendMatrices = 4;
    return D3D_OK;
  }
  HMONITOR GetAdapterMonitor(UINT a) override {
    // Handles are the ordinal plus one, so adapter 0 still gets a non-null handle; the value is
    // only an identity.
    return a < m_adapters.size() ? reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(a + 1)) : nullptr;
  }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                       IDirect3DDevice9** pp) override {
    *pp = nullptr;
    return D3DERR_NOTAVAILABLE;
  }

 private:
  // Private, so the object can only be destroyed through Release.
  ~CFakeDirect3D() override = default;
  bool HasType(UINT a, D3DDEVTYPE t) const {
    if (a >= m_adapters.size()) return false;
    const auto& types = m_adapters[a].deviceTypes;
    return std::find(types.begin(), types.end(), t) != types.end();
  }
  // Starts at 1 for the reference the creator holds.
  ULONG m_uRefs = 1;
  std::vector<SFakeAdapter> m_adapters;
};
