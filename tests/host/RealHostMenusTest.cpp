// The menus of the real program on the sample installation: the bar drawn over the scene, pause, the map
// window with its view marker, back, and exit; the whole bar on a desktop with a window manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/D3D9TestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"
#include "tests/support/RealHostSession.h"
#include "tests/support/WindowManagerRun.h"

namespace {

// The rectangle of the first button with that id.
RECT ButtonRect(CMySpriteButtonsContainter* pContainer, int iId) {
  for (CMySpriteButton* p = pContainer ? pContainer->m_pFirst : nullptr; p; p = p->m_pNext)
    if (p->m_iGroup == iId) return RECT{p->m_iX, p->m_iY, p->m_iX + p->m_iWidth, p->m_iY + p->m_iHeight};
  return RECT{0, 0, 0, 0};
}

// Counts the ticks of the 2D engine (its main window's timer, which steps the plant) from Watch on;
// a tick is counted once the engine has run it.
class CEngineTicks {
 public:
  void Watch() {
    for (QWidget* pWidget : QApplication::topLevelWidgets())
      if (pWidget->objectName() == "MainWindow")
        if (auto* pTimer = pWidget->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
          m_Connection = QObject::connect(pTimer, &QTimer::timeout, [this] { ++m_iCount; });
  }
  ~CEngineTicks() { QObject::disconnect(m_Connection); }
  int Count() const { return m_iCount; }

 private:
  QMetaObject::Connection m_Connection;
  int m_iCount = 0;
};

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
  CRealHostSession session;
  double dExitRed = 0.0, dMapButtonBlue = 0.0, dMapDrawn = 0.0, dMarkerLit = 0.0;
  double dProbePaused = 1.0, dProbeRunning = -99.0;
  bool bPausedByButton = false, bMapOpen = false, bMapButtonsShown = false, bMarkerOnView = false;
  bool bBackArmed = false, bBackWentUp = false;
  std::string sSubView, sParentView;
  std::vector<uint32_t> barImage;
  UINT w = 0, h = 0;
  int iTicksAtProbe = 0;
  CEngineTicks engineTicks;
  auto clickButton = [](CMyD3DApplication& app, int iId) {
    const RECT rc = ButtonRect(app.m_pMenuButtons, iId);
    PostLeftClick(app.m_ahMonitorWindow[0], POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  };
  auto checked = [](CMyD3DApplication& app, int iId) { return app.m_pMenuButtons->IsButtonChecked(iId); };
  auto still = [](CMyD3DApplication& app) { return !app.m_bFlying; };
  session.ActivateWindow().AboutPanelAway();
  session.Step("the bar is drawn over the scene", still, [&](CMyD3DApplication& app) {
    // The bar over the scene: the exit button's red face and the map button's steel blue.
    PlatformD3DReadPresentedImage(app.m_pd3dDevice[0], barImage, w, h);
    dExitRed =
        ShareOf(barImage, w, h, ButtonRect(app.m_pMenuButtons, MENUBUTTON_EXIT), [](uint32_t c, size_t) {
          return Channel(c, 16) > Channel(c, 8) + 50 && Channel(c, 16) > Channel(c, 0) + 50;
        });
    dMapButtonBlue = ShareOf(barImage, w, h, ButtonRect(app.m_pMenuButtons, MENUBUTTON_MAP_WINDOW),
                             [](uint32_t c, size_t) { return Channel(c, 0) > Channel(c, 16) + 30; });
    engineTicks.Watch();
    clickButton(app, MENUBUTTON_PAUSE);
  });
  // The frame after the click passes the pause on to the 2D engine.
  session.Step("the pause button pauses the station and the plant",
               session.AfterAFrame([&](CMyD3DApplication& app) {
                 bPausedByButton = app.m_bPaused && checked(app, MENUBUTTON_PAUSE);
                 return bPausedByButton;
               }),
               [&](CMyD3DApplication&) {
                 // Paused: a value the plant step keeps at 0 or above stays where it was put.
                 CRealHostSession::Plant().SP("p_SW_Pump_over_PT", -50.0, true, false, false);
                 iTicksAtProbe = engineTicks.Count();
               });
  session.Step(
      "the 2D engine ticks twice with the plant paused",
      [&](CMyD3DApplication&) { return engineTicks.Count() >= iTicksAtProbe + 2; },
      [&](CMyD3DApplication& app) {
        dProbePaused = CRealHostSession::Plant().GP("p_SW_Pump_over_PT");
        clickButton(app, MENUBUTTON_PAUSE);
      });
  session.Step(
      "the plant runs again and puts the value back",
      [&](CMyD3DApplication&) {
        dProbeRunning = CRealHostSession::Plant().GP("p_SW_Pump_over_PT");
        return dProbeRunning >= 0.0;
      },
      [&](CMyD3DApplication& app) { clickButton(app, MENUBUTTON_MAP_WINDOW); });
  session.Step(
      "the map window is drawn", session.AfterAFrame([](CMyD3DApplication& app) {
        return app.m_pMenuButtons->IsButtonChecked(MENUBUTTON_MAP_WINDOW);
      }),
      [&](CMyD3DApplication& app) {
        // The map window with its buttons, and the marker of the view the camera is at.
        bMapOpen = checked(app, MENUBUTTON_MAP_WINDOW);
        bMapButtonsShown =
            app.m_pMapButtons->m_pFirst && app.m_pMapButtons->m_pFirst->m_eEnabled == MYBUTTONENABLE_ENABLED;
        const SBoxView* pView = FindView(g_iMapRoom, app.m_szCurrentBoxView);
        const RECT& rcMarker = app.m_MapMarker.rcSource;
        bMarkerOnView = pView && rcMarker.left == pView->iBoxViewDiagX &&
                        rcMarker.top == pView->iBoxViewDiagY &&
                        rcMarker.right == pView->iBoxViewDiagX + pView->iBoxViewDiagWidth &&
                        rcMarker.bottom == pView->iBoxViewDiagY + pView->iBoxViewDiagHeight &&
                        rcMarker.right > rcMarker.left;
        std::vector<uint32_t> mapImage;
        PlatformD3DReadPresentedImage(app.m_pd3dDevice[0], mapImage, w, h);
        const CRoom& map = g_aRooms[g_iMapRoom];
        const RECT rcMap = {map.iRoomMap_DestX, map.iRoomMap_DestY, map.iRoomMap_DestX + map.iRoomMap_Width,
                            map.iRoomMap_DestY + map.iRoomMap_Height};
        if (mapImage.size() == barImage.size())
          dMapDrawn = ShareOf(mapImage, w, h, rcMap, [&](uint32_t c, size_t i) {
            return (c & 0xFFFFFF) != (barImage[i] & 0xFFFFFF);
          });
        // The marker's picture, the view's spot lit in amber, lies over the spot on the map.
        const POINT ptSpot = {app.m_MapMarker.ptDest.x + map.iRoomMap_DestX - map.iRoomMap_SrcX,
                              app.m_MapMarker.ptDest.y + map.iRoomMap_DestY - map.iRoomMap_SrcY};
        const RECT rcSpot = {ptSpot.x, ptSpot.y, ptSpot.x + rcMarker.right - rcMarker.left,
                             ptSpot.y + rcMarker.bottom - rcMarker.top};
        dMarkerLit = ShareOf(mapImage, w, h, rcSpot, [](uint32_t c, size_t) {
          return Channel(c, 16) > 200 && Channel(c, 8) > 120 && Channel(c, 8) < 215 && Channel(c, 0) < 90;
        });
        // The right button closes the map window again.
        PostMessageA(app.m_ahMonitorWindow[0], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
      });
  session.Step(
      "the map window is closed",
      [&](CMyD3DApplication& app) { return still(app) && !checked(app, MENUBUTTON_MAP_WINDOW); },
      [&](CMyD3DApplication&) {
        // A zoom box's view below the overview arms the back button.
        sSubView = g_aRooms[g_iCurrentRoom].RoomBoxViews[1].sBoxView;
        sParentView = g_aRooms[g_iCurrentRoom].RoomBoxViews[1].sBoxViewParent;
        EnterZoomBox(sSubView.c_str(), -1);
      });
  session.Step(
      "the camera is at the zoom box's view",
      [&](CMyD3DApplication& app) { return still(app) && sSubView == app.m_szCurrentBoxView; },
      [&](CMyD3DApplication& app) {
        bBackArmed = checked(app, MENUBUTTON_BACK);
        clickButton(app, MENUBUTTON_BACK);
      });
  session.Step(
      "the back button goes up to the parent view",
      [&](CMyD3DApplication& app) {
        bBackWentUp =
            !sParentView.empty() && sParentView == app.m_szCurrentBoxView && !checked(app, MENUBUTTON_BACK);
        return still(app) && bBackWentUp;
      },
      [&](CMyD3DApplication& app) { clickButton(app, MENUBUTTON_EXIT); });
  session.EndsByItself();
  const int iExitCode = session.Run();

  EXPECT_FALSE(session.TimedOut());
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

// The bar as a trainee sees it on a desktop (openbox, one monitor of 1920 x 1080): the main window
// covers the monitor exactly, without a frame; the screen shows every button of the bar whole, where
// the host drew it; and a click where the screen shows the exit button reaches it.
TEST(RealHost, WholeBarShowsAndAnswersUnderAWindowManager) {
  if (!InWindowManagerRun()) {
    RunUnderWindowManager(1920, 1080);
    return;
  }
  CRealHostSession session;
  RECT rcWindow{}, rcClient{};
  POINT ptClientOrigin{0, 0};  // where the client area's top left corner lies on the screen
  struct SShown {
    int iId;
    double dShare;  // of the button's pixels the screen shows as the host drew them
  };
  std::vector<SShown> shown;
  session.AboutPanelAway();
  session.Step(
      "the bar is drawn over the scene",
      session.AfterAFrame([](CMyD3DApplication& app) { return !app.m_bFlying; }),
      [&](CMyD3DApplication& app) {
        HWND hMain = app.m_ahMonitorWindow[0];
        GetWindowRect(hMain, &rcWindow);
        GetClientRect(hMain, &rcClient);
        POINT ptScreenOrigin{0, 0};  // the screen's origin in client coordinates
        ScreenToClient(hMain, &ptScreenOrigin);
        ptClientOrigin = {-ptScreenOrigin.x, -ptScreenOrigin.y};
        std::vector<uint32_t> drawn;
        UINT w = 0, h = 0;
        PlatformD3DReadPresentedImage(app.m_pd3dDevice[0], drawn, w, h);
        const QImage screen =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        for (int iId : {MENUBUTTON_BACK, MENUBUTTON_PAUSE, MENUBUTTON_MAP_WINDOW, MENUBUTTON_EXIT}) {
          const RECT rc = ButtonRect(app.m_pMenuButtons, iId);
          size_t nSame = 0, nAll = 0;
          for (LONG y = rc.top; y < rc.bottom; ++y)
            for (LONG x = rc.left; x < rc.right; ++x, ++nAll)
              if (x >= 0 && y >= 0 && x < LONG(w) && y < LONG(h) && x < screen.width() &&
                  y < screen.height() &&
                  (screen.pixel(x, y) & 0xFFFFFF) == (drawn[size_t(y) * w + size_t(x)] & 0xFFFFFF))
                ++nSame;
          shown.push_back({iId, nAll ? double(nSame) / double(nAll) : 0.0});
        }
        // The trainee clicks the middle of the exit button as the screen shows it.
        const RECT rcExit = ButtonRect(app.m_pMenuButtons, MENUBUTTON_EXIT);
        QWindow* pWindow = static_cast<QWindow*>(PlatformTestNativeWindow(hMain));
        const QPoint at = pWindow->mapFromGlobal(
            QPoint((rcExit.left + rcExit.right) / 2, (rcExit.top + rcExit.bottom) / 2));
        QTest::mouseMove(pWindow, at);
        QTest::mouseClick(pWindow, Qt::LeftButton, Qt::NoModifier, at);
      });
  session.EndsByItself();
  const int iExitCode = session.Run();

  EXPECT_FALSE(session.TimedOut()) << "the click did not reach the exit button";
  EXPECT_EQ(iExitCode, 0);
  EXPECT_EQ(rcWindow.left, 0);
  EXPECT_EQ(rcWindow.top, 0);
  EXPECT_EQ(rcWindow.right, 1920);
  EXPECT_EQ(rcWindow.bottom, 1080);
  EXPECT_EQ(ptClientOrigin.x, 0);
  EXPECT_EQ(ptClientOrigin.y, 0);
  EXPECT_EQ(rcClient.right, 1920);
  EXPECT_EQ(rcClient.bottom, 1080);
  ASSERT_EQ(shown.size(), 4u);
  for (const SShown& button : shown) EXPECT_GT(button.dShare, 0.95) << "button " << button.iId;
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sText, "Do you really want to quit the simulator?");
}
