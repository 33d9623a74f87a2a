// Test fixture of the scene-description readers: an application with a mesh entity, scene files and X files
// in module folders, and a recording stand-in of the sound library's emitter registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene/CXfileEntity.h"
#include "scene/CRoom.h"
#include "tests/config/ConfigTestFixture.h"

// One Dll_AddEmitter call the stand-in received.
struct SEmitterCall {
  std::wstring sName;
  int iRoomId;
  int bHeardEverywhere;
  int eType;
  float x, y, z;
  std::wstring sWave1, sWave2, sWave3;
  float fVolume;
};
// The calls since the last Take, then forgets them.
std::vector<SEmitterCall> TakeEmitterCalls();
// While it lives, the application's emitter registrations go to the stand-in.
class CRecordedEmitters {
 public:
  CRecordedEmitters();
  ~CRecordedEmitters();
  CRecordedEmitters(const CRecordedEmitters&) = delete;
  CRecordedEmitters& operator=(const CRecordedEmitters&) = delete;
};

// The application reads scenes on one 1920 x 1080 monitor without map fitting; a mesh entity
// without devices holds the meshes (on the CPU) and the scene objects.
class SceneTest : public ConfigTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<CRecordedEmitters> m_pRecordedEmitters;

  // Copies the fixture module folder (tests/config/data/<sModule>) into the test's folder.
  void CopyModule(const std::string& sModule);
  // Writes the sample plant's small meshes into the module folder: PumpRoom.x (the valve
  // V_SW_08 with its wheel, lamps and push-buttons) and Valves.x (the valve V_SW_11).
  void WritePumpMeshes(const std::string& sModule);
  // Writes a scene file whose Rooms_Section holds sRooms.
  void WriteScene(const std::string& sModule, const std::string& sFile, const std::string& sRooms);
  HRESULT LoadScene(const std::string& sModule, const std::string& sFile, int iModule = 0,
                    bool bReload = false);
  // Writes sRooms as "Module/Scene.sdi" and loads it as module 0.
  HRESULT LoadRooms(const std::string& sRooms);

  // The frame of that name in the first monitor's hierarchy; null when there is none.
  SMeshFrame* FindFrame(const char* szName);
  CXfileEntity& Entity() { return *m_pApp->m_pMainEntity; }
};
