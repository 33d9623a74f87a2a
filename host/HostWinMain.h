// HostWinMain: the program entry of the 3D host, run by the program's WinMain.
#pragma once

#include "platform/Windows.h"

// Builds the application object, starts it (with or without 3D), runs the message loop and
// tears everything down again. The message loop's exit code, or -1 when the start fails.
int HostWinMain(HINSTANCE hInstance);
