// The host's side of the console screens: their modules' state tables, and the calls of the frame and input.
#include "host/HostApplication.h"

#include <iterator>

#include <cstring>

#include "host/CSimModuleHolder.h"
#include "scene/CERCScreen.h"
#include "scene/CXfileEntity.h"
#include "scene/MeshTexCoords.h"
#include "scene/SceneFrameWalk.h"

namespace {

// The state table of the module at an index of the host's module list (main thread only).
CQtDataTable_Interface* ModuleTableAt(int iModuleIndex) {
  if (iModuleIndex < 0 || iModuleIndex >= int(g_SimModuleHolders.size())) return nullptr;
  const std::unique_ptr<CSimModuleHolder>& pHolder = *std::next(g_SimModuleHolders.begin(), iModuleIndex);
  return pHolder && pHolder->m_pSimModule ? pHolder->m_pSimModule->m_pQDT : nullptr;
}

// The texture coordinates of a pick's hit on a mesh of the first monitor's scene: the pick
// reports the hit face and the point's barycentric coordinates on it. False when the mesh or
// face is not found.
bool HitTexCoords(const char* szMesh, int iFace, float u, float v, float& tu, float& tv) {
  CXfileEntity* pEntity = g_pApp ? g_pApp->m_pMainEntity : nullptr;
  if (!pEntity || !szMesh || !szMesh[0] || iFace < 0) return false;
  bool bFound = false;
  WalkFrames(pEntity->m_apFrameRoot[0], [&](SMeshFrame* f) {
    for (D3DXMESHCONTAINER* c = f->pMeshContainer; c && !bFound; c = c->pNextMeshContainer)
      if (c->Name && std::strcmp(c->Name, szMesh) == 0)
        bFound = FaceTexCoords(c, DWORD(iFace), u, v, &tu, &tv);
  });
  return bFound;
}

const bool g_bScreenTablesInstalled = (SetScreenModuleTableLookup(&ModuleTableAt), true);

}  // namespace

void ScreenUpdateScreens(CERCScreen* pScreen, int iModuleIndex, bool bRedraw) {
  (void)g_bScreenTablesInstalled;
  if (pScreen) pScreen->UpdateScreens(iModuleIndex, bRedraw);
}

// The screens hit-test in the coordinates of their panel images, which are the monitor mesh's
// texture coordinates: the host turns the pick's barycentric hit into them, so the screen takes
// them as they are (flipped). A hit whose face cannot be read is handed over as the pick gave it.
void ScreenOnMouseMove(CERCScreen* pScreen, const char* szMesh, float u, float v, int iFace) {
  if (!pScreen) return;
  float tu, tv;
  if (HitTexCoords(szMesh, iFace, u, v, tu, tv))
    pScreen->OnMouseMove(szMesh, tu, tv, true);
  else
    pScreen->OnMouseMove(szMesh, u, v, false);
}

void ScreenOnClick(CERCScreen* pScreen, const char* szMesh, float u, float v, int iFace, bool bFlip) {
  if (!pScreen) return;
  float tu, tv;
  if (HitTexCoords(szMesh, iFace, u, v, tu, tv))
    pScreen->OnClick(szMesh, tu, tv, true);
  else
    pScreen->OnClick(szMesh, u, v, bFlip);
}

void ScreenSendPendingButtonEvents(CERCScreen* pScreen) {
  if (pScreen) pScreen->SendPendingButtonEvents();
}

void ScreenDelete(CERCScreen* pScreen) { delete pScreen; }
