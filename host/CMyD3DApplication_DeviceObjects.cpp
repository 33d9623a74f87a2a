// CMyD3DApplication: the device objects made once the devices exist (fonts, cameras, the scene entity with
// its textures and effect, the scenes, the modules, the menus and the picking thread).
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <boost/format.hpp>

#include "host/HostApplication.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXFont.h"
#include "framework/CFreeCamera.h"
#include "framework/FindDataResource.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"

// Spot light shared through this global: SetUpTorch fills it and sets it as light 10 on device 0.
D3DLIGHT9 g_SpotLight;

namespace {

// Vertex format of the fixed pipeline: position, normal, one texture coordinate.
const DWORD kSceneFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Any font already in the slot is released and the slot nulled first, so a repeated call replaces
// the old font. With a null device the slot stays null and D3DERR_INVALIDCALL is returned. A
// negative height asks GDI for that character height; a positive one asks for that cell height.
HRESULT MakeArialFont(IDirect3DDevice9* pDevice, int iHeight, UINT uWeight, DWORD dwPitch,
                      ID3DXFont** ppFont) {
  if (*ppFont) (*ppFont)->Release();
  *ppFont = nullptr;
  if (!pDevice) return D3DERR_INVALIDCALL;
  return D3DXCreateFontA(pDevice, iHeight, 0, uWeight, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, dwPitch | FF_DONTCARE, "Arial", ppFont);
}

}  // namespace

// Maps a font set (0 to 4) and a monitor to the address of its member slot, e.g. (1, 2) gives
// &m_pFontLarge[2]. Returns null for a monitor outside 0 to MAX_MONITOR_SLOTS-1 or an unknown set,
// so callers can loop over every pair without checking.
ID3DXFont** CMyD3DApplication::FontSlot(int iFontSet, int iMonitor) {
  if (iMonitor < 0 || iMonitor >= MAX_MONITOR_SLOTS) return nullptr;
  switch (iFontSet) {
    case 0:
      return &m_pFontBold[iMonitor];
    case 1:
      return &m_pFontLarge[iMonitor];
    case 2:
      return &m_pFontBoldSmall[iMonitor];
    case 3:
      return &m_pFontNarrow[iMonitor];
    case 4:
      return &m_pFontSmall[iMonitor];
    default:
      return nullptr;
  }
}

// The const_cast only lets the lookup in FontSlot be reused; nothing is written through it.
// Returns null when the pair has no slot or the font was never made.
ID3DXFont* CMyD3DApplication::FontOf(int iFontSet, int iMonitor) const {
  ID3DXFont** ppFont = const_cast<CMyD3DApplication*>(this)->FontSlot(iFontSet, iMonitor);
  return ppFont ? *ppFont : nullptr;
}

// The small font is made only on the last configured monitor. The count is clamped to
// 1..MAX_MONITOR_SLOTS, so a count of 3 puts m_pFontSmall[2] on device 2, and a count of 0 puts it
// on device 0. The four other fonts are made on every rendered monitor. The first failure stops
// the run and its HRESULT is returned, leaving later fonts unmade.
HRESULT CMyD3DApplication::CreateFonts() {
  const int iMonitors = std::min(std::max(m_HostConfig.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  const int iLast = iMonitors - 1;
  HRESULT hr = MakeArialFont(m_pd3dDevice[iLast], -12, FW_NORMAL, DEFAULT_PITCH, &m_pFontSmall[iLast]);
  if (FAILED(hr)) return hr;
  for (int i = 0; i < iRendered; ++i) {
    IDirect3DDevice9* pDevice = m_pd3dDevice[i];
    if (FAILED(hr = MakeArialFont(pDevice, -15, FW_BOLD, DEFAULT_PITCH, &m_pFontBold[i]))) return hr;
    if (FAILED(hr = MakeArialFont(pDevice, 28, FW_BOLD, DEFAULT_PITCH, &m_pFontLarge[i]))) return hr;
    if (FAILED(hr = MakeArialFont(pDevice, -12, FW_BOLD, DEFAULT_PITCH, &m_pFontBoldSmall[i]))) return hr;
    if (FAILED(hr = MakeArialFont(pDevice, -11, FW_SEMIBOLD, VARIABLE_PITCH, &m_pFontNarrow[i]))) return hr;
  }
  return S_OK;
}

// Points the shared host data at the room table and the entity's containers, so modules given this
// data see the scene. The diagram pointer is null while the current room index is not a room. The
// containers keep their old values when there is no entity.
void CMyD3DApplication::FillSceneHostData() {
  CSimModuleHostData& data = g_SimModuleHostData;
  data.pRooms = g_aRooms;
  if (m_pMainEntity) {
    data.pTransformObjects = m_pMainEntity->m_pTransformObjects;
    data.pUVObjects = m_pMainEntity->m_pUVObjects;
  }
  data.pSpriteButtons_diagram =
      IsRoomIndex(g_iCurrentRoom) ? g_aRooms[g_iCurrentRoom].pRoomMapBackground : nullptr;
  data.iDontLoadThisRoomIndex = g_iDontLoadRoomIndex;
}

// Each room record is destroyed and constructed again in place. Each record returns to its default
// state while the array, and the addresses FillSceneHostData publishes for it, stay the same.
void CMyD3DApplication::EmptySceneForNewDevices() {
  // The rooms' map containers and screens went with the old devices; every record is empty again.
  for (CRoom& room : g_aRooms) {
    room.~CRoom();
    new (&room) CRoom();
  }
  if (m_pMainEntity) {
    m_pMainEntity->m_pTransformObjects->DeleteAll();
    m_pMainEntity->m_pUVObjects->DeleteAll();
  }
}

// The mutex is held for the whole read, and a break still reaches ReleaseMutex. The 55 points of
// progress are split evenly, e.g. 5 descriptions give 11 each; the description that ends the
// program adds none. With bPlaceStartRoom false, iStart is -1: the room globals are left alone and
// no message is written. Any other negative start number is also passed over silently.
void CMyD3DApplication::LoadSceneDescriptions(bool bPlaceStartRoom) {
  WaitForSingleObject(m_hSimModulesMutex, INFINITE);
  // Messages handled while a scene loads may change the list; the copy is read.
  const std::vector<CSimModuleDescription> descriptions = m_SimModuleDescriptions;
  int k = 0;
  for (const CSimModuleDescription& d : descriptions) {
    LoadSceneDescription(d.m_sSimModulePath.c_str(), d.m_sSceneINFOFileName.c_str(),
                         d.m_sSerializableName.c_str(), d.m_sSimModulesDllFileName.c_str(), false, k++,
                         d.m_i_gDT_ID);
    // A scene that ends the program (its box shown, the close posted) is the last one read.
    if (m_bClosingOnFailure) break;
    AdvanceLoadingProgress(55.0 / static_cast<double>(descriptions.size()), true);
  }
  const int iStart = bPlaceStartRoom ? m_HostConfig.iStartRoomNo : -1;
  if (IsRoomIndex(iStart)) {
    g_iCurrentRoom = iStart;
    g_iCurrentRoomGroup = GetRoomGroupId(g_aRooms[iStart].sRoomsGroup);
    g_iMapRoom = g_iCurrentRoom;
    g_iMapRoomGroup = g_iCurrentRoomGroup;
  } else if (iStart >= ROOMS_COUNT) {
    // A start room beyond the room table is no room: the room the scene reader chose stays.
    boost::format text("iStartRoomNo %1% is not a room (0 to %2%); the start room stays %3%.\n");
    OutputDebugStringA((text % iStart % (ROOMS_COUNT - 1) % g_iCurrentRoom).str().c_str());
  }
  ReleaseMutex(m_hSimModulesMutex);
}

// The first run (m_bSceneBuilt false) makes the entity and cameras, reads the scenes, loads the
// modules and enters the start view. Later runs keep all of these and read the scenes again for
// the new devices. CreateEntityAndCameras must come before PrepareEntityForDevices and
// CreateEntityTextures, because both dereference m_pMainEntity.
HRESULT CMyD3DApplication::CreateDeviceObjects() {
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  // A run after the devices were made again (another device chosen): the scene entity, the
  // cameras, the modules and the room state outlive the old devices and are kept.
  const bool bNewDevices = m_bSceneBuilt;
  m_bLoading = true;
  D3DXMatrixIdentity(&m_mWorld);

  AdvanceLoadingProgress(5.0, false);
  for (int i = 0; i < iRendered; ++i)
    if (m_pd3dDevice[i]) m_pd3dDevice[i]->SetFVF(kSceneFVF);

  HRESULT hr = CreateFonts();
  if (FAILED(hr)) return hr;
  if (!bNewDevices) CreateEntityAndCameras();
  PrepareEntityForDevices();
  if (FAILED(hr = CreateEntityTextures())) return hr;

  // After a failure that ends the program (reported by its own box, the close posted) nothing
  // more is loaded: the step returns, and the close ends the program from the message loop.
  if (!bNewDevices) {
    LoadSceneDescriptions(true);
    if (m_bClosingOnFailure) return S_OK;
    LoadSimModules();
    if (m_bClosingOnFailure) return S_OK;
    EnterStartView();
  } else {
    ReloadScenesForNewDevices();
    if (m_bClosingOnFailure) return S_OK;
  }

  if (FAILED(hr = BindSceneFrames())) return hr;
  // Deleting a null pointer does nothing, so this holds whether or not the first chain was filled
  // again after CreateEntityTextures emptied it.
  delete m_pMainEntity->m_apTextureChain[0];
  m_pMainEntity->m_apTextureChain[0] = nullptr;

  CreateMenuButtons();
  CreateModuleDeviceObjects(bNewDevices);
  if (FAILED(hr = LoadSceneEffect())) return hr;

  // Lights are set only when the current room index is valid; otherwise the device keeps its
  // previous lights.
  if (IsRoomIndex(g_iCurrentRoom))
    g_aRooms[g_iCurrentRoom].SetSceneLights(m_pd3dDevice[0], m_pMainEntity, m_iSignalWord);
  SetUpTorch();
  PublishFirstPick();
  StartPickingThread();

  // Set only at the end of a full run, so the next call takes the new-devices path.
  m_bSceneBuilt = true;
  m_bLoading = false;
  ReleaseLoadingPicture();
  return S_OK;
}

// Deletes the previous entity and every camera slot, and zeroes the flight vectors of all slots.
// It then makes one camera per rendered monitor, placed at the origin and looking at it. Slots
// beyond the rendered count stay null, which StepCameraFlight and EnterStartView check before use.
// The entity gets 4 when bUseFX is set, otherwise 0.
void CMyD3DApplication::CreateEntityAndCameras() {
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  delete m_pMainEntity;
  m_pMainEntity = nullptr;
  const D3DXVECTOR3 vZero(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < MAX_MONITOR_SLOTS; ++i) {
    delete m_apCameras[i];
    m_apCameras[i] = nullptr;
    m_avFlightToPos[i] = m_avFlightToLook[i] = m_avFlightLook[i] = vZero;
  }
  for (int i = 0; i < iRendered; ++i) {
    m_apCameras[i] = new CFreeCamera();
    m_apCameras[i]->SetPositionAndLook(m_avFlightToPos[i], m_avFlightToLook[i]);
  }
  m_pMainEntity = new CXfileEntity(m_HostConfig.bUseFX ? 4 : 0);
}

// Caps are copied for every configured monitor, which can be more than the rendered ones. The
// entity keeps a pointer to m_amView rather than a copy, so the matrices UpdateCameras writes each
// frame reach it directly.
void CMyD3DApplication::PrepareEntityForDevices() {
  const CHostConfig& c = m_HostConfig;
  const int iMonitors = std::min(std::max(c.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  CXfileEntity& entity = *m_pMainEntity;
  for (int i = 0; i < iMonitors; ++i) entity.m_aDeviceCaps[i] = m_aDeviceCaps[i];
  entity.m_pViewMatrix = m_amView;
  entity.m_pUVObjects->SetMonitorLayout(c.bMultiMonitor3D, iMonitors);
  entity.m_pTransformObjects->SetMonitorLayout(c.bMultiMonitor3D, iMonitors);
  entity.m_hWnd = m_ahMonitorWindow[0];
}

// Textures already present are kept, so the new-devices path does not load them twice. FAILED only
// tests the sign bit, so a return of 2 from LoadCommonTexture would pass as success; it is mapped
// to file-not-found to stop the start. The 1x1 default textures are in the managed pool, which
// D3D9 restores itself across a reset. Every texture chain is freed at the end.
HRESULT CMyD3DApplication::CreateEntityTextures() {
  CXfileEntity& entity = *m_pMainEntity;
  const struct {
    const char* szFile;
    IDirect3DTexture9** ppTexture;
  } kCommonTextures[] = {{"FireFlame.dds", &entity.m_pFireFlameTexture},
                         {"FireNoise.dds", &entity.m_pFireNoiseTexture},
                         {"Sprinkler.dds", &entity.m_pSprinklerTexture},
                         {"IndValveStream.dds", &entity.m_pIndValveStreamTexture}};
  HRESULT hr = S_OK;
  for (const auto& texture : kCommonTextures) {
    if (*texture.ppTexture) continue;
    hr = LoadCommonTexture(m_pd3dDevice[0], texture.szFile, texture.ppTexture, "GFX_Common");
    // A file the search did not find (already shown) stops the start as a missing file does.
    if (hr == 2) hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (FAILED(hr)) return hr;
  }
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i) {
    if (entity.m_apDefaultTexture[i]) continue;
    hr = D3DXCreateTexture(m_pd3dDevice[i], 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                           &entity.m_apDefaultTexture[i]);
    if (SUCCEEDED(hr)) hr = D3DXFillTexture(entity.m_apDefaultTexture[i], FillWhiteTexel, nullptr);
    if (FAILED(hr)) return hr;
  }
  for (ResourceChainNode*& pChain : entity.m_apTextureChain) {
    delete pChain;
    pChain = nullptr;
  }
  return S_OK;
}

// Room indices and the current room's name are captured before the rooms are emptied.
// RestoreRoomPlace can then check that the same index still holds the same room. The name is empty
// when the index is not a room.
CMyD3DApplication::SRoomPlace CMyD3DApplication::SaveRoomPlace() const {
  SRoomPlace place;
  place.iRoom = g_iCurrentRoom;
  place.iGroup = g_iCurrentRoomGroup;
  place.iMapRoom = g_iMapRoom;
  place.iMapGroup = g_iMapRoomGroup;
  place.iLastRoom = g_iLastRoom;
  place.iLastGroup = g_iLastRoomGroup;
  CopyString(place.szParentView, m_szParentBoxView);
  CopyString(place.szRoomName, IsRoomIndex(place.iRoom) ? g_aRooms[place.iRoom].sRoomName : "");
  return place;
}

// A room counts only with a valid index and a non-empty name, so an empty saved name never
// matches. For example, saved room 4 still named the same is restored; if saved map room 7 is now
// unnamed, the map room becomes 4 with room 4's saved group. EnterStartView is called only when
// the entity exists, because it dereferences it.
void CMyD3DApplication::RestoreRoomPlace(const SRoomPlace& place) {
  auto Named = [](int iRoom) { return IsRoomIndex(iRoom) && g_aRooms[iRoom].sRoomName[0] != '\0'; };
  if (Named(place.iRoom) && std::strcmp(g_aRooms[place.iRoom].sRoomName, place.szRoomName) == 0) {
    g_iCurrentRoom = place.iRoom;
    g_iCurrentRoomGroup = place.iGroup;
    // A map room or last room that is gone gives way to the current room.
    const bool bMapRoom = Named(place.iMapRoom), bLastRoom = Named(place.iLastRoom);
    g_iMapRoom = bMapRoom ? place.iMapRoom : place.iRoom;
    g_iMapRoomGroup = bMapRoom ? place.iMapGroup : place.iGroup;
    g_iLastRoom = bLastRoom ? place.iLastRoom : place.iRoom;
    g_iLastRoomGroup = bLastRoom ? place.iLastGroup : place.iGroup;
    CopyString(m_szParentBoxView, place.szParentView);
    return;
  }
  // The room the trainee was in is gone: the start room, at its first view.
  const int iStart = IsRoomIndex(m_HostConfig.iStartRoomNo) ? m_HostConfig.iStartRoomNo : 0;
  g_iCurrentRoom = g_iMapRoom = g_iLastRoom = iStart;
  g_iCurrentRoomGroup = g_iMapRoomGroup = g_iLastRoomGroup = GetRoomGroupId(g_aRooms[iStart].sRoomsGroup);
  m_szParentBoxView[0] = '\0';
  if (m_pMainEntity) EnterStartView();
}

// Modules with no table, bypassed tables and tables holding no states are skipped.
void CMyD3DApplication::QueueModulesObjectStates() {
  for (auto& pHolder : g_SimModuleHolders) {
    const CSimModule* pModule = pHolder->m_pSimModule;
    CQtDataTable_Interface* pTable = pModule ? pModule->m_pQDT : nullptr;
    if (pTable && !pModule->m_bQDTBypass && pTable->GetStatesCount() != 0) pTable->QueueAllObjectStates();
  }
}

// The order is needed: the place is saved before the rooms are emptied, since emptying clears the
// names. Scenes are read without placing the start room, so RestoreRoomPlace decides the room. The
// host data is refilled before the holders are initialised again with it.
void CMyD3DApplication::ReloadScenesForNewDevices() {
  // The same scenes are read again into the same rooms, for the new devices; where the
  // trainee is, and the modules' view of the scene, stay.
  const SRoomPlace place = SaveRoomPlace();
  EmptySceneForNewDevices();
  LoadSceneDescriptions(false);
  RestoreRoomPlace(place);
  FillSceneHostData();
  for (auto& pHolder : g_SimModuleHolders) pHolder->Init(&g_SimModuleHostData);
  QueueModulesObjectStates();
}

// Requires m_pMainEntity to be non-null. Uses the first box view of the current room, giving each
// rendered monitor with a camera that view's per-monitor position and look.
void CMyD3DApplication::EnterStartView() {
  if (!IsRoomIndex(g_iCurrentRoom)) return;
  const CRoom& room = g_aRooms[g_iCurrentRoom];
  const SBoxView& view = room.RoomBoxViews[0];
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i)
    if (m_apCameras[i]) m_apCameras[i]->SetPositionAndLook(view.vPos[i], view.vLook[i]);
  CopyString(m_szCurrentRoomName, room.sRoomName);
  m_pMainEntity->SetBoxName(view.sBoxViewShowBoxes);
  SetViewMarker(view);
  CopyString(m_szCurrentBoxView, view.sBoxView);
}

// The HRESULTs of all monitors are OR'd together. Any failure sets the sign bit, so one failing
// monitor makes the whole result fail: S_OK | E_FAIL is a failure, while S_OK | S_FALSE stays a
// success.
HRESULT CMyD3DApplication::BindSceneFrames() {
  CXfileEntity& entity = *m_pMainEntity;
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  for (int i = 0; i < iRendered; ++i)
    if (entity.m_apFrameRoot[i]) entity.m_pTransformObjects->BindFrames(entity.m_apFrameRoot[i], i);
  AdvanceLoadingProgress(1.0, true);

  HRESULT hr = S_OK;
  for (int i = 0; i < iRendered; ++i)
    if (entity.m_apFrameRoot[i])
      hr |= entity.SetupBoneMatrixPointers(entity.m_apFrameRoot[i], entity.m_apFrameRoot[i]);
  if (FAILED(hr)) {
    MessageBoxA(m_ahMonitorWindow[0], "Error in SetupBoneMatrixPointers() (unassigned to joint vertexes).",
                "Error", MB_OK);
    return hr;
  }
  AdvanceLoadingProgress(9.0, true);
  return S_OK;
}

// OnSceneLoaded runs on every call while sounds are on, new devices included. With no holders the
// progress loop never runs, so the division by size() is never reached.
void CMyD3DApplication::CreateModuleDeviceObjects(bool bNewDevices) {
  const CHostConfig& c = m_HostConfig;
  if (c.bPlaySounds)
    for (auto& pHolder : g_SimModuleHolders) pHolder->OnSceneLoaded();
  // Each module makes its device objects once; its results are not used.
  if (bNewDevices) return;
  for (auto& pHolder : g_SimModuleHolders) {
    pHolder->CreateDeviceObjects(g_hResourceLibrary, c.bGFXFromResource);
    AdvanceLoadingProgress(5.0 / static_cast<double>(g_SimModuleHolders.size()), true);
  }
}

// The previous effect is released first, so a rerun replaces it. The file is looked up by its bare
// name. A technique name missing from the effect leaves a null handle in its slot rather than
// failing. The entity takes device 0's behaviour flags.
HRESULT CMyD3DApplication::LoadSceneEffect() {
  CXfileEntity& entity = *m_pMainEntity;
  if (entity.m_pEffect) entity.m_pEffect->Release();
  entity.m_pEffect = nullptr;
  const HRESULT hr = D3DXCreateEffectFromFileA(m_pd3dDevice[0], "Tolvek3D_HLSL.fx", nullptr, nullptr, 0,
                                               nullptr, &entity.m_pEffect, nullptr);
  if (FAILED(hr)) {
    MessageBoxA(m_ahMonitorWindow[0], "Could not load *.fx file.", "Error", MB_OK);
    return hr;
  }
  for (int t = 0; t < EFFECT_KIND_COUNT; ++t)
    entity.m_ahTechnique[t] = entity.m_pEffect->GetTechniqueByName(g_aszEffectTechniqueNames[t]);
  entity.m_dwBehaviorFlags = m_adwBehaviorFlags[0];
  return S_OK;
}

// The light is zeroed before the spot fields are set, so unset fields are 0. Theta and Phi are the
// inner and outer cone angles in radians. The light is enabled only when m_iSignalWord is
// non-negative and its low four bits equal 2: 0x12 enables it, while 0x13 and -1 do not.
void CMyD3DApplication::SetUpTorch() {
  std::memset(&g_SpotLight, 0, sizeof(g_SpotLight));
  g_SpotLight.Type = D3DLIGHT_SPOT;
  g_SpotLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  if (m_apCameras[0]) {
    g_SpotLight.Position = m_apCameras[0]->GetPosition();
    g_SpotLight.Direction = m_apCameras[0]->GetLook();
  }
  g_SpotLight.Range = 14.0f;
  g_SpotLight.Falloff = 6.0f;
  g_SpotLight.Attenuation0 = 1.0f;
  g_SpotLight.Theta = 0.3f;
  g_SpotLight.Phi = 0.8f;
  if (m_pd3dDevice[0]) {
    m_pd3dDevice[0]->SetLight(10, &g_SpotLight);
    m_pd3dDevice[0]->LightEnable(10, (m_iSignalWord >= 0 && (m_iSignalWord & 0xF) == 2) ? TRUE : FALSE);
  }
}

// An out-of-range cursor monitor falls back to monitor 0 for the matrices. The viewport always
// comes from device 0.
void CMyD3DApplication::PublishFirstPick() {
  // The thread has not run yet, so the published values are the initial ones; the snapshot is
  // that of the cursor's monitor.
  g_bPickAwaitingResult = true;
  PublishPick();
  const int m = (m_iCursorMonitor >= 0 && m_iCursorMonitor < MAX_MONITOR_SLOTS) ? m_iCursorMonitor : 0;
  m_PickSnapshot.mProjection = m_amProjection[m];
  m_PickSnapshot.mView = m_amView[m];
  m_PickSnapshot.mWorld = m_mWorld;
  if (m_pd3dDevice[0]) m_pd3dDevice[0]->GetViewport(&m_PickSnapshot.viewport);
}
