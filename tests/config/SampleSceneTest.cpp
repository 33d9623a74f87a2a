// The sample installation's scene description: read as the simulator reads it, without a message, its objects
// named as the description file's 3D objects and found in the meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "scene/CERCScreen.h"
#include "scene/CXfileEntity.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "config/CMyD3DApplication.h"
#include "config/SdiValues.h"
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

// The colours (0xRRGGBB) of row y of level 0 of a console panel's texture; empty without it.
std::vector<uint32_t> PanelRow(CERCScreen& screen, int iPanel, int y) {
  CScreenPanel* pPanel = screen.FindPanel(iPanel);
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  if (!pPanel || !pPanel->m_apTexture[0] || FAILED(pPanel->m_apTexture[0]->GetLevelDesc(0, &desc)) ||
      FAILED(pPanel->m_apTexture[0]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return {};
  std::vector<uint32_t> row(desc.Width);
  std::memcpy(row.data(), static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
              row.size() * 4);
  pPanel->m_apTexture[0]->UnlockRect(0);
  for (uint32_t& u : row) u &= 0xFFFFFF;
  return row;
}

// The sample's console. Its alarm list holds the plant's longest alarm text (a warning of loop 1) in
// its text column, which starts at x 538 and ends where the status column starts, at x 987 (each
// moved by its offset). A cell drawn a pixel taller than the font's cells, as the alarm pages draw
// dates and statuses, ends in a row of its own background in each of the pages' four colours (the
// last row of characters takes that row from the font's next block). Pump 1's state is written in
// the colour of its state, so STOPPED stands on the plain background, as the box is first drawn,
// and not on green.
void ExpectConsoleTableAndPumpStateReadable(CERCScreen& screen) {
  const CLCDFont* pTableFont = screen.m_apFont[0][1];
  ASSERT_NE(nullptr, pTableFont);
  const int32_t* t = screen.m_aiAlarmTable;
  EXPECT_LE(538 + t[3] + pTableFont->GetTextWidth("FW 3-Way Outlet Temperature High, Warning"), 987 + t[4]);

  const int iPage = screen.iAlarmList_ScrPanPage1, x = 987, y = 270;
  for (int iColour = 19; iColour <= 22; ++iColour) {
    screen.DrawScreenText(iPage, "pqrstuvwxyz{|}~", x, y, 236, iColour, FA_LEFT, 1, 2);
    const std::vector<uint32_t> lastRow = PanelRow(screen, iPage, y + 20);
    ASSERT_GT(lastRow.size(), size_t(x + 236));
    const uint32_t uBackground = lastRow[size_t(x + 235)];  // right of the text
    EXPECT_EQ(236, std::count(lastRow.begin() + x, lastRow.begin() + x + 236, uBackground))
        << "colour " << iColour;
  }

  std::lock_guard<std::recursive_mutex> lock(screen.m_hTextBoxMutex);
  const SScreenTextBox* pStatus = nullptr;
  for (const SScreenTextBox& box : screen.m_vTextBoxes)
    if (std::string(box.sSTB_Tolv2D_VarName) == "s_sw_pump_1") pStatus = &box;
  ASSERT_NE(nullptr, pStatus);
  EXPECT_STREQ("s_sw_pump_1", pStatus->sSTB_2D_BGColourVN);
  EXPECT_STREQ("STOPPED", pStatus->m_szText);
  ASSERT_EQ(FA_CENTER, pStatus->m_iAlign);
  // The box's background, left of the centred word.
  const std::vector<uint32_t> row = PanelRow(screen, pStatus->m_iPanel, pStatus->iSTB_Y + 2);
  const size_t uLeft = size_t(pStatus->iSTB_X - pStatus->iSTB_Width / 2 + 2);
  ASSERT_GT(row.size(), uLeft);
  EXPECT_LE((row[uLeft] >> 8) & 0xFF, row[uLeft] & 0xFF) << std::hex << row[uLeft];  // green over blue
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
  ExpectConsoleTableAndPumpStateReadable(*g_aRooms[0].pERCScreen);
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

// Each zoom box of a room (a view entered by a click on the box of its name) has a hint, which the
// trainee reads when the box is outlined under the pointer: a group of the room's equipment, whose
// view stands in the room itself, tells that a click looks closer; a box that leads into another
// room (the door) says where it leads.
TEST(SampleScene, EveryZoomBoxHasAHintAndEachGroupsInvitesAClick) {
  using boost::property_tree::ptree;
  ptree tree;
  ASSERT_NO_THROW(boost::property_tree::read_info(TestRunDir() + "/Halcora/Halcora.sdi", tree));
  const std::string sCue = ": click to look closer";
  int nBoxes = 0, nGroups = 0;
  for (const auto& child : SdiSection(SdiSection(tree, "SimModuleProperties"), "Rooms_Section")) {
    if (child.first != "ROOM") continue;
    const ptree& room = child.second;
    const std::string sRoom = room.get<std::string>("sRoomName", "");
    std::map<std::string, std::string> hints;  // object name -> the hint's first line
    for (const auto& hint : SdiSection(room, "RoomHintText"))
      for (int k = 1; k <= 10; ++k)
        if (auto sObject = hint.second.get_optional<std::string>("sObjectName_" + std::to_string(k)))
          hints[*sObject] = hint.second.get<std::string>("sHintText_1", "");
    for (const auto& view : SdiSection(room, "RoomBoxViews")) {
      const std::string sBox = view.second.get<std::string>("sBoxView", "");
      if (sBox.find("_box") == std::string::npos) continue;
      ++nBoxes;
      const auto hint = hints.find(sBox);
      if (hint == hints.end()) {
        ADD_FAILURE() << sRoom << ": the zoom box " << sBox << " has no hint";
        continue;
      }
      if (view.second.get<std::string>("sBoxViewRoomName", "") != sRoom) continue;
      ++nGroups;
      const std::string& sText = hint->second;
      EXPECT_TRUE(sText.size() > sCue.size() &&
                  sText.compare(sText.size() - sCue.size(), sCue.size(), sCue) == 0)
          << sRoom << ": " << sBox << " \"" << sText << "\"";
    }
  }
  EXPECT_GE(nBoxes, 9);
  EXPECT_GE(nGroups, 8);
}

}  // namespace
