// SMonitorDeviceSettings: the device settings in force, windowed per monitor slot and full screen.
#pragma once

#include "platform/D3D9.h"
#include "framework/CDeviceEnumerator.h"

// A plain value: the settings dialog works on a copy that is written back whole. The record
// pointers point into the enumerator's lists.
struct SMonitorDeviceSettings {
  static const int kSlots = 16;

  bool bWindowed = true;

  // Windowed half: one entry per monitor slot, and two values shared by every slot.
  SAdapterRecord* apWindowedAdapter[kSlots] = {};
  SDeviceKindRecord* apWindowedDeviceKind[kSlots] = {};
  SFormatCombo* apWindowedFormatCombo[kSlots] = {};
  D3DDISPLAYMODE aWindowedDesktopMode[kSlots] = {};
  D3DFORMAT aWindowedDepthStencilFormat[kSlots] = {};
  D3DMULTISAMPLE_TYPE aWindowedMultisampleType[kSlots] = {};
  EVertexProcessingType aWindowedVertexProcessingType[kSlots] = {};
  DWORD dwWindowedPresentInterval = 0;
  DWORD dwWindowedMultisampleQuality = 0;

  // Full-screen half: one value for every slot.
  SAdapterRecord* pFullscreenAdapter = nullptr;
  SDeviceKindRecord* pFullscreenDeviceKind = nullptr;
  SFormatCombo* pFullscreenFormatCombo = nullptr;
  D3DDISPLAYMODE FullscreenDisplayMode = {};
  D3DFORMAT FullscreenDepthStencilFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE FullscreenMultisampleType = D3DMULTISAMPLE_NONE;
  DWORD dwFullscreenMultisampleQuality = 0;
  EVertexProcessingType FullscreenVertexProcessingType = SOFTWARE_VP;
  DWORD dwFullscreenPresentInterval = 0;

  // Accessors of the half in force: the windowed entry of the slot, or the full-screen value
  // whatever the slot. Setters write the same place.
  SAdapterRecord* AdapterRecord(int iSlot) const {
    return bWindowed ? apWindowedAdapter[iSlot] : pFullscreenAdapter;
  }
  SDeviceKindRecord* DeviceKind(int iSlot) const {
    return bWindowed ? apWindowedDeviceKind[iSlot] : pFullscreenDeviceKind;
  }
  SFormatCombo* FormatCombo(int iSlot) const {
    return bWindowed ? apWindowedFormatCombo[iSlot] : pFullscreenFormatCombo;
  }
  const D3DDISPLAYMODE& DisplayMode(int iSlot) const {
    return bWindowed ? aWindowedDesktopMode[iSlot] : FullscreenDisplayMode;
  }
  D3DFORMAT DepthStencilFormat(int iSlot) const {
    return bWindowed ? aWindowedDepthStencilFormat[iSlot] : FullscreenDepthStencilFormat;
  }
  D3DMULTISAMPLE_TYPE MultisampleType(int iSlot) const {
    return bWindowed ? aWindowedMultisampleType[iSlot] : FullscreenMultisampleType;
  }
  DWORD MultisampleQuality() const {
    return bWindowed ? dwWindowedMultisampleQuality : dwFullscreenMultisampleQuality;
  }
  EVertexProcessingType VertexProcessingType(int iSlot) const {
    return bWindowed ? aWindowedVertexProcessingType[iSlot] : FullscreenVertexProcessingType;
  }
  DWORD PresentInterval() const {
    return bWindowed ? dwWindowedPresentInterval : dwFullscreenPresentInterval;
  }

  void SetAdapterRecord(int iSlot, SAdapterRecord* p) {
    (bWindowed ? apWindowedAdapter[iSlot] : pFullscreenAdapter) = p;
  }
  void SetDeviceKind(int iSlot, SDeviceKindRecord* p) {
    (bWindowed ? apWindowedDeviceKind[iSlot] : pFullscreenDeviceKind) = p;
  }
  void SetFormatCombo(int iSlot, SFormatCombo* p) {
    (bWindowed ? apWindowedFormatCombo[iSlot] : pFullscreenFormatCombo) = p;
  }
  void SetDisplayMode(int iSlot, const D3DDISPLAYMODE& mode) {
    (bWindowed ? aWindowedDesktopMode[iSlot] : FullscreenDisplayMode) = mode;
  }
  void SetDepthStencilFormat(int iSlot, D3DFORMAT format) {
    (bWindowed ? aWindowedDepthStencilFormat[iSlot] : FullscreenDepthStencilFormat) = format;
  }
  void SetMultisampleType(int iSlot, D3DMULTISAMPLE_TYPE type) {
    (bWindowed ? aWindowedMultisampleType[iSlot] : FullscreenMultisampleType) = type;
  }
  void SetMultisampleQuality(DWORD dwQuality) {
    (bWindowed ? dwWindowedMultisampleQuality : dwFullscreenMultisampleQuality) = dwQuality;
  }
  void SetVertexProcessingType(int iSlot, EVertexProcessingType type) {
    (bWindowed ? aWindowedVertexProcessingType[iSlot] : FullscreenVertexProcessingType) = type;
  }
  void SetPresentInterval(DWORD dwInterval) {
    (bWindowed ? dwWindowedPresentInterval : dwFullscreenPresentInterval) = dwInterval;
  }

  // Derived from the slot's format combination (0 / HAL / unknown without one).
  UINT AdapterOrdinal(int iSlot) const {
    const SFormatCombo* p = FormatCombo(iSlot);
    return p ? p->uAdapterOrdinal : 0;
  }
  D3DDEVTYPE DevType(int iSlot) const {
    const SFormatCombo* p = FormatCombo(iSlot);
    return p ? p->DevType : D3DDEVTYPE_HAL;
  }
  D3DFORMAT BackBufferFormat(int iSlot) const {
    const SFormatCombo* p = FormatCombo(iSlot);
    return p ? p->BackBufferFormat : D3DFMT_UNKNOWN;
  }
};
