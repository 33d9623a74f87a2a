// A program with the sound engine started: for the termination test it prints "ready" once the
// engine runs and waits in its message loop until it is ended; as a reference engine it counts
// its engine's processing passes for the engine tests.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <FAudio.h>

#include "platform/Windows.h"
#include "sound/SoundEngine.h"

namespace {

// The passes the engine has finished, counted on its device thread.
std::mutex g_mutex;
std::condition_variable g_passed;
long g_nPasses = 0;

void OnProcessingPassEnd(FAudioEngineCallback*) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_nPasses;
  }
  g_passed.notify_all();
}

// For each input line "passes N": answers "done" once the engine has finished N more passes, or
// "late" when it has not within ten seconds. Ends at the end of the input.
int RunAsReference() {
  FAudioEngineCallback callback = {};
  callback.OnProcessingPassEnd = OnProcessingPassEnd;
  if (FAudio_RegisterForCallbacks(g_pSoundEngine->pXAudio2, &callback) != 0) return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  char szLine[64];
  while (std::fgets(szLine, sizeof szLine, stdin)) {
    int nWanted = 0;
    if (std::sscanf(szLine, "passes %d", &nWanted) != 1) continue;
    std::unique_lock<std::mutex> lock(g_mutex);
    const long nTarget = g_nPasses + nWanted;
    const bool bDone =
        g_passed.wait_for(lock, std::chrono::seconds(10), [nTarget] { return g_nPasses >= nTarget; });
    lock.unlock();
    std::printf(bDone ? "done\n" : "late\n");
    std::fflush(stdout);
  }
  FAudio_UnregisterForCallbacks(g_pSoundEngine->pXAudio2, &callback);
  CleanupAudio();
  return 0;
}

}  // namespace

// With "reference" on the command line the program is a reference engine; otherwise the
// termination test's program.
int WinMain(HINSTANCE, HINSTANCE, LPSTR szCmdLine, int) {
  if (FAILED(InitAudio())) return 2;
  if (szCmdLine && std::strstr(szCmdLine, "reference")) return RunAsReference();
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
