// The sample installation's scene description: read as the simulator reads it, without a message, its objects
// named as the description file's 3D objects and found in the meshes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scene/CERCScreen.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "config/CMyD3DApplication.h"
#include "tests/config/SceneTestFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// The names of one kind in the description file: states (the first column) or 3D objects (the third
// column, and the fourth where given).
std::set<std::string> DescribedNames(const std::string& sPath, bool bStates) {
  std::set<std::string> names;
  std::ifstream file(sPath);
  std::string sLine;
  while (std::getline(file, sLine)) {
    std::istringstream fields(sLine);
    std::string sField;
    for (int i = 0; std::getline(fields, sField, '\t'); ++i) {
      if (!sField.empty() && sField.back() == '\r') sField.pop_back();
      const bool bWanted = bStates ? i == 0 : (i == 2 || i == 3);
      if (bWanted && !sField.empty()) names.insert(sField);
    }
  }
  return names;
}

TEST(SampleScene, SampleInstallationSceneLoadsWithoutMessageAndNamesDescribedObjects) {
  CScopedCurrentDir runDir(TestRunDir());
  TakeRecordedBoxes();
  CMyD3DApplication app;
  app.m_pMainEntity = new CXfileEntity(0);
  CRecordedEmitters recordedEmitters;
  TakeEmitterCalls();
  ASSERT_EQ(1u, app.m_SimModuleDescriptions.size());
  // As the host starts: the start scene's X files are read ahead before its rooms load, which
  // take them from the readers.
  app.ReadStartSceneXFilesAhead();
  for (size_t i = 0; i < app.m_SimModuleDescriptions.size(); ++i) {
    const CSimModuleDescription& d = app.m_SimModuleDescriptions[i];
    EXPECT_EQ(S_OK,
              app.LoadSceneDescription(d.m_sSimModulePath.c_str(), d.m_sSceneINFOFileName.c_str(),
                                       d.m_sSerializableName.c_str(), d.m_sSimModulesDllFileName.c_str(),
                                       false, int(i), d.m_i_gDT_ID));
  }
  CXfileEntity& entity = *app.m_pMainEntity;
  entity.m_pTransformObjects->BindFrames(entity.m_apFrameRoot[0], 0);
  for (const SRecordedMessageBox& box : TakeRecordedBoxes())
    ADD_FAILURE() << box.sCaption << ": " << box.sText;

  EXPECT_STREQ("SW_PumpRoom", g_aRooms[0].sRoomName);
  EXPECT_STREQ("SW_CoolerRoom", g_aRooms[1].sRoomName);
  // The pump room's console: two panels, the pumps page on its monitor, both font slots loaded.
  ASSERT_NE(nullptr, g_aRooms[0].pERCScreen);
  EXPECT_EQ(2, g_aRooms[0].pERCScreen->m_iPanelCount);
  EXPECT_EQ(0, g_aRooms[0].pERCScreen->GetMonitorPanel(1));
  EXPECT_NE(nullptr, g_aRooms[0].pERCScreen->m_apFont[0][1]);
  EXPECT_EQ(nullptr, g_aRooms[1].pERCScreen);
  EXPECT_STREQ("", g_aRooms[2].sRoomName);
  for (int r : {0, 1}) {
    EXPECT_GT(g_aRooms[r].iLastBoxView, 0);
    EXPECT_NE(0, int(g_aRooms[r].RoomLights[0].Type));
    ASSERT_NE(nullptr, g_aRooms[r].pRoomMapSpriteButtons);
    EXPECT_NE(nullptr, g_aRooms[r].pRoomMapSpriteButtons->m_pFirst);
  }

  // Every operable object is a 3D object of the description file and is found in the meshes.
  const std::set<std::string> described = DescribedNames("QDTDescriptions.xls", false);
  int iTransformObjects = 0, iUVObjects = 0;
  for (const CMyTransformObject* p = entity.m_pTransformObjects->m_pFirst; p;
       p = p->m_pNext, ++iTransformObjects) {
    EXPECT_EQ(1u, described.count(p->sJointName)) << p->sJointName;
    EXPECT_NE(nullptr, p->m_pJointFrame[0]) << p->sJointName;
  }
  for (const CMyUVObject* p = entity.m_pUVObjects->m_pFirst; p; p = p->m_pNext, ++iUVObjects)
    EXPECT_EQ(1u, described.count(p->sObjectName)) << p->sObjectName;
  EXPECT_EQ(21, iTransformObjects);
  EXPECT_EQ(7, iUVObjects);

  // A hint's joint name, when it gives one, names a transform object: the hint of a lamp or a
  // push-button (a UV object) names none, since a name the transform objects do not know switches
  // the help mode off with a message as soon as the pointer rests on that object.
  int iType = 0;
  for (int r : {0, 1})
    for (int j = 0; j <= g_aRooms[r].iLastHint; ++j) {
      const std::string sJoint = g_aRooms[r].sObjectNameJ[j];
      if (sJoint.empty() || sJoint == "NULL" || sJoint == "-") continue;
      EXPECT_TRUE(entity.m_pTransformObjects->FindTOType(sJoint.c_str(), -1, &iType))
          << g_aRooms[r].sRoomName << " hint " << j << ": " << sJoint;
    }

  // The emitters play waves of the installation and follow states of the description file.
  const std::set<std::string> states = DescribedNames("QDTDescriptions.xls", true);
  const std::vector<SEmitterCall> calls = TakeEmitterCalls();
  EXPECT_EQ(4u, calls.size());
  for (const SEmitterCall& call : calls)
    EXPECT_TRUE(std::ifstream("Sound/" + std::string(call.sWave1.begin(), call.sWave1.end())).good());
  for (const auto& emitter : app.m_mapSoundEmitters) {
    EXPECT_EQ(1u, states.count(emitter.second.sQtDTStateVarName)) << emitter.second.sQtDTStateVarName;
    if (!emitter.second.sQtDTPitchVarName.empty()) {
      EXPECT_EQ(1u, states.count(emitter.second.sQtDTPitchVarName));
    }
  }

  delete app.m_pMainEntity;
  app.m_pMainEntity = nullptr;
}

}  // namespace
