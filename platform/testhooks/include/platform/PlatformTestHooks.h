// Hooks through which tests observe and steer the platform layer: boxes, command line, monitors.
#pragma once

#include <string>
#include <vector>

#include "platform/Win32Types.h"

struct SRecordedMessageBox {
  std::string sCaption;  // UTF-8
  std::string sText;     // UTF-8, line feeds kept
  UINT uType = 0;
  int iAnswer = 0;
};

// Boxes answered by the "auto" policy since the last clear, in order.
TOLVEK_PLATFORM_EXPORT std::vector<SRecordedMessageBox> PlatformRecordedMessageBoxes();
TOLVEK_PLATFORM_EXPORT void PlatformClearRecordedMessageBoxes();
// Answer given by the "auto" policy from now on instead of each box's default button, for
// boxes that have that button (others still get their default); 0 goes back to the default.
TOLVEK_PLATFORM_EXPORT void PlatformSetMessageBoxAnswer(int iAnswer);

// The layer's own conversions to wide text, which its wide calls and resource strings use: from
// UTF-8 up to the terminating zero (a malformed sequence becomes U+FFFD, a null pointer an empty
// text), and from UTF-16 (surrogate pairs join into one character, a lone surrogate stays).
TOLVEK_PLATFORM_EXPORT std::wstring PlatformUtf8ToWide(const char* szText);
TOLVEK_PLATFORM_EXPORT std::wstring PlatformUtf16ToWide(const std::u16string& sText);

// The command line GetCommandLine reports from now on (the whole line, program path first).
TOLVEK_PLATFORM_EXPORT void PlatformSetCommandLine(const std::string& sCommandLine);

// A monitor of a fake desktop; a work area left empty is the whole monitor.
struct SFakeMonitor {
  RECT rcMonitor{};
  RECT rcWork{};
  bool bPrimary = false;
  int iRefreshRate = 60;
  int iBitsPerPixel = 32;
};
// Monitors the layer reports from now on instead of the desktop's screens (the primary one
// first, the others in the given order); an empty list goes back to the screens.
TOLVEK_PLATFORM_EXPORT void PlatformSetFakeMonitors(const std::vector<SFakeMonitor>& monitors);

// The Qt window (a QWindow*) behind a window handle, for tests that drive a window with Qt's
// test functions; null when the handle names no window.
TOLVEK_PLATFORM_EXPORT void* PlatformTestNativeWindow(HWND hWnd);

// While on, every time a window's GDI picture is put on the window, the window's framebuffer is
// read back (before the swap) and kept with the window: what other windows of the display may
// cover on the screen.
TOLVEK_PLATFORM_EXPORT void PlatformGdiCaptureShown(bool bCapture);
// The last read-back picture of the window, 0xAARRGGBB values row by row from the top left. False
// when none was kept.
TOLVEK_PLATFORM_EXPORT bool PlatformGdiShownPixels(HWND hWnd, std::vector<uint32_t>& pixels, int& iWidth,
                                                   int& iHeight);
