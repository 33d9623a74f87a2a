// CDeviceEnumerator: the adapters, device kinds and format combinations the Direct3D object offers.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/D3D9.h"

enum EVertexProcessingType {
  SOFTWARE_VP = 0,
  MIXED_VP = 1,
  HARDWARE_VP = 2,
  PURE_HARDWARE_VP = 3,
};

// A usable pairing of adapter format and back-buffer format of one device kind, windowed or
// full screen, with what goes with it.
struct SFormatCombo {
  UINT uAdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  bool bWindowed = false;
  std::vector<D3DFORMAT> aDepthStencilFormats;
  std::vector<D3DMULTISAMPLE_TYPE> aMultisampleTypes;
  std::vector<DWORD> aMultisampleQualities;  // quality levels, one per multisample type
  // Depth-stencil formats and multisample types that cannot be used together.
  std::vector<std::pair<D3DFORMAT, D3DMULTISAMPLE_TYPE>> aConflicts;
  std::vector<EVertexProcessingType> aVertexProcessingTypes;
  std::vector<DWORD> aPresentIntervals;

  bool IsConflict(D3DFORMAT depthStencil, D3DMULTISAMPLE_TYPE multisample) const;
};

// One device type (HAL, SW, REF) of an adapter.
struct SDeviceKindRecord {
  UINT uAdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DCAPS9 Caps;
  std::vector<std::unique_ptr<SFormatCombo>> apFormatCombos;
};

struct SAdapterRecord {
  UINT uAdapterOrdinal = 0;
  D3DADAPTER_IDENTIFIER9 Identifier;
  std::vector<D3DDISPLAYMODE> aDisplayModes;  // sorted by width, height, format, refresh rate
  std::vector<std::unique_ptr<SDeviceKindRecord>> apDeviceKinds;
};

// Decides whether a device kind with these capabilities may use a vertex-processing type with
// this back-buffer format.
typedef bool (*PFNCONFIRMDEVICE)(const D3DCAPS9* pCaps, EVertexProcessingType vertexProcessing,
                                 D3DFORMAT backBufferFormat);

class CDeviceEnumerator {
 public:
  CDeviceEnumerator();
  ~CDeviceEnumerator();
  CDeviceEnumerator(const CDeviceEnumerator&) = delete;
  CDeviceEnumerator& operator=(const CDeviceEnumerator&) = delete;

  // Lists every adapter with at least one device kind that has a usable format combination.
  // E_FAIL without a Direct3D object, E_OUTOFMEMORY when a record cannot be allocated.
  HRESULT BuildAdapterList();
  // Frees the adapter list (and so every record the settings point into).
  void ClearAdapterList();

  IDirect3D9* m_pD3D = nullptr;
  std::vector<std::unique_ptr<SAdapterRecord>> m_apAdapters;
  PFNCONFIRMDEVICE m_pfnConfirmDevice = nullptr;  // null accepts everything
  int m_iMinFullscreenWidth = 640;
  int m_iMinFullscreenHeight = 480;
  int m_iMinColorChannelBits = 5;
  int m_iMinAlphaChannelBits = 0;
  int m_iMinDepthBits = 15;
  int m_iMinStencilBits = 0;
  bool m_bUsesDepthBuffer = false;
  std::vector<D3DFORMAT> m_aAllowedAdapterFormats;

 private:
  HRESULT BuildDeviceKinds(SAdapterRecord& adapter, const std::vector<D3DFORMAT>& adapterFormats);
  HRESULT BuildFormatCombos(SDeviceKindRecord& kind, const std::vector<D3DFORMAT>& adapterFormats);
  void CollectDepthStencilFormats(SFormatCombo& combo);
  void CollectMultisampleTypes(SFormatCombo& combo);
  void CollectConflicts(SFormatCombo& combo);
  void CollectVertexProcessingTypes(const SDeviceKindRecord& kind, SFormatCombo& combo);
  void CollectPresentIntervals(const SDeviceKindRecord& kind, SFormatCombo& combo);
};

// Bits of a format's parts, 0 for a format these do not know.
int ColorChannelBits(D3DFORMAT format);
int AlphaChannelBits(D3DFORMAT format);
int DepthBits(D3DFORMAT format);
int StencilBits(D3DFORMAT format);
