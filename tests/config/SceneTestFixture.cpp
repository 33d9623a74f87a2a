// Test fixture of the scene-description readers: an application with a mesh entity, scene files and X files
// in module folders, and a recording stand-in of the sound library's emitter registration.
#include "tests/config/SceneTestFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "scene/CERCScreen.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "host/SoundLibrary.h"
#include "tests/support/XFileWriter.h"

namespace {

std::vector<SEmitterCall> g_aEmitterCalls;

// Builds a fresh identity matrix; every frame the fixture writes carries it, so the meshes keep
// the coordinates given in their vertices.
D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// A frame holding one small square mesh of that name.
SXObject FrameWithSquare(const std::string& sFrame, const std::string& sMesh) {
  // A unit square in the z = 0 plane with corners (0,0,0), (0,1,0), (1,1,0) and (1,0,0), stored as
  // one four-index face.
  SXObject mesh =
      XMesh(sMesh, {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(1, 0, 0)},
            {{0, 1, 2, 3}});
  // One white, unnamed material, with face 0 mapped to material 0.
  mesh.Child(XMeshMaterialList(1, {0}).Child(
      XMaterial("", {1, 1, 1, 1}, 0.0f, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0))));
  SXObject frame = XFrame(sFrame, Identity());
  frame.Child(std::move(mesh));
  return frame;
}

}  // namespace

namespace {

// The sound library's registration, recorded instead of played.
HRESULT RecordAddEmitter(const wchar_t* szName, int iRoomId, int bHeardEverywhere, EMITTER_TYPE_DLL eType,
                         float fX, float fY, float fZ, const wchar_t* szWave1, const wchar_t* szWave2,
                         const wchar_t* szWave3, float fVolume) {
  // A std::wstring cannot be built from a null pointer, so a missing wave name is stored as the
  // text "(null)", which a test can compare against.
  g_aEmitterCalls.push_back({szName, iRoomId, bHeardEverywhere, int(eType), fX, fY, fZ,
                             szWave1 ? szWave1 : L"(null)", szWave2 ? szWave2 : L"(null)",
                             szWave3 ? szWave3 : L"(null)", fVolume});
  // 0 is S_OK, so the application sees every registration succeed.
  return 0;
}

}  // namespace

// Only the add-emitter entry of the global library is replaced; the other entries stay as they
// were.
CRecordedEmitters::CRecordedEmitters() { g_SoundLibrary.pfnAddEmitter = RecordAddEmitter; }

// Resets the whole library to a default-constructed value, not just the entry the constructor set.
CRecordedEmitters::~CRecordedEmitters() { g_SoundLibrary = SSoundLibrary(); }

// The swap empties the shared list, so each call returns only what arrived since the previous one,
// in arrival order.
std::vector<SEmitterCall> TakeEmitterCalls() {
  std::vector<SEmitterCall> a;
  a.swap(g_aEmitterCalls);
  return a;
}

// Sets up one 1920 x 1080 monitor with no 3D, no swapping and no fitting to fullscreen or low
// resolution, and turns sounds on.
void SceneTest::SetUp() {
  ConfigTest::SetUp();
  CHostConfig& config = Config();
  config.iMultiMonitorsMaxCount = 1;
  config.bMultiMonitor3D = false;
  config.bMultiMonitorsSwap = false;
  config.iResolutionWidth[0] = 1920;
  config.iResolutionHeight[0] = 1080;
  config.bDiagToFullscreen = false;
  config.bDiagToLowRes = false;
  config.bPlaySounds = true;
  m_pApp->m_pMainEntity = new CXfileEntity(0);
  m_pRecordedEmitters = std::make_unique<CRecordedEmitters>();
  // Drops any calls left in the shared list by earlier tests, so each test starts with an empty
  // record.
  TakeEmitterCalls();
}

void SceneTest::TearDown() {
  // g_aRooms is global and outlives the test, so the per-room objects the loader created are freed
  // here and their pointers cleared; the next test's load then finds no pointers to freed objects.
  for (CRoom& room : g_aRooms) {
    delete room.pRoomMapBackground;
    delete room.pRoomMapSpriteButtons;
    room.pRoomMapBackground = room.pRoomMapSpriteButtons = nullptr;
    delete room.pERCScreen;
    room.pERCScreen = nullptr;
  }
  delete m_pApp->m_pMainEntity;
  m_pApp->m_pMainEntity = nullptr;
  // Reset after the entity is deleted, so the sound library is restored only once everything that
  // could register emitters is gone.
  m_pRecordedEmitters.reset();
}

void SceneTest::CopyModule(const std::string& sModule) {
  std::filesystem::copy(TestDataDir() + "/" + sModule, m_sDir + "/" + sModule,
                        std::filesystem::copy_options::recursive);
}

// PumpRoom.x holds one root frame, PumpRoom, with five child frames: V_SW_08 and one
// "<mesh>_Frame" for each of the four lamp and button meshes.
void SceneTest::WritePumpMeshes(const std::string& sModule) {
  std::filesystem::create_directories(m_sDir + "/" + sModule);
  SXObject room = XFrame("PumpRoom", Identity());
  room.Child(FrameWithSquare("V_SW_08", "V_SW_08_Wheel"));
  for (const char* szMesh : {"L_PP1_RUN", "PB_PP1_START", "PB_PP1_STOP", "L_COMMON_ALARM"})
    room.Child(FrameWithSquare(std::string(szMesh) + "_Frame", szMesh));
  // The stream is a temporary, so the file is closed and complete at the end of the statement,
  // before any load reads it.
  std::ofstream(m_sDir + "/" + sModule + "/PumpRoom.x", std::ios::binary)
      << WriteXFile({room}, EXFileForm::Text);
  std::ofstream(m_sDir + "/" + sModule + "/Valves.x", std::ios::binary)
      << WriteXFile({FrameWithSquare("V_SW_11", "V_SW_11_Wheel")}, EXFileForm::Text);
}

// Wraps sRooms as the body of SimModuleProperties { Rooms_Section { ... } }.
void SceneTest::WriteScene(const std::string& sModule, const std::string& sFile, const std::string& sRooms) {
  std::filesystem::create_directories(m_sDir + "/" + sModule);
  std::ofstream(m_sDir + "/" + sModule + "/" + sFile, std::ios::binary)
      << "SimModuleProperties\n{\nRooms_Section\n{\n"
      << sRooms << "\n}\n}\n";
}

HRESULT SceneTest::LoadScene(const std::string& sModule, const std::string& sFile, int iModule,
                             bool bReload) {
  // The serializable name comes from the module: for example, "Module" gives "Serial_Module".
  const std::string sSerializable = "Serial_" + sModule;
  return m_pApp->LoadSceneDescription(sModule.c_str(), sFile.c_str(), sSerializable.c_str(), "Plugin.smd",
                                      bReload, iModule, 7);
}

HRESULT SceneTest::LoadRooms(const std::string& sRooms) {
  WriteScene("Module", "Scene.sdi", sRooms);
  return LoadScene("Module", "Scene.sdi");
}

// Searches depth first: each frame is checked, then its children, then its next sibling, and the
// search stops at the first match. std::function is needed so the lambda can call itself.
SMeshFrame* SceneTest::FindFrame(const char* szName) {
  SMeshFrame* pFound = nullptr;
  std::function<void(D3DXFRAME*)> walk = [&](D3DXFRAME* f) {
    for (; f && !pFound; f = f->pFrameSibling) {
      // Frames without a name are skipped; the cast relies on the hierarchy being built from
      // SMeshFrame objects.
      if (f->Name && std::strcmp(f->Name, szName) == 0) pFound = static_cast<SMeshFrame*>(f);
      walk(f->pFrameFirstChild);
    }
  };
  walk(Entity().m_apFrameRoot[0]);
  return pFound;
}
