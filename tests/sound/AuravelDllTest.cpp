// Tests of the deliverable Auravel_DLL: its exports under the host's import names, run for real.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sound/Auravel_DLL.h"
#include "tests/sound/SoundTestFixture.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/TestSupport.h"

namespace {
// The library loaded from the run folder, with its exports found by their decorated names.
class AuravelDll : public ::testing::Test {
 protected:
  // SetUp loads the library from the run folder with RTLD_NOW, so an export that cannot be
  // resolved fails the load here rather than at its first call. RTLD_LOCAL keeps the library's
  // symbols out of the global scope, so each lookup is made through this handle only.
  void SetUp() override {
    m_hLibrary = dlopen((TestRunDir() + "/Auravel_DLL.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_hLibrary, nullptr) << dlerror();
    // Each name is the mangled form of the export's C++ signature, so a change to any parameter
    // type in the header makes its lookup return null and fail here. For example,
    // "_Z15Dll_UpdateAudiofi" stands for a function taking (float, int).
    Find(InitAudio, "_Z13Dll_InitAudiov");
    Find(CleanupAudio, "_Z16Dll_CleanupAudiov");
    Find(UpdateAudio, "_Z15Dll_UpdateAudiofi");
    Find(PauseAudio, "_Z14Dll_PauseAudiob");
    Find(SetReverb, "_Z13Dll_SetReverbi");
    Find(AddListener, "_Z15Dll_AddListenerffffff");
    Find(SetListenerPosition, "_Z23Dll_SetListenerPosition11D3DXVECTOR3");
    Find(SetListenerOrientFront, "_Z26Dll_SetListenerOrientFront11D3DXVECTOR3");
    Find(AddEmitter, "_Z14Dll_AddEmitterPKwii16EMITTER_TYPE_DLLfffS0_S0_S0_f");
    Find(SetEmitterStatus, "_Z20Dll_SetEmitterStatusPKwi");
    Find(SetEmitterPitch, "_Z19Dll_SetEmitterPitchPKwf");
    Find(SetEmitterVolume, "_Z20Dll_SetEmitterVolumePKwf");
    // The working directory is saved before it is changed so that TearDown can put it back. If
    // SetUp stopped before this line, the saved string stays empty and TearDown leaves the
    // directory alone.
    m_sOldDir = std::filesystem::current_path().string();
    // The sample installation's "Sound" folder lies in the run folder.
    std::filesystem::current_path(TestRunDir());
    // Draining the recorded message boxes here throws away any left by earlier tests, so each test
    // sees only its own.
    TakeRecordedBoxes();
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, so each step first checks that its
    // resource was actually obtained. Cleanup has to run before dlclose because CleanupAudio's
    // code lives in the library being unloaded.
    if (CleanupAudio) CleanupAudio();
    if (!m_sOldDir.empty()) std::filesystem::current_path(m_sOldDir);
    if (m_hLibrary) dlclose(m_hLibrary);
  }
  // A failed ASSERT inside Find returns only from Find, so SetUp goes on looking up the other
  // names. Google Test still records the fatal failure and skips the test body.
  template <typename F>
  void Find(F*& pFunction, const char* szName) {
    pFunction = reinterpret_cast<F*>(dlsym(m_hLibrary, szName));
    ASSERT_NE(pFunction, nullptr) << szName;
  }

  // The pointer types come from the header's declarations through decltype, so every call through
  // them is checked against the same signatures that the mangled names encode.
  decltype(&Dll_InitAudio) InitAudio = nullptr;
  decltype(&Dll_CleanupAudio) CleanupAudio = nullptr;
  decltype(&Dll_UpdateAudio) UpdateAudio = nullptr;
  decltype(&Dll_PauseAudio) PauseAudio = nullptr;
  decltype(&Dll_SetReverb) SetReverb = nullptr;
  decltype(&Dll_AddListener) AddListener = nullptr;
  decltype(&Dll_SetListenerPosition) SetListenerPosition = nullptr;
  decltype(&Dll_SetListenerOrientFront) SetListenerOrientFront = nullptr;
  decltype(&Dll_AddEmitter) AddEmitter = nullptr;
  decltype(&Dll_SetEmitterStatus) SetEmitterStatus = nullptr;
  decltype(&Dll_SetEmitterPitch) SetEmitterPitch = nullptr;
  decltype(&Dll_SetEmitterVolume) SetEmitterVolume = nullptr;

 private:
  void* m_hLibrary = nullptr;
  std::string m_sOldDir;
};

// No InitAudio is called, so every listed export must report 1 through ExpectNoEngine. A
// CleanupAudio with no engine must show no message box.
TEST_F(AuravelDll, EveryExportBeforeTheStartReturnsOne) {
  ExpectNoEngine({UpdateAudio, PauseAudio, SetReverb, AddListener, SetListenerPosition,
                  SetListenerOrientFront, AddEmitter, SetEmitterStatus, SetEmitterPitch, SetEmitterVolume});
  CleanupAudio();
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// The second pass shows that CleanupAudio leaves the library's global state ready for a new
// InitAudio in the same process.
TEST_F(AuravelDll, PlaysTheSampleSoundsTwiceInOneProcess) {
  for (int iRun = 0; iRun < 2; ++iRun) {
    SCOPED_TRACE(iRun);
    ASSERT_EQ(InitAudio(), S_OK);
    ASSERT_EQ(AddListener(0, 0, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 3, L"PumpHum.wav", nullptr, nullptr, 1.0f), S_OK);
    ASSERT_EQ(AddEmitter(L"Valve", 1, 0, ET_PLAY, 2, 0, 3, L"ValveClick.wav", nullptr, nullptr, 1.0f), S_OK);
    ASSERT_EQ(AddEmitter(L"Alarm", 2, 1, ET_START_LOOP_STOP, 0, 0, 30, L"ValveClick.wav", L"AlarmBeep.wav",
                         L"ValveClick.wav", 0.8f),
              S_OK);
    for (int iFrame = 0; iFrame < 6; ++iFrame) {
      ASSERT_EQ(SetListenerPosition({0, 1.7f, 0.5f * iFrame}), S_OK);
      ASSERT_EQ(SetListenerOrientFront({0, 0, 1}), S_OK);
      ASSERT_EQ(SetEmitterStatus(L"Pump", 1), S_OK);
      // Valve's status alternates between 0 and 1 each frame. Alarm is 1 for frames 0 to 3 and 0
      // for frames 4 and 5, so its status falls once during the run.
      ASSERT_EQ(SetEmitterStatus(L"Valve", iFrame % 2), S_OK);
      ASSERT_EQ(SetEmitterStatus(L"Alarm", iFrame < 4 ? 1 : 0), S_OK);
      ASSERT_EQ(SetEmitterPitch(L"Pump", 0.8f + 0.1f * iFrame), S_OK);
      // The int argument is 1 for frames 0 to 2 and 2 for frames 3 to 5.
      ASSERT_EQ(UpdateAudio(0.02f, iFrame < 3 ? 1 : 2), S_OK);
    }
    EXPECT_EQ(SetReverb(27), S_OK);
    EXPECT_TRUE(TakeRecordedBoxes().empty());

    // An unknown emitter name makes the setter return 1 and show exactly one box that names the
    // emitter and the setter.
    EXPECT_EQ(SetEmitterVolume(L"Horn", 1.0f), 1);
    const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, "Sound emitter \"Horn\" not found in SetEmitterVolume()!\n");

    CleanupAudio();
    // After CleanupAudio, UpdateAudio answers 1 just as it does before any start.
    EXPECT_EQ(UpdateAudio(0.02f, 1), 1);
  }
}

// StandardErrorWhileAllocationsFail runs the lambda while allocations fail and returns what was
// written to standard error. Each export must catch std::bad_alloc, write a line naming itself and
// the exception, and return E_FAIL.
TEST_F(AuravelDll, RunningOutOfMemoryInsideAnExportGivesEFailAndADebuggerLine) {
  ASSERT_EQ(InitAudio(), S_OK);
  ASSERT_EQ(AddEmitter(L"Pump", 1, 0, ET_LOOP, 0, 0, 3, L"PumpHum.wav", nullptr, nullptr, 1.0f), S_OK);
  HRESULT hrStatus = S_OK;
  HRESULT hrAdd = S_OK;
  const std::string sDebugOutput = StandardErrorWhileAllocationsFail([&] {
    hrStatus = SetEmitterStatus(L"Pump", 1);
    hrAdd = AddEmitter(L"Valve", 1, 0, ET_PLAY, 2, 0, 3, L"ValveClick.wav", nullptr, nullptr, 1.0f);
  });
  EXPECT_EQ(hrStatus, E_FAIL);
  EXPECT_EQ(hrAdd, E_FAIL);
  EXPECT_NE(sDebugOutput.find("Dll_SetEmitterStatus failed: std::bad_alloc\n"), std::string::npos)
      << sDebugOutput;
  EXPECT_NE(sDebugOutput.find("Dll_AddEmitter failed: std::bad_alloc\n"), std::string::npos) << sDebugOutput;
  // The engine goes on working.
  EXPECT_EQ(SetEmitterStatus(L"Pump", 1), S_OK);
  EXPECT_EQ(UpdateAudio(0.02f, 1), S_OK);
}
}  // namespace
