// CXfileEntity: the ray test through a monitor's hierarchy with its filters, and the box corners of a mesh.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/D3DXMesh.h"
#include "framework/TextUtil.h"
#include "scene/CXfileEntity.h"
#include "scene/CRoom.h"

namespace {

// The search starts at this distance; if the result still equals it after the walk, nothing was
// hit.
const float kNoHit = 999999.0f;

// Visits a frame, then its sibling subtree, then its child subtree (the order of ties), with a
// stack of its own: the roots of a scene form a long sibling chain.
template <class TVisit>
void WalkFrames(D3DXFRAME* pStart, TVisit visit) {
  std::vector<D3DXFRAME*> stack;
  if (pStart) stack.push_back(pStart);
  while (!stack.empty()) {
    D3DXFRAME* p = stack.back();
    stack.pop_back();
    visit(static_cast<SMeshFrame*>(p));
    if (p->pFrameFirstChild) stack.push_back(p->pFrameFirstChild);
    if (p->pFrameSibling) stack.push_back(p->pFrameSibling);
  }
}

// True when szPart occurs anywhere in szText.
bool Contains(const char* szText, const char* szPart) { return std::strstr(szText, szPart) != nullptr; }

// "_box" followed by a digit, as in "_box01".
bool IsNumberedBox(const char* szName) {
  const char* p = std::strstr(szName, "_box");
  // p[4] is the character after "_box"; a name that ends in "_box" has the terminator there and
  // fails the digit test.
  return p && p[4] >= '0' && p[4] <= '9';
}

}  // namespace

// Carries state across the PickFrame calls of one Pick: the ray input, the room filter, the
// nearest distance so far and the caller's output pointers.
struct CXfileEntity::SPickSearch {
  const D3DVIEWPORT9* pViewport;
  const D3DXMATRIX* pProjection;
  const D3DXMATRIX* pView;
  float x, y;
  int iRoomNo, iRoomGroup;
  int iCurrentRoom, iCurrentRoomGroup;  // what room -1 stands for
  float fNearest = kNoHit;
  float *pU, *pV;
  DWORD* pdwFace;
  int *piJointMark, *piXFileIndex, *piModuleIndex;
  char* szMeshName;
  char* szBoneNames;
  std::string sBoxName;  // the entity's box name when the search began
};

bool CXfileEntity::IsFrameInRoom(const SMeshFrame* f, int iRoomNo, int iRoomGroup, int iCurrentRoom,
                                 int iCurrentRoomGroup) {
  // A frame matches on its room number or on its room group: a frame in room 3, group 1 matches
  // iRoomNo 5 with iRoomGroup 1.
  if (iRoomNo == -1) return f->iRoomNo == iCurrentRoom || f->iRoomGroup == iCurrentRoomGroup;
  return f->iRoomNo == iRoomNo || f->iRoomGroup == iRoomGroup;
}

void CXfileEntity::PickFrame(SPickSearch& s, SMeshFrame* pFrame) {
  if (IsFrameInRoom(pFrame, s.iRoomNo, s.iRoomGroup, s.iCurrentRoom, s.iCurrentRoomGroup)) {
    for (D3DXMESHCONTAINER* pBase = pFrame->pMeshContainer; pBase; pBase = pBase->pNextMeshContainer) {
      SMeshContainer* c = static_cast<SMeshContainer*>(pBase);
      // An unnamed mesh cannot be reported; it is passed over and the search goes on.
      if (!c->Name || !c->Name[0]) continue;

      // The ray is unprojected with the mesh's world matrix, so it lands in the mesh's local space
      // for D3DXIntersect. Skinned meshes use the first bone's offset times its combined matrix in
      // place of the frame's matrix.
      D3DXMATRIX mWorld = pFrame->mCombined;
      if (c->pSkinInfo && c->aBoneOffset && c->apBoneMatrix && c->apBoneMatrix[0])
        D3DXMatrixMultiply(&mWorld, &c->aBoneOffset[0], c->apBoneMatrix[0]);
      // Screen depths 0 and 1 give the two ends of the ray through the cursor.
      const D3DXVECTOR3 vNear(s.x, s.y, 0.0f), vFar(s.x, s.y, 1.0f);
      D3DXVECTOR3 vOrigin, vEnd;
      D3DXVec3Unproject(&vOrigin, &vNear, s.pViewport, s.pProjection, s.pView, &mWorld);
      D3DXVec3Unproject(&vEnd, &vFar, s.pViewport, s.pProjection, s.pView, &mWorld);
      const D3DXVECTOR3 vDirection = vEnd - vOrigin;

      // Set for every named container visited in the room, hit or not; DrawMeshContainer skips
      // frames with this flag.
      pFrame->bNumberedBox = IsNumberedBox(c->Name);

      BOOL bHit = FALSE;
      DWORD dwFace = 0;
      float u = 0, v = 0, fDistance = 0;
      // A ray with a non-finite direction is not tested.
      if (!std::isfinite(vDirection.x) || !c->MeshData.pMesh) continue;
      // A failed intersection test skips this mesh rather than ending the search.
      if (FAILED(D3DXIntersect(c->MeshData.pMesh, &vOrigin, &vDirection, &bHit, &dwFace, &u, &v, &fDistance,
                               nullptr, nullptr)))
        continue;

      // Walls, shadows and auxiliary boxes do not catch the pointer, except the pick boxes
      // when the caller asks for the current room.
      const bool bScenery = Contains(c->Name, "_sciany") || Contains(c->Name, "_box") ||
                            Contains(c->Name, "_SHDW") || Contains(c->Name, "_WALL") || pFrame->bHidden;
      // Scenery is kept only when its name contains the entity's box name and the search is for
      // the current room (iRoomNo -1).
      if (bScenery && !(Contains(c->Name, s.sBoxName.c_str()) && s.iRoomNo == -1)) continue;

      // Strict less-than keeps the first mesh visited on an exact tie, so the walk order decides
      // ties.
      if (bHit && fDistance < s.fNearest) {
        s.fNearest = fDistance;
        CopyStringCch(s.szMeshName, c->Name, PICK_NAME_LENGTH);
        // For skinned meshes the bone names are joined with single spaces; a null bone name adds
        // nothing but still gets its separator.
        if (c->pSkinInfo) {
          std::string sBones;
          for (DWORD b = 0; b < c->pSkinInfo->GetNumBones(); ++b) {
            const char* szBone = c->pSkinInfo->GetBoneName(b);
            if (b > 0) sBones += ' ';
            sBones += szBone ? szBone : "";
          }
          CopyStringCch(s.szBoneNames, sBones.c_str(), PICK_JOINT_NAMES_LENGTH);
        }
        *s.piJointMark = pFrame->iJointMark;
        *s.piXFileIndex = pFrame->iXFileIndex;
        *s.piModuleIndex = pFrame->iModuleIndex;
        *s.pU = u;
        *s.pV = v;
        *s.pdwFace = dwFace;
      }
    }
  }
}

// Forwards to the full overload, using the global current room and group as the meaning of room
// -1; the unnamed bool is ignored.
void CXfileEntity::Pick(const D3DVIEWPORT9* pViewport, D3DXFRAME* pFrame, int x, int y,
                        const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, bool, int iRoomNo,
                        int iRoomGroup, float* pU, float* pV, DWORD* pdwFace, int* piJointMark,
                        char szMeshName[PICK_NAME_LENGTH], char szBoneNames[PICK_JOINT_NAMES_LENGTH],
                        int* piXFileIndex, int* piModuleIndex) {
  Pick(pViewport, pFrame, x, y, pProjection, pView, false, iRoomNo, iRoomGroup, g_iCurrentRoom,
       g_iCurrentRoomGroup, pU, pV, pdwFace, piJointMark, szMeshName, szBoneNames, piXFileIndex,
       piModuleIndex);
}

void CXfileEntity::Pick(const D3DVIEWPORT9* pViewport, D3DXFRAME* pFrame, int x, int y,
                        const D3DXMATRIX* pProjection, const D3DXMATRIX* pView, bool, int iRoomNo,
                        int iRoomGroup, int iCurrentRoom, int iCurrentRoomGroup, float* pU, float* pV,
                        DWORD* pdwFace, int* piJointMark, char szMeshName[PICK_NAME_LENGTH],
                        char szBoneNames[PICK_JOINT_NAMES_LENGTH], int* piXFileIndex, int* piModuleIndex) {
  // Holds the hierarchy lock, so Update cannot change the matrices during the search.
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  // A null frame means monitor 0's root; with no root at all, only the two names are cleared.
  if (!pFrame) pFrame = m_apFrameRoot[0];
  if (!pFrame) {
    szMeshName[0] = '\0';
    szBoneNames[0] = '\0';
    return;
  }
  SPickSearch s;
  s.pViewport = pViewport;
  s.pProjection = pProjection;
  s.pView = pView;
  s.x = float(x);
  s.y = float(y);
  s.iRoomNo = iRoomNo;
  s.iRoomGroup = iRoomGroup;
  s.iCurrentRoom = iCurrentRoom;
  s.iCurrentRoomGroup = iCurrentRoomGroup;
  s.pU = pU;
  s.pV = pV;
  s.pdwFace = pdwFace;
  s.piJointMark = piJointMark;
  s.piXFileIndex = piXFileIndex;
  s.piModuleIndex = piModuleIndex;
  s.szMeshName = szMeshName;
  s.szBoneNames = szBoneNames;
  // Captured once, so every scenery test in this search uses the same name.
  s.sBoxName = GetBoxName();
  WalkFrames(pFrame, [&](SMeshFrame* f) { PickFrame(s, f); });
  // On no hit, the names are emptied, the coordinates and face are zeroed and the indices are set
  // to -1.
  if (s.fNearest == kNoHit) {
    szMeshName[0] = '\0';
    szBoneNames[0] = '\0';
    *pU = 0.0f;
    *pV = 0.0f;
    *pdwFace = 0;
    *piJointMark = -1;
    *piXFileIndex = -1;
    *piModuleIndex = -1;
  }
}

// Only the frame's first mesh container is compared, by exact name and by module index.
void CXfileEntity::BoxCornersOfFrame(SMeshFrame* f, const char* szMeshName, SHighlightVertex* pCorners,
                                     D3DXMATRIX* pWorld, int iModuleIndex) {
  SMeshContainer* c = static_cast<SMeshContainer*>(f->pMeshContainer);
  if (!c || !c->Name || std::strcmp(c->Name, szMeshName) != 0 || f->iModuleIndex != iModuleIndex) return;
  ID3DXMesh* pMesh = c->MeshData.pMesh;
  const BYTE* pVertices = nullptr;
  // The buffer is locked read-only, and every path from here reaches the unlock below.
  if (!pMesh || FAILED(pMesh->LockVertexBuffer(D3DXLOCK_READONLY, (void**)&pVertices))) return;
  const DWORD dwStride = pMesh->GetNumBytesPerVertex(), nVertices = pMesh->GetNumVertices();
  // Skinned vertices are used as stored, so their world matrix is identity; other meshes use the
  // frame's combined matrix.
  if (c->pSkinInfo)
    D3DXMatrixIdentity(pWorld);
  else
    *pWorld = f->mCombined;
  auto Position = [&](DWORD v) {
    // Reads the first 12 bytes of vertex v, its position, stepping by the vertex stride.
    return *reinterpret_cast<const D3DXVECTOR3*>(pVertices + size_t(v) * dwStride);
  };
  if (c->pSkinInfo && nVertices >= 8) {
    // A skinned box: its first eight vertices as the corners.
    static const DWORD s_aOrder[8] = {0, 2, 3, 1, 7, 5, 4, 6};
    for (int k = 0; k < 8; ++k) pCorners[k].position = Position(s_aOrder[k]);
  } else {
    // The axis-aligned box of the vertices; also for a skinned mesh of fewer than eight.
    D3DXVECTOR3 vMin, vMax;
    // Bit 2 of k picks x, bit 1 picks y and bit 0 picks z, each from max or min; k = 5 gives
    // (max.x, min.y, max.z). If the box computation fails, the corners are left unchanged.
    if (SUCCEEDED(D3DXComputeBoundingBox(reinterpret_cast<const D3DXVECTOR3*>(pVertices), nVertices, dwStride,
                                         &vMin, &vMax)))
      for (int k = 0; k < 8; ++k)
        pCorners[k].position =
            D3DXVECTOR3((k & 4) ? vMax.x : vMin.x, (k & 2) ? vMax.y : vMin.y, (k & 1) ? vMax.z : vMin.z);
  }
  pMesh->UnlockVertexBuffer();
}

// Every frame with a matching mesh overwrites the outputs, so the last one visited wins; with no
// match the outputs stay untouched.
void CXfileEntity::GetMeshBoxCorners(D3DXFRAME* pFrame, const char* szMeshName, SHighlightVertex* pCorners,
                                     D3DXMATRIX* pWorld, int iModuleIndex) {
  // Nothing is done for an empty name or a missing output.
  if (!szMeshName || !szMeshName[0] || !pCorners || !pWorld) return;
  std::lock_guard<std::recursive_mutex> lock(m_HierarchyLock);
  if (!pFrame) pFrame = m_apFrameRoot[0];
  WalkFrames(pFrame,
             [&](SMeshFrame* f) { BoxCornersOfFrame(f, szMeshName, pCorners, pWorld, iModuleIndex); });
}
