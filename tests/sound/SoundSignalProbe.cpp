// A program with the sound engine started, for the termination test: prints "ready" once the engine
// runs, then waits in its message loop until it is ended.
#include <cstdio>

#include "platform/Windows.h"
#include "sound/SoundEngine.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (FAILED(InitAudio())) return 2;
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
