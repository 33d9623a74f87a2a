// A host station for the two-station test: the real host on the installation of its folder, serving commands
// from its input.
//   turn   the trainee's click on the wheel of the valve V_SW_08
//   quit   closes the main window
// It prints "ready" once the scene is up and, on a station that reports to station 1 over the
// integration link, its complete lists have gone out; then "V_SW_08 <state>" whenever the valve's state
// changes. It closes by itself two minutes after "ready" (loading may take long on a busy machine, so the
// time counts from then), in case the test that started it is gone.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <QTimer>

#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "simmodule/CSimModule_BoostIntegrationUDP.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"

namespace {

void Say(const std::string& sLine) {
  std::printf("%s\n", sLine.c_str());
  std::fflush(stdout);
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  QTimer timer;
  int iTicks = 0, iLastState = -99;
  bool bReady = false, bClosing = false;
  std::string sInput;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || bClosing) return;
    HWND hMain = pApp->m_ahMonitorWindow[0];
    if (bReady && ++iTicks > 2400) {
      bClosing = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (pApp->m_bLoading || !pApp->m_pMainEntity || g_SimModuleHolders.empty()) return;
    CMyTransformObjectContainter* pObjects = pApp->m_pMainEntity->m_pTransformObjects;
    auto* pModule = static_cast<CSimModule_BoostIntegrationUDP*>(g_SimModuleHolders.front()->m_pSimModule);
    if (!bReady) {
      if (pModule->m_iIntegrationServerVar > 1 && pModule->m_mapReportedTO.empty()) return;
      bReady = true;
      Say("ready");
    }
    const int iState = pObjects->GetStateNo("V_SW_08", -1);
    if (iState != iLastState) {
      iLastState = iState;
      Say("V_SW_08 " + std::to_string(iState));
    }
    pollfd input{0, POLLIN, 0};
    while (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP))) {
      char acBytes[256];
      const ssize_t n = read(0, acBytes, sizeof acBytes);
      if (n <= 0) break;
      sInput.append(acBytes, static_cast<size_t>(n));
    }
    for (size_t iEnd; (iEnd = sInput.find('\n')) != std::string::npos; sInput.erase(0, iEnd + 1)) {
      const std::string sCommand = sInput.substr(0, iEnd);
      if (sCommand == "turn") {
        pObjects->OnObjectClicked("V_SW_08_Wheel", 0.5f, 0.5f, 0, 0, false);
      } else if (sCommand == "quit") {
        bClosing = true;
        PostMessageA(hMain, WM_CLOSE, 0, 0);
      }
    }
  });
  timer.start(50);
  return HostWinMain(hInstance);
}
