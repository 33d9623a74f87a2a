// CMeshHeirarchy: the allocator that builds the scene's frame and mesh-container records from X files, with
// its texture cache.
#include "scene/CMeshHeirarchy.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/D3D9Texture.h"
#include "platform/D3DXMesh.h"
#include "platform/Windows.h"
#include "framework/CD3DApplication.h"
#include "framework/GzipTwin.h"
#include "framework/MediaPath.h"
#include "framework/TextUtil.h"
#include "framework/FindDataResource.h"
#include "scene/CXfileEntity.h"

namespace {

// A copy of a name in a new array of its length plus one; null stays null.
bool CopyName(LPCSTR szName, LPSTR* ppCopy) {
  *ppCopy = nullptr;
  // A null name gives a null copy and success, so a nameless frame or mesh is not an error; only a
  // failed allocation returns false.
  if (!szName) return true;
  const size_t n = std::strlen(szName);
  *ppCopy = new (std::nothrow) char[n + 1];
  if (!*ppCopy) return false;
  // Copies n + 1 bytes so the terminating zero comes along.
  std::memcpy(*ppCopy, szName, n + 1);
  return true;
}

template <class T>
void Release(T*& p) {
  // Nulling the pointer afterwards makes a second Release on the same pointer do nothing.
  if (!p) return;
  // A texture or mesh freed twice by a caller must not take the scene down with it.
  try {
    p->Release();
  } catch (...) {
  }
  p = nullptr;
}

}  // namespace

ResourceChainNode::ResourceChainNode() : szName(nullptr), pResource(nullptr), pNext(nullptr) {}

ResourceChainNode::~ResourceChainNode() {
  // The name comes from CopyName's new[], hence delete[].
  delete[] szName;
  Release(pResource);
  // The rest of the list goes with its head; iteratively, so that long lists do not deepen the stack.
  ResourceChainNode* p = pNext;
  pNext = nullptr;
  while (p) {
    ResourceChainNode* pAfter = p->pNext;
    // Cut before deleting so that node's own destructor does not walk the rest again; otherwise
    // each node would free its successors and the loop would free them a second time.
    p->pNext = nullptr;
    delete p;
    p = pAfter;
  }
}

namespace CalborClasses {

// pOwner may be null; then skinned meshes are not converted (see the BuildSkinnedMesh call).
CMeshHeirarchy::CMeshHeirarchy(CXfileEntity* pOwner) : m_pOwner(pOwner), m_pTextureChain(nullptr) {}

HRESULT CMeshHeirarchy::CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) {
  *ppNewFrame = nullptr;
  SMeshFrame* pFrame = new (std::nothrow) SMeshFrame();
  if (!pFrame) return E_OUTOFMEMORY;
  // On any failure the frame is freed and *ppNewFrame stays null, so nothing leaks.
  if (!CopyName(Name, &pFrame->Name)) {
    delete pFrame;
    return E_OUTOFMEMORY;
  }
  // Both matrices start as identity; mCombined keeps that value until the frames are next
  // combined.
  D3DXMatrixIdentity(&pFrame->TransformationMatrix);
  D3DXMatrixIdentity(&pFrame->mCombined);
  pFrame->pMeshContainer = nullptr;
  pFrame->pFrameSibling = nullptr;
  pFrame->pFrameFirstChild = nullptr;
  *ppNewFrame = pFrame;
  return S_OK;
}

HRESULT CMeshHeirarchy::CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData,
                                            const D3DXMATERIAL* pMaterials,
                                            const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials,
                                            const DWORD* pAdjacency, ID3DXSkinInfo* pSkinInfo,
                                            LPD3DXMESHCONTAINER* ppNewMeshContainer) {
  *ppNewMeshContainer = nullptr;
  // Only plain meshes are taken, and a mesh with FVF 0 (no fixed vertex format) is refused; both
  // are rejected before anything is allocated.
  if (!pMeshData || pMeshData->Type != D3DXMESHTYPE_MESH || !pMeshData->pMesh) return E_FAIL;
  ID3DXMesh* pMesh = pMeshData->pMesh;
  if (pMesh->GetFVF() == 0) return E_FAIL;

  SMeshContainer* pContainer = new (std::nothrow) SMeshContainer();
  if (!pContainer) return E_OUTOFMEMORY;
  IDirect3DDevice9* pDevice = nullptr;
  // GetDevice adds a reference; it is released once, after all steps, on both the success and the
  // failure path.
  pMesh->GetDevice(&pDevice);
  const DWORD nFaces = pMesh->GetNumFaces();
  const CHostConfig& config = CXfileEntity::Config();

  // hr holds the first failure; each later step runs only while it is a success. new
  // SMeshContainer() value-initializes, so every pointer not yet set is null and
  // DestroyMeshContainer can free a half-built container.
  HRESULT hr = S_OK;
  if (!CopyName(Name, &pContainer->Name)) hr = E_OUTOFMEMORY;

  // Normals: a mesh without them gets computed ones.
  if (SUCCEEDED(hr)) {
    pContainer->MeshData.Type = D3DXMESHTYPE_MESH;
    if (!(pMesh->GetFVF() & D3DFVF_NORMAL)) {
      // The clone is a new mesh owned by the container; in the other branch AddRef gives the
      // container its own reference, so DestroyMeshContainer releases MeshData.pMesh in both
      // cases.
      hr = pMesh->CloneMeshFVF(pMesh->GetOptions(), pMesh->GetFVF() | D3DFVF_NORMAL, pDevice,
                               &pContainer->MeshData.pMesh);
      if (SUCCEEDED(hr)) D3DXComputeNormals(pContainer->MeshData.pMesh, nullptr);
    } else {
      pContainer->MeshData.pMesh = pMesh;
      pMesh->AddRef();
    }
  }

  if (SUCCEEDED(hr)) {
    // Zero materials still get one slot, which the default material below fills.
    pContainer->NumMaterials = NumMaterials > 0 ? NumMaterials : 1;
    pContainer->pMaterials = new (std::nothrow) D3DXMATERIAL[pContainer->NumMaterials];
    // The trailing () zeroes the texture pointers, so slots that get no texture stay null and are
    // skipped on release.
    pContainer->apTexture = new (std::nothrow) IDirect3DTexture9*[pContainer->NumMaterials]();
    // Three adjacency entries per face, counted in size_t: 100 faces take 300 DWORDs.
    pContainer->pAdjacency = new (std::nothrow) DWORD[size_t(nFaces) * 3];
    if (!pContainer->pMaterials || !pContainer->apTexture || !pContainer->pAdjacency) hr = E_OUTOFMEMORY;
  }

  if (SUCCEEDED(hr)) {
    // Without adjacency from the loader, every byte is 0xFF, so each entry reads 0xFFFFFFFF, the
    // D3DX value for no neighbouring face.
    if (pAdjacency)
      std::memcpy(pContainer->pAdjacency, pAdjacency, size_t(nFaces) * 3 * sizeof(DWORD));
    else
      std::memset(pContainer->pAdjacency, 0xFF, size_t(nFaces) * 3 * sizeof(DWORD));
    if (NumMaterials > 0 && pMaterials) {
      // This also copies the texture name pointers of the loader's materials; they are cleared
      // below so the container keeps no pointer to strings it does not own.
      std::memcpy(pContainer->pMaterials, pMaterials, sizeof(D3DXMATERIAL) * NumMaterials);
      for (DWORD i = 0; i < NumMaterials; ++i) {
        const char* szTexture = pMaterials[i].pTextureFilename;
        // A null or empty texture name loads nothing and leaves the slot null.
        if (szTexture && *szTexture) {
          FindOrLoadTexture(szTexture, &pContainer->apTexture[i],
                            pDevice);  // a missing texture leaves the slot empty
          // Names for reloading after a device reset; a name that does not fit is not kept
          // (a cut name would load another file).
          if (config.iLoadXDDSToGraphMem != 0 && i < MESH_TEXTURE_NAME_SLOTS) {
            // The name must be shorter than 255 to leave room for the terminator: 254 characters
            // are kept, 255 are not.
            if (std::strlen(szTexture) < size_t(MESH_TEXTURE_NAME_LENGTH))
              CopyStringCch(pContainer->aszTextureName[i], szTexture, MESH_TEXTURE_NAME_LENGTH);
            else
              OutputDebugStringA(("Texture name too long to be reloaded after a device reset: " +
                                  std::string(szTexture) + "\n")
                                     .c_str());
          }
        }
        pContainer->pMaterials[i].pTextureFilename = nullptr;
      }
    } else {
      // One grey material with alpha 0: not drawn, but pickable.
      std::memset(pContainer->pMaterials, 0, sizeof(D3DXMATERIAL));
      // Mid grey diffuse and specular; ambient, emissive, power, alpha and the texture name stay
      // zero from the memset.
      pContainer->pMaterials[0].MatD3D.Diffuse.r = 0.5f;
      pContainer->pMaterials[0].MatD3D.Diffuse.g = 0.5f;
      pContainer->pMaterials[0].MatD3D.Diffuse.b = 0.5f;
      pContainer->pMaterials[0].MatD3D.Specular = pContainer->pMaterials[0].MatD3D.Diffuse;
    }
  }

  if (SUCCEEDED(hr) && pSkinInfo) {
    // The skin info and the source mesh each get their own reference; pSourceMesh is the same
    // object as MeshData.pMesh here, which then carries two container references.
    pContainer->pSkinInfo = pSkinInfo;
    pSkinInfo->AddRef();
    pContainer->pSourceMesh = pContainer->MeshData.pMesh;
    pContainer->pSourceMesh->AddRef();
    const DWORD nBones = pSkinInfo->GetNumBones();
    // At least one matrix is allocated, so a null result means only out of memory, even for zero
    // bones.
    pContainer->aBoneOffset = new (std::nothrow) D3DXMATRIX[nBones ? nBones : 1];
    if (!pContainer->aBoneOffset) hr = E_OUTOFMEMORY;
    for (DWORD b = 0; SUCCEEDED(hr) && b < nBones; ++b)
      pContainer->aBoneOffset[b] = *pSkinInfo->GetBoneOffsetMatrix(b);
    // A failure to build the skinned mesh fails the whole container.
    if (SUCCEEDED(hr) && m_pOwner) hr = m_pOwner->BuildSkinnedMesh(pContainer);
  }

  if (pDevice) pDevice->Release();
  if (FAILED(hr)) {
    // Frees whatever was built so far; the caller gets the first failure and a null container.
    DestroyMeshContainer(pContainer);
    return hr;
  }
  *ppNewMeshContainer = pContainer;
  return S_OK;
}

HRESULT CMeshHeirarchy::DestroyFrame(LPD3DXFRAME pFrameToFree) {
  if (!pFrameToFree) return S_OK;
  delete[] pFrameToFree->Name;
  // Only frames made by CreateFrame may be passed, since the pointer is cast to SMeshFrame.
  delete static_cast<SMeshFrame*>(pFrameToFree);
  return S_OK;
}

HRESULT CMeshHeirarchy::DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree) {
  SMeshContainer* p = static_cast<SMeshContainer*>(pMeshContainerToFree);
  if (!p) return S_OK;
  delete[] p->Name;
  delete[] p->pAdjacency;
  delete[] p->pMaterials;
  delete[] p->aBoneOffset;
  // The mesh's own texture goes back into slot 0; the replacement belongs to whoever put it there.
  if (p->pSavedTexture && p->apTexture) {
    // Slot 0 gets the mesh's own texture back before the loop, so the loop releases that one and
    // not the replacement.
    p->apTexture[0] = p->pSavedTexture;
    p->pSavedTexture = nullptr;
  }
  // apTexture may still be null when creation failed before the arrays were allocated.
  if (p->apTexture)
    for (DWORD i = 0; i < p->NumMaterials; ++i) Release(p->apTexture[i]);
  delete[] p->apTexture;
  delete[] p->apBoneMatrix;
  Release(p->pBoneCombinations);
  Release(p->MeshData.pMesh);
  Release(p->pSkinInfo);
  Release(p->pSourceMesh);
  delete p;
  return S_OK;
}

HRESULT CMeshHeirarchy::FindOrLoadTexture(const char* szName, IDirect3DTexture9** ppTexture,
                                          IDirect3DDevice9* pDevice) {
  *ppTexture = nullptr;
  if (!szName) return E_INVALIDARG;
  // A linear search on the exact name; a hit returns S_OK even when the cached texture is null (a
  // file that could not be read), whereas the first request for it returned E_FAIL.
  for (ResourceChainNode* p = m_pTextureChain; p; p = p->pNext)
    if (std::strcmp(p->szName, szName) == 0) {
      *ppTexture = p->pResource;
      if (p->pResource) p->pResource->AddRef();
      return S_OK;
    }

  ResourceChainNode* pNode = new (std::nothrow) ResourceChainNode();
  if (!pNode || !CopyName(szName, &pNode->szName)) {
    delete pNode;
    return E_OUTOFMEMORY;
  }

  const CHostConfig& config = CXfileEntity::Config();
  HRESULT hr = S_OK;
  // With texture loading off, the node is cached with a null texture and S_OK, so every request
  // gets an empty slot.
  if (!config.bDoNotLoadTextures) {
    const int iResource = FindDataResource(szName, g_hResourceLibrary);
    // Resource loading runs only when the name maps to a nonzero resource id and the configuration
    // allows it; a failure here is cached without a message.
    if (iResource != 0 && config.bGFXFromResource) {
      hr = LoadMeshTextureFromResource(pDevice, iResource, &pNode->pResource, g_hResourceLibrary);
      if (FAILED(hr)) pNode->pResource = nullptr;
    } else {
      char szPath[MAX_PATH] = "";
      char szResolved[MAX_PATH] = "";
      ResolveMediaPathCch(szResolved, MAX_PATH, szName, nullptr);
      CopyString(szPath, szResolved);
      // The default pool is chosen when names are kept for reloading after a device reset (see
      // CreateMeshContainer), as textures in that pool do not survive a reset.
      const D3DPOOL ePool = config.iLoadXDDSToGraphMem != 0 ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
      void* pImage = nullptr;
      DWORD dwSize = 0;
      hr = E_FAIL;
      bool bDone = false;
      // Unless uncompressed files are configured, the gzip twin is tried first; bDone stops the
      // plain file from being tried once the twin was read, even if the texture could not be made
      // from it.
      if (!config.bLoadUncompressedXFiles && LoadGzipTwin(szPath, &pImage, &dwSize)) {
        hr = D3DXCreateTextureFromFileInMemoryEx(pDevice, pImage, dwSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                                 D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, ePool, D3DX_DEFAULT,
                                                 D3DX_DEFAULT, 0, nullptr, nullptr, &pNode->pResource);
        std::free(pImage);
        bDone = true;
      }
      if (!bDone)
        hr = D3DXCreateTextureFromFileExA(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                          D3DFMT_UNKNOWN, ePool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                          nullptr, &pNode->pResource);
      // A file that is there but cannot be read (damaged, or no texture) is said once: it is
      // cached without a texture, so that later requests for it leave their slots empty. A twin
      // shipped without its asset counts as the file. A missing file is not cached, and every
      // request tries (and reports) it again.
      const auto Exists = [](const std::string& sPath) {
        return GetFileAttributesA(sPath.c_str()) != INVALID_FILE_ATTRIBUTES;
      };
      if (FAILED(hr) && (bDone || Exists(szPath) ||
                         (!config.bLoadUncompressedXFiles && Exists(std::string(szPath) + ".GZ")))) {
        const std::string sMessage = "Could not read file '" + std::string(szName) + "'.\n";
        MessageBoxA(g_hFrameworkMainWindow, sMessage.c_str(), "ERROR", MB_OK);
        pNode->pResource = nullptr;
        hr = E_FAIL;
      } else if (FAILED(hr)) {
        const std::string sMessage = "Could not find file '" + std::string(szName) + "'.\n";
        MessageBoxA(g_hFrameworkMainWindow, sMessage.c_str(), "ERROR", MB_OK);
        // A missing file returns before the list changes and is not cached; *ppTexture stays null.
        delete pNode;
        return E_FAIL;
      }
    }
  }

  *ppTexture = pNode->pResource;
  // The caller gets its own reference besides the node's, so both the caller and the cache release
  // theirs.
  if (pNode->pResource) pNode->pResource->AddRef();
  pNode->pNext = m_pTextureChain;
  m_pTextureChain = pNode;
  // hr may be a failure while the node is cached with a null texture.
  return hr;
}

HRESULT CMeshHeirarchy::LoadMeshTextureFromResource(IDirect3DDevice9* pDevice, int iResourceId,
                                                    IDirect3DTexture9** ppTexture, HMODULE hModule) {
  *ppTexture = nullptr;
  HRSRC hResource = FindResourceA(hModule, MAKEINTRESOURCEA(iResourceId), "DX3D_DDS");
  if (!hResource) return E_FAIL;
  const DWORD dwSize = SizeofResource(hModule, hResource);
  // A resource of size zero is treated as not found.
  HGLOBAL hData = dwSize ? LoadResource(hModule, hResource) : nullptr;
  const void* pData = hData ? LockResource(hData) : nullptr;
  if (!pData) return E_FAIL;
  HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
      pDevice, pData, dwSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
      D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
  if (FAILED(hr)) return hr;
  // A reported success that leaves no texture still counts as a failure.
  return *ppTexture ? S_OK : E_FAIL;
}

}  // namespace CalborClasses
