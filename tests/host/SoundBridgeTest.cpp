// The host's sound bridge: the sound library bound by name (a recording stub), the listener, the modules'
// emitters driven from their 2D engines, and a failing library switching sound off.
#include <stdlib.h>

#include <string>
#include <vector>

#include "HostFrameSupport.h"
#include "framework/CFreeCamera.h"
#include "host/SoundLibrary.h"

namespace {

// Passes its arguments straight to the description's constructor, in the same order.
CSoundEmitterDescription Emitter(const char* szState, const char* szPitchVar, const char* szOwner,
                                 float fScale, float fPitchMin, float fPitchMax, float fInputMin,
                                 float fInputMax) {
  return CSoundEmitterDescription(szState, szPitchVar, szOwner, fScale, fPitchMin, fPitchMax, fInputMin,
                                  fInputMax);
}

TEST(EmitterPitch, MapsTheClampedInputOntoThePitchRange) {
  struct SRow {
    float fInputMin, fInputMax, fInput, fPitch;
  };
  const SRow rows[] = {
      {0, 100, 50, 1.25f},
      {0, 100, 150, 2.0f},
      {0, 100, -10, 0.5f},
      {0, 100, 0, 0.5f},
      {0, 100, 100, 2.0f},
      // An input range without width gives the low pitch instead of dividing by zero.
      {5, 5, 5, 0.5f},
      {5, 5, 80, 0.5f},
  };
  // Streams the row's range and input into the failure message, so a failing row can be told apart
  // from the others.
  for (const SRow& r : rows)
    EXPECT_FLOAT_EQ(EmitterPitch(Emitter("", "", "", 1, 0.5f, 2.0f, r.fInputMin, r.fInputMax), r.fInput),
                    r.fPitch)
        << r.fInputMin << ".." << r.fInputMax << " input " << r.fInput;
}

// A 2D engine with a pump running at 150 % of its speed range.
class CPumpTable : public CQtDataTable_Interface {
 public:
  // Returning 0 stands for an engine whose states are not loaded yet; the test changes this field
  // in the middle of a run.
  int GetStatesCount() override { return m_iStates; }
  // Only the pump's run state reads 2 and only its speed reads 150; every other name gives 0. Fan
  // asks for the same state, so it stays silent only because of its owner.
  int GS(const char* szName) override { return std::string(szName) == "s_PumpRun" ? 2 : 0; }
  double GP(const char* szName) override { return std::string(szName) == "p_PumpSpeed" ? 150.0 : 0.0; }
  int m_iStates = 3;
};

class SoundBridgeTest : public CHostFrameTest {
 protected:
  // Switches sound on in the host configuration, so the start path reaches the library.
  std::string ConfigKeys() const override { return " bPlaySounds 1\n"; }
  void SetUp() override {
    CHostFrameTest::SetUp();
    // The library file is the stub, placed under the name the host loads; the missing-library case
    // deletes this copy.
    CopyStub("StubSound.so", "Auravel_DLL.so");
  }
  void TearDown() override {
    // Unloads the library and clears the stub's failure mode before the base class tears down, so
    // no test inherits a failing stub.
    FreeSoundLibrary();
    unsetenv("TOLVEK_STUB_SOUND");
    CHostFrameTest::TearDown();
  }
  // The lines the stub sound library logged.
  std::vector<std::string> SoundLog() const {
    std::vector<std::string> lines;
    // rfind from position 0 is a prefix test: only lines that begin with "sound " are kept, which
    // drops plug-in and engine lines from the same log.
    for (const std::string& s : StubLog())
      if (s.rfind("sound ", 0) == 0) lines.push_back(s);
    return lines;
  }
};

TEST_F(SoundBridgeTest, StartBindsTheLibraryByNameAndPlacesTheListenerAtTheOrigin) {
  m_pApp->InitApplication();
  // Start logs exactly two lines, init and then a listener at 0 0 0 with front 0 0 0, and shows no
  // box.
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"sound init", "sound listener 0 0 0 0 0 0"}));
  EXPECT_TRUE(m_pApp->m_HostConfig.bPlaySounds);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  // The forwarders the modules call reach the library.
  EXPECT_EQ(m_pApp->AddEmitter(L"Hum", 2, 1, ET_LOOP, 0, 0, 0, L"Hum.wav", L"", L"", 1.0f), 0);
  EXPECT_EQ(m_pApp->SetEmitterVolume(L"Hum", 0.5f), 0);
  EXPECT_NE(IndexOf(SoundLog(), "sound emitter Hum 2 1 1 Hum.wav"), -1);
  EXPECT_NE(IndexOf(SoundLog(), "sound volume Hum 0.5"), -1);
}

TEST_F(SoundBridgeTest, EachFrameMovesTheListenerAndDrivesTheOwnModulesEmitters) {
  m_pApp->InitSound();
  CPumpTable table;
  AddModule("Pump", &table);
  auto& emitters = m_pApp->m_mapSoundEmitters;
  // Hum is driven from the pump: its state 2 becomes its status, and the speed 150, clamped to the
  // 0..100 range, gives the top pitch 2.
  emitters.emplace(L"Hum", Emitter("s_PumpRun", "p_PumpSpeed", "Pump", 1, 0.5f, 2.0f, 0, 100));
  // Click has no state and no pitch variable, and it logs only a pitch, 1.25.
  emitters.emplace(L"Click", Emitter("", "", "Pump", 50, 0.5f, 2.0f, 0, 100));  // never switched
  // Fan's owner is not a loaded module, so no line for it is expected.
  emitters.emplace(L"Fan", Emitter("s_PumpRun", "", "OtherModule", 1, 0.5f, 2.0f, 0, 1));
  m_pApp->m_apCameras[0]->SetPositionAndLook(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 1));
  // The update line reports this room group, here 4.
  g_iCurrentRoomGroup = 4;
  // Clears earlier boxes so the final check covers only these two frames.
  TakeRecordedBoxes();
  const size_t iBefore = SoundLog().size();

  Frame(0.04f);
  std::vector<std::string> log = SoundLog();
  // Drops the lines logged before the frame; the cast gives the iterator a signed offset.
  log.erase(log.begin(), log.begin() + static_cast<long>(iBefore));
  // Each frame logs the listener's position and front from the camera, then the emitters with
  // Click ahead of Hum, then the library update with the room group.
  EXPECT_EQ(log,
            (std::vector<std::string>{"sound position 1 2 3", "sound front 0 0 1", "sound pitch Click 1.25",
                                      "sound status Hum 2", "sound pitch Hum 2", "sound update 4"}));
  // The module's own audio hook ran in the same frame.
  EXPECT_NE(IndexOf(StubLog(), "plugin audio Pump"), -1);

  // A 2D engine without states yet leaves the emitters as they are.
  table.m_iStates = 0;
  Frame(0.04f);
  log = SoundLog();
  // A second frame with zero states still updates the library, so there are two update lines, but
  // it sends Hum no new status.
  EXPECT_EQ(CountOf(log, "sound status Hum 2"), 1);
  EXPECT_EQ(CountOf(log, "sound update 4"), 2);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SoundBridgeTest, FailuresSwitchSoundOffWithOneBoxAndNoFurtherCalls) {
  struct SCase {
    const char* szMode;  // the stub's failure; empty: no library in the folder
    const char* szText;
    std::vector<std::string> startLog;
  };
  // With init-fails, the listener call still follows the failed init, and after that no frame
  // reaches the library. With update-fails, the first frame's calls happen and nothing after them.
  // With no library, nothing is logged at all.
  const SCase cases[] = {
      {"init-fails",
       "Sound card not found or sound card drivers problem.\n",
       {"sound init", "sound listener 0 0 0 0 0 0"}},
      {"update-fails",
       "Dll_UpdateAudio() function problem.\n",
       {"sound init", "sound listener 0 0 0 0 0 0", "sound position 0 0 0", "sound front 0 0 1",
        "sound update 0"}},
      {"", "The sound library \"Auravel_DLL\" could not be loaded.\nThe simulator runs without sound.\n", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.szMode);
    // Each case starts from an unloaded library, an empty stub log, sound switched on, the camera
    // at the origin and room 0.
    FreeSoundLibrary();
    WriteFile("stub.log", "");
    // Only the last case removes the library file, and the file is not restored, so this case must
    // stay last.
    if (!*c.szMode) std::remove((m_sDir + "/Auravel_DLL.so").c_str());
    setenv("TOLVEK_STUB_SOUND", c.szMode, 1);
    m_pApp->m_HostConfig.bPlaySounds = true;
    m_pApp->m_apCameras[0]->SetPositionAndLook(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    g_iCurrentRoomGroup = 0;
    TakeRecordedBoxes();

    m_pApp->InitSound();
    // Three frames show that the calls stop after the failure instead of repeating.
    for (int i = 0; i < 3; ++i) Frame(0.04f);
    EXPECT_EQ(SoundLog(), c.startLog);
    // Every failure switches sound off in the configuration and raises exactly one box, captioned
    // Sound card error.
    EXPECT_FALSE(m_pApp->m_HostConfig.bPlaySounds);
    const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, c.szText);
    EXPECT_EQ(boxes[0].sCaption, "Sound card error");
  }
}

TEST_F(SoundBridgeTest, SoundSwitchedOffInTheConfigurationMakesNoCalls) {
  // With sound off before start, the start, the frames and the shutdown log no sound line and
  // raise no box.
  m_pApp->m_HostConfig.bPlaySounds = false;
  m_pApp->InitApplication();
  for (int i = 0; i < 3; ++i) Frame(0.04f);
  m_pApp->ShutdownApplication();
  EXPECT_TRUE(SoundLog().empty());
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SoundBridgeTest, ShutdownCleansUpWhileSoundIsOn) {
  m_pApp->InitSound();
  m_pApp->ShutdownApplication();
  // The last sound call at shutdown is the library cleanup.
  EXPECT_EQ(SoundLog().back(), "sound cleanup");
}

}  // namespace
