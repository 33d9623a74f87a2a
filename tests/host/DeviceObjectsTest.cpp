// The host's device objects on the sample installation: made once across a change of device, the start
// room, the picking thread at destruction, what a device reset keeps, the head-up texts drawn, and the
// room maps' spots and buttons.
#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/D3D9TestHooks.h"
#include "platform/D3DXFont.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "framework/CFreeCamera.h"
#include "framework/TextUtil.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "host/CSimModuleHolder.h"
#include "host/SharedValueTable.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/TestSupport.h"

namespace {

// Names of the rooms of the table that are in use.
std::vector<std::string> RoomNames() {
  std::vector<std::string> names;
  for (const CRoom& room : g_aRooms)
    if (room.sRoomName[0]) names.emplace_back(room.sRoomName);
  return names;
}

int TransformObjectCount(CMyD3DApplication& app) {
  std::map<std::string, std::pair<int, float>> states;
  app.m_pMainEntity->m_pTransformObjects->GetAllStates(states);
  return static_cast<int>(states.size());
}

// One channel of a presented pixel: s = 0 blue, 8 green, 16 red.
int Channel(uint32_t c, int s) { return static_cast<int>((c >> s) & 0xFF); }

// Whether each of the two colours' channels lies within iTolerance of the other's.
bool ColourNear(uint32_t a, uint32_t b, int iTolerance) {
  for (int s : {0, 8, 16})
    if (std::abs(Channel(a, s) - Channel(b, s)) > iTolerance) return false;
  return true;
}

// Pixels of the presented image inside a rectangle whose colour is near the given one.
int PixelsNear(IDirect3DDevice9* pDevice, const RECT& rc, uint32_t colour) {
  std::vector<uint32_t> pixels;
  UINT w = 0, h = 0;
  if (!PlatformD3DReadPresentedImage(pDevice, pixels, w, h)) return -1;
  int n = 0;
  for (LONG y = rc.top; y < rc.bottom && y < static_cast<LONG>(h); ++y)
    for (LONG x = rc.left; x < rc.right && x < static_cast<LONG>(w); ++x) {
      if (ColourNear(pixels[size_t(y) * w + size_t(x)], colour, 47)) ++n;
    }
  return n;
}

}  // namespace

// The host application of the sample installation, started in the run folder up to its first
// frame: windows, devices and device objects (scenes, the module, the picking thread).
class SampleHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pCwd = std::make_unique<CScopedCurrentDir>(TestRunDir());
    PlatformSetCommandLine(TestRunDir() + "/Tolvek3D_KRV");
    TakeRecordedBoxes();
    m_pApp = std::make_unique<CMyD3DApplication>();
    g_pApp = m_pApp.get();
    MapSharedValueTable();
  }
  // Starts the application; iStartRoomNo as given (unchecked, as a reader bug could leave it).
  void Start(int iStartRoomNo = 0) {
    m_pApp->m_HostConfig.iStartRoomNo = iStartRoomNo;
    ASSERT_TRUE(SUCCEEDED(m_pApp->CreateApplication(GetModuleHandleA(nullptr))));
  }
  void TearDown() override {
    if (m_pApp->m_ahMonitorWindow[0]) SendMessageA(m_pApp->m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
    DeleteSimModuleHolders();
    m_pApp.reset();
    g_pApp = nullptr;
    for (const SRecordedMessageBox& box : TakeRecordedBoxes())
      ADD_FAILURE() << box.sCaption << ": " << box.sText;
    m_pCwd.reset();
  }
  // One frame drawn and presented on monitor 0 after dt seconds.
  void DrawFrame(float dt) {
    m_pApp->m_fFrameElapsed = dt;
    m_pApp->m_fAppTime += dt;
    m_pApp->RenderFrame();
    m_pApp->m_pd3dDevice[0]->Present(nullptr, nullptr, nullptr, nullptr);
  }

  std::unique_ptr<CScopedCurrentDir> m_pCwd;
  std::unique_ptr<CMyD3DApplication> m_pApp;
};

// Accepting the device dialog or falling back to another device makes the devices again, and
// with them the device objects: the scenes are read into the same rooms, the module is not bound
// a second time, one picking thread runs, and the camera stays where the trainee was.
TEST_F(SampleHostTest, DeviceObjectsOutliveADeviceChange) {
  Start();
  const std::vector<std::string> rooms = RoomNames();
  const int iObjects = TransformObjectCount(*m_pApp);
  CXfileEntity* pEntity = m_pApp->m_pMainEntity;
  CSimModule* pModule = g_SimModuleHolders.front()->m_pSimModule;
  m_pApp->m_apCameras[0]->SetPositionAndLook(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 1));
  g_iCurrentRoom = 1;
  g_iCurrentRoomGroup = 1;
  ASSERT_EQ(rooms.size(), 2u);
  ASSERT_GT(iObjects, 0);

  m_pApp->CleanupEnvironment();
  EXPECT_FALSE(m_pApp->m_PickingThread.joinable());
  ASSERT_TRUE(SUCCEEDED(m_pApp->InitializeEnvironment()));

  EXPECT_EQ(RoomNames(), rooms);
  EXPECT_EQ(TransformObjectCount(*m_pApp), iObjects);
  ASSERT_EQ(g_SimModuleHolders.size(), 1u);
  EXPECT_EQ(g_SimModuleHolders.front()->m_pSimModule, pModule);
  EXPECT_EQ(m_pApp->m_SimModuleFactory.size(), 1u);
  EXPECT_EQ(m_pApp->m_pMainEntity, pEntity);
  // The meshes are on the new device; the module sees the scene's containers.
  EXPECT_NE(pEntity->m_apFrameRoot[0], nullptr);
  EXPECT_EQ(pEntity->m_apDevice[0], m_pApp->m_pd3dDevice[0]);
  EXPECT_EQ(pModule->m_pTransformObjects, pEntity->m_pTransformObjects);
  EXPECT_TRUE(m_pApp->m_PickingThread.joinable());
  EXPECT_EQ(m_pApp->m_apCameras[0]->GetPosition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(g_iCurrentRoom, 1);
  EXPECT_FALSE(m_pApp->m_bLoading);
}

// After a change of device the objects, read again from the scene description, show the plant
// again: a valve the trainee closed stays closed, and the lamp of the pump the plant runs is lit.
TEST_F(SampleHostTest, SceneObjectsShowThePlantAgainAfterADeviceChange) {
  Start();
  CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
  CMyTransformObjectContainter& objects = *m_pApp->m_pMainEntity->m_pTransformObjects;
  CMyUVObjectContainter& uvObjects = *m_pApp->m_pMainEntity->m_pUVObjects;
  auto Frame = [&] {
    m_pApp->m_fFrameElapsed = 0.02f;
    m_pApp->UpdateFrame();
  };
  // Valve 8 stands open in the scene description and pump 1's lamp off.
  pPlant->SS("v08", 0, true, false, false, false);
  Frame();
  ASSERT_EQ(objects.GetStateNo("V_SW_08", -1), 0);
  ASSERT_EQ(pPlant->GS("s_sw_pump_1"), 1);
  ASSERT_EQ(uvObjects.GetState("L_PP1_RUN"), uvObjects.DataTableValueToUVState(1));

  m_pApp->CleanupEnvironment();
  ASSERT_TRUE(SUCCEEDED(m_pApp->InitializeEnvironment()));
  Frame();
  EXPECT_EQ(objects.GetStateNo("V_SW_08", -1), pPlant->GS("v08"));
  EXPECT_EQ(uvObjects.GetState("L_PP1_RUN"), uvObjects.DataTableValueToUVState(pPlant->GS("s_sw_pump_1")));
  EXPECT_EQ(pPlant->GS("s_sw_pump_1"), 1);
}

// The configured start room becomes the current and the map room; a number outside the room
// table is no room, and the room the scene reader left stays.
class StartRoomTest : public SampleHostTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StartRoomTest, StartRoomIsTakenOnlyWhenItIsARoom) {
  const int iConfigured = GetParam().first, iExpected = GetParam().second;
  g_iCurrentRoom = 0;
  Start(iConfigured);
  EXPECT_EQ(g_iCurrentRoom, iExpected);
  if (iConfigured == iExpected) {
    EXPECT_EQ(g_iMapRoom, iExpected);
  }
  EXPECT_STREQ(m_pApp->m_szCurrentRoomName, g_aRooms[iExpected].sRoomName);
}

INSTANTIATE_TEST_SUITE_P(Rooms, StartRoomTest,
                         ::testing::Values(std::make_pair(1, 1), std::make_pair(-1, 0), std::make_pair(60, 0),
                                           std::make_pair(1000, 0)));

// Destruction stops the picking thread, and waits for it, before it frees what the thread reads;
// an outstanding request is withdrawn.
TEST_F(SampleHostTest, DestructionEndsThePickingThreadFirst) {
  Start();
  ASSERT_TRUE(m_pApp->m_PickingThread.joinable());
  ++g_PickRequestCount;
  m_pApp->ReleaseDeviceObjects();
  m_pApp->DestroyDeviceObjects();
  EXPECT_FALSE(m_pApp->m_PickingThread.joinable());
  EXPECT_FALSE(g_bPickingThreadRun);
  EXPECT_EQ(g_PickRequestCount, 0);
  EXPECT_EQ(m_pApp->m_pMainEntity->m_apFrameRoot[0], nullptr);
  EXPECT_EQ(m_pApp->m_pFontBold[0], nullptr);
}

// A device reset drops what lives in the device and brings it back: the fonts draw again, the
// scene objects, cameras and rooms are the same, and the current room's lights are on.
TEST_F(SampleHostTest, ADeviceResetKeepsTheSceneAndRestoresTheFonts) {
  Start();
  CXfileEntity* pEntity = m_pApp->m_pMainEntity;
  CFreeCamera* pCamera = m_pApp->m_apCameras[0];
  ID3DXFont* pFont = m_pApp->m_pFontSmall[0];
  CMySpriteButtonsContainter* pMap = g_aRooms[0].pRoomMapBackground;
  ASSERT_NE(pMap, nullptr);
  ASSERT_TRUE(SUCCEEDED(m_pApp->ResetEnvironment()));
  EXPECT_EQ(m_pApp->m_pMainEntity, pEntity);
  EXPECT_EQ(m_pApp->m_apCameras[0], pCamera);
  EXPECT_EQ(m_pApp->m_pFontSmall[0], pFont);
  EXPECT_EQ(g_aRooms[0].pRoomMapBackground, pMap);
  EXPECT_NE(pEntity->m_apFrameRoot[0], nullptr);
  BOOL bLight = FALSE;
  m_pApp->m_pd3dDevice[0]->GetLightEnable(0, &bLight);
  EXPECT_TRUE(bLight);

  // The module's read-outs, drawn with the small font after the reset: opaque blue text.
  m_pApp->m_pd3dDevice[0]->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00FFFFFF, 1.0f, 0);
  m_pApp->m_pd3dDevice[0]->BeginScene();
  m_pApp->RenderModuleTexts(0, 0, 0, true, 0);
  m_pApp->m_pd3dDevice[0]->EndScene();
  m_pApp->m_pd3dDevice[0]->Present(nullptr, nullptr, nullptr, nullptr);
  // Read-out 0 ("p_FW_3way_TT", one decimal) stands at (587, 156).
  EXPECT_GT(PixelsNear(m_pApp->m_pd3dDevice[0], RECT{587, 156, 687, 184}, 0x0000FF), 10);
  EXPECT_EQ(PixelsNear(m_pApp->m_pd3dDevice[0], RECT{400, 156, 560, 184}, 0x0000FF), 0);
}

// Texture filtering by iRenderQuality on a device with anisotropic filtering; without it the
// filtering stays linear.
TEST_F(SampleHostTest, RenderQualityChoosesTheAnisotropy) {
  Start();
  IDirect3DDevice9* pDevice = m_pApp->m_pd3dDevice[0];
  struct SCase {
    bool bAnisotropic;
    int iQuality;
    DWORD dwFilter, dwMaxAnisotropy;
  };
  const SCase cases[] = {{true, 0, D3DTEXF_LINEAR, 1},
                         {true, 5, D3DTEXF_ANISOTROPIC, 8},
                         {true, 10, D3DTEXF_ANISOTROPIC, 16},
                         {false, 10, D3DTEXF_LINEAR, 1}};
  for (const SCase& c : cases) {
    pDevice->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);
    m_pApp->m_aDeviceCaps[0].MaxAnisotropy = 16;
    m_pApp->m_aDeviceCaps[0].RasterCaps = c.bAnisotropic ? D3DPRASTERCAPS_ANISOTROPY : 0;
    m_pApp->m_HostConfig.iRenderQuality = c.iQuality;
    m_pApp->ResetDeviceObjects();
    DWORD dwMin = 0, dwMag = 0, dwMip = 0, dwMax = 0;
    pDevice->GetSamplerState(0, D3DSAMP_MINFILTER, &dwMin);
    pDevice->GetSamplerState(0, D3DSAMP_MAGFILTER, &dwMag);
    pDevice->GetSamplerState(0, D3DSAMP_MIPFILTER, &dwMip);
    pDevice->GetSamplerState(0, D3DSAMP_MAXANISOTROPY, &dwMax);
    SCOPED_TRACE(c.iQuality);
    EXPECT_EQ(dwMin, c.dwFilter);
    EXPECT_EQ(dwMag, c.dwFilter);
    EXPECT_EQ(dwMip, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(dwMax, c.dwMaxAnisotropy);
  }
}

// "PAUSED" blinks at the top left: hidden for the first half second of a pause, then half a
// second on and half a second off.
TEST_F(SampleHostTest, PausedBlinksAtTheTopLeft) {
  Start();
  m_pApp->m_bPaused = true;
  m_pApp->m_bAboutShown = false;
  const RECT rcText = {10, 10, 200, 44};
  const struct {
    float dt;
    bool bShown;
  } frames[] = {{0.3f, false}, {0.3f, true}, {0.3f, true}, {0.3f, true}, {0.3f, false}, {0.3f, true}};
  int iFrame = 0;
  for (const auto& frame : frames) {
    DrawFrame(frame.dt);
    SCOPED_TRACE(iFrame++);
    EXPECT_EQ(PixelsNear(m_pApp->m_pd3dDevice[0], rcText, 0xFF4040) > 20, frame.bShown);
  }
}

namespace {

// Where the centre of a mesh's box shows on monitor 0; false when it is behind the camera or
// outside the view.
bool ProjectedCentre(CMyD3DApplication& app, const char* szMesh, POINT* pPoint) {
  SHighlightVertex aCorners[8];
  aCorners[0].position = D3DXVECTOR3(FLT_MAX, 0, 0);
  D3DXMATRIX mWorld;
  app.m_pMainEntity->GetMeshBoxCorners(nullptr, szMesh, aCorners, &mWorld, 0);
  if (aCorners[0].position.x == FLT_MAX) return false;
  D3DXVECTOR3 vCentre(0, 0, 0), vWorld, vScreen;
  for (const SHighlightVertex& corner : aCorners) vCentre += corner.position / 8.0f;
  D3DXVec3TransformCoord(&vWorld, &vCentre, &mWorld);
  D3DVIEWPORT9 viewport;
  app.m_pd3dDevice[0]->GetViewport(&viewport);
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  vScreen = ProjectToViewport(vWorld, viewport, app.m_amProjection[0], app.m_amView[0], mIdentity);
  if (vScreen.z < 0 || vScreen.z > 1 || vScreen.x < 0 || vScreen.y < 0 || vScreen.x >= viewport.Width ||
      vScreen.y >= viewport.Height)
    return false;
  *pPoint = POINT{LONG(vScreen.x), LONG(vScreen.y)};
  return true;
}

// The world box of a mesh: its box's corners through its world matrix.
void MeshWorldBox(CMyD3DApplication& app, const char* szMesh, D3DXVECTOR3* pMin, D3DXVECTOR3* pMax) {
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  app.m_pMainEntity->GetMeshBoxCorners(nullptr, szMesh, aCorners, &mWorld, 0);
  for (int i = 0; i < 8; ++i) {
    D3DXVECTOR3 v;
    D3DXVec3TransformCoord(&v, &aCorners[i].position, &mWorld);
    if (i == 0) *pMin = *pMax = v;
    ExpandBox(pMin, pMax, v);
  }
}

D3DXVECTOR3 MeshCentre(CMyD3DApplication& app, const char* szMesh) {
  D3DXVECTOR3 vMin, vMax;
  MeshWorldBox(app, szMesh, &vMin, &vMax);
  return (vMin + vMax) * 0.5f;
}

// Whether a point lies inside a mesh's world box.
bool MeshBoxHolds(CMyD3DApplication& app, const char* szMesh, const D3DXVECTOR3& v) {
  D3DXVECTOR3 vMin, vMax;
  MeshWorldBox(app, szMesh, &vMin, &vMax);
  return v.x >= vMin.x && v.x <= vMax.x && v.y >= vMin.y && v.y <= vMax.y && v.z >= vMin.z && v.z <= vMax.z;
}

}  // namespace

// Every object the trainee can operate or read (the hints name them: hand-wheels, push-buttons,
// lamps, gauges, zoom boxes) is reached by a click at its projected centre in every view of its
// room that shows it: the click hits the object (or another name of its hint, a gauge's pointer
// over its dial), or the zoom box around it, which flies to the view where it is operated. A
// click there that hits another zoom box flies the trainee elsewhere; one that hits another part
// of the scene means the object is hidden in that view. Each object is reached from one view at
// least.
TEST_F(SampleHostTest, EveryObjectOfTheSceneIsReachedByAClickAtItsCentreInEveryView) {
  Start();
  CXfileEntity& entity = *m_pApp->m_pMainEntity;
  std::map<std::string, std::vector<std::string>> reached;  // object -> views it was hit from
  for (int r = 0; r < ROOMS_COUNT && g_aRooms[r].sRoomName[0]; ++r) {
    const CRoom& room = g_aRooms[r];
    std::vector<std::vector<std::string>> entries;  // each hint's object names, the first one clicked
    for (int e = 0; e <= room.iLastHint; ++e) {
      std::vector<std::string> names;
      for (int k = 0; k < 10 && room.sObjectName[k][e][0]; ++k) names.push_back(room.sObjectName[k][e]);
      if (names.empty()) continue;
      entries.push_back(names);
      reached[names[0]];
    }
    for (int v = 0; v <= room.iLastBoxView; ++v) {
      const SBoxView& view = room.RoomBoxViews[v];
      m_pApp->GoToRoom(view.sBoxView, false, -1, true);
      m_pApp->m_apCameras[0]->BuildViewMatrix(&m_pApp->m_amView[0]);
      entity.Update(0.0f, &m_pApp->m_mWorld, m_pApp->m_apCameras[0]->GetPosition());
      const std::string sBoxName = entity.GetBoxName();
      for (const std::vector<std::string>& names : entries) {
        // A zoom box is there to be clicked only in the views that show it.
        const bool bZoomBox = names[0].find("_box") != std::string::npos;
        if (bZoomBox && names[0].find(sBoxName) == std::string::npos) continue;
        POINT pt;
        if (!ProjectedCentre(*m_pApp, names[0].c_str(), &pt)) continue;
        m_pApp->PickAtClick(pt.x, pt.y, 0);
        const std::string sHit = m_pApp->m_szClickedObjectName;
        if (std::find(names.begin(), names.end(), sHit) != names.end()) {
          reached[names[0]].push_back(view.sBoxView);
        } else if (sHit.find("_box") != std::string::npos) {
          EXPECT_TRUE(MeshBoxHolds(*m_pApp, sHit.c_str(), MeshCentre(*m_pApp, names[0].c_str())))
              << names[0] << " in view " << view.sBoxView << ": the click flies to " << sHit;
        }
      }
    }
  }
  ASSERT_GT(reached.size(), 30u);
  for (const auto& object : reached)
    EXPECT_FALSE(object.second.empty()) << object.first << " is reached from no view";
}

// A room's overview shows all the room's equipment whole: each zoom box it offers (the hints name
// them) lies inside the screen with all its corners.
TEST_F(SampleHostTest, EachOverviewShowsEveryZoomBoxOfItsRoomWhole) {
  Start();
  CXfileEntity& entity = *m_pApp->m_pMainEntity;
  int nBoxes = 0;
  for (int r = 0; r < ROOMS_COUNT && g_aRooms[r].sRoomName[0]; ++r) {
    const CRoom& room = g_aRooms[r];
    const SBoxView& overview = room.RoomBoxViews[0];
    m_pApp->GoToRoom(overview.sBoxView, false, -1, true);
    m_pApp->m_apCameras[0]->BuildViewMatrix(&m_pApp->m_amView[0]);
    entity.Update(0.0f, &m_pApp->m_mWorld, m_pApp->m_apCameras[0]->GetPosition());
    D3DVIEWPORT9 viewport;
    m_pApp->m_pd3dDevice[0]->GetViewport(&viewport);
    D3DXMATRIX mIdentity;
    D3DXMatrixIdentity(&mIdentity);
    for (int e = 0; e <= room.iLastHint; ++e) {
      const char* szBox = room.sObjectName[0][e];
      if (!std::strstr(szBox, overview.sBoxViewShowBoxes)) continue;
      ++nBoxes;
      SHighlightVertex aCorners[8];
      D3DXMATRIX mWorld;
      entity.GetMeshBoxCorners(nullptr, szBox, aCorners, &mWorld, 0);
      for (const SHighlightVertex& corner : aCorners) {
        D3DXVECTOR3 vWorld;
        D3DXVec3TransformCoord(&vWorld, &corner.position, &mWorld);
        const D3DXVECTOR3 v =
            ProjectToViewport(vWorld, viewport, m_pApp->m_amProjection[0], m_pApp->m_amView[0], mIdentity);
        EXPECT_TRUE(v.z > 0 && v.z < 1 && v.x >= 0 && v.y >= 0 && v.x < viewport.Width &&
                    v.y < viewport.Height)
            << szBox << " in " << overview.sBoxView << ": a corner shows at " << v.x << ", " << v.y;
      }
    }
  }
  EXPECT_GE(nBoxes, 8);
}

// Each room's map shows the room the trainee is in, as the trainee gets there: through the pump
// room's door, back to the cooler room's overview with the right button, into a zoom box's view
// and out of it, and with the map's room buttons.
TEST_F(SampleHostTest, EachRoomsMapShowsTheRoomTheTraineeIsIn) {
  Start();
  const struct {
    const char* szStep;
    std::function<void(CMyD3DApplication&)> step;
    const char* szRoom;
  } steps[] = {
      {"start", [](CMyD3DApplication&) {}, "SW_PumpRoom"},
      {"the door", [](CMyD3DApplication&) { EnterZoomBox("Door_box01", 0); }, "SW_CoolerRoom"},
      {"right button", [](CMyD3DApplication& app) { app.OnRButtonDown(); }, "SW_CoolerRoom"},
      {"the coolers", [](CMyD3DApplication&) { EnterZoomBox("Coolers_box01", 0); }, "SW_CoolerRoom"},
      {"right button", [](CMyD3DApplication& app) { app.OnRButtonDown(); }, "SW_CoolerRoom"},
      {"map button Pump Room",
       [](CMyD3DApplication&) {
         HandleMenuButtonCommand(nullptr, "SW_PumpRoom_Overview", false, true, 999, false);
       },
       "SW_PumpRoom"},
      {"map button Cooler Room",
       [](CMyD3DApplication&) {
         HandleMenuButtonCommand(nullptr, "SW_CoolerRoom_Overview", false, true, 999, false);
       },
       "SW_CoolerRoom"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.szStep);
    step.step(*m_pApp);
    m_pApp->m_bFlying = false;
    // The room drawn is the room of the group shown; the map shows that room.
    ASSERT_TRUE(IsRoomIndex(g_iMapRoom));
    EXPECT_STREQ(g_aRooms[g_iMapRoom].sRoomName, step.szRoom);
    EXPECT_EQ(GetRoomGroupId(g_aRooms[g_iMapRoom].sRoomsGroup), g_iCurrentRoomGroup);
    EXPECT_STREQ(m_pApp->m_szCurrentRoomName, step.szRoom);
  }
}

namespace {

// The map window as drawn: its picture, and where the map lies in it.
struct SDrawnMap {
  std::vector<uint32_t> pixels;
  UINT w = 0, h = 0;
  RECT rcMap = {0, 0, 0, 0};
};

}  // namespace

// The sample host with the About panel away and without the picking thread, which would pulse the
// spot under the real pointer on the map.
class SampleMapTest : public SampleHostTest {
 protected:
  void SetUp() override {
    SampleHostTest::SetUp();
    Start();
    m_pApp->CloseAboutWindow();
    m_pApp->StopPickingThread();
  }
  // Enters the overview, opens the map window over its room and draws a frame.
  SDrawnMap OpenMapOf(const char* szOverview) {
    m_pApp->GoToRoom(szOverview, false, -1, true);
    if (!m_pApp->IsMapWindowOpen()) {
      m_pApp->m_pMenuButtons->ToggleButtonChecked(MENUBUTTON_MAP_WINDOW);
      OnMapButton();
    }
    SDrawnMap map;
    DrawFrame(0.02f);
    PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], map.pixels, map.w, map.h);
    const CRoom& room = g_aRooms[g_iMapRoom];
    CMySpriteButtonsContainter* pBackground = room.pRoomMapBackground;
    const float s = pBackground && pBackground->IsWindowFitOn() ? pBackground->GetScale() : 1.0f;
    map.rcMap = {room.iRoomMap_DestX, room.iRoomMap_DestY,
                 room.iRoomMap_DestX + static_cast<LONG>(room.iRoomMap_Width * s),
                 room.iRoomMap_DestY + static_cast<LONG>(room.iRoomMap_Height * s)};
    return map;
  }
  LRESULT Send(UINT uMsg, WPARAM wParam, int x, int y) {
    return m_pApp->HandleWindowMessage(m_pApp->m_ahMonitorWindow[0], uMsg, wParam, MAKELPARAM(x, y));
  }
};

// The plan of each room's map draws its parts as boxes filled in the colours of their kind; each such
// box is a spot, where a click enters a view. A box drawn so where no click enters a view would look
// clickable and do nothing.
TEST_F(SampleMapTest, EveryBoxDrawnAsASpotIsAHotSpot) {
  // The fills a plan's boxes are drawn in: sea, machinery, panels, and the yellow of a door.
  const uint32_t aFills[] = {0x5AAA64, 0x7896BE, 0xC8C8C8, 0xE6D278};
  for (const char* szOverview : {"SW_PumpRoom_Overview", "SW_CoolerRoom_Overview"}) {
    SCOPED_TRACE(szOverview);
    const SDrawnMap map = OpenMapOf(szOverview);
    ASSERT_FALSE(map.pixels.empty());
    const CRoom& room = g_aRooms[g_iMapRoom];
    int nFilled = 0, nDead = 0;
    for (LONG y = std::max<LONG>(map.rcMap.top, 0); y < map.rcMap.bottom && y < LONG(map.h); ++y)
      for (LONG x = std::max<LONG>(map.rcMap.left, 0); x < map.rcMap.right && x < LONG(map.w); ++x) {
        const uint32_t c = map.pixels[size_t(y) * map.w + size_t(x)];
        if (std::none_of(std::begin(aFills), std::end(aFills),
                         [&](uint32_t fill) { return ColourNear(c, fill, 10); }))
          continue;
        ++nFilled;
        bool bHot = false;
        for (int v = 0; v <= room.iLastBoxView && !bHot; ++v)
          bHot = m_pApp->IsOnMapHotSpot(room, room.RoomBoxViews[v], int(x), int(y));
        if (!bHot) ++nDead;
      }
    EXPECT_GT(nFilled, 10000);
    EXPECT_LT(nDead, 200) << "pixels of a spot's fill where a click enters no view";
  }
}

// The buttons of the map's WINDOWS list each show a symbol and a window's name beside it: a click on
// the name opens the window as a click on the symbol does, and the button does not stay pressed
// after the click (nothing tells it when its window closes).
TEST_F(SampleMapTest, WindowButtonsTakeAClickOnTheirNamesAndDoNotStayPressed) {
  int nButtons = 0;
  for (const char* szOverview : {"SW_PumpRoom_Overview", "SW_CoolerRoom_Overview"}) {
    SCOPED_TRACE(szOverview);
    const SDrawnMap map = OpenMapOf(szOverview);
    ASSERT_FALSE(map.pixels.empty());
    CMySpriteButtonsContainter* pButtons = g_aRooms[g_iMapRoom].pRoomMapSpriteButtons;
    ASSERT_NE(pButtons, nullptr);
    for (CMySpriteButton* p = pButtons->m_pFirst; p; p = p->m_pNext) {
      if (p->m_sCommand.empty()) continue;
      SCOPED_TRACE(p->m_sCommand);
      ++nButtons;
      // The name: the dark type right of the 24-pixel symbol, on the button's row of the map.
      int nName = 0, nOutside = 0;
      POINT ptLast = {-1, -1}, ptSymbol = {-1, -1};
      for (LONG y = std::max<LONG>(map.rcMap.top, 0); y < map.rcMap.bottom && y < LONG(map.h); ++y)
        for (LONG x = std::max<LONG>(map.rcMap.left, 0); x < map.rcMap.right && x < LONG(map.w); ++x) {
          int mx = int(x), my = int(y);
          m_pApp->CursorToMapPosition(&mx, &my);
          if (std::abs(mx - (p->m_iX + 12)) <= 1 && std::abs(my - (p->m_iY + 12)) <= 1) ptSymbol = {x, y};
          if (my <= p->m_iY + 2 || my >= p->m_iY + p->m_iHeight - 2 || mx < p->m_iX + 26 ||
              mx > p->m_iX + 280)
            continue;
          const uint32_t c = map.pixels[size_t(y) * map.w + size_t(x)];
          if (Channel(c, 16) > 90 || Channel(c, 8) > 90 || Channel(c, 0) > 110) continue;
          ++nName;
          if (!(mx > p->m_iX && mx < p->m_iX + p->m_iWidth)) ++nOutside;
          if (x > ptLast.x) ptLast = {x, y};
        }
      EXPECT_GE(ptSymbol.x, 0) << "the symbol is not on the screen";
      EXPECT_GT(nName, 40) << "no name drawn beside the button";
      EXPECT_EQ(nOutside, 0) << "pixels of the name outside the button";
      // A click on the symbol, then one on the name's last letter; the pointer then leaves.
      for (const POINT& pt : {ptSymbol, ptLast}) {
        SCOPED_TRACE(pt.x == ptSymbol.x ? "the symbol" : "the name");
        m_pApp->m_sCommand.clear();
        Send(WM_MOUSEMOVE, 0, pt.x, pt.y);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, pt.x, pt.y);
        Send(WM_LBUTTONUP, 0, pt.x, pt.y);
        EXPECT_EQ(m_pApp->m_sCommand, p->m_sCommand);
        Send(WM_MOUSEMOVE, 0, 5, 5);
        EXPECT_FALSE(p->m_bPushedDown);
        EXPECT_EQ(p->m_iDisplayState, 0);
      }
    }
  }
  EXPECT_GE(nButtons, 2);
}

namespace {

// Pixels of the rectangle that differ between two presented images of one size.
int PixelsChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, UINT w, const RECT& rc) {
  if (a.size() != b.size() || w == 0) return -1;
  const LONG h = static_cast<LONG>(a.size() / w);
  int n = 0;
  for (LONG y = std::max<LONG>(rc.top, 0); y < rc.bottom && y < h; ++y)
    for (LONG x = std::max<LONG>(rc.left, 0); x < rc.right && x < static_cast<LONG>(w); ++x)
      if ((a[size_t(y) * w + size_t(x)] & 0xFFFFFF) != (b[size_t(y) * w + size_t(x)] & 0xFFFFFF)) ++n;
  return n;
}

// A 2D engine that has not heard from its master.
class CMasterMissingTable : public CQtDataTable_Interface {
 public:
  bool IsMasterFileMissing() override { return true; }
};

}  // namespace

// The About panel, drawn by the menus over the middle of the screen, carries the simulator's name
// in dark grey.
TEST_F(SampleHostTest, AboutPanelShowsTheSimulatorsName) {
  Start();
  ASSERT_TRUE(m_pApp->m_bAboutShown);
  DrawFrame(0.1f);
  const LONG lWidth = static_cast<LONG>(m_pApp->m_aBackBufferDesc[0].Width);
  const LONG a = (m_pApp->m_HostConfig.iResolutionHeight[0] - 768) / 2 + 251;
  EXPECT_GT(PixelsNear(m_pApp->m_pd3dDevice[0], RECT{20, a + 183, lWidth - 20, a + 211}, 0x323232), 50);
  // Above the name the panel's light background.
  const RECT rcPanel = {lWidth / 2 - 300, a + 150, lWidth / 2 + 300, a + 180};
  EXPECT_GT(PixelsNear(m_pApp->m_pd3dDevice[0], rcPanel, 0xE6EBF0), 600 * 30 * 9 / 10);
}

// The overview's zoom boxes catch the pointer but are never seen: the first frame, drawn before
// any pick has visited them, shows the equipment where they stand, not their yellow faces.
TEST_F(SampleHostTest, ZoomBoxesAreInvisibleFromTheFirstFrame) {
  Start();
  m_pApp->CloseAboutWindow();
  DrawFrame(0.02f);
  std::vector<uint32_t> pixels;
  UINT w = 0, h = 0;
  ASSERT_TRUE(PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], pixels, w, h));
  int iSeen = 0;
  for (const char* szBox : {"SeaChests_box01", "Pump1_box01", "Pump2_box01", "Door_box01", "Console_box01"}) {
    POINT pt;
    if (!ProjectedCentre(*m_pApp, szBox, &pt)) continue;
    ++iSeen;
    int iYellow = 0;  // of the 11 x 11 pixels around the centre
    for (LONG y = pt.y - 5; y <= pt.y + 5; ++y)
      for (LONG x = pt.x - 5; x <= pt.x + 5; ++x) {
        const uint32_t c = pixels[size_t(y) * w + size_t(x)];
        if (Channel(c, 16) > 120 && Channel(c, 8) > 120 && Channel(c, 0) * 2 < Channel(c, 8)) ++iYellow;
      }
    EXPECT_EQ(iYellow, 0) << szBox;
  }
  EXPECT_GE(iSeen, 4);
}

// The synchronisation notice blinks at the top left while the first module's 2D engine misses its
// master's file: first after 3.5 s, then half a second on and off; never while paused.
TEST_F(SampleHostTest, SyncNoticeBlinksWhileTheMasterIsMissing) {
  Start();
  m_pApp->CloseAboutWindow();
  CSimModule* pModule = g_SimModuleHolders.front()->m_pSimModule;
  CQtDataTable_Interface* pEngine = pModule->m_pQDT;
  CMasterMissingTable table;
  pModule->m_pQDT = &table;
  const RECT rcText = {10, 10, 300, 44};
  const struct {
    float dt;
    bool bShown;
  } frames[] = {{1.0f, false}, {1.0f, false}, {1.0f, false}, {0.6f, true},
                {0.6f, true},  {0.3f, false}, {0.3f, true}};
  int iFrame = 0;
  for (const auto& frame : frames) {
    DrawFrame(frame.dt);
    SCOPED_TRACE(iFrame++);
    EXPECT_EQ(PixelsNear(m_pApp->m_pd3dDevice[0], rcText, 0xFF4040) > 20, frame.bShown);
  }
  m_pApp->m_bPaused = true;
  DrawFrame(0.6f);
  DrawFrame(0.6f);
  EXPECT_EQ(PixelsNear(m_pApp->m_pd3dDevice[0], RECT{10, 10, 60, 44}, 0xFF4040) > 20, true);  // "PAUSED"
  EXPECT_EQ(PixelsNear(m_pApp->m_pd3dDevice[0], RECT{200, 10, 300, 44}, 0xFF4040), 0);        // no notice
  pModule->m_pQDT = pEngine;
}

// The hover box of a zoom box under the cursor is drawn around it in the 3D view.
TEST_F(SampleHostTest, HoverBoxIsDrawnAroundTheBox) {
  Start();
  m_pApp->CloseAboutWindow();
  // The picking thread would put the hover box of what lies under the real cursor.
  m_pApp->StopPickingThread();
  CXfileEntity& entity = *m_pApp->m_pMainEntity;
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  entity.GetMeshBoxCorners(nullptr, "V_SW_08_Wheel", aCorners, &mWorld, 0);
  ASSERT_NE(aCorners[0].position.x, 0.0f);
  std::vector<uint32_t> without, with;
  UINT w = 0, h = 0;
  DrawFrame(0.02f);
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], without, w, h);
  {
    std::lock_guard<std::mutex> lock(m_pApp->m_HoverLock);
    std::memcpy(entity.m_aHighlightBox, aCorners, sizeof(aCorners));
    entity.m_mHighlightWorld = mWorld;
  }
  DrawFrame(0.02f);
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], with, w, h);
  EXPECT_GT(PixelsChanged(without, with, w, RECT{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)}), 30);
  // Configured off, no box is drawn.
  m_pApp->m_HostConfig.iHideYellow3DZoomBoxes = 1;
  DrawFrame(0.02f);
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], with, w, h);
  EXPECT_EQ(PixelsChanged(without, with, w, RECT{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)}), 0);
}

namespace {

// A font that keeps the texts it is asked to draw and draws nothing.
struct CRecordingFont : public ID3DXFont {
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetDevice(IDirect3DDevice9**) override { return E_FAIL; }
  INT DrawTextA(ID3DXSprite*, LPCSTR pString, INT, LPRECT, DWORD, D3DCOLOR) override {
    m_texts.insert(pString);
    return 16;
  }
  HRESULT OnLostDevice() override { return S_OK; }
  HRESULT OnResetDevice() override { return S_OK; }
  std::set<std::string> m_texts;
};

}  // namespace

// The hints of the sample installation as the trainee reads them: a valve's last line ends with
// its state, while a gauge's or a lamp's carries no valve state (a gauge's needle stands still
// at its value, which the host would show as a valve's opening).
TEST_F(SampleHostTest, HintsShowAValvesStateAndNoneForGaugesAndLamps) {
  Start();
  m_pApp->CloseAboutWindow();
  m_pApp->m_bHelpEnabled = true;
  m_pApp->m_iCursorMonitor = 0;
  m_pApp->m_iMouseX = 300;
  m_pApp->m_iMouseY = 200;
  CRecordingFont font;
  ID3DXFont* pBold = m_pApp->m_pFontBold[0];
  m_pApp->m_pFontBold[0] = &font;
  const struct {
    int iRoom;
    const char* szObject;
    const char* szLastLine;
  } cases[] = {
      {0, "V_SW_08_Wheel", "Open it before the pump is started.  (open)"},
      {0, "G_SW_PUMP_PT_NEEDLE_Face", "SW pump outlet pressure (bar)"},
      {0, "G_PP1_DPRES_NEEDLE_Pointer", "SW pump No.1 discharge pressure (bar)"},
      {0, "L_PP2_RUN", "SW pump No.2 running"},
      {1, "G_SW_OVER_PT_NEEDLE_Face", "SW pressure after the coolers (bar)"},
      {1, "G_COOL2_SPRES_NEEDLE_Face", "Central cooler No.2 SW inlet pressure (bar)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szObject);
    g_iCurrentRoom = c.iRoom;
    g_iCurrentRoomGroup = GetRoomGroupId(g_aRooms[c.iRoom].sRoomsGroup);
    m_pApp->m_iClickedObjectModule = g_aRooms[c.iRoom].iSimModuleIndex;
    CopyString(m_pApp->m_szClickedObjectName, c.szObject);
    m_pApp->m_iHintTextIndex = -1;
    font.m_texts.clear();
    DrawFrame(0.3f);  // past the fade's first tenth of a second
    EXPECT_TRUE(m_pApp->m_bHelpEnabled);
    EXPECT_EQ(font.m_texts.count(c.szLastLine), 1u);
    for (const std::string& sText : font.m_texts) {
      EXPECT_EQ(sText.find("closed)"), std::string::npos) << sText;
      EXPECT_EQ(sText.find("% open)"), std::string::npos) << sText;
    }
  }
  m_pApp->m_pFontBold[0] = pBold;
}

// With help on, the hint of the object under the cursor fades in beside the cursor in white.
TEST_F(SampleHostTest, HintFadesInBesideTheCursor) {
  Start();
  m_pApp->CloseAboutWindow();
  m_pApp->m_bHelpEnabled = true;
  const CRoom& room = g_aRooms[g_iCurrentRoom];
  int j = 0;
  while (j <= room.iLastHint && !(room.sObjectName[0][j][0] && room.sHintText[0][j][0])) ++j;
  ASSERT_LE(j, room.iLastHint);
  m_pApp->m_iCursorMonitor = 0;
  m_pApp->m_iMouseX = 300;
  m_pApp->m_iMouseY = 200;
  m_pApp->m_iClickedObjectModule = room.iSimModuleIndex;
  std::vector<uint32_t> without, with;
  UINT w = 0, h = 0;
  DrawFrame(0.02f);
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], without, w, h);
  CopyString(m_pApp->m_szClickedObjectName, room.sObjectName[0][j]);
  m_pApp->m_iHintTextIndex = -1;
  DrawFrame(0.05f);  // the fade waits a tenth of a second
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], with, w, h);
  const RECT rcFirstLine = {320, 208, 700, 228};
  EXPECT_EQ(PixelsChanged(without, with, w, rcFirstLine), 0);
  DrawFrame(0.3f);
  EXPECT_TRUE(m_pApp->m_bHelpEnabled);
  EXPECT_GT(PixelsNear(m_pApp->m_pd3dDevice[0], rcFirstLine, 0xFFFFFF), 20);
  PlatformD3DReadPresentedImage(m_pApp->m_pd3dDevice[0], with, w, h);
  EXPECT_GT(PixelsChanged(without, with, w, rcFirstLine), 20);
}
