// CD3DApplication: the choice of the initial device settings from the enumerated adapters.
#include "framework/CD3DApplication.h"

#include <algorithm>

bool CD3DApplication::IsDepthFormatUsable(D3DFORMAT depthFormat, D3DFORMAT adapterFormat,
                                          D3DFORMAT backBufferFormat) {
  if (!m_pD3D) return false;
  if (FAILED(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                       D3DRTYPE_SURFACE, depthFormat)))
    return false;
  if (FAILED(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, D3DUSAGE_RENDERTARGET,
                                       D3DRTYPE_SURFACE, backBufferFormat)))
    return false;
  return SUCCEEDED(
      m_pD3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, adapterFormat, backBufferFormat, depthFormat));
}

bool CD3DApplication::PickWindowedDeviceSettings(bool bRequireHal, bool bRequireRef) {
  SAdapterRecord* apAdapter[MAX_MONITOR_SLOTS] = {};
  SDeviceKindRecord* apKind[MAX_MONITOR_SLOTS] = {};
  SFormatCombo* apBest[MAX_MONITOR_SLOTS] = {};
  D3DDISPLAYMODE aDesktop[MAX_MONITOR_SLOTS] = {};

  const int iAdapters = std::min<int>(static_cast<int>(m_Enumerator.m_apAdapters.size()), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iAdapters; ++i) {
    SAdapterRecord* pAdapter = m_Enumerator.m_apAdapters[i].get();
    if (!m_pD3D || FAILED(m_pD3D->GetAdapterDisplayMode(pAdapter->uAdapterOrdinal, &aDesktop[i]))) continue;
    bool bDone = false;
    for (auto& pKind : pAdapter->apDeviceKinds) {
      if (bDone) break;
      if ((bRequireHal && pKind->DevType != D3DDEVTYPE_HAL) ||
          (bRequireRef && pKind->DevType != D3DDEVTYPE_REF))
        continue;
      for (auto& pCombo : pKind->apFormatCombos) {
        if (!pCombo->bWindowed || pCombo->AdapterFormat != aDesktop[i].Format) continue;
        const bool bHal = pCombo->DevType == D3DDEVTYPE_HAL;
        const bool bPerfect = bHal && pCombo->BackBufferFormat == pCombo->AdapterFormat;
        if (!apBest[i] || (apBest[i]->DevType != D3DDEVTYPE_HAL && bHal) || bPerfect) {
          apBest[i] = pCombo.get();
          apAdapter[i] = pAdapter;
          apKind[i] = pKind.get();
        }
        if (bPerfect) {
          bDone = true;
          break;
        }
      }
    }
  }
  if (!apBest[0]) return false;

  // iRenderQuality comes from the configuration file: a value outside 0 to 10 would index
  // past the multisample list, so it is held within that range.
  const int iQuality = std::min(10, std::max(0, m_HostConfig.iRenderQuality));
  for (int p = 0; p < MAX_MONITOR_SLOTS; ++p) {
    SFormatCombo* pCombo = apBest[p];
    if (!pCombo) continue;
    m_Settings.apWindowedAdapter[p] = apAdapter[p];
    m_Settings.apWindowedDeviceKind[p] = apKind[p];
    m_Settings.apWindowedFormatCombo[p] = pCombo;
    m_Settings.bWindowed = true;
    m_Settings.aWindowedDesktopMode[p] = aDesktop[p];
    if (m_Enumerator.m_bUsesDepthBuffer && !pCombo->aDepthStencilFormats.empty())
      m_Settings.aWindowedDepthStencilFormat[p] =
          IsDepthFormatUsable(D3DFMT_D24X8, aDesktop[p].Format, pCombo->BackBufferFormat)
              ? D3DFMT_D24X8
              : pCombo->aDepthStencilFormats[0];
    const int n = static_cast<int>(pCombo->aMultisampleTypes.size());
    const int iIndex = iQuality == 0 ? 0 : (n - 1) * iQuality / 10;
    m_Settings.aWindowedMultisampleType[p] = pCombo->aMultisampleTypes[iIndex];
    m_Settings.aWindowedVertexProcessingType[p] = pCombo->aVertexProcessingTypes[0];
  }
  m_Settings.dwWindowedMultisampleQuality = 0;
  m_Settings.dwWindowedPresentInterval = apBest[0]->aPresentIntervals[0];
  return true;
}

bool CD3DApplication::PickFullscreenDeviceSettings(bool bRequireHal, bool bRequireRef) {
  SAdapterRecord* pBestAdapter = nullptr;
  SDeviceKindRecord* pBestKind = nullptr;
  SFormatCombo* pBest = nullptr;
  D3DDISPLAYMODE bestDesktop = {};

  bool bDone = false;
  for (auto& pAdapter : m_Enumerator.m_apAdapters) {
    if (bDone) break;
    D3DDISPLAYMODE desktop;
    if (!m_pD3D || FAILED(m_pD3D->GetAdapterDisplayMode(pAdapter->uAdapterOrdinal, &desktop))) continue;
    for (auto& pKind : pAdapter->apDeviceKinds) {
      if (bDone) break;
      if ((bRequireHal && pKind->DevType != D3DDEVTYPE_HAL) ||
          (bRequireRef && pKind->DevType != D3DDEVTYPE_REF))
        continue;
      for (auto& pCombo : pKind->apFormatCombos) {
        if (pCombo->bWindowed) continue;
        const bool bHal = pCombo->DevType == D3DDEVTYPE_HAL;
        const bool bAdapterMatchesDesktop = pCombo->AdapterFormat == desktop.Format;
        const bool bBothMatch = bAdapterMatchesDesktop && pCombo->BackBufferFormat == pCombo->AdapterFormat;
        if (!pBest || (pBest->DevType != D3DDEVTYPE_HAL && bHal) ||
            (bHal && pBest->AdapterFormat != desktop.Format && bAdapterMatchesDesktop) ||
            (bHal && bBothMatch)) {
          pBest = pCombo.get();
          pBestAdapter = pAdapter.get();
          pBestKind = pKind.get();
          bestDesktop = desktop;
          if (bHal && bBothMatch) {
            bDone = true;
            break;
          }
        }
      }
    }
  }
  if (!pBest) return false;

  D3DDISPLAYMODE mode = {};
  bool bTaken = false;
  for (const D3DDISPLAYMODE& m : pBestAdapter->aDisplayModes) {
    if (m.Format != pBest->AdapterFormat) continue;
    const bool bSameSize = m.Width == bestDesktop.Width && m.Height == bestDesktop.Height;
    if (bSameSize && m.RefreshRate == bestDesktop.RefreshRate) {
      mode = m;
      bTaken = true;
      break;
    }
    if (bSameSize && m.RefreshRate > mode.RefreshRate) {
      mode = m;
      bTaken = true;
    } else if (m.Width == bestDesktop.Width) {
      mode = m;
      bTaken = true;
    } else if (!bTaken) {
      mode = m;
      bTaken = true;
    }
  }

  m_Settings.pFullscreenAdapter = pBestAdapter;
  m_Settings.pFullscreenDeviceKind = pBestKind;
  m_Settings.pFullscreenFormatCombo = pBest;
  m_Settings.FullscreenDisplayMode = mode;
  m_Settings.bWindowed = false;
  if (m_Enumerator.m_bUsesDepthBuffer && !pBest->aDepthStencilFormats.empty())
    m_Settings.FullscreenDepthStencilFormat = pBest->aDepthStencilFormats[0];
  m_Settings.FullscreenMultisampleType = pBest->aMultisampleTypes[0];
  m_Settings.dwFullscreenMultisampleQuality = 0;
  m_Settings.FullscreenVertexProcessingType = pBest->aVertexProcessingTypes[0];
  m_Settings.dwFullscreenPresentInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return true;
}

HRESULT CD3DApplication::ChooseInitialDeviceSettings() {
  const bool bFoundFullscreen = PickFullscreenDeviceSettings(false, false);
  const bool bFoundWindowed = PickWindowedDeviceSettings(false, false);
  if ((m_bStartInFullscreen && bFoundFullscreen) || (!bFoundWindowed && bFoundFullscreen))
    m_Settings.bWindowed = false;
  if (!bFoundFullscreen && !bFoundWindowed) return FWE_NO_COMPATIBLE_DEVICES;
  if (m_HostConfig.bMonitorSynchro) m_Settings.SetPresentInterval(D3DPRESENT_INTERVAL_ONE);
  return S_OK;
}
