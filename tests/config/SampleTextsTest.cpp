// The sample installation's texts fit the fields that store them: the scene description's room, view,
// hint, map-button and object texts and the configuration's texts and map buttons are kept whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "framework/CHostConfig.h"
#include "scene/CMySpriteButton.h"
#include "scene/CMyTransformObject.h"
#include "scene/CMyUVObject.h"
#include "scene/CRoom.h"
#include "config/SdiValues.h"
#include "tests/support/TestSupport.h"

namespace {

using boost::property_tree::ptree;

// A text key and the number of characters its field keeps.
struct STextField {
  std::string sKey;
  size_t uKept;
};

// What the scene readers keep of a text copied into a room-table field of N characters: they cut
// every text to the same length, whatever the field's size.
template <size_t N>
size_t KeptBySceneReader() {
  char szField[N];
  CopySdiText(szField, std::string(N, 'x'));
  return std::strlen(szField);
}

// What a field of N characters keeps: its size less the terminator.
template <size_t N>
constexpr size_t Capacity() {
  return N - 1;
}

// Numbered keys szPrefix<first>szSuffix ... szPrefix<last>szSuffix, each kept to uKept characters.
void AddNumbered(std::vector<STextField>& fields, const char* szPrefix, int iFirst, int iLast,
                 const char* szSuffix, size_t uKept) {
  for (int i = iFirst; i <= iLast; ++i) fields.push_back({szPrefix + std::to_string(i) + szSuffix, uKept});
}

// Checks the keys of fields that node has; counts the texts checked.
void ExpectTextsFit(const ptree& node, const std::vector<STextField>& fields, const std::string& sWhere,
                    int& nChecked) {
  for (const STextField& field : fields) {
    const auto value = node.get_optional<std::string>(ptree::path_type(field.sKey, '\0'));
    if (!value) continue;
    ++nChecked;
    EXPECT_LE(value->size(), field.uKept) << sWhere << ": " << field.sKey << " \"" << *value << "\" has "
                                          << value->size() << " characters; its field keeps " << field.uKept;
  }
}

// The same for every child of a section, each named by its place.
void ExpectChildrenFit(const ptree& section, const std::vector<STextField>& fields, const std::string& sWhere,
                       int& nChecked) {
  int i = 0;
  for (const auto& child : section)
    ExpectTextsFit(child.second, fields, sWhere + " " + std::to_string(++i), nChecked);
}

TEST(SampleTexts, SceneDescriptionTextsFitTheirFields) {
  ptree tree;
  ASSERT_NO_THROW(boost::property_tree::read_info(TestRunDir() + "/Halcora/Halcora.sdi", tree));

  const std::vector<STextField> roomKeys = {
      {"sRoomName", KeptBySceneReader<sizeof(CRoom::sRoomName)>()},
      {"sRoomsGroup", KeptBySceneReader<sizeof(CRoom::sRoomsGroup)>()},
      {"sRoomMap_FileName", KeptBySceneReader<sizeof(CRoom::sRoomMap_FileName)>()}};
  const size_t uXFileKept = KeptBySceneReader<sizeof(CRoom::sRoomXFiles[0])>();
  const std::vector<STextField> viewKeys = {
      {"sBoxView", KeptBySceneReader<sizeof(SBoxView::sBoxView)>()},
      {"sBoxViewStartPoint", KeptBySceneReader<sizeof(SBoxView::sBoxViewStartPoint)>()},
      {"sBoxViewParent", KeptBySceneReader<sizeof(SBoxView::sBoxViewParent)>()},
      {"sBoxViewShowBoxes", KeptBySceneReader<sizeof(SBoxView::sBoxViewShowBoxes)>()},
      {"sBoxViewRoomName", KeptBySceneReader<sizeof(SBoxView::sBoxViewRoomName)>()},
      {"sBoxViewDestRoomName", KeptBySceneReader<sizeof(SBoxView::sBoxViewDestRoomName)>()}};
  std::vector<STextField> hintKeys;
  AddNumbered(hintKeys, "sHintText_", 1, 6, "", KeptBySceneReader<sizeof(CRoom::sHintText[0][0])>());
  AddNumbered(hintKeys, "sObjectName_", 1, 10, "", KeptBySceneReader<sizeof(CRoom::sObjectName[0][0])>());
  AddNumbered(hintKeys, "sState", 0, 9, "Text", KeptBySceneReader<sizeof(CRoom::sStateText[0][0])>());
  hintKeys.push_back({"sObjectNameJ", KeptBySceneReader<sizeof(CRoom::sObjectNameJ[0])>()});
  const std::vector<STextField> mapButtonKeys = {
      {"sDSB_Tolv2D_VarName", Capacity<sizeof(CMySpriteButton::m_szStateName)>()},
      {"sJointName", Capacity<sizeof(CMySpriteButton::m_szTransformObjectName)>()}};
  const std::vector<STextField> transformObjectKeys = {
      {"sJointName", Capacity<sizeof(CMyTransformObject::sJointName)>()},
      {"sClickableObj1Name", Capacity<sizeof(CMyTransformObject::sClickableObj1Name)>()},
      {"sClickableObj2Name", Capacity<sizeof(CMyTransformObject::sClickableObj2Name)>()},
      {"sClickableObj3Name", Capacity<sizeof(CMyTransformObject::sClickableObj3Name)>()},
      {"sGlowObject1Name", Capacity<sizeof(CMyTransformObject::sGlowObject1Name)>()},
      {"sGlowObject2Name", Capacity<sizeof(CMyTransformObject::sGlowObject2Name)>()},
      {"sCopyStateValueFrom", Capacity<sizeof(CMyTransformObject::sCopyStateValueFrom)>()},
      {"sCopyStateFrom", Capacity<sizeof(CMyTransformObject::sCopyStateFrom)>()}};
  const std::vector<STextField> uvObjectKeys = {
      {"sObjectName", Capacity<sizeof(CMyUVObject::sObjectName)>()}};

  int nChecked = 0, nHintTexts = 0, nRooms = 0;
  for (const auto& child : SdiSection(SdiSection(tree, "SimModuleProperties"), "Rooms_Section")) {
    if (child.first != "ROOM") continue;
    const ptree& node = child.second;
    const std::string sRoom = "room " + node.get<std::string>("sRoomName", std::to_string(nRooms + 1));
    ++nRooms;
    ExpectTextsFit(node, roomKeys, sRoom, nChecked);
    for (const auto& file : SdiSection(node, "RoomXFiles")) {
      ++nChecked;
      EXPECT_LE(file.second.data().size(), uXFileKept)
          << sRoom << ": X file \"" << file.second.data() << "\"";
    }
    ExpectChildrenFit(SdiSection(node, "RoomBoxViews"), viewKeys, sRoom + " view", nChecked);
    ExpectChildrenFit(SdiSection(node, "RoomHintText"), hintKeys, sRoom + " hint", nHintTexts);
    ExpectChildrenFit(SdiSection(node, "RoomMapSpriteButtons"), mapButtonKeys, sRoom + " map button",
                      nChecked);
    ExpectChildrenFit(SdiSection(node, "RoomTransformObjects"), transformObjectKeys,
                      sRoom + " transform object", nChecked);
    ExpectChildrenFit(SdiSection(node, "RoomUVObjects"), uvObjectKeys, sRoom + " UV object", nChecked);
  }
  // A renamed section or key would leave the sample's texts unchecked.
  EXPECT_EQ(2, nRooms);
  EXPECT_GT(nHintTexts, 50);
  EXPECT_GT(nChecked, 50);
}

TEST(SampleTexts, ConfigurationTextsFitTheirFields) {
  ptree tree;
  ASSERT_NO_THROW(boost::property_tree::read_info(TestRunDir() + "/Config.sci", tree));

  const std::vector<STextField> configKeys = {
      {"sSimNameOrStation", Capacity<sizeof(CHostConfig::sSimNameOrStation)>()},
      {"sSimulatorVersion", Capacity<sizeof(CHostConfig::sSimulatorVersion)>()},
      {"sWindowTitle", Capacity<sizeof(CHostConfig::sWindowTitle)>()},
      {"sResolution", Capacity<sizeof(CHostConfig::sResolution)>()},
      {"sResolution2nd", Capacity<sizeof(CHostConfig::sResolution2nd)>()},
      {"sLanguage", Capacity<sizeof(CHostConfig::sLanguage)>()},
      {"sLoadSetupOnStart", Capacity<sizeof(CHostConfig::sLoadSetupOnStart)>()}};
  // A map or navigation button finds its view by the name the view keeps.
  const std::vector<STextField> buttonKeys = {{"sBoxView", KeptBySceneReader<sizeof(SBoxView::sBoxView)>()}};

  int nChecked = 0, nButtons = 0;
  ExpectTextsFit(SdiSection(tree, "SimulatorConfig_Section"), configKeys, "SimulatorConfig_Section",
                 nChecked);
  for (const auto& button : SdiSection(tree, "MapButtons"))
    if (button.first == "MAPBUTTON") ExpectTextsFit(button.second, buttonKeys, "map button", nButtons);
  for (const auto& group : SdiSection(tree, "SimModules_NavButtons"))
    for (const auto& button : group.second)
      if (button.first == "NAVBUTTON")
        ExpectTextsFit(button.second, buttonKeys, "navigation button", nButtons);
  EXPECT_GE(nChecked, 4);
  EXPECT_EQ(2, nButtons);
}

}  // namespace
