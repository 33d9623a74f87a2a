// Entry point of the 3D host program Tolvek3D_KRV.
#include "platform/Windows.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  OutputDebugStringA("Tolvek3D_KRV: the host application is not built yet.\n");
  return 0;
}
