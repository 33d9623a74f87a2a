// The process-wide start of the platform layer: the one Qt application object and the program entry.
#pragma once

#include "platform/Win32Types.h"

// Creates the process's one Qt application object (widgets capable) unless one exists, and
// sets the numeric locale to "C". Returns true when this call created it.
TOLVEK_PLATFORM_EXPORT bool PlatformInitialize(int& argc, char** argv);
// Deletes the application object that PlatformInitialize created.
TOLVEK_PLATFORM_EXPORT void PlatformShutdown();

// Signature of the host program's Windows-style entry point.
typedef int (*PFN_WINMAIN)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

// Runs a program the way Windows starts one: creates the application object unless one
// exists, keeps the command line (for GetCommandLine), calls winMain with the program's
// module handle and the arguments after the program's path (quoted where they hold
// blanks), and turns an escaping exception into a logged box and a non-zero exit code.
TOLVEK_PLATFORM_EXPORT int PlatformRunWinMain(int argc, char** argv, PFN_WINMAIN winMain);
