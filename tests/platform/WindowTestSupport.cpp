// Windows for the message tests: one class whose procedure records what it receives, and a pump.
#include "WindowTestSupport.h"

#include <map>

namespace {
// One answer per message kind. A second SetAnswer for the same kind replaces the first, and
// CWindowTestScope clears them all.
std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> g_answers;
// Only windows made by MakeRecordingWindow are listed here for CWindowTestScope to destroy.
// Windows made with CreateWindowExA directly are not tracked.
std::vector<HWND> g_windows;

// The message is recorded before any answer runs, so refused and answered messages show up in
// Received() as well.
LRESULT RecordingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Received().push_back({hWnd, uMsg, wParam, lParam, GetMessageExtraInfo()});
  auto it = g_answers.find(uMsg);
  if (it != g_answers.end()) return it->second(hWnd, wParam, lParam);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace

std::vector<SReceived>& Received() {
  static std::vector<SReceived> v;
  return v;
}

// Walks Received() once in order, so matches come out in arrival order whatever the order of
// kinds.
std::vector<SReceived> ReceivedOf(const std::vector<UINT>& kinds) {
  std::vector<SReceived> out;
  for (const SReceived& r : Received())
    for (UINT k : kinds)
      if (r.uMsg == k) out.push_back(r);
  return out;
}

void SetAnswer(UINT uMsg, std::function<LRESULT(HWND, WPARAM, LPARAM)> answer) {
  g_answers[uMsg] = std::move(answer);
}

void RegisterRecordingClass() {
  static bool s_bRegistered = false;
  // The flag is set only when registration succeeds, so a failed registration is tried again on
  // the next call.
  if (s_bRegistered) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordingProc;
  // These 16 extra bytes are what the window-long tests write at offset 8.
  wc.cbWndExtra = 16;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "Recording Window";
  s_bRegistered = RegisterClassExA(&wc) != 0;
}

HWND MakeRecordingWindow(int x, int y, int w, int h, DWORD dwStyle) {
  RegisterRecordingClass();
  HWND hWnd = CreateWindowExA(0, "Recording Window", "Recording", dwStyle, x, y, w, h, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (hWnd) g_windows.push_back(hWnd);
  return hWnd;
}

QWindow* QtWindowOf(HWND hWnd) { return static_cast<QWindow*>(PlatformTestNativeWindow(hWnd)); }

bool PumpUntil(const std::function<bool()>& done, int iMilliseconds) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done()) {
    // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps. The
    // condition is checked again before each message is taken.
    if (GetTickCount() - start > static_cast<DWORD>(iMilliseconds)) return false;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      // When the queue is empty, the loop sleeps briefly instead of spinning.
      Sleep(1);
    }
  }
  return true;
}

void PumpPending() {
  MSG msg;
  // Messages posted while dispatching are taken in the same loop. It ends only when the queue is
  // empty.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

CWindowTestScope::CWindowTestScope() {
  Received().clear();
  g_answers.clear();
}

// Windows are destroyed first and the queue is pumped afterwards, so messages produced by
// destruction are handled. The records are cleared last, so the next test starts empty.
CWindowTestScope::~CWindowTestScope() {
  for (HWND h : g_windows)
    if (IsWindow(h)) DestroyWindow(h);
  g_windows.clear();
  PumpPending();
  Received().clear();
  g_answers.clear();
}
