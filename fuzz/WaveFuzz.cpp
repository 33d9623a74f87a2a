// Fuzz target of the RIFF WAVE reader: the input is a wave file under "Sound\", loaded into the sound
// library's wave cache as an emitter's wave is loaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sound/SoundEngine.h"
#include "sound/WaveCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  if (FAILED(InitAudio())) {
    std::fprintf(stderr, "The sound engine does not start.\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Sound/Input.wav", pData, nSize);
  LoadWavFile(L"Input.wav");
  // The next input is read again, not taken from the cache.
  g_pSoundEngine->mapWaves.clear();
  return 0;
}
