// The windows behind HWND values: each window's Win32 record and its Qt window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Win32Window.h"
#include "core/WindowClass.h"

class QWindow;
class QWidget;

namespace TolvekPlatform {

class CFrameworkWindow;

struct SWindowRecord {
  HWND hWnd = nullptr;
  SWindowClass windowClass;
  WNDPROC pfnWndProc = nullptr;
  DWORD dwStyle = 0;  // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE are read from the window
  DWORD dwExStyle = 0;
  std::string sTitle;
  HMENU hMenu = nullptr;
  HINSTANCE hInstance = nullptr;
  HWND hParent = nullptr;  // WS_CHILD windows
  HWND hOwner = nullptr;   // other windows
  DWORD dwThreadId = 0;    // the thread that created the window
  LONG_PTR lUserData = 0;
  LONG_PTR lId = 0;
  std::vector<unsigned char> extraBytes;
  CFrameworkWindow* pWindow = nullptr;
  // A dialog or box the layer draws with a Qt widget (no framework window): placed and measured
  // through the widget.
  QWidget* pWidget = nullptr;
  bool bInvalid = false;
  bool bDestroying = false;
  // What WM_SIZE and WM_MOVE last told the window procedure.
  int iReportedWidth = -1, iReportedHeight = -1;
  int iReportedX = INT32_MIN, iReportedY = INT32_MIN;
  WPARAM uReportedState = SIZE_RESTORED;
  // A framed window placed before a window manager framed it: its frame rectangle as asked for,
  // to place it again once its frame margins are known.
  bool bFramePending = false;
  int iPlacedX = 0, iPlacedY = 0, iPlacedWidth = 0, iPlacedHeight = 0;
};

// Window records live on the thread that owns the windows; IsLiveWindow may be asked anywhere.
HWND RegisterWindowRecord(std::unique_ptr<SWindowRecord> pRecord);
SWindowRecord* FindWindowRecord(HWND hWnd);
bool IsLiveWindow(HWND hWnd);
void UnregisterWindowRecord(HWND hWnd);
// Every window in creation order.
std::vector<HWND> AllWindows();
// The window of a Qt window, or null when it is none of the layer's.
HWND WindowOfQtWindow(const QWindow* pWindow);

// Tells every top-level window with WM_ACTIVATEAPP that the application became active or
// inactive, once per change.
void ReportApplicationActive(bool bActive);

// Places a framed window again at the frame rectangle it was asked for, once a window manager has
// given it a frame that was not known when it was placed.
void PlaceAgainOnceFramed(HWND hWnd);

// Whether the application may activate a window it shows, without a click on it.
bool MayTakeForeground();

// Destroys the Qt side of every window and timer before the application object goes.
void ReleaseAllWindows();
void ReleaseAllTimers();

// True on the thread that runs the Qt application object (the windows' thread).
bool IsWindowThread();

}  // namespace TolvekPlatform
