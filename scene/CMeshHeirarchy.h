// CMeshHeirarchy: the allocator that builds the scene's frame and mesh-container records from X files, with
// its texture cache.
#pragma once

#include <atomic>

#include "platform/D3DXHierarchy.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXTypes.h"

struct IDirect3DDevice9;
struct IDirect3DTexture9;
class CXfileEntity;

// Texture slots whose file names are kept for reloading after a device reset.
const int MESH_TEXTURE_NAME_SLOTS = 20;
const int MESH_TEXTURE_NAME_LENGTH = 255;

// A frame of the scene: the D3DX frame with its combined matrix and the fields that transform
// objects, UV objects, drawing and picking share. CreateFrame sets the D3DX part and mCombined;
// the rest gets its starting values from the transform container's InitFrames after loading.
struct SMeshFrame : public D3DXFRAME {
  D3DXMATRIX mCombined;   // TransformationMatrix x parent's mCombined, each frame
  bool bGlowRequest;      // a transform object asks for a glow at the next effect draw
  int iSelfIllumination;  // 0 none, 1 fully lit, 2 unlit
  bool bGlowOver;         // UV-object glow while the pointer is over
  bool bGlowDown;         // UV-object glow while pressed
  bool bEmissiveSet;      // the glow emissive is in the material and must be undone
  int iFadeAlpha;         // -1 no fade; 0 to 255 from opaque to almost transparent
  int iJointMark;         // -1 a joint frame, -2 otherwise
  int iXFileIndex;        // running number of the X file the frame came from
  int iRoomNo;            // room number of that file
  int iRoomGroup;         // room group id of that file
  int iModuleIndex;       // simulation module whose scene holds the file
  // Neither drawn nor picked. Written by the main thread (a UV object hidden by a set-up or a
  // module) while the picking thread tests the frames, hence atomic.
  std::atomic<bool> bHidden;
  // The mesh name holds "_box" and a digit: never drawn. Written by the picking thread while
  // the main thread draws, hence atomic.
  std::atomic<bool> bNumberedBox;
  int iEffectKind;  // 0 to 7: the effect technique
  float fEffectSize;
  float fNoiseSize;
  float fColor1Strength;
  float fColor2Strength;
};

// A mesh of the scene: the D3DX mesh container with one texture per material and, for skinned
// meshes, the source mesh, bone combinations and bone matrices. Zeroed when created.
struct SMeshContainer : public D3DXMESHCONTAINER {
  IDirect3DTexture9** apTexture;     // NumMaterials entries, null where a material has none
  IDirect3DTexture9* pSavedTexture;  // the mesh's own first texture while slot 0 shows another
  ID3DXMesh* pSourceMesh;            // skinned: the mesh as loaded
  DWORD nAttributeGroups;            // skinned: number of bone combinations
  DWORD nMaxInfluences;              // skinned: most bones per vertex of the converted mesh
  ID3DXBuffer* pBoneCombinations;    // skinned: D3DXBONECOMBINATION table
  D3DXMATRIX** apBoneMatrix;         // skinned: per bone, the mCombined of its frame
  D3DXMATRIX* aBoneOffset;           // skinned: per bone, its offset matrix
  DWORD nPaletteEntries;             // skinned: palette size of one draw call
  bool bSoftwareVertexProcessing;    // skinned: drawn with software vertex processing
  bool bTextureReplaced;             // pSavedTexture holds the mesh's own texture
  bool bReplacementSetAside;         // the replacement is set aside during a device reset
  bool abTextureReleased[MESH_TEXTURE_NAME_SLOTS];
  char aszTextureName[MESH_TEXTURE_NAME_SLOTS][MESH_TEXTURE_NAME_LENGTH];
};

// One node of a texture cache list: a texture by the file name the X file states.
struct ResourceChainNode {
  char* szName;                  // compared case-sensitively
  IDirect3DTexture9* pResource;  // may be null; the node holds one reference
  ResourceChainNode* pNext;      // new nodes go in front

  ResourceChainNode();
  // Frees the name, releases the texture and deletes the rest of the list behind it.
  ~ResourceChainNode();
  ResourceChainNode(const ResourceChainNode&) = delete;
  ResourceChainNode& operator=(const ResourceChainNode&) = delete;
};

namespace CalborClasses {

class CMeshHeirarchy : public ID3DXAllocateHierarchy {
 public:
  explicit CMeshHeirarchy(CXfileEntity* pOwner);
  virtual ~CMeshHeirarchy() = default;

  HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) override;
  HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                              const D3DXEFFECTINSTANCE* pEffectInstances, DWORD NumMaterials,
                              const DWORD* pAdjacency, ID3DXSkinInfo* pSkinInfo,
                              LPD3DXMESHCONTAINER* ppNewMeshContainer) override;
  HRESULT DestroyFrame(LPD3DXFRAME pFrameToFree) override;
  HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER pMeshContainerToFree) override;

  // The texture of file szName from the cache list, else from the resource library, the gzip
  // twin or the file, put in front of the list. *ppTexture gets its own reference.
  HRESULT FindOrLoadTexture(const char* szName, IDirect3DTexture9** ppTexture, IDirect3DDevice9* pDevice);
  // A texture from the resource library's DX3D_DDS resource with that id, in the managed pool.
  static HRESULT LoadMeshTextureFromResource(IDirect3DDevice9* pDevice, int iResourceId,
                                             IDirect3DTexture9** ppTexture, HMODULE hModule);

  CXfileEntity* m_pOwner;
  ResourceChainNode* m_pTextureChain;
};

}  // namespace CalborClasses
