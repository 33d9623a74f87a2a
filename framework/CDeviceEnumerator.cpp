// CDeviceEnumerator: the adapters, device kinds and format combinations the Direct3D object offers.
#include "framework/CDeviceEnumerator.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <tuple>

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

const D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                        D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
const D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                                          D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
const D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
const DWORD kPresentIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                   D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                   D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};

}  // namespace

int ColorChannelBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return 5;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return 4;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8R3G3B2:
      return 2;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
      return 10;
    default:
      return 0;
  }
}

int AlphaChannelBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8R3G3B2:
      return 8;
    case D3DFMT_A1R5G5B5:
      return 1;
    case D3DFMT_A4R4G4B4:
      return 4;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10:
      return 2;
    default:
      return 0;
  }
}

int DepthBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
      return 16;
    case D3DFMT_D15S1:
      return 15;
    case D3DFMT_D24X8:
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
      return 24;
    case D3DFMT_D32:
      return 32;
    default:
      return 0;
  }
}

int StencilBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D15S1:
      return 1;
    case D3DFMT_D24S8:
      return 8;
    case D3DFMT_D24X4S4:
      return 4;
    default:
      return 0;
  }
}

bool SFormatCombo::IsConflict(D3DFORMAT depthStencil, D3DMULTISAMPLE_TYPE multisample) const {
  return Contains(aConflicts, std::make_pair(depthStencil, multisample));
}

CDeviceEnumerator::CDeviceEnumerator()
    : m_aAllowedAdapterFormats{D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10} {}

CDeviceEnumerator::~CDeviceEnumerator() { ClearAdapterList(); }

void CDeviceEnumerator::ClearAdapterList() { m_apAdapters.clear(); }

HRESULT CDeviceEnumerator::BuildAdapterList() {
  if (!m_pD3D) return E_FAIL;
  try {
    const UINT uAdapterCount = m_pD3D->GetAdapterCount();
    for (UINT uOrdinal = 0; uOrdinal < uAdapterCount; ++uOrdinal) {
      auto pAdapter = std::make_unique<SAdapterRecord>();
      pAdapter->uAdapterOrdinal = uOrdinal;
      std::memset(&pAdapter->Identifier, 0, sizeof(pAdapter->Identifier));
      m_pD3D->GetAdapterIdentifier(uOrdinal, 0, &pAdapter->Identifier);

      std::vector<D3DFORMAT> adapterFormats;
      for (D3DFORMAT format : m_aAllowedAdapterFormats) {
        const UINT uModeCount = m_pD3D->GetAdapterModeCount(uOrdinal, format);
        for (UINT uMode = 0; uMode < uModeCount; ++uMode) {
          D3DDISPLAYMODE mode;
          if (FAILED(m_pD3D->EnumAdapterModes(uOrdinal, format, uMode, &mode))) continue;
          if (mode.Width < static_cast<UINT>(m_iMinFullscreenWidth) ||
              mode.Height < static_cast<UINT>(m_iMinFullscreenHeight) ||
              ColorChannelBits(mode.Format) < m_iMinColorChannelBits)
            continue;
          pAdapter->aDisplayModes.push_back(mode);
          if (!Contains(adapterFormats, mode.Format)) adapterFormats.push_back(mode.Format);
        }
      }
      std::sort(pAdapter->aDisplayModes.begin(), pAdapter->aDisplayModes.end(),
                [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                  return std::make_tuple(a.Width, a.Height, a.Format, a.RefreshRate) <
                         std::make_tuple(b.Width, b.Height, b.Format, b.RefreshRate);
                });

      HRESULT hr = BuildDeviceKinds(*pAdapter, adapterFormats);
      if (FAILED(hr)) return hr;
      if (!pAdapter->apDeviceKinds.empty()) m_apAdapters.push_back(std::move(pAdapter));
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CDeviceEnumerator::BuildDeviceKinds(SAdapterRecord& adapter,
                                            const std::vector<D3DFORMAT>& adapterFormats) {
  for (D3DDEVTYPE type : kDeviceTypes) {
    auto pKind = std::make_unique<SDeviceKindRecord>();
    pKind->uAdapterOrdinal = adapter.uAdapterOrdinal;
    pKind->DevType = type;
    if (FAILED(m_pD3D->GetDeviceCaps(adapter.uAdapterOrdinal, type, &pKind->Caps))) continue;
    HRESULT hr = BuildFormatCombos(*pKind, adapterFormats);
    if (FAILED(hr)) return hr;
    if (!pKind->apFormatCombos.empty()) adapter.apDeviceKinds.push_back(std::move(pKind));
  }
  return S_OK;
}

HRESULT CDeviceEnumerator::BuildFormatCombos(SDeviceKindRecord& kind,
                                             const std::vector<D3DFORMAT>& adapterFormats) {
  for (D3DFORMAT adapterFormat : adapterFormats) {
    for (D3DFORMAT backBufferFormat : kBackBufferFormats) {
      if (AlphaChannelBits(backBufferFormat) < m_iMinAlphaChannelBits) continue;
      for (bool bWindowed : {false, true}) {
        if (FAILED(m_pD3D->CheckDeviceType(kind.uAdapterOrdinal, kind.DevType, adapterFormat,
                                           backBufferFormat, bWindowed)))
          continue;
        auto pCombo = std::make_unique<SFormatCombo>();
        pCombo->uAdapterOrdinal = kind.uAdapterOrdinal;
        pCombo->DevType = kind.DevType;
        pCombo->AdapterFormat = adapterFormat;
        pCombo->BackBufferFormat = backBufferFormat;
        pCombo->bWindowed = bWindowed;
        if (m_bUsesDepthBuffer) {
          CollectDepthStencilFormats(*pCombo);
          if (pCombo->aDepthStencilFormats.empty()) continue;
        }
        CollectMultisampleTypes(*pCombo);
        if (pCombo->aMultisampleTypes.empty()) continue;
        CollectConflicts(*pCombo);
        CollectVertexProcessingTypes(kind, *pCombo);
        if (pCombo->aVertexProcessingTypes.empty()) continue;
        CollectPresentIntervals(kind, *pCombo);
        kind.apFormatCombos.push_back(std::move(pCombo));
      }
    }
  }
  return S_OK;
}

void CDeviceEnumerator::CollectDepthStencilFormats(SFormatCombo& combo) {
  for (D3DFORMAT format : kDepthStencilFormats) {
    if (DepthBits(format) < m_iMinDepthBits || StencilBits(format) < m_iMinStencilBits) continue;
    if (FAILED(m_pD3D->CheckDeviceFormat(combo.uAdapterOrdinal, combo.DevType, combo.AdapterFormat,
                                         D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format)))
      continue;
    if (FAILED(m_pD3D->CheckDepthStencilMatch(combo.uAdapterOrdinal, combo.DevType, combo.AdapterFormat,
                                              combo.BackBufferFormat, format)))
      continue;
    combo.aDepthStencilFormats.push_back(format);
  }
}

void CDeviceEnumerator::CollectMultisampleTypes(SFormatCombo& combo) {
  for (int i = D3DMULTISAMPLE_NONE; i <= D3DMULTISAMPLE_16_SAMPLES; ++i) {
    const auto type = static_cast<D3DMULTISAMPLE_TYPE>(i);
    DWORD dwQualities = 0;
    if (SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(combo.uAdapterOrdinal, combo.DevType,
                                                     combo.BackBufferFormat, combo.bWindowed, type,
                                                     &dwQualities))) {
      combo.aMultisampleTypes.push_back(type);
      combo.aMultisampleQualities.push_back(dwQualities);
    }
  }
}

void CDeviceEnumerator::CollectConflicts(SFormatCombo& combo) {
  for (D3DFORMAT depthStencil : combo.aDepthStencilFormats)
    for (D3DMULTISAMPLE_TYPE type : combo.aMultisampleTypes)
      if (FAILED(m_pD3D->CheckDeviceMultiSampleType(combo.uAdapterOrdinal, combo.DevType, depthStencil,
                                                    combo.bWindowed, type, nullptr)))
        combo.aConflicts.emplace_back(depthStencil, type);
}

void CDeviceEnumerator::CollectVertexProcessingTypes(const SDeviceKindRecord& kind, SFormatCombo& combo) {
  auto accepts = [&](EVertexProcessingType type) {
    return !m_pfnConfirmDevice || m_pfnConfirmDevice(&kind.Caps, type, combo.BackBufferFormat);
  };
  if (kind.Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if ((kind.Caps.DevCaps & D3DDEVCAPS_PUREDEVICE) && accepts(PURE_HARDWARE_VP))
      combo.aVertexProcessingTypes.push_back(PURE_HARDWARE_VP);
    if (accepts(HARDWARE_VP)) combo.aVertexProcessingTypes.push_back(HARDWARE_VP);
  }
  if (accepts(SOFTWARE_VP)) combo.aVertexProcessingTypes.push_back(SOFTWARE_VP);
}

void CDeviceEnumerator::CollectPresentIntervals(const SDeviceKindRecord& kind, SFormatCombo& combo) {
  for (DWORD interval : kPresentIntervals) {
    if (combo.bWindowed && (interval == D3DPRESENT_INTERVAL_TWO || interval == D3DPRESENT_INTERVAL_THREE ||
                            interval == D3DPRESENT_INTERVAL_FOUR))
      continue;
    if (interval == D3DPRESENT_INTERVAL_DEFAULT || (kind.Caps.PresentationIntervals & interval))
      combo.aPresentIntervals.push_back(interval);
  }
}
