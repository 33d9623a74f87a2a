// Host frame test helpers: an application that records its set-up and recorder calls, rooms with box views,
// menu buttons, module holders on stub plug-ins, and frames over a fake clock.
#include "HostFrameSupport.h"

#include <chrono>
#include <new>
#include <thread>

#include "framework/CFreeCamera.h"
#include "framework/TextUtil.h"

// The old room is destroyed and a default one built in the same slot, so every field, its views
// included, starts over before the name and group are copied in.
CRoom& SetRoom(int iRoom, const char* szName, const char* szGroup) {
  CRoom& room = g_aRooms[iRoom];
  room.~CRoom();
  new (&room) CRoom();
  CopyString(room.sRoomName, szName);
  CopyString(room.sRoomsGroup, szGroup);
  return room;
}

SBoxView& AddBoxView(int iRoom, const char* szName, const char* szParent, const D3DXVECTOR3& vPos,
                     const D3DXVECTOR3& vLook, float fSpeed, int iModule) {
  CRoom& room = g_aRooms[iRoom];
  // Index 0 also stands for a room without views until its first view is named.
  room.iLastBoxView = room.RoomBoxViews[0].sBoxView[0] ? room.iLastBoxView + 1 : 0;
  // After SetRoom the room's first view has no name, so the first call writes view 0 and the
  // second, finding view 0 named, writes view iLastBoxView + 1 = 1.
  SBoxView& view = room.RoomBoxViews[room.iLastBoxView];
  CopyString(view.sBoxView, szName);
  CopyString(view.sBoxViewParent, szParent);
  CopyString(view.sBoxViewRoomName, room.sRoomName);
  // Only the first entries of vPos and vLook, those of monitor 0, are set.
  view.vPos[0] = vPos;
  view.vLook[0] = vLook;
  view.fBoxViewSpeed = fSpeed;
  view.iSimModuleIndex = iModule;
  return view;
}

namespace {

// Stands in when the caller gives no command callback, so the container always gets one to call.
int IgnoreCommand(const char*, const char*, bool, bool, int, bool) { return 0; }

}  // namespace

CMySpriteButton* AddButton(CMySpriteButtonsContainter& container, int iId, int x, int y, int w, int h,
                           const char* szCommand, const char* szBoxView, PFN_SPRITEBUTTON_COMMAND pfnCommand,
                           PFN_SPRITEBUTTON_CALLBACK pfnCallback) {
  // A null pfnCommand becomes IgnoreCommand; the button pointer is the container's own.
  return container.AddButton(pfnCallback, MYBUTTONENABLE_ENABLED, 1, x, y, w, h, 2, 1, "", 0, 0, 0, 0, 0, 0,
                             iId, false, "", 0, -1, szCommand, szBoxView, false, false,
                             pfnCommand ? pfnCommand : IgnoreCommand, false, false, "");
}

void CHostFrameTest::SetUpWith(const std::string& sConfig) {
  // The base set-up makes and enters the test folder first, so the files below land there.
  CHostTest::SetUp();
  // Keys given by the test come first: the first of two equal keys holds.
  WriteFile("Config.sci", "SimulatorConfig_Section\n{\n" + sConfig +
                              " iMultiMonitorsMaxCount 1\n bMultiMonitorsSet 0\n bPlaySounds 0\n}\n");
  // An empty sprite sheet for the containers that MakeContainer creates.
  WriteFile("Buttons.dds", "");
  m_pApp = std::make_unique<CFrameTestApp>();
  // Creating a window already sends messages to its window procedure, so the application is
  // published before CreateWindowExA.
  g_pApp = m_pApp.get();
  WNDCLASSA wc{};
  wc.lpfnWndProc = FrameworkWindowProc;
  wc.lpszClassName = "Host Frame Test Window";
  // A later test's registration of the same class fails, but the class stays registered in the
  // process, so CreateWindowExA still finds it.
  RegisterClassA(&wc);
  m_hMainWindow = CreateWindowExA(0, "Host Frame Test Window", "Host", WS_POPUP, 0, 0, 200, 200, nullptr,
                                  nullptr, nullptr, nullptr);
  m_pApp->m_ahMonitorWindow[0] = m_hMainWindow;
  m_pApp->m_hMainWindow = m_hMainWindow;
  g_hFrameworkMainWindow = m_hMainWindow;
  // One camera per rendered monitor; TearDown deletes them all.
  for (int i = 0; i < m_pApp->RenderedMonitorCount(); ++i) m_pApp->m_apCameras[i] = new CFreeCamera();
  // Frames run as they do once the devices exist (the application starts paused).
  m_pApp->PauseRendering(false);
  m_HostData.pApp = m_pApp.get();
  STransformEntry gate;
  gate.sJointName = "Gate_j";
  AddEntry(m_ModuleObjects, gate);
  m_ModuleFrames.Add("Gate_j");
  // One joint, Gate_j, bound to the frame tree's root, gives the modules a transform container
  // through m_HostData.
  m_ModuleObjects.BindFrames(m_ModuleFrames.Root(), 0);
  m_HostData.pTransformObjects = &m_ModuleObjects;
  // AddModule loads Plug.smd, so the stub has to be in the folder before any module is added.
  CopyStub("StubPlugin.smd", "Plug.smd");
}

void CHostFrameTest::TearDown() {
  // The picking thread is stopped first, while everything it may read still exists.
  if (m_pApp) m_pApp->StopPickingThread();
  DeleteSimModuleHolders();
  m_apContainers.clear();
  if (m_pApp) {
    // These may point into containers that m_apContainers.clear() has just freed.
    m_pApp->m_pMenuButtons = nullptr;
    m_pApp->m_pMapButtons = nullptr;
    for (CFreeCamera*& p : m_pApp->m_apCameras) {
      delete p;
      p = nullptr;
    }
  }
  m_pApp.reset();
  g_pApp = nullptr;
  if (m_hMainWindow) DestroyWindow(m_hMainWindow);
  CHostTest::TearDown();
}

void CHostFrameTest::Frame(float dt) {
  // The clock is advanced and the elapsed time set before UpdateFrame reads them.
  m_pApp->m_fAppTime += dt;
  m_pApp->m_fFrameElapsed = dt;
  m_pApp->UpdateFrame();
}

bool CHostFrameTest::FramesUntil(const std::function<bool()>& done) {
  // 250 frames of 0.02 s, each followed by a 20 ms real sleep, give about 5 s on both clocks; the
  // condition is checked after each frame, so a condition met by the first frame returns at once.
  for (int i = 0; i < 250; ++i) {
    Frame(0.02f);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int CHostFrameTest::TakePosted(UINT uMsg, WPARAM wParam) {
  int n = 0;
  MSG msg;
  // Every message of that kind is removed, but only those whose wParam matches are counted.
  while (PeekMessageA(&msg, m_hMainWindow, uMsg, uMsg, PM_REMOVE))
    if (msg.wParam == wParam) ++n;
  return n;
}

CSimModuleHolder* CHostFrameTest::AddModule(const char* szName, CQtDataTable_Interface* pTable) {
  // The number is the count before the push, so the first module gets 0 and the second 1.
  const int iNo = static_cast<int>(g_SimModuleHolders.size());
  g_SimModuleHolders.push_back(std::make_unique<CSimModuleHolder>(iNo, "", "Plug.smd", szName, "", "", "", "",
                                                                  &m_Factory, 0, &m_HostData));
  CSimModuleHolder* pHolder = g_SimModuleHolders.back().get();
  // When the module did not load, the table is not attached.
  if (pHolder->m_pSimModule) pHolder->m_pSimModule->m_pQDT = pTable;
  return pHolder;
}

CMySpriteButtonsContainter* CHostFrameTest::MakeContainer() {
  // The fixture owns the container until TearDown clears the list.
  m_apContainers.push_back(std::make_unique<CMySpriteButtonsContainter>(nullptr, "Buttons.dds", nullptr, 1));
  return m_apContainers.back().get();
}
