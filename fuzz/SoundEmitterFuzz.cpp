// Fuzz target of sound emitter descriptions as the sound library receives them: the input is a room's
// "RoomSoundEmitters" section (INFO text), read by the host's scene reader, which creates every emitter
// in the sound library the host binds by name; a few frames then switch the emitters and set their pitch
// from a module's 2D engine as the host's sound bridge does, set their volume, and update the library
// (the dummy audio driver plays nothing).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "framework/CFreeCamera.h"
#include "host/CSimModuleHolder.h"
#include "host/HostApplication.h"
#include "host/SoundLibrary.h"
#include "simmodule/CVostrel_Module.h"
#include "fuzz/FuzzSupport.h"

namespace {

using boost::property_tree::ptree;

CMyD3DApplication* g_pHostApp = nullptr;

// A 2D engine whose states and parameters take a fixed cycle of ordinary and extreme values: each
// name one by its text and the frame.
class CFuzzSoundEngine : public CQtDataTable_Interface {
 public:
  using CQtDataTable_Interface::GP;
  using CQtDataTable_Interface::GS;
  int GetStatesCount() override { return 1; }
  int GS(const char* szName) override { return int(std::hash<std::string>()(szName ? szName : "") % 5) - 1; }
  double GP(const char* szName) override { return Value(szName); }
  double Value(const char* szName) const {
    static const double s_adValues[] = {0.0,  1.0,  0.5,   -1.0, 2.0,      100.0,     1e-9, 1e9,
                                        -1e9, 1e30, -1e30, 3e38, HUGE_VAL, -HUGE_VAL, NAN,  0.25};
    const size_t n = sizeof(s_adValues) / sizeof(s_adValues[0]);
    return s_adValues[(std::hash<std::string>()(szName ? szName : "") + size_t(m_iFrame) * 5) % n];
  }
  int m_iFrame = 0;
};
CFuzzSoundEngine g_Engine;

// A wave of silence under "Sound\": 16-bit PCM of that many channels and samples a second.
void WriteWave(const char* szName, uint16_t uChannels, uint32_t uRate, uint32_t uFrames) {
  const uint32_t uData = uFrames * uChannels * 2;
  std::vector<uint8_t> a;
  auto u32 = [&](uint32_t u) {
    for (int i = 0; i < 4; ++i) a.push_back(uint8_t(u >> (8 * i)));
  };
  auto u16 = [&](uint16_t u) {
    a.push_back(uint8_t(u));
    a.push_back(uint8_t(u >> 8));
  };
  auto tag = [&](const char* sz) { a.insert(a.end(), sz, sz + 4); };
  tag("RIFF");
  u32(36 + uData);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(uChannels);
  u32(uRate);
  u32(uRate * uChannels * 2);
  u16(uint16_t(uChannels * 2));
  u16(16);
  tag("data");
  u32(uData);
  a.resize(a.size() + uData, 0);
  FuzzWriteFile(std::string("Sound/") + szName, a.data(), a.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  // The sample installation's waves, as short silent ones.
  WriteWave("PumpHum.wav", 1, 22050, 2205);
  WriteWave("ValveClick.wav", 2, 44100, 441);
  WriteWave("AlarmBeep.wav", 1, 8000, 800);
  // The application reads the work folder's configuration when it starts: an empty one.
  FuzzWriteFile("Config.sci", nullptr, 0);
  g_pHostApp = new CMyD3DApplication();
  g_pApp = g_pHostApp;
  g_pHostApp->m_HostConfig.bPlaySounds = true;
  g_pHostApp->m_apCameras[0] = new CFreeCamera();
  // The sound library the build made, bound by name as the host binds it.
  if (!LoadSoundLibrary(TOLVEK_FUZZ_RUN_DIR "/Auravel_DLL.dll")) {
    std::fprintf(stderr, "The sound library does not load.\n");
    std::abort();
  }
  // A module whose 2D engine drives the emitters it owns, in a holder without a plug-in library.
  g_SimModuleHolders.push_back(std::make_unique<CSimModuleHolder>(0, "Halcora", "", "Halcora_KRV", "", "", "",
                                                                  "", nullptr, 0, &g_SimModuleHostData));
  CVostrel_Module* pModule =
      new CVostrel_Module(0, "Halcora_KRV", "Halcora_3D_SMD.smd", "Halcora", "", "", "", 0, nullptr);
  pModule->m_pQDT = &g_Engine;
  g_SimModuleHolders.back()->m_pSimModule = pModule;
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  ptree emitters;
  try {
    std::istringstream in(std::string(reinterpret_cast<const char*>(pData), nSize));
    boost::property_tree::read_info(in, emitters);
  } catch (const boost::property_tree::ptree_error&) {
    return 0;
  }
  // Every input starts with a new engine, as the host starts sound, and no emitters.
  CHostConfig& config = g_pHostApp->m_HostConfig;
  g_SoundLibrary.pfnCleanupAudio();
  g_pHostApp->m_mapSoundEmitters.clear();
  config.bPlaySounds = true;
  g_pHostApp->InitSound();

  ptree rooms;
  ptree& room = rooms.add_child("ROOM", ptree());
  room.put("sRoomName", "SW_PumpRoom");
  room.put("sRoomsGroup", "SW");
  room.add_child("RoomSoundEmitters", emitters);
  g_pHostApp->LoadSdiSoundEmitters("Halcora", "Halcora.sdi", "Halcora_KRV", "Halcora_3D_SMD_KRV.smd", false,
                                   0, 0, rooms);
  for (int iFrame = 0; iFrame < 3 && config.bPlaySounds; ++iFrame) {
    g_Engine.m_iFrame = iFrame;
    for (const auto& entry : g_pHostApp->m_mapSoundEmitters) {
      const std::string sName(entry.first.begin(), entry.first.end());
      g_pHostApp->SetEmitterVolume(entry.first.c_str(), float(g_Engine.Value(("volume " + sName).c_str())));
    }
    g_pHostApp->m_fFrameElapsed = iFrame == 2 ? 2.0f : 0.033f;
    g_pHostApp->UpdateSound();
  }
  FuzzForgetBoxes();
  return 0;
}
