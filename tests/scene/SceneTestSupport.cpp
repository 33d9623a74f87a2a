// Scene test helpers: small frame trees in memory, a state table that records calls, object defaults.
#include "SceneTestSupport.h"

#include <ostream>

// Frees every frame and container that Add made. The name strings go with m_asNames.
CFrameTree::~CFrameTree() {
  for (SMeshFrame* p : m_apFrames) delete p;
  for (SMeshContainer* p : m_apMeshes) delete p;
}

// Returns null for a null name. Each name is copied into its own heap string, so the pointer
// handed out stays valid when m_asNames grows.
char* CFrameTree::Keep(const char* sz) {
  if (!sz) return nullptr;
  m_asNames.push_back(std::make_unique<std::string>(sz));
  // A writable pointer into the kept string's buffer, as the frame and container Name fields take
  // a char pointer.
  return &(*m_asNames.back())[0];
}

SMeshFrame* CFrameTree::Add(const char* szName, SMeshFrame* pParent, const char* szMesh,
                                   int iModuleIndex) {
  SMeshFrame* pFrame = new SMeshFrame();
  pFrame->Name = Keep(szName);
  D3DXMatrixIdentity(&pFrame->TransformationMatrix);
  D3DXMatrixIdentity(&pFrame->mCombined);
  pFrame->pMeshContainer = nullptr;
  pFrame->pFrameSibling = nullptr;
  pFrame->pFrameFirstChild = nullptr;
  // The starting values the transform container's InitFrames gives a loaded file's frames.
  pFrame->iFadeAlpha = -1;
  pFrame->iJointMark = -2;
  pFrame->iModuleIndex = iModuleIndex;
  pFrame->fNoiseSize = 1.0f;
  pFrame->fColor1Strength = 0.2f;
  pFrame->fColor2Strength = 0.03f;
  if (szMesh) {
    SMeshContainer* pMesh = new SMeshContainer();
    pMesh->Name = Keep(szMesh);
    m_apMeshes.push_back(pMesh);
    pFrame->pMeshContainer = pMesh;
  }
  m_apFrames.push_back(pFrame);

  // With a parent, the frame is appended after the parent's last child. The first parentless frame
  // becomes the root, and later ones are appended to the root's sibling chain. For example,
  // Add("A"), Add("B") and Add("C", A) make A the root, B its sibling and C A's first child.
  D3DXFRAME** ppLink;
  if (pParent) {
    ppLink = &pParent->pFrameFirstChild;
  } else if (!m_pRoot) {
    m_pRoot = pFrame;
    return pFrame;
  } else {
    ppLink = &m_pRoot->pFrameSibling;
  }
  while (*ppLink) ppLink = &(*ppLink)->pFrameSibling;
  *ppLink = pFrame;
  return pFrame;
}

std::ostream& operator<<(std::ostream& os, const STableCall& call) {
  return os << call.sOperation << "(" << call.sObject << ", " << call.bFlag << ", " << call.fValue << ")";
}

std::vector<float> Angles(std::initializer_list<float> values) {
  std::vector<float> a(values);
  // Pads the list to 16 angles with -1000 in each unset slot.
  a.resize(16, -1000.0f);
  return a;
}

CMyTransformObject* AddEntry(CMyTransformObjectContainter& c, const STransformEntry& e) {
  // Forwards the entry's fields in the order the container's Add takes them, as C strings that
  // live as long as the entry.
  return c.Add(e.sJointName.c_str(), e.sClickable1.c_str(), e.sClickable2.c_str(), e.sClickable3.c_str(),
               e.sGlow1.c_str(), e.sGlow2.c_str(), e.sCopyValueFrom.c_str(), e.sCopyFrom.c_str(),
               e.iCopyStateFromOffset, e.eType, e.eRotation, e.eMove, e.eState, e.fStateValue,
               e.fZeroStateValue, e.fValueScale, e.fThreadLength, e.fTOSpeed, e.bUnderScalling,
               e.sOwnerModule.c_str(), e.iModuleIndex, e.afAngles.data(), e.bReturningTo0State,
               e.bCircleLever, e.bFlipUVCoordinates, e.bRotation360deg, e.bMoreThanOneTOWithInd,
               e.fDestFXValue, e.fDialAngleLow, e.fDialAngleHigh, e.fDialMinValue, e.fDialMaxValue,
               e.fLeverMin, e.fLeverMax);
}
