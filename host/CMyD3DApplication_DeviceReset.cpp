// CMyD3DApplication: the device states set after every device creation or reset, and what is released before
// a reset.
#include <algorithm>

#include "config/CMyD3DApplication.h"
#include "platform/D3DXFont.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"

namespace {

// Every font of every monitor.
template <class F>
void ForEachFont(CMyD3DApplication& app, F fn) {
  // Visits every slot of every monitor and every font set. Null slots, such as monitors that were
  // never given fonts, are skipped.
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i)
    for (int iSet = 0; iSet < CMyD3DApplication::FONT_SET_COUNT; ++iSet)
      if (ID3DXFont* pFont = app.FontOf(iSet, i)) fn(pFont);
}

// The material is red in diffuse and ambient, and stage 0 multiplies texture by diffuse for both
// colour and alpha. The mip filter is set only when the device supports mipmaps. With
// iRenderQuality above 0 and anisotropy supported, the level is MaxAnisotropy * quality / 10 in
// integers: 16 and 5 give 8, while 4 and 1 give 0.
void SetFixedStates(IDirect3DDevice9* pDevice, const D3DCAPS9& caps, int iRenderQuality) {
  D3DMATERIAL9 material = {};
  material.Diffuse = material.Ambient = {1.0f, 0.0f, 0.0f, 1.0f};
  pDevice->SetMaterial(&material);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  if (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP)
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  if (iRenderQuality > 0 && (caps.RasterCaps & D3DPRASTERCAPS_ANISOTROPY)) {
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    pDevice->SetSamplerState(0, D3DSAMP_MAXANISOTROPY,
                             static_cast<DWORD>(static_cast<int>(caps.MaxAnisotropy) * iRenderQuality / 10));
  }
  pDevice->SetRenderState(D3DRS_DITHERENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_AMBIENT, 0x000F0F0F);
  pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

// Every rendered monitor starts with the same view, from (0,0,-5) looking at the origin. Each
// projection uses that monitor's back-buffer aspect, e.g. 1920x1080 gives 1.777, and an aspect of
// 1 when the height is 0. Only monitor 0's projection is kept transposed. A menu or overlay that
// fails to reset returns at once, skipping the entity and the lights. Textures are restored only
// when iLoadXDDSToGraphMem is non-zero.
HRESULT CMyD3DApplication::ResetDeviceObjects() {
  const CHostConfig& c = m_HostConfig;
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i)
    if (m_pd3dDevice[i]) SetFixedStates(m_pd3dDevice[i], m_aDeviceCaps[i], c.iRenderQuality);

  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  const D3DXVECTOR3 vEye(0.0f, 0.0f, -5.0f), vAt(0.0f, 0.0f, 0.0f), vUp(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&m_amView[0], &vEye, &vAt, &vUp);
  for (int i = 0; i < iRendered; ++i) {
    m_amView[i] = m_amView[0];
    if (!m_pd3dDevice[i]) continue;
    m_pd3dDevice[i]->SetTransform(D3DTS_WORLD, &mIdentity);
    m_pd3dDevice[i]->SetTransform(D3DTS_VIEW, &m_amView[i]);
    const D3DSURFACE_DESC& desc = m_aBackBufferDesc[i];
    const float fAspect =
        desc.Height ? static_cast<float>(desc.Width) / static_cast<float>(desc.Height) : 1.0f;
    D3DXMatrixPerspectiveFovLH(&m_amProjection[i], c.fCameraFovy, fAspect, c.fCameraNearPlane,
                               c.fCameraFarPlane);
    m_pd3dDevice[i]->SetTransform(D3DTS_PROJECTION, &m_amProjection[i]);
    if (i == 0) D3DXMatrixTranspose(&m_mProjectionTransposed, &m_amProjection[0]);
  }

  // Every monitor's fonts: the small font of the read-outs lives on the map monitor, which shows
  // no 3D when bMultiMonitor3D is off.
  ForEachFont(*this, [](ID3DXFont* pFont) { pFont->OnResetDevice(); });

  for (CRoom& room : g_aRooms) {
    if (room.pRoomMapBackground) room.pRoomMapBackground->ResetDeviceObjects();
    if (room.pRoomMapSpriteButtons) room.pRoomMapSpriteButtons->ResetDeviceObjects();
  }
  HRESULT hr = S_OK;
  for (CMySpriteButtonsContainter* pMenu : {m_pMapButtons, m_pMenuButtons})
    if (pMenu && FAILED(hr = pMenu->ResetDeviceObjects())) return hr;
  for (CMySpriteButtonsContainter* pOverlay : m_apMonitorOverlayButtons)
    if (pOverlay && FAILED(hr = pOverlay->ResetDeviceObjects())) return hr;

  if (m_pMainEntity) {
    if (c.iLoadXDDSToGraphMem) m_pMainEntity->RestoreTextures();
    if (m_pMainEntity->m_pEffect) m_pMainEntity->m_pEffect->OnResetDevice();
  }
  if (IsRoomIndex(g_iCurrentRoom))
    g_aRooms[g_iCurrentRoom].SetSceneLights(m_pd3dDevice[0], m_pMainEntity, m_iSignalWord);
  return S_OK;
}

// Covers the fonts, the room maps and the menus and overlays that ResetDeviceObjects resets, in
// the same order. Button failures are ignored and S_OK is always returned.
HRESULT CMyD3DApplication::ReleaseDeviceObjects() {
  ForEachFont(*this, [](ID3DXFont* pFont) { pFont->OnLostDevice(); });
  for (CRoom& room : g_aRooms) {
    if (room.pRoomMapBackground) room.pRoomMapBackground->ReleaseDeviceObjects();
    if (room.pRoomMapSpriteButtons) room.pRoomMapSpriteButtons->ReleaseDeviceObjects();
  }
  for (CMySpriteButtonsContainter* pMenu : {m_pMapButtons, m_pMenuButtons})
    if (pMenu) pMenu->ReleaseDeviceObjects();
  for (CMySpriteButtonsContainter* pOverlay : m_apMonitorOverlayButtons)
    if (pOverlay) pOverlay->ReleaseDeviceObjects();
  if (m_pMainEntity) m_pMainEntity->ReleaseTextures();
  return S_OK;
}
