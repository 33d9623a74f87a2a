// CRealHostSession: the real host on the sample installation, driven step by step on its own message loop.
#include "tests/support/RealHostSession.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWindow>

#include "platform/PlatformTestHooks.h"
#include "host/HostApplication.h"
#include "scene/CXfileEntity.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"

namespace {

// How long a whole run may take, loading included, before the test fails: far above what a
// loaded machine needs, below the test's own time-out.
constexpr int kLimitSeconds = 180;
// How often the session looks at the host: often enough to see most frames.
constexpr int kPollMilliseconds = 20;

}  // namespace

CRealHostSession::CRealHostSession(const std::string& sArguments, const std::string& sFolder) {
  m_pCwd = std::make_unique<CScopedCurrentDir>(sFolder);
  PlatformSetCommandLine(sFolder + "/Tolvek3D_KRV" + (sArguments.empty() ? "" : " " + sArguments));
  TakeRecordedBoxes();
}

CRealHostSession::~CRealHostSession() = default;

CRealHostSession& CRealHostSession::Step(const std::string& sEvent, Condition until, Action act) {
  m_Steps.push_back({sEvent, std::move(until), std::move(act)});
  return *this;
}

CRealHostSession& CRealHostSession::Then(Action act) {
  return Step(
      "the next frame", [](CMyD3DApplication&) { return true; }, std::move(act));
}

CRealHostSession& CRealHostSession::AboutPanelAway() {
  return Then([](CMyD3DApplication& app) {
    if (!app.m_bAboutShown) return;
    SendMessageA(app.m_ahMonitorWindow[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(app.m_ahMonitorWindow[0], WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(app.m_bAboutShown) << "a click did not take the About panel away";
  });
}

CRealHostSession& CRealHostSession::ActivateWindow() {
  return Then([](CMyD3DApplication& app) {
    static_cast<QWindow*>(PlatformTestNativeWindow(app.m_ahMonitorWindow[0]))->requestActivate();
  });
}

CRealHostSession& CRealHostSession::EndsByItself() {
  m_bEndsByItself = true;
  return *this;
}

CRealHostSession::Condition CRealHostSession::AfterAFrame(Condition until) {
  auto pHeldSince = std::make_shared<int>(-1);
  return [this, until = std::move(until), pHeldSince](CMyD3DApplication& app) {
    if (!until(app)) {
      *pHeldSince = -1;
      return false;
    }
    if (*pHeldSince < 0) *pHeldSince = m_iFrames;
    return m_iFrames > *pHeldSince;
  };
}

CQtDataTable_Interface& CRealHostSession::Plant() {
  return *g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
}

int CRealHostSession::Run() {
  m_Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
  timer.start(kPollMilliseconds);
  const int iExitCode = HostWinMain(GetModuleHandleA(nullptr));
  timer.stop();
  return iExitCode;
}

void CRealHostSession::Close(CMyD3DApplication& app) {
  m_bClosing = true;
  PostMessageA(app.m_ahMonitorWindow[0], WM_CLOSE, 0, 0);
}

void CRealHostSession::Poll() {
  CMyD3DApplication* pApp = g_pApp;
  const bool bWindow = pApp && pApp->m_ahMonitorWindow[0];
  if (m_bClosing) return;
  if (!m_bTimedOut && std::chrono::steady_clock::now() > m_Deadline) {
    m_bTimedOut = true;
    const std::string sEvent = !m_bSceneUp                ? "the scene came up"
                               : m_iNext < m_Steps.size() ? m_Steps[m_iNext].sEvent
                                                          : "the program ended by itself";
    ADD_FAILURE() << "Waited " << kLimitSeconds << " s for the real host in vain: " << sEvent << " (step "
                  << m_iNext + 1 << " of " << m_Steps.size() << ")";
  }
  if (!bWindow) return;
  if (m_bTimedOut) {
    Close(*pApp);
    return;
  }
  // Steps look at the scene and the module: nothing is looked at while they are loaded, at the
  // start or again by a reload.
  if (pApp->m_bLoading || !pApp->m_pMainEntity || g_SimModuleHolders.empty() ||
      !g_SimModuleHolders.front()->m_pSimModule)
    return;
  if (!m_bSceneUp) {
    m_bSceneUp = true;
    m_fLastFrameTime = pApp->m_fAppTime;
    m_iFramesAtAction = 0;
    return;
  }
  // A frame ran since the last look when the application's time moved (a frame of no elapsed
  // time does nothing).
  if (pApp->m_fAppTime != m_fLastFrameTime) {
    m_fLastFrameTime = pApp->m_fAppTime;
    ++m_iFrames;
  }
  if (m_iFrames <= m_iFramesAtAction) return;
  if (m_iNext == m_Steps.size()) {
    if (!m_bEndsByItself) Close(*pApp);
    return;
  }
  // A step's condition or action that runs an event loop of its own (a dialog, a box) must not
  // start the next step meanwhile.
  if (m_bInStep) return;
  m_bInStep = true;
  if (m_Steps[m_iNext].until(*pApp)) {
    // The action runs from a copy: it may add steps.
    const Action act = m_Steps[m_iNext].act;
    ++m_iNext;
    m_iFramesAtAction = m_iFrames;
    if (act) act(*pApp);
  }
  m_bInStep = false;
}

void PostLeftClick(HWND hWindow, POINT pt) {
  const LPARAM lPoint = MAKELPARAM(pt.x, pt.y);
  PostMessageA(hWindow, WM_MOUSEMOVE, 0, lPoint);
  PostMessageA(hWindow, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
  PostMessageA(hWindow, WM_LBUTTONUP, 0, lPoint);
}

void FailOnRecordedBoxes() {
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;
}
