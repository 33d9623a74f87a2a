// Windows for the message tests: one class whose procedure records what it receives, and a pump.
#pragma once

#include <QWindow>

#include <functional>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"

struct SReceived {
  HWND hWnd;
  UINT uMsg;
  WPARAM wParam;
  LPARAM lParam;
  LPARAM lExtraInfo;  // GetMessageExtraInfo while the message was handled
};

// Everything the recording procedure received, in order.
std::vector<SReceived>& Received();
// The received messages of these kinds only.
std::vector<SReceived> ReceivedOf(const std::vector<UINT>& kinds);
// What the recording procedure answers to a message (default: DefWindowProc).
void SetAnswer(UINT uMsg, std::function<LRESULT(HWND, WPARAM, LPARAM)> answer);

// Registers the class "Recording Window" (once).
void RegisterRecordingClass();
// Registers the recording class and makes a window (visible and borderless by default).
HWND MakeRecordingWindow(int x = 100, int y = 100, int w = 320, int h = 200,
                         DWORD dwStyle = WS_POPUP | WS_VISIBLE);
QWindow* QtWindowOf(HWND hWnd);

// Takes, translates and dispatches messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int iMilliseconds = 3000);
// Takes, translates and dispatches every message that is there now.
void PumpPending();

// Forgets the records, the answers, and destroys the windows made so far.
class CWindowTestScope {
 public:
  CWindowTestScope();
  ~CWindowTestScope();
};
