// Box views, hint texts and map buttons of a scene description's room.
#include "config/SdiRoomViews.h"

#include <cmath>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "config/CMyD3DApplication.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "config/OnMenuButton.h"
#include "config/SdiValues.h"

// The last non-empty sBoxViewRoomName seen; nothing here resets it, so it carries across box
// views, rooms and calls.
char g_sLastBoxViewRoomName[50] = "";

namespace {

using boost::property_tree::ptree;

// ptree::find looks only at direct children, so a dotted path is not followed.
bool HasKey(const ptree& node, const std::string& sKey) { return node.find(sKey) != node.not_found(); }

D3DXVECTOR3 ReadVector(const ptree& node, const std::string& sX, const std::string& sY,
                       const std::string& sZ) {
  // Each absent coordinate reads as 0.
  return D3DXVECTOR3(SdiValue(node, sX.c_str(), 0.0f), SdiValue(node, sY.c_str(), 0.0f),
                     SdiValue(node, sZ.c_str(), 0.0f));
}

std::string MonitorKey(const char* szStem, int iMonitor) {
  // For example, ("fBoxViewPosX", 3) gives "fBoxViewPosX_Mon3".
  return (boost::format("%1%_Mon%2%") % szStem % iMonitor).str();
}

// The monitor whose per-monitor keys monitor m reads: the integer part and the first decimal
// digit of fSwap name two monitors (from 1) that exchange their views.
int SwappedMonitor(int m, double fSwap) {
  // For fSwap 2.3: a is 2 and b is (0.3+0.02)*10 = 3.2, giving 3, so monitor indices 1 and 2
  // exchange. The 0.02 keeps 2.29999 from giving 2. With 0, both are 0 and every monitor reads its
  // own keys.
  const int a = static_cast<int>(fSwap);
  const int b = static_cast<int>((fSwap - a + 0.02) * 10);
  if (m == a - 1) return b - 1;
  if (m == b - 1) return a - 1;
  return m;
}

void ReportDropped(const std::string& sSceneFile, const char* szRoom, const char* szWhat, int iLimit) {
  // The limit and the kind of entry come from the caller.
  boost::format text("%1%: room \"%2%\" has more than %3% %4%; the rest are not loaded.\n");
  OutputDebugStringA((text % sSceneFile % szRoom % iLimit % szWhat).str().c_str());
}

}  // namespace

void LoadSdiBoxViews(CMyD3DApplication& app, const ptree& room, int r, int iModuleIndex,
                     const std::string& sSceneFile) {
  CRoom& record = g_aRooms[r];
  int v = 0;
  for (const auto& child : SdiSection(room, "RoomBoxViews")) {
    // The first view past the limit is reported once, and the rest of the room's views are not
    // read.
    if (v >= ROOM_BOXVIEWS_COUNT) {
      ReportDropped(sSceneFile, record.sRoomName, "box views", ROOM_BOXVIEWS_COUNT);
      break;
    }
    const ptree& node = child.second;
    SBoxView& view = record.RoomBoxViews[v];
    CopySdiText(view.sBoxView, SdiText(node, "sBoxView"));
    CopySdiText(view.sBoxViewStartPoint, SdiText(node, "sBoxViewStartPoint"));
    CopySdiText(view.sBoxViewParent, SdiText(node, "sBoxViewParent"));
    CopySdiText(view.sBoxViewShowBoxes, SdiText(node, "sBoxViewShowBoxes"));
    const std::string sRoomName = SdiText(node, "sBoxViewRoomName");
    // A view without a room name takes the last one seen, which may come from an earlier room or
    // scene.
    if (!sRoomName.empty()) CopySdiText(g_sLastBoxViewRoomName, sRoomName);
    CopySdiText(view.sBoxViewRoomName, g_sLastBoxViewRoomName);
    CopySdiText(view.sBoxViewDestRoomName, SdiText(node, "sBoxViewDestRoomName"));

    for (int m = 0; m < ROOM_MONITORS_COUNT; ++m) {
      // Monitors 0 and 1 first use their own unsuffixed keys. Any other monitor, or monitor 0 or 1
      // without those keys, uses the _MonN keys.
      if (m == 0 && HasKey(node, "fBoxViewPosX")) {
        view.vPos[0] = ReadVector(node, "fBoxViewPosX", "fBoxViewPosY", "fBoxViewPosZ");
        view.vLook[0] = ReadVector(node, "fBoxViewLookX", "fBoxViewLookY", "fBoxViewLookZ");
      } else if (m == 1 && HasKey(node, "fBoxView2ndPosX")) {
        view.vPos[1] = ReadVector(node, "fBoxView2ndPosX", "fBoxView2ndPosY", "fBoxView2ndPosZ");
        view.vLook[1] = ReadVector(node, "fBoxView2ndLookX", "fBoxView2ndLookY", "fBoxView2ndLookZ");
      } else if (HasKey(node, MonitorKey("fBoxViewPosX", m + 1))) {
        const int s = SwappedMonitor(m, app.m_HostConfig.fMultiMonitorsSwap2Mons) + 1;
        view.vPos[m] = ReadVector(node, MonitorKey("fBoxViewPosX", s), MonitorKey("fBoxViewPosY", s),
                                  MonitorKey("fBoxViewPosZ", s));
        view.vLook[m] = ReadVector(node, MonitorKey("fBoxViewLookX", s), MonitorKey("fBoxViewLookY", s),
                                   MonitorKey("fBoxViewLookZ", s));
      }
    }

    // Defaults are a speed of 1 and a delay of 0.3; the diagram fields default to 0.
    view.fBoxViewSpeed = SdiValue(node, "fBoxViewSpeed", 1.0f);
    view.fBoxViewForayDelay = SdiValue(node, "fBoxViewForayDelay", 0.3f);
    view.iBoxViewDiagDestX = SdiValue(node, "iBoxViewDiagDestX", 0);
    view.iBoxViewDiagDestY = SdiValue(node, "iBoxViewDiagDestY", 0);
    view.iBoxViewDiagWidth = SdiValue(node, "iBoxViewDiagWidth", 0);
    view.iBoxViewDiagHeight = SdiValue(node, "iBoxViewDiagHeight", 0);
    view.iBoxViewDiagX = SdiValue(node, "iBoxViewDiagX", 0);
    view.iBoxViewDiagY = SdiValue(node, "iBoxViewDiagY", 0);
    view.iSimModuleIndex = iModuleIndex;
    // This holds the index of the last view read; a room without views leaves it unchanged.
    record.iLastBoxView = v;
    ++v;

    // The start room must not be a menu screen: a menu room passes the start on to the next
    // room (the special indices are negative until such a room is read, and never match then).
    if (IsRoomIndex(g_iCurrentRoom) && (g_iCurrentRoom == g_iAssessmentRoom ||
                                        g_iCurrentRoom == g_iOptionsRoom || g_iCurrentRoom == g_iSetupRoom))
      ++g_iCurrentRoom;
    // The current room's first view parent, when it is non-empty, becomes the application's parent
    // box view.
    if (IsRoomIndex(g_iCurrentRoom) && g_aRooms[g_iCurrentRoom].RoomBoxViews[0].sBoxViewParent[0])
      CopySdiText(app.m_szParentBoxView, g_aRooms[g_iCurrentRoom].RoomBoxViews[0].sBoxViewParent);
    // The last room and group are recorded here, and LoadSdiMapButtons uses the last room for its
    // map fit.
    g_iLastRoom = g_iCurrentRoom;
    g_iLastRoomGroup = g_iCurrentRoomGroup;
  }
}

// The record's arrays are indexed by field number first and hint entry second.
void LoadSdiHints(const ptree& room, int r, const std::string& sSceneFile) {
  CRoom& record = g_aRooms[r];
  int e = 0;
  for (const auto& child : SdiSection(room, "RoomHintText")) {
    // Entries past ROOM_HINTS_COUNT are reported once and are not read.
    if (e >= ROOM_HINTS_COUNT) {
      ReportDropped(sSceneFile, record.sRoomName, "hint entries", ROOM_HINTS_COUNT);
      break;
    }
    const ptree& node = child.second;
    for (int t = 0; t < 6; ++t)
      CopySdiText(record.sHintText[t][e], SdiText(node, ("sHintText_" + std::to_string(t + 1)).c_str()));
    for (int o = 0; o < 10; ++o)
      CopySdiText(record.sObjectName[o][e], SdiText(node, ("sObjectName_" + std::to_string(o + 1)).c_str()));
    for (int s = 0; s < 10; ++s) {
      // State 0 defaults to "closed", state 1 to "open", and the others to empty text.
      const char* szDefault = s == 0 ? "closed" : (s == 1 ? "open" : "");
      CopySdiText(record.sStateText[s][e],
                  SdiText(node, ("sState" + std::to_string(s) + "Text").c_str(), szDefault));
    }
    CopySdiText(record.sObjectNameJ[e], SdiText(node, "sObjectNameJ"));
    // A room without hint entries leaves iLastHint unchanged.
    record.iLastHint = e;
    ++e;
  }
}

void LoadSdiMapButtons(CMyD3DApplication& app, const ptree& room, int r, int iModuleIndex,
                       const char* szSerializableName) {
  const CHostConfig& config = app.m_HostConfig;
  CRoom& record = g_aRooms[r];
  // Buttons without a group number get 500, 501 and so on, in order; each call starts again at
  // 500.
  int g = 500;
  for (const auto& child : SdiSection(room, "RoomMapSpriteButtons")) {
    const ptree& node = child.second;
    const int iDestX = SdiValue(node, "idestPosX", 0), iDestY = SdiValue(node, "idestPosY", 0);
    const int iSizeX = SdiValue(node, "isizeX", 0), iSizeY = SdiValue(node, "isizeY", 0);
    const int iPosUpX = SdiValue(node, "iposUpX", 0), iPosUpY = SdiValue(node, "iposUpY", 0);
    int iGroup = SdiValue(node, "iGroupNo", -1);
    const std::string sStateName = SdiName(node, "sDSB_Tolv2D_VarName");
    const std::string sJointName = SdiText(node, "sJointName");
    const std::string sCommand = SdiText(node, "sMapButtonCommand");
    const std::string sEnableOnlyOn = SdiText(node, "sEnableOnlyOn");
    const bool bChecked = SdiValue(node, "bLeftButtonChecked", false);
    const bool bPushedDown = SdiValue(node, "bLeftButtonPushedDown", false);
    // The group number is taken before the enable check, so a skipped button still uses up a
    // number.
    if (iGroup == -1) iGroup = g++;
    // A button for which CheckEnableOnlyOn reports false is not added.
    if (!app.CheckEnableOnlyOn(sEnableOnlyOn)) continue;

    // Fit of the map the host shows when the scene is read (the start room's).
    int ox = 0, oy = 0;
    // The fit uses whichever room g_iLastRoom names when this runs, not the room being read.
    CMySpriteButtonsContainter* pBackground =
        IsRoomIndex(g_iLastRoom) ? g_aRooms[g_iLastRoom].pRoomMapBackground : nullptr;
    if (pBackground && record.pRoomMapSpriteButtons) {
      const float fScale = pBackground->GetScale();
      // The fit is taken only when enlarging to full screen (scale above 1) or shrinking to low
      // resolution (scale below 1) is enabled; the offsets then come from the background's
      // position.
      if ((config.bDiagToFullscreen && fScale > 1.0f) || (config.bDiagToLowRes && fScale < 1.0f)) {
        record.pRoomMapSpriteButtons->TakeMapFit(*pBackground, config.bDiagToFullscreen,
                                                 config.bDiagToLowRes);
        ox = SdiScreenPosition(pBackground->m_fPosX);
        oy = SdiScreenPosition(pBackground->m_fPosY);
      }
    }

    // Without a button container, the room's buttons are read and then dropped.
    if (!record.pRoomMapSpriteButtons) continue;
    // Summed without overflow (each term fits in a double exactly), then kept within int.
    const int x =
        SdiScreenPosition(static_cast<double>(iDestX) + record.iRoomMap_DestX - record.iRoomMap_SrcX + ox);
    const int y =
        SdiScreenPosition(static_cast<double>(iDestY) + record.iRoomMap_DestY - record.iRoomMap_SrcY + oy);
    // A button without a command is only shown; one with a command is enabled, and OnMenuButton
    // receives that command when it is pressed.
    record.pRoomMapSpriteButtons->AddButton(
        nullptr, sCommand.empty() ? MYBUTTONENABLE_SHOWN : MYBUTTONENABLE_ENABLED, 1, x, y, iSizeX, iSizeY, 2,
        1, szSerializableName, iPosUpX, iPosUpY, 0, 0, 0, 0, iGroup, bPushedDown, sJointName.c_str(),
        iModuleIndex, -1, sCommand.c_str(), nullptr, false, false, OnMenuButton, false, bChecked,
        sStateName.c_str());
  }
}
