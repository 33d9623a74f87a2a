// CMyD3DApplication: the view and hover markers on the room map, the console views' scale and the
// per-monitor projection.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "host/HostApplication.h"

namespace {

// The hover marker at the rectangle (x, y, width, height) of the map texture, drawn at (destX,
// destY); the caller holds the hover lock.
void StoreHoverMarker(CMyD3DApplication::SMapHoverMarker& hover, int x, int y, int iWidth, int iHeight,
                      int iDestX, int iDestY) {
  hover.rcSource = {x, y, x + iWidth, y + iHeight};
  hover.rcDest = {iDestX, iDestY, iDestX + iWidth, iDestY + iHeight};
}

}  // namespace

void CMyD3DApplication::SetViewMarker(int x, int y, int iWidth, int iHeight, int iDestX, int iDestY) {
  m_MapMarker.rcSource = {x, y, x + iWidth, y + iHeight};
  m_MapMarker.ptDest = {iDestX, iDestY};
}

void CMyD3DApplication::SetHoverMarker(int x, int y, int iWidth, int iHeight, int iDestX, int iDestY) {
  // The picking thread writes the same marker, under the same lock.
  std::lock_guard<std::mutex> lock(m_HoverLock);
  StoreHoverMarker(m_MapHover, x, y, iWidth, iHeight, iDestX, iDestY);
}

bool CMyD3DApplication::HitTestHoverMarker(bool bScaleA, bool bScaleB, float fScale, int iCursorX,
                                           int iCursorY, int x, int y, int iWidth, int iHeight, int iDestX,
                                           int iDestY) {
  if (bScaleA || bScaleB) {
    iCursorX = static_cast<int>(std::trunc(static_cast<float>(iCursorX) / fScale));
    iCursorY = static_cast<int>(std::trunc(static_cast<float>(iCursorY) / fScale));
  }
  const bool bInside =
      iDestX <= iCursorX && iCursorX <= iDestX + iWidth && iDestY <= iCursorY && iCursorY <= iDestY + iHeight;
  // Called by the picking thread, which holds the hover lock already.
  if (bInside) StoreHoverMarker(m_MapHover, x, y, iWidth, iHeight, iDestX, iDestY);
  return bInside;
}

float CMyD3DApplication::ComputeViewScale() {
  // The near plane and the view volume's height there, from monitor 0's projection (Direct3D's
  // depth range 0..1: row 3 column 2 is -near x far / (far - near), row 2 column 2 far / (far - near)).
  const D3DXMATRIX& P = m_amProjection[0];
  const float fNear = -P._43 / P._33;
  const float fNearHeight = fNear * 2.0f / P._22;
  float s = 0.352f / fNearHeight / 10.0f;
  const UINT uHeight = m_aBackBufferDesc[0].Height;
  if (uHeight >= 1024) s = s * static_cast<float>(uHeight) / 1024.0f;
  return s + m_HostConfig.fCMKScreenZOffset;
}

void CMyD3DApplication::SetProjection(float fNear, float fFar) {
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i) {
    const D3DSURFACE_DESC& desc = m_aBackBufferDesc[i];
    const float fAspect =
        desc.Height ? static_cast<float>(desc.Width) / static_cast<float>(desc.Height) : 1.0f;
    D3DXMatrixPerspectiveFovLH(&m_amProjection[i], m_HostConfig.fCameraFovy, fAspect, fNear, fFar);
    if (m_pd3dDevice[i]) m_pd3dDevice[i]->SetTransform(D3DTS_PROJECTION, &m_amProjection[i]);
  }
}
