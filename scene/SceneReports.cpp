// Scene error reports: the clipboard copy, message box and debugger output of names not found.
#include "scene/SceneReports.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Windows.h"
#include "framework/CD3DApplication.h"
#include "scene/CopyTextToClipboard.h"

namespace {

struct SPendingReport {
  bool bHasClipboard;
  std::string sClipboard;
  std::string sText;
  std::string sCaption;
  UINT uType;
  bool bOwnedByMainWindow;
  bool bCloseApplication;
};

std::mutex g_ReportsMutex;
std::vector<SPendingReport> g_aPendingReports;
// Static initialisation runs on the thread that loads the program or the plug-in, which is the
// main thread; the containers confirm it when they are created.
std::thread::id g_MainThread = std::this_thread::get_id();
std::mutex g_MainThreadMutex;

// The clipboard copy, the box and the closing; the debugger output is written by the caller.
void Show(const SPendingReport& report) {
  if (report.bHasClipboard) CopyTextToClipboard(report.sClipboard.c_str());
  MessageBoxA(report.bOwnedByMainWindow ? g_hFrameworkMainWindow : nullptr, report.sText.c_str(),
              report.sCaption.c_str(), report.uType);
  if (report.bCloseApplication && g_hFrameworkMainWindow)
    PostMessageA(g_hFrameworkMainWindow, WM_CLOSE, 0, 0);
}

}  // namespace

void FormatSceneMessage(char (&szOut)[256], const char* szFormat, const char* szName) {
  std::snprintf(szOut, sizeof(szOut), szFormat, szName ? szName : "");
}

void SetSceneMainThread() {
  std::lock_guard<std::mutex> lock(g_MainThreadMutex);
  g_MainThread = std::this_thread::get_id();
}

bool IsSceneMainThread() {
  std::lock_guard<std::mutex> lock(g_MainThreadMutex);
  return g_MainThread == std::this_thread::get_id();
}

void ReportSceneError(const char* szClipboard, const char* szText, const char* szCaption, UINT uType,
                      bool bOwnedByMainWindow, bool bCloseApplication) {
  SPendingReport report{szClipboard != nullptr,
                        szClipboard ? szClipboard : "",
                        szText ? szText : "",
                        szCaption ? szCaption : "",
                        uType,
                        bOwnedByMainWindow,
                        bCloseApplication};
  if (IsSceneMainThread()) {
    Show(report);
    OutputDebugStringA(report.sText.c_str());
    return;
  }
  OutputDebugStringA(report.sText.c_str());
  std::lock_guard<std::mutex> lock(g_ReportsMutex);
  g_aPendingReports.push_back(std::move(report));
}

void FlushSceneReports() {
  if (!IsSceneMainThread()) return;
  std::vector<SPendingReport> aReports;
  {
    std::lock_guard<std::mutex> lock(g_ReportsMutex);
    aReports.swap(g_aPendingReports);
  }
  for (const SPendingReport& report : aReports) Show(report);
}
