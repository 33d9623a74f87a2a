// Scene test helpers: small frame trees in memory, a state table that records calls, object defaults.
#include "tests/support/SceneTestSupport.h"

#include <ostream>

#include "platform/D3D9TestHooks.h"

// Releases the D3D objects first, then deletes the texture arrays the containers own, and only
// then deletes the containers, since deleting the arrays still reads each container.
CFrameTree::~CFrameTree() {
  for (ID3DXMesh* p : m_apMeshObjects) p->Release();
  for (IDirect3DTexture9* p : m_apTextures) p->Release();
  for (SMeshContainer* p : m_apMeshes) delete[] p->apTexture;
  for (SMeshFrame* p : m_apFrames) delete p;
  for (SMeshContainer* p : m_apMeshes) delete p;
}

// Each name lives in its own heap string, so the returned pointer stays valid when the vector
// grows. The frame only borrows it until the tree is destroyed.
char* CFrameTree::Keep(const char* sz) {
  if (!sz) return nullptr;
  m_asNames.push_back(std::make_unique<std::string>(sz));
  return &(*m_asNames.back())[0];
}

SMeshFrame* CFrameTree::Add(const char* szName, SMeshFrame* pParent, const char* szMesh, int iModuleIndex) {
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
  // Without szMesh the frame has no container, so AddMesh and AddTexture must not be called for
  // it.
  if (szMesh) {
    SMeshContainer* pMesh = new SMeshContainer();
    pMesh->Name = Keep(szMesh);
    m_apMeshes.push_back(pMesh);
    pFrame->pMeshContainer = pMesh;
  }
  m_apFrames.push_back(pFrame);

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

namespace {
struct SVertex {
  float x, y, z, nx, ny, nz, u, v;
};
}  // namespace

ID3DXMesh* CFrameTree::AddMesh(SMeshFrame* pFrame, const std::vector<D3DXVECTOR2>& aTexCoords) {
  ID3DXMesh* pMesh = nullptr;
  // One face and one vertex per texture coordinate, in the flexible vertex format that SVertex
  // lays out.
  if (FAILED(PlatformD3DCreateMeshFVF(1, DWORD(aTexCoords.size()), 0,
                                      D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, nullptr, &pMesh)))
    return nullptr;
  SVertex* pVertices = nullptr;
  pMesh->LockVertexBuffer(0, reinterpret_cast<LPVOID*>(&pVertices));
  for (size_t i = 0; i < aTexCoords.size(); ++i)
    pVertices[i] = SVertex{float(i), 0, 0, 0, 0, 1, aTexCoords[i].x, aTexCoords[i].y};
  pMesh->UnlockVertexBuffer();
  m_apMeshObjects.push_back(pMesh);
  pFrame->pMeshContainer->MeshData.Type = D3DXMESHTYPE_MESH;
  pFrame->pMeshContainer->MeshData.pMesh = pMesh;
  return pMesh;
}

IDirect3DTexture9* CFrameTree::AddTexture(SMeshFrame* pFrame, UINT uWidth, UINT uHeight, UINT uLevels,
                                          D3DFORMAT eFormat) {
  IDirect3DTexture9* pTexture = nullptr;
  if (FAILED(D3DXCreateTexture(nullptr, uWidth, uHeight, uLevels, 0, eFormat, D3DPOOL_MANAGED, &pTexture)))
    return nullptr;
  m_apTextures.push_back(pTexture);
  SMeshContainer* pMesh = static_cast<SMeshContainer*>(pFrame->pMeshContainer);
  pMesh->NumMaterials = 1;
  // The destructor frees this one-element array with delete[]. The frame must already have a mesh
  // container from Add.
  pMesh->apTexture = new IDirect3DTexture9* [1] { pTexture };
  return pTexture;
}

std::vector<D3DXVECTOR2> TexCoords(ID3DXMesh* pMesh) {
  std::vector<D3DXVECTOR2> a;
  SVertex* pVertices = nullptr;
  pMesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<LPVOID*>(&pVertices));
  // Reads in vertex order, so TexCoords(AddMesh(f, a)) gives back a unless the vertex buffer has
  // been changed since.
  for (DWORD i = 0; i < pMesh->GetNumVertices(); ++i) a.emplace_back(pVertices[i].u, pVertices[i].v);
  pMesh->UnlockVertexBuffer();
  return a;
}

std::ostream& operator<<(std::ostream& os, const STableCall& call) {
  return os << call.sOperation << "(" << call.sObject << ", " << call.bFlag << ", " << call.fValue << ")";
}

std::vector<float> Angles(std::initializer_list<float> values) {
  std::vector<float> a(values);
  // Pads to 16 angles with the marker: Angles({0, 90}) gives 0, 90 and then fourteen values of
  // -1000. More than 16 values are cut to 16.
  a.resize(16, -1000.0f);
  return a;
}

CMyTransformObject* AddEntry(CMyTransformObjectContainter& c, const STransformEntry& e) {
  // The c_str pointers stay valid only while e lives; Add receives them for the duration of the
  // call.
  return c.Add(e.sJointName.c_str(), e.sClickable1.c_str(), e.sClickable2.c_str(), e.sClickable3.c_str(),
               e.sGlow1.c_str(), e.sGlow2.c_str(), e.sCopyValueFrom.c_str(), e.sCopyFrom.c_str(),
               e.iCopyStateFromOffset, e.eType, e.eRotation, e.eMove, e.eState, e.fStateValue,
               e.fZeroStateValue, e.fValueScale, e.fThreadLength, e.fTOSpeed, e.bUnderScalling,
               e.sOwnerModule.c_str(), e.iModuleIndex, e.afAngles.data(), e.bReturningTo0State,
               e.bCircleLever, e.bFlipUVCoordinates, e.bRotation360deg, e.bMoreThanOneTOWithInd,
               e.fDestFXValue, e.fDialAngleLow, e.fDialAngleHigh, e.fDialMinValue, e.fDialMaxValue,
               e.fLeverMin, e.fLeverMax);
}

CSceneTestApp::~CSceneTestApp() {
  if (m_hMainWindow) DestroyWindow(m_hMainWindow);
  // Clears the global, so code run after the test does not reach the destroyed window.
  g_hFrameworkMainWindow = nullptr;
}

HWND CSceneTestApp::MakeMainWindow() {
  // The class is registered once per process, and every later test window reuses it.
  static bool s_bRegistered = false;
  if (!s_bRegistered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    // No message loop runs for this window, so posted messages stay queued for the test to
    // inspect.
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Scene Test Window";
    RegisterClassExA(&wc);
    s_bRegistered = true;
  }
  m_hMainWindow = CreateWindowExA(0, "Scene Test Window", "Scene", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                  nullptr, nullptr);
  g_hFrameworkMainWindow = m_hMainWindow;
  return m_hMainWindow;
}

bool TakeCloseMessage(HWND hWnd) {
  MSG msg;
  // Removes only a WM_CLOSE for this window and leaves other messages queued. A second waiting
  // WM_CLOSE needs a second call.
  return PeekMessageA(&msg, hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
}
