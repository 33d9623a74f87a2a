// CXfileEntity: the scene of X-file meshes, one frame hierarchy per rendered monitor, loaded, animated, drawn
// and picked.
#include "scene/CXfileEntity.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/D3D9Texture.h"
#include "platform/D3DXHierarchy.h"
#include "platform/D3DXMesh.h"
#include "framework/CHostConfig.h"
#include "framework/CD3DApplication.h"
#include "framework/MediaPath.h"
#include "framework/TextUtil.h"
#include "framework/FindDataResource.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"

using CalborClasses::CMeshHeirarchy;

namespace {

// Vertex and index buffers in the managed pool, drawn without clipping; used for every mesh load.
const DWORD kLoadOptions = D3DXMESH_MANAGED | D3DXMESH_DONOTCLIP;  // 0x222

// The pointer is cleared even when it was already null, so a second call does nothing.
template <class T>
void SafeRelease(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Releases a texture; a failure inside Release is caught and ignored.
void ReleaseTexture(IDirect3DTexture9*& p) {
  try {
    SafeRelease(p);
  } catch (...) {
    p = nullptr;
  }
}

}  // namespace

// The 16 extra bytes leave room for the shift. Example: malloc returns an address with remainder
// 8, the shift is 8 and the byte before the result holds 8; an already aligned block is shifted a
// full 16, so that byte always lies inside the block. The size limit keeps nSize + 16 below 2^32,
// where a 32-bit size_t would wrap.
void* AlignedNew16(size_t nSize) {
  if (nSize >= 4294967280u) return nullptr;
  unsigned char* pBlock = static_cast<unsigned char*>(std::malloc(nSize + 16));
  if (!pBlock) return nullptr;
  const size_t nShift = 16 - (reinterpret_cast<uintptr_t>(pBlock) % 16);  // 1 to 16
  unsigned char* p = pBlock + nShift;
  p[-1] = static_cast<unsigned char>(nShift);
  return p;
}

void AlignedDelete16(void* p) {
  if (!p) return;
  unsigned char* pAligned = static_cast<unsigned char*>(p);
  // The shift stored by AlignedNew16 leads back to the start malloc returned; only pointers from
  // AlignedNew16 may come here.
  std::free(pAligned - pAligned[-1]);
}

const CHostConfig& CXfileEntity::Config() {
  // A default configuration lives for the whole program, so the returned reference stays valid
  // without an application object.
  static const CHostConfig s_Defaults;
  return g_pFrameworkApp ? g_pFrameworkApp->m_HostConfig : s_Defaults;
}

int CXfileEntity::RenderedMonitors() {
  if (!g_pFrameworkApp) return 1;
  const int n = g_pFrameworkApp->RenderedMonitorCount();
  // Clamped to 1 to 16, the size of the per-monitor arrays: a count of 0 gives 1, 20 gives 16.
  return n < 1 ? 1 : (n > 16 ? 16 : n);
}

CXfileEntity::CXfileEntity(int iSkinningMethod) : m_iSkinningMethod(iSkinningMethod) { Init(); }

// The constructor runs this; it creates the transform and UV containers that the destructor
// deletes.
void CXfileEntity::Init() {
  m_fTimeScale = 1.0f;
  m_dTotalTime = 0.0;
  m_bFirstUpdate = true;
  m_pAnimController = nullptr;
  for (int i = 0; i < 16; ++i) {
    m_apDevice[i] = nullptr;
    m_apFrameRoot[i] = nullptr;
    m_apTextureChain[i] = nullptr;
    m_apDefaultTexture[i] = nullptr;
    m_adwVertexBlend[i] = 0;
  }
  std::memset(m_aDeviceCaps, 0, sizeof(m_aDeviceCaps));
  m_nMaxBoneMatrices = 0;
  m_pBoneMatrices = nullptr;
  m_pEffect = nullptr;
  m_pViewMatrix = nullptr;
  for (D3DXHANDLE& h : m_ahTechnique) h = nullptr;
  m_pFireFlameTexture = m_pFireNoiseTexture = m_pSprinklerTexture = m_pIndValveStreamTexture = nullptr;
  m_fFogStrength = 0.0f;
  m_bRenderWithoutTextures = false;
  m_hWnd = nullptr;
  m_dwBehaviorFlags = 0;
  std::memset(&m_mHighlightWorld, 0, sizeof(m_mHighlightWorld));
  m_aHighlightBox[0].position.x = 0.0f;
  SetBoxName("_box01");
  std::memset(&m_HighlightMaterial, 0, sizeof(m_HighlightMaterial));
  // Highlight material: diffuse and emissive red 0.7, green 0.7, blue 0; other fields stay zero
  // from the memset.
  m_HighlightMaterial.Diffuse = {0.7f, 0.7f, 0.0f, 1.0f};
  m_HighlightMaterial.Emissive.r = 0.7f;
  m_HighlightMaterial.Emissive.g = 0.7f;
  m_HighlightMaterial.Emissive.b = 0.0f;
  // Both containers are built with the configuration's bIgnoreIfNotFound.
  const bool bQuiet = Config().bIgnoreIfNotFound;
  m_pTransformObjects = new CMyTransformObjectContainter(bQuiet);
  m_pUVObjects = new CMyUVObjectContainter(bQuiet);
}

void CXfileEntity::SetBoxName(const char* szBoxName) {
  std::lock_guard<std::mutex> lock(m_BoxNameLock);
  // A null name leaves an empty box name.
  CopyStringCch(m_szBoxName, szBoxName ? szBoxName : "", sizeof(m_szBoxName));
}

std::string CXfileEntity::GetBoxName() const {
  std::lock_guard<std::mutex> lock(m_BoxNameLock);
  // A copy is returned, made under the lock, so the picking thread holds no pointer into a buffer
  // the main thread may rewrite.
  return m_szBoxName;
}

CXfileEntity::~CXfileEntity() {
  // The hierarchies go first, under their lock; the palette is freed with AlignedDelete16, so it
  // must come from AlignedNew16.
  DestroyHierarchies();
  AlignedDelete16(m_pBoneMatrices);
  m_pBoneMatrices = nullptr;
  delete m_pTransformObjects;
  m_pTransformObjects = nullptr;
  delete m_pUVObjects;
  m_pUVObjects = nullptr;
}

HRESULT CXfileEntity::LoadXFile(IDirect3DDevice9* const apDevices[16], const char* szPath, int iRoomNo,
                                int iRoomGroup, int iXFileIndex, int iModuleIndex, const D3DXMATRIX*,
                                const char*, const char* szMediaDir) {
  // Nothing is changed for a null device array or path.
  if (!apDevices || !szPath) return E_INVALIDARG;
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // The device pointers are kept for all 16 slots, rendered or not.
  for (int i = 0; i < 16; ++i) m_apDevice[i] = apDevices[i];
  const CHostConfig& config = Config();

  // Monitors that get this file: the first always; the others for room 0, the rooms listed
  // for all monitors, or everything.
  const int nMonitors = RenderedMonitors();
  bool abSelected[16] = {};
  std::unique_ptr<CMeshHeirarchy> apAllocator[16];
  for (int i = 0; i < nMonitors; ++i) {
    // With room 3 and neither the four listed rooms nor the load-all switch matching, only monitor
    // 0 gets the file; room 0 goes to every rendered monitor. Slots from nMonitors on stay
    // unselected.
    abSelected[i] = i == 0 || iRoomNo == 0 || iRoomNo == config.iLoadRoomNoForAllMonitors1 ||
                    iRoomNo == config.iLoadRoomNoForAllMonitors2 ||
                    iRoomNo == config.iLoadRoomNoForAllMonitors3 ||
                    iRoomNo == config.iLoadRoomNoForAllMonitors4 || config.bLoadAllRoomsForAllMonitors;
    if (!abSelected[i]) continue;
    apAllocator[i].reset(new CMeshHeirarchy(this));
    // Each allocator continues its monitor's texture chain; the grown chains are written back
    // after loading.
    apAllocator[i]->m_pTextureChain = m_apTextureChain[i];
  }

  char szResolved[MAX_PATH] = "";
  // The path is resolved only for file loading; in resource mode szResolved stays empty and
  // unused.
  if (!config.bGFXFromResource) {
    char szFound[MAX_PATH] = "";
    HRESULT hr = ResolveMediaPathOrWarn(g_hFrameworkMainWindow, szFound, MAX_PATH, szPath, szMediaDir);
    if (FAILED(hr)) return hr;
    CopyString(szResolved, szFound);
  }
  // 0 stands for a file the library does not hold.
  const int iResource = FindDataResource(szPath, g_hResourceLibrary);
  const bool bFromLibrary = iResource != 0 && config.bGFXFromResource;
  if (config.bGFXFromResource && !bFromLibrary) {
    // Resource mode with a file the library does not hold: no path was formed to load instead.
    OutputDebugStringA(("Mesh \"" + std::string(szPath) + "\" is not in the resource library.\n").c_str());
    return E_FAIL;
  }

  // Only the first file into an empty hierarchy asks for an animation controller; later files are
  // loaded without one.
  const bool bFirstLoad = m_apFrameRoot[0] == nullptr;
  D3DXFRAME* apNewRoot[16] = {};
  HRESULT hrAll = S_OK;
  for (int i = 0; i < nMonitors; ++i) {
    if (!abSelected[i]) continue;
    ID3DXAnimationController* pController = nullptr;
    ID3DXAnimationController** ppController = bFirstLoad ? &pController : nullptr;
    HRESULT hr = bFromLibrary
                     ? LoadHierarchyFromResource(iResource, kLoadOptions, apDevices[i], apAllocator[i].get(),
                                                 nullptr, &apNewRoot[i], ppController, g_hResourceLibrary)
                     : D3DXLoadMeshHierarchyFromX(szResolved, kLoadOptions, apDevices[i],
                                                  apAllocator[i].get(), nullptr, &apNewRoot[i], ppController);
    if (bFirstLoad) {
      // Each monitor's load replaces the controller; the ones replaced are released.
      SafeRelease(m_pAnimController);
      // The controller kept is that of the last selected monitor.
      m_pAnimController = pController;
    }
    // HRESULTs are ORed: any failure sets the sign bit, so FAILED(hrAll) holds, but the result is
    // no longer a single code; a success code other than S_OK also makes it differ from S_OK.
    hrAll |= hr;
    // A load that produced no root adds nothing to that monitor's hierarchy.
    if (!apNewRoot[i]) continue;
    if (!m_apFrameRoot[i]) {
      m_apFrameRoot[i] = apNewRoot[i];
    } else {
      // The new root goes to the end of the sibling chain, so files stay in load order after each
      // monitor's first root.
      D3DXFRAME* pLast = m_apFrameRoot[i];
      while (pLast->pFrameSibling) pLast = pLast->pFrameSibling;
      pLast->pFrameSibling = apNewRoot[i];
    }
  }

  // Frames are registered with the transform objects only when every monitor's load returned S_OK;
  // otherwise the loaded roots stay linked but unregistered.
  if (hrAll == S_OK)
    for (int i = 0; i < nMonitors; ++i)
      if (apNewRoot[i])
        m_pTransformObjects->InitFrames(apNewRoot[i], iRoomNo, iRoomGroup, iXFileIndex, iModuleIndex);

  // Chains are written back even after a failed load, so textures loaded before the failure stay
  // in the monitor's chain.
  for (int i = 0; i < nMonitors; ++i)
    if (apAllocator[i] && apAllocator[i]->m_pTextureChain)
      m_apTextureChain[i] = apAllocator[i]->m_pTextureChain;
  return hrAll;
}

HRESULT CXfileEntity::LoadHierarchyFromResource(int iResourceId, DWORD dwOptions, IDirect3DDevice9* pDevice,
                                                ID3DXAllocateHierarchy* pAllocator,
                                                ID3DXLoadUserData* pUserDataLoader, D3DXFRAME** ppRoot,
                                                ID3DXAnimationController** ppController, HMODULE hModule) {
  // The X file is looked up as a resource of type DX3D_XFILE under its numeric id.
  HRSRC hResource = FindResourceA(hModule, MAKEINTRESOURCEA(iResourceId), "DX3D_XFILE");
  if (!hResource) return E_FAIL;
  const DWORD dwSize = SizeofResource(hModule, hResource);
  // A resource of size 0 counts as not found; memory from LockResource needs no unlock or free.
  HGLOBAL hData = dwSize ? LoadResource(hModule, hResource) : nullptr;
  const void* pData = hData ? LockResource(hData) : nullptr;
  if (!pData) return E_FAIL;
  HRESULT hr = D3DXLoadMeshHierarchyFromXInMemory(pData, dwSize, dwOptions, pDevice, pAllocator,
                                                  pUserDataLoader, ppRoot, ppController);
  if (FAILED(hr)) return hr;
  // A load that succeeds without a root still fails, so a caller can rely on *ppRoot when S_OK
  // comes back.
  return *ppRoot ? S_OK : E_FAIL;
}

HRESULT CXfileEntity::FindOrLoadTexture(const char* szName, IDirect3DTexture9** ppTexture,
                                        IDirect3DDevice9* pDevice) {
  // A temporary allocator works on monitor 0's chain; textures it loads join that chain, which is
  // written back.
  CMeshHeirarchy allocator(this);
  allocator.m_pTextureChain = m_apTextureChain[0];
  HRESULT hr = allocator.FindOrLoadTexture(szName, ppTexture, pDevice);
  m_apTextureChain[0] = allocator.m_pTextureChain;
  return hr;
}

void CXfileEntity::ReplaceMeshTexture(D3DXFRAME* pFrame, const char* szMeshName,
                                      IDirect3DTexture9* pTexture) {
  // A null frame means monitor 0's root, so a first call with null searches that whole hierarchy.
  if (!pFrame) pFrame = m_apFrameRoot[0];
  if (!pFrame || !szMeshName) return;
  SMeshContainer* p = static_cast<SMeshContainer*>(pFrame->pMeshContainer);
  if (p && p->Name && std::strcmp(p->Name, szMeshName) == 0 && p->NumMaterials >= 1 && p->apTexture) {
    // The first replacement keeps the mesh's own texture in pSavedTexture; a later one only
    // overwrites slot 0, and a null texture while one is saved just empties the slot.
    if (!p->pSavedTexture && p->apTexture[0] && pTexture) {
      p->pSavedTexture = p->apTexture[0];
      p->bTextureReplaced = true;
    } else if (!p->pSavedTexture && !pTexture) {
      // The mesh's own texture leaves the slot unsaved: its reference goes with it.
      ReleaseTexture(p->apTexture[0]);
    }
    p->apTexture[0] = pTexture;
    return;
  }
  // A null frame stands for the root only in the first call: the walk ends at the end of a chain.
  if (pFrame->pFrameSibling) ReplaceMeshTexture(pFrame->pFrameSibling, szMeshName, pTexture);
  if (pFrame->pFrameFirstChild) ReplaceMeshTexture(pFrame->pFrameFirstChild, szMeshName, pTexture);
}

namespace {

// Every frame's first mesh container with materials, depth first.
template <class TVisit>
void ForEachFirstContainer(D3DXFRAME* pFrame, TVisit visit) {
  // Only each frame's pMeshContainer is visited, not containers chained after it; siblings run in
  // the loop and children by recursion.
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    SMeshContainer* p = static_cast<SMeshContainer*>(pFrame->pMeshContainer);
    if (p && p->NumMaterials > 0 && p->apTexture) visit(p);
    ForEachFirstContainer(pFrame->pFrameFirstChild, visit);
  }
}

}  // namespace

HRESULT CXfileEntity::ReleaseTextures() {
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // Textures are released only when iLoadXDDSToGraphMem is set; the effect is told of the lost
  // device in either case.
  if (Config().iLoadXDDSToGraphMem != 0) {
    ForEachFirstContainer(m_apFrameRoot[0], [](SMeshContainer* p) {
      // A replaced slot swaps its own texture back in, so the original is released and marked for
      // reloading while the replacement waits in pSavedTexture; the flag keeps a second call from
      // swapping again.
      if (p->bTextureReplaced && !p->bReplacementSetAside) {
        std::swap(p->apTexture[0], p->pSavedTexture);
        p->bReplacementSetAside = true;
      }
      for (DWORD i = 0; i < p->NumMaterials; ++i) {
        if (!p->apTexture[i]) continue;
        // Only the first MESH_TEXTURE_NAME_SLOTS slots are marked; later ones are released but
        // RestoreTextures does not reload them.
        if (i < DWORD(MESH_TEXTURE_NAME_SLOTS)) p->abTextureReleased[i] = true;
        ReleaseTexture(p->apTexture[i]);
      }
    });
    // Every rendered monitor's chain gives up its textures and is deleted, so the next lookup
    // loads textures anew.
    for (int i = 0; i < RenderedMonitors(); ++i) {
      for (ResourceChainNode* p = m_apTextureChain[i]; p; p = p->pNext) ReleaseTexture(p->pResource);
      delete m_apTextureChain[i];
      m_apTextureChain[i] = nullptr;
    }
  }
  if (m_pEffect) m_pEffect->OnLostDevice();
  return S_OK;
}

HRESULT CXfileEntity::RestoreTextures() {
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  if (Config().iLoadXDDSToGraphMem == 0) return S_OK;
  // Textures reload by their stored names through monitor 0's chain, on the device of the
  // container's mesh.
  ForEachFirstContainer(m_apFrameRoot[0], [this](SMeshContainer* p) {
    IDirect3DDevice9* pDevice = nullptr;
    // GetDevice adds a reference, given back below; without a mesh the load gets a null device.
    if (p->MeshData.pMesh) p->MeshData.pMesh->GetDevice(&pDevice);
    for (DWORD i = 0; i < p->NumMaterials && i < DWORD(MESH_TEXTURE_NAME_SLOTS); ++i) {
      if (!p->abTextureReleased[i]) continue;
      p->abTextureReleased[i] = false;
      // A slot without a name stays null.
      if (p->aszTextureName[i][0]) FindOrLoadTexture(p->aszTextureName[i], &p->apTexture[i], pDevice);
    }
    SafeRelease(pDevice);
  });
  // Runs after the reload: slot 0 then holds the reloaded original, and the swap puts the
  // replacement back in slot 0 and the original into pSavedTexture.
  ForEachFirstContainer(m_apFrameRoot[0], [](SMeshContainer* p) {
    if (p->bTextureReplaced && p->bReplacementSetAside) {
      p->bReplacementSetAside = false;
      std::swap(p->apTexture[0], p->pSavedTexture);
    }
  });
  return S_OK;
}

HRESULT CXfileEntity::DestroyHierarchies() {
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // Device pointers are only cleared here, not released.
  for (IDirect3DDevice9*& p : m_apDevice) p = nullptr;
  // Every slot, not only the rendered monitors of the present configuration: a reload may have
  // changed their number since the roots were loaded.
  for (int i = 0; i < 16; ++i) {
    if (m_apFrameRoot[i]) {
      CMeshHeirarchy allocator(this);
      // D3DXFrameDestroy frees the frames and their containers through the allocator's destroy
      // hooks.
      D3DXFrameDestroy(m_apFrameRoot[i], &allocator);
      m_apFrameRoot[i] = nullptr;
      if (m_pUVObjects) {
        // The UV objects are pointed at no roots, so they keep no root that was just freed.
        D3DXFRAME* const apNone[16] = {};
        m_pUVObjects->SetRootFrames(apNone);
      }
    }
    delete m_apTextureChain[i];
    m_apTextureChain[i] = nullptr;
  }
  // Controller and effect are released and cleared; m_apDevice and m_apFrameRoot now hold only
  // nulls.
  SafeRelease(m_pAnimController);
  SafeRelease(m_pEffect);
  return S_OK;
}
