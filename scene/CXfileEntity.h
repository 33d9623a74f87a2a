// CXfileEntity: the scene of X-file meshes, one frame hierarchy per rendered monitor, loaded, animated, drawn
// and picked.
#pragma once

#include <mutex>
#include <string>

#include "platform/D3D9.h"
#include "platform/D3DXAnimation.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXMath.h"
#include "platform/Windows.h"
#include "scene/CMeshHeirarchy.h"

struct CHostConfig;
class CMyTransformObjectContainter;
class CMyUVObjectContainter;
struct IDirect3DTexture9;

// Blocks aligned to 16 bytes: the distance to the block's start is kept in the byte before the
// returned pointer. Null for sizes of 4294967280 or more.
void* AlignedNew16(size_t nSize);
void AlignedDelete16(void* p);

// A corner of the highlight box: position and normal (24 bytes).
struct SHighlightVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  SHighlightVertex() : position(0, 0, 0), normal(1, 1, 1) {}
};

// Lengths, with the terminating zero, of the mesh name and the joint names a pick writes, and of
// the entity's box name.
constexpr int PICK_NAME_LENGTH = 100;
constexpr int PICK_JOINT_NAMES_LENGTH = 1024;
constexpr int BOX_NAME_LENGTH = 52;

// Effect techniques by a frame's effect kind, and their names in the scene effect file.
enum { EFFECT_KIND_COUNT = 8 };
extern const char* const g_aszEffectTechniqueNames[EFFECT_KIND_COUNT];

class CXfileEntity {
 public:
  explicit CXfileEntity(int iSkinningMethod);
  virtual ~CXfileEntity();
  CXfileEntity(const CXfileEntity&) = delete;
  CXfileEntity& operator=(const CXfileEntity&) = delete;

  void Init();

  // Loading (one X file into the selected monitors' hierarchies) and the resource library.
  HRESULT LoadXFile(IDirect3DDevice9* const apDevices[16], const char* szPath, int iRoomNo, int iRoomGroup,
                    int iXFileIndex, int iModuleIndex, const D3DXMATRIX* pReserved1, const char* szReserved2,
                    const char* szMediaDir);
  HRESULT LoadHierarchyFromResource(int iResourceId, DWORD dwOptions, IDirect3DDevice9* pDevice,
                                    ID3DXAllocateHierarchy* pAllocator, ID3DXLoadUserData* pUserDataLoader,
                                    D3DXFRAME** ppRoot, ID3DXAnimationController** ppController,
                                    HMODULE hModule);
  // The texture cache of the first monitor (used when textures are reloaded after a reset).
  HRESULT FindOrLoadTexture(const char* szName, IDirect3DTexture9** ppTexture, IDirect3DDevice9* pDevice);
  void ReplaceMeshTexture(D3DXFRAME* pFrame, const char* szMeshName, IDirect3DTexture9* pTexture);
  HRESULT ReleaseTextures();
  HRESULT RestoreTextures();
  HRESULT DestroyHierarchies();

  // Frame update and skinning.
  void Update(float fElapsed, const D3DXMATRIX* pWorld, D3DXVECTOR3 vCameraPosition);
  void UpdateFrameMatrices(D3DXFRAME* pFrame, const D3DXMATRIX* pParent);
  HRESULT BuildSkinnedMesh(SMeshContainer* pContainer);
  // Rebuilds the skinned meshes below pFrame; the first monitor's root (the host's call after
  // a change of m_iSkinningMethod) or null rebuilds every rendered monitor's hierarchy.
  void RegenerateSkinnedMeshes(D3DXFRAME* pFrame);
  HRESULT SetupBoneMatrixPointers(D3DXFRAME* pFrame, D3DXFRAME* pRoot);

  // Picking and mesh boxes (also on the host's picking thread).
  void Pick(const D3DVIEWPORT9* pViewport, D3DXFRAME* pFrame, int x, int y, const D3DXMATRIX* pProjection,
            const D3DXMATRIX* pView, bool bReserved, int iRoomNo, int iRoomGroup, float* pU, float* pV,
            DWORD* pdwFace, int* piJointMark, char szMeshName[PICK_NAME_LENGTH],
            char szBoneNames[PICK_JOINT_NAMES_LENGTH], int* piXFileIndex, int* piModuleIndex);
  // The same search with the host's current room and its group given (room -1 compares frames
  // with them): the picking thread passes what the main thread had when it asked for the pick,
  // as the main thread changes the room meanwhile.
  void Pick(const D3DVIEWPORT9* pViewport, D3DXFRAME* pFrame, int x, int y, const D3DXMATRIX* pProjection,
            const D3DXMATRIX* pView, bool bReserved, int iRoomNo, int iRoomGroup, int iCurrentRoom,
            int iCurrentRoomGroup, float* pU, float* pV, DWORD* pdwFace, int* piJointMark,
            char szMeshName[PICK_NAME_LENGTH], char szBoneNames[PICK_JOINT_NAMES_LENGTH], int* piXFileIndex,
            int* piModuleIndex);
  void GetMeshBoxCorners(D3DXFRAME* pFrame, const char* szMeshName, SHighlightVertex* pCorners,
                         D3DXMATRIX* pWorld, int iModuleIndex);

  // Drawing.
  void Draw(int iMonitor, int iRoomNo, int iRoomGroup);
  void DrawFrame(D3DXFRAME* pFrame, int iMonitor, int iRoomNo, int iRoomGroup);
  void DrawMeshContainer(SMeshContainer* pContainer, SMeshFrame* pFrame, int iMonitor, int iRoomNo,
                         int iRoomGroup);
  void SetSubsetEffectParameters(SMeshContainer* pContainer, SMeshFrame* pFrame, DWORD dwCombination);
  void ApplyAlphaFade(IDirect3DDevice9* pDevice, SMeshFrame* pFrame, SMeshContainer* pContainer,
                      const D3DXBONECOMBINATION* pCombination, DWORD dwCombination);
  void ApplyEmissiveHighlight(SMeshFrame* pFrame, SMeshContainer* pContainer, DWORD dwMaterial);

  // The box name: a mesh whose name holds it is picked with the current room's pick boxes (the
  // zoom boxes of the box view the camera is at). The host sets it on the main thread while the
  // picking thread reads it; both take its lock inside. Longer names are cut to 51 characters.
  void SetBoxName(const char* szBoxName);
  std::string GetBoxName() const;

  // The application's configuration (defaults while there is no application object) and its
  // number of rendered monitors (1 without one).
  static const CHostConfig& Config();
  static int RenderedMonitors();

  ID3DXAnimationController* m_pAnimController;
  float m_fTimeScale;
  double m_dTotalTime;
  bool m_bFirstUpdate;
  IDirect3DDevice9* m_apDevice[16];
  D3DXFRAME* m_apFrameRoot[16];
  ResourceChainNode* m_apTextureChain[16];
  int m_iSkinningMethod;
  D3DCAPS9 m_aDeviceCaps[16];
  unsigned int m_nMaxBoneMatrices;
  D3DXMATRIX* m_pBoneMatrices;
  const D3DXMATRIX* m_pViewMatrix;
  ID3DXEffect* m_pEffect;
  D3DXHANDLE m_ahTechnique[EFFECT_KIND_COUNT];
  HWND m_hWnd;
  SHighlightVertex m_aHighlightBox[8];
  D3DXMATRIX m_mHighlightWorld;
  D3DMATERIAL9 m_HighlightMaterial;
  DWORD m_dwBehaviorFlags;
  CMyTransformObjectContainter* m_pTransformObjects;
  CMyUVObjectContainter* m_pUVObjects;
  IDirect3DTexture9* m_apDefaultTexture[16];
  IDirect3DTexture9* m_pFireFlameTexture;
  IDirect3DTexture9* m_pFireNoiseTexture;
  IDirect3DTexture9* m_pSprinklerTexture;
  IDirect3DTexture9* m_pIndValveStreamTexture;
  float m_fFogStrength;
  bool m_bRenderWithoutTextures;

  // Loads, rebuilds, device resets, destruction and the frame update change the hierarchies
  // while the picking thread may be reading them: both sides hold this lock (recursive: the
  // message pump of the bone binding may dispatch a click that picks on the main thread). The
  // host may hold it around a whole scene reload.
  std::recursive_mutex m_HierarchyLock;
  // The vertex-blend state last set on each device (0 = disabled).
  DWORD m_adwVertexBlend[16];

 private:
  mutable std::mutex m_BoxNameLock;
  char m_szBoxName[BOX_NAME_LENGTH];

  // One search of Pick: the nearest hit so far.
  struct SPickSearch;
  void PickFrame(SPickSearch& search, SMeshFrame* pFrame);
  void BoxCornersOfFrame(SMeshFrame* pFrame, const char* szMeshName, SHighlightVertex* pCorners,
                         D3DXMATRIX* pWorld, int iModuleIndex);
  HRESULT BindBones(SMeshContainer* pContainer, int iModuleIndex, D3DXFRAME* pRoot);
  void PumpBindingMessages();
  void RegenerateSkinnedMeshesBelow(D3DXFRAME* pFrame);
  // The palette of one bone combination into m_pBoneMatrices (times the view when bTimesView).
  void FillPalette(SMeshContainer* pContainer, const D3DXBONECOMBINATION& combination, DWORD nIds);
  void SetEffectParameters(IDirect3DDevice9* pDevice, SMeshContainer* pContainer, SMeshFrame* pFrame,
                           const D3DXBONECOMBINATION& combination, IDirect3DTexture9* pDefaultTexture);
  // Room -1 stands for the current room (iCurrentRoom) or its group (iCurrentRoomGroup).
  static bool IsFrameInRoom(const SMeshFrame* pFrame, int iRoomNo, int iRoomGroup, int iCurrentRoom,
                            int iCurrentRoomGroup);
};
