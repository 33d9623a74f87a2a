// Entry point of the 3D host program Tolvek3D_KRV.
#include "platform/Windows.h"
#include "host/HostWinMain.h"

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) { return HostWinMain(hInstance); }
