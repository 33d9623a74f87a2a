// The menus of the real program on the sample installation: the bar drawn over the scene, pause, the map
// window with its view marker, back, and exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QTimer>
#include <QWindow>

#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"
#include "HostTestSupport.h"

namespace {

// The rectangle of the first button with that id.
RECT ButtonRect(CMySpriteButtonsContainter* pContainer, int iId) {
  for (CMySpriteButton* p = pContainer ? pContainer->m_pFirst : nullptr; p; p = p->m_pNext)
    if (p->m_iGroup == iId) return RECT{p->m_iX, p->m_iY, p->m_iX + p->m_iWidth, p->m_iY + p->m_iHeight};
  return RECT{0, 0, 0, 0};
}

// A left click at the middle of the rectangle, as the window receives it.
void ClickAt(HWND hWnd, const RECT& rc) {
  const LPARAM lPoint = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  PostMessageA(hWnd, WM_MOUSEMOVE, 0, lPoint);
  PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
  PostMessageA(hWnd, WM_LBUTTONUP, 0, lPoint);
}

// The share of the rectangle's pixels for which the test holds.
template <class Test>
double ShareOf(const std::vector<uint32_t>& pixels, UINT w, UINT h, const RECT& rc, Test test) {
  size_t n = 0, all = 0;
  for (LONG y = rc.top; y < rc.bottom && y < static_cast<LONG>(h); ++y)
    for (LONG x = rc.left; x < rc.right && x < static_cast<LONG>(w); ++x, ++all)
      if (test(pixels[size_t(y) * w + size_t(x)], size_t(y) * w + size_t(x))) ++n;
  return all ? static_cast<double>(n) / static_cast<double>(all) : 0.0;
}

int Channel(uint32_t c, int iShift) { return static_cast<int>((c >> iShift) & 0xFF); }

// The view of that name in the room, null when there is none.
const SBoxView* FindView(int iRoom, const char* szName) {
  if (!IsRoomIndex(iRoom)) return nullptr;
  for (const SBoxView& view : g_aRooms[iRoom].RoomBoxViews)
    if (view.sBoxView[0] && std::strcmp(view.sBoxView, szName) == 0) return &view;
  return nullptr;
}

}  // namespace

// A trainee's use of the menus: the bar lies over the scene; pause stops the plant; the map opens
// with the marker of the view the camera is at; the back button goes up from a zoom box's view;
// exit asks and ends the program cleanly.
TEST(RealHost, MenusOnTheSampleInstallation) {
  const std::string sRun = TestRunDir();
  CScopedCurrentDir cwd(sRun);
  PlatformSetCommandLine(sRun + "/Tolvek3D_KRV");
  TakeRecordedBoxes();

  double dExitRed = 0.0, dMapButtonBlue = 0.0, dMapDrawn = 0.0, dMarkerLit = 0.0;
  double dProbePaused = 1.0, dProbeRunning = -99.0;
  bool bPausedByButton = false, bMapOpen = false, bMapButtonsShown = false, bMarkerOnView = false;
  bool bBackArmed = false, bBackWentUp = false, bClosedByTest = false;
  std::string sParentView;
  std::vector<uint32_t> barImage;
  UINT w = 0, h = 0;
  int iTicks = 0, iPhaseTick = 0, iPhase = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++iTicks;
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || pApp->m_bLoading || bClosedByTest) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (iTicks > 1200) {  // a minute at most: the exit button did not end the program
      bClosedByTest = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (iPhaseTick == 0) {
      static_cast<QWindow*>(PlatformTestNativeWindow(hMain))->requestActivate();
      iPhaseTick = iTicks;
    }
    if (iTicks - iPhaseTick < 20 || pApp->m_bFlying) return;  // a second between the steps
    iPhaseTick = iTicks;
    if (ClickAboutPanelAway(*pApp)) return;
    CMySpriteButtonsContainter* pMenu = pApp->m_pMenuButtons;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    switch (iPhase++) {
      case 0: {
        // The bar over the scene: the exit button's red face and the map button's steel blue.
        PlatformD3DReadPresentedImage(pApp->m_pd3dDevice[0], barImage, w, h);
        dExitRed = ShareOf(barImage, w, h, ButtonRect(pMenu, MENUBUTTON_EXIT), [](uint32_t c, size_t) {
          return Channel(c, 16) > Channel(c, 8) + 50 && Channel(c, 16) > Channel(c, 0) + 50;
        });
        RECT rcMap = ButtonRect(pMenu, MENUBUTTON_MAP_WINDOW);
        dMapButtonBlue = ShareOf(barImage, w, h, rcMap,
                                 [](uint32_t c, size_t) { return Channel(c, 0) > Channel(c, 16) + 30; });
        ClickAt(hMain, ButtonRect(pMenu, MENUBUTTON_PAUSE));
        break;
      }
      case 1:
        // Paused: a value the plant step keeps at 0 or above stays where it was put.
        bPausedByButton = pApp->m_bPaused && pMenu->IsButtonChecked(MENUBUTTON_PAUSE);
        pPlant->SP("p_SW_Pump_over_PT", -50.0, true, false, false);
        break;
      case 2:
        dProbePaused = pPlant->GP("p_SW_Pump_over_PT");
        ClickAt(hMain, ButtonRect(pMenu, MENUBUTTON_PAUSE));
        break;
      case 3:
        dProbeRunning = pPlant->GP("p_SW_Pump_over_PT");
        ClickAt(hMain, ButtonRect(pMenu, MENUBUTTON_MAP_WINDOW));
        break;
      case 4: {
        // The map window with its buttons, and the marker of the view the camera is at.
        bMapOpen = pMenu->IsButtonChecked(MENUBUTTON_MAP_WINDOW);
        bMapButtonsShown = pApp->m_pMapButtons->m_pFirst &&
                           pApp->m_pMapButtons->m_pFirst->m_eEnabled == MYBUTTONENABLE_ENABLED;
        const SBoxView* pView = FindView(g_iMapRoom, pApp->m_szCurrentBoxView);
        const RECT& rcMarker = pApp->m_MapMarker.rcSource;
        bMarkerOnView = pView && rcMarker.left == pView->iBoxViewDiagX &&
                        rcMarker.top == pView->iBoxViewDiagY &&
                        rcMarker.right == pView->iBoxViewDiagX + pView->iBoxViewDiagWidth &&
                        rcMarker.bottom == pView->iBoxViewDiagY + pView->iBoxViewDiagHeight &&
                        rcMarker.right > rcMarker.left;
        std::vector<uint32_t> mapImage;
        PlatformD3DReadPresentedImage(pApp->m_pd3dDevice[0], mapImage, w, h);
        const CRoom& map = g_aRooms[g_iMapRoom];
        const RECT rcMap = {map.iRoomMap_DestX, map.iRoomMap_DestY, map.iRoomMap_DestX + map.iRoomMap_Width,
                            map.iRoomMap_DestY + map.iRoomMap_Height};
        if (mapImage.size() == barImage.size())
          dMapDrawn = ShareOf(mapImage, w, h, rcMap, [&](uint32_t c, size_t i) {
            return (c & 0xFFFFFF) != (barImage[i] & 0xFFFFFF);
          });
        // The marker's picture, the view's spot lit in amber, lies over the spot on the map.
        const POINT ptSpot = {pApp->m_MapMarker.ptDest.x + map.iRoomMap_DestX - map.iRoomMap_SrcX,
                              pApp->m_MapMarker.ptDest.y + map.iRoomMap_DestY - map.iRoomMap_SrcY};
        const RECT rcSpot = {ptSpot.x, ptSpot.y, ptSpot.x + rcMarker.right - rcMarker.left,
                             ptSpot.y + rcMarker.bottom - rcMarker.top};
        dMarkerLit = ShareOf(mapImage, w, h, rcSpot, [](uint32_t c, size_t) {
          return Channel(c, 16) > 200 && Channel(c, 8) > 120 && Channel(c, 8) < 215 && Channel(c, 0) < 90;
        });
        // The right button closes the map window again.
        PostMessageA(hMain, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        break;
      }
      case 5: {
        // A zoom box's view below the overview arms the back button.
        const char* szSub = g_aRooms[g_iCurrentRoom].RoomBoxViews[1].sBoxView;
        sParentView = g_aRooms[g_iCurrentRoom].RoomBoxViews[1].sBoxViewParent;
        EnterZoomBox(szSub, -1);
        break;
      }
      case 6:
        bBackArmed = pMenu->IsButtonChecked(MENUBUTTON_BACK);
        ClickAt(hMain, ButtonRect(pMenu, MENUBUTTON_BACK));
        break;
      case 7:
        bBackWentUp = !sParentView.empty() && sParentView == pApp->m_szCurrentBoxView &&
                      !pMenu->IsButtonChecked(MENUBUTTON_BACK);
        ClickAt(hMain, ButtonRect(pMenu, MENUBUTTON_EXIT));
        break;
    }
  });
  timer.start(50);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();

  EXPECT_FALSE(bClosedByTest);
  EXPECT_EQ(iExitCode, 0);
  EXPECT_GT(dExitRed, 0.5);
  EXPECT_GT(dMapButtonBlue, 0.5);
  EXPECT_TRUE(bPausedByButton);
  EXPECT_EQ(dProbePaused, -50.0);
  EXPECT_GE(dProbeRunning, 0.0);
  EXPECT_TRUE(bMapOpen);
  EXPECT_TRUE(bMapButtonsShown);
  EXPECT_TRUE(bMarkerOnView);
  EXPECT_GT(dMapDrawn, 0.5);
  EXPECT_GT(dMarkerLit, 0.5);
  EXPECT_TRUE(bBackArmed);
  EXPECT_TRUE(bBackWentUp);
  // The exit button asked the framework's question, which the policy answered with Yes.
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Do you really want to quit the simulator?");
  EXPECT_TRUE(g_SimModuleHolders.empty());
  EXPECT_EQ(PlatformD3DLiveDeviceCount(), 0);
}
