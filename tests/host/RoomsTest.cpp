// Rooms, box views and camera flights: room switching, the box-view search, flights stepped over a fake
// clock, the right and back buttons, map hot spots, zoom boxes and the per-monitor room overrides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "framework/CFreeCamera.h"
#include "framework/TextUtil.h"
#include "HostFrameSupport.h"

namespace {

const D3DXVECTOR3 kForward(0, 0, 1), kBack(0, 0, -1), kRight(1, 0, 0);

::testing::AssertionResult Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

// Room 0 and room 1 form the group "Pumps" (room 1 holds a view whose parent lies in room 0);
// room 2 is "CoolerRoom" of the group "Coolers". The view "Shared" exists for module 0 in room 0
// and for module 1 in room 1.
class RoomsTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    SetRoom(0, "PumpRoom", "Pumps");
    AddBoxView(0, "PumpRoom_Overview", "", D3DXVECTOR3(0, 3, -5), kForward);
    AddBoxView(0, "PumpRoom_Pumps", "PumpRoom_Overview", D3DXVECTOR3(-1, 2, -3), kForward, 2.0f);
    AddBoxView(0, "Shared", "PumpRoom_Overview", D3DXVECTOR3(1, 1, 1), kForward, 1.0f, 0);
    SetRoom(1, "PumpRoom_Aft", "Pumps");
    AddBoxView(1, "Aft_Valves", "PumpRoom_Overview", D3DXVECTOR3(4, 2, 0), kRight);
    AddBoxView(1, "Shared", "PumpRoom_Overview", D3DXVECTOR3(2, 2, 2), kForward, 1.0f, 1);
    SetRoom(2, "CoolerRoom", "Coolers");
    AddBoxView(2, "CoolerRoom_Overview", "", D3DXVECTOR3(0, 3, 5), kBack);
    AddBoxView(2, "CoolerRoom_CONS_Mon1", "CoolerRoom_Overview", D3DXVECTOR3(1, 1, 1), kBack);
    g_iCurrentRoom = 0;
    g_iCurrentRoomGroup = GetRoomGroupId("Pumps");
    g_iMapRoom = 0;
    g_iMapRoomGroup = g_iCurrentRoomGroup;
  }
  CFreeCamera& Camera(int i = 0) { return *m_pApp->m_apCameras[i]; }
  // Frames of dt until the flight has ended (at most n); the number of frames run.
  int FlyToEnd(float dt, int n = 1000) {
    int i = 0;
    while (m_pApp->m_bFlying && i < n) {
      m_pApp->StepCameraFlight();
      m_pApp->m_fAppTime += dt;
      m_pApp->m_fFrameElapsed = dt;
      ++i;
    }
    return i;
  }
  void Step(float dt) {
    m_pApp->m_fAppTime += dt;
    m_pApp->m_fFrameElapsed = dt;
    m_pApp->StepCameraFlight();
  }
};

}  // namespace

TEST_F(RoomsTest, RoomNamesAndFirstViews) {
  EXPECT_EQ(FindRoomByName("CoolerRoom"), 2);
  EXPECT_EQ(FindRoomByName("coolerroom"), -1);
  EXPECT_EQ(FindRoomByName(""), -1);
  EXPECT_EQ(FindRoomByName(nullptr), -1);
  EXPECT_STREQ(FirstBoxViewName(2), "CoolerRoom_Overview");
  EXPECT_EQ(FirstBoxViewName(5), nullptr);  // a free record
  EXPECT_EQ(FirstBoxViewName(-1), nullptr);
  EXPECT_EQ(FirstBoxViewName(60), nullptr);
}

TEST_F(RoomsTest, BoxViewSearchByGroupAndModule) {
  struct Row {
    int iFrom;
    const char* szView;
    int iModule;
    bool bAnyGroup;
    int iRoom;
    const char* szEntered;
    D3DXVECTOR3 vCamera;
  } rows[] = {
      {0, "CoolerRoom_Overview", -1, true, 2, "CoolerRoom_Overview", D3DXVECTOR3(0, 3, 5)},
      // Another group is searched only with bAnyGroup: otherwise the current room's first view.
      {2, "PumpRoom_Pumps", -1, false, 2, "CoolerRoom_Overview", D3DXVECTOR3(0, 3, 5)},
      {2, "PumpRoom_Pumps", -1, true, 0, "PumpRoom_Pumps", D3DXVECTOR3(-1, 2, -3)},
      // A room of the own group that is not the current one.
      {0, "Aft_Valves", -1, false, 1, "Aft_Valves", D3DXVECTOR3(4, 2, 0)},
      {0, "Shared", -1, false, 0, "Shared", D3DXVECTOR3(1, 1, 1)},
      {0, "Shared", 1, false, 1, "Shared", D3DXVECTOR3(2, 2, 2)},
      {0, "Shared", 7, false, 0, "PumpRoom_Overview", D3DXVECTOR3(0, 3, -5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.szView) + " from room " + std::to_string(row.iFrom));
    g_iCurrentRoom = row.iFrom;
    g_iCurrentRoomGroup = GetRoomGroupId(g_aRooms[row.iFrom].sRoomsGroup);
    m_pApp->GoToRoom(row.szView, false, row.iModule, row.bAnyGroup);
    EXPECT_EQ(g_iCurrentRoom, row.iRoom);
    EXPECT_EQ(g_iCurrentRoomGroup, GetRoomGroupId(g_aRooms[row.iRoom].sRoomsGroup));
    EXPECT_EQ(g_iMapRoom, row.iRoom);
    EXPECT_STREQ(m_pApp->m_szCurrentRoomName, g_aRooms[row.iRoom].sRoomName);
    EXPECT_STREQ(m_pApp->m_szCurrentBoxView, row.szEntered);
    EXPECT_TRUE(Near(Camera().GetPosition(), row.vCamera));
    EXPECT_FALSE(m_pApp->m_bFlying);
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// A door's zoom box flies into another room's group while the current room index stays on the
// room left behind; the zoom boxes of the room shown then lead to that room's views, not back.
TEST_F(RoomsTest, ZoomBoxesOfTheRoomEnteredThroughADoorLeadToItsViews) {
  SBoxView& door = AddBoxView(0, "Door_box01", "PumpRoom_Overview", D3DXVECTOR3(0, 3, 5), kBack);
  CopyStringCch(door.sBoxViewDestRoomName, "CoolerRoom", 50);
  AddBoxView(2, "Coolers_box01", "CoolerRoom_Overview", D3DXVECTOR3(2, 1, 8), kForward);
  m_pApp->GoToRoom("PumpRoom_Overview", false, -1, false);
  EnterZoomBox("Door_box01", -1);
  FlyToEnd(0.1f);
  ASSERT_EQ(g_iCurrentRoomGroup, GetRoomGroupId("Coolers"));
  EXPECT_EQ(g_iCurrentRoom, 0);

  EnterZoomBox("Coolers_box01", -1);
  FlyToEnd(0.1f);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "Coolers_box01");
  EXPECT_TRUE(Near(Camera().GetPosition(), D3DXVECTOR3(2, 1, 8)));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(RoomsTest, ViewOfAnUnknownRoomIsReportedAndTheRoomStays) {
  CopyString(g_aRooms[0].RoomBoxViews[1].sBoxViewRoomName, "Nowhere");
  m_pApp->GoToRoom("PumpRoom_Pumps", false, -1, false);
  EXPECT_EQ(g_iCurrentRoom, 0);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_EQ(
      boxes[0].sText,
      "Room name 'Nowhere' not found.\nPlease check 'PumpRoom_Pumps' 'sBoxViewRoomName' in .sdi file.\n");
  // An empty name enters nothing.
  m_pApp->GoToRoom("", false, -1, true);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");
}

TEST_F(RoomsTest, RoomsFollowTheViewWithAndWithoutAFlight) {
  // A view of the pump room that looks into the cooler room, and one whose destination is no room.
  CopyString(
      AddBoxView(0, "Pump_Door", "PumpRoom_Overview", D3DXVECTOR3(0, 1, 4), kForward).sBoxViewDestRoomName,
      "CoolerRoom");
  CopyString(
      AddBoxView(0, "Pump_Hatch", "PumpRoom_Overview", D3DXVECTOR3(0, 1, 3), kForward).sBoxViewDestRoomName,
      "Nowhere");
  struct Row {
    const char* szView;
    bool bFly;
    int iCurrentRoom;
    const char* szGroup;
    int iMapRoom;
    const char* szRoomName;
    size_t uBoxes;
  } rows[] = {
      // A flight keeps the current room index; the group, the map room and the name follow.
      {"Aft_Valves", true, 0, "Pumps", 1, "PumpRoom_Aft", 0},
      {"Aft_Valves", false, 1, "Pumps", 1, "PumpRoom_Aft", 0},
      // The destination room is the current one (its group, and its name after a flight); the
      // map shows the view's own room.
      {"Pump_Door", true, 0, "Coolers", 0, "CoolerRoom", 0},
      {"Pump_Door", false, 2, "Coolers", 0, "PumpRoom", 0},
      // A destination that is no room changes nothing; without a flight it is reported.
      {"Pump_Hatch", true, 0, "Pumps", 0, "PumpRoom", 0},
      {"Pump_Hatch", false, 0, "Pumps", 0, "PumpRoom", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.szView) + (row.bFly ? " flying" : " at once"));
    m_pApp->GoToRoom("PumpRoom_Overview", false, -1, true);
    m_pApp->GoToRoom(row.szView, row.bFly, -1, false);
    EXPECT_EQ(m_pApp->m_bFlying, row.bFly);
    EXPECT_EQ(g_iCurrentRoom, row.iCurrentRoom);
    EXPECT_EQ(g_iCurrentRoomGroup, GetRoomGroupId(row.szGroup));
    EXPECT_EQ(g_iMapRoom, row.iMapRoom);
    EXPECT_EQ(g_iMapRoomGroup, GetRoomGroupId(g_aRooms[row.iMapRoom].sRoomsGroup));
    EXPECT_STREQ(m_pApp->m_szCurrentRoomName, row.szRoomName);
    EXPECT_STREQ(m_pApp->m_szCurrentBoxView, row.szView);
    EXPECT_STREQ(m_pApp->m_szParentBoxView, "PumpRoom_Overview");
    EXPECT_EQ(TakeRecordedBoxes().size(), row.uBoxes);
    m_pApp->m_bFlying = false;
  }
}

TEST_F(RoomsTest, FlightIntoATopLevelViewFliesOnlyFromAnotherStartPoint) {
  // The cooler room's top view is its own parent; a flight into it from the pump room.
  AddBoxView(2, "Cooler_Top", "Cooler_Top", D3DXVECTOR3(5, 5, 5), kBack);
  struct Row {
    const char* szStart;
    bool bFlying;
    D3DXVECTOR3 vCamera;
    bool bTakesTheRoom;  // the view's room name and group, and the top level
    const char* szCurrentView;
  } rows[] = {
      // Without a start point the camera stands at the view at once, with the view's room; the
      // name of the current view stays.
      {"", false, D3DXVECTOR3(5, 5, 5), true, "PumpRoom_Overview"},
      // A start point that is the view itself only places the camera.
      {"Cooler_Top", false, D3DXVECTOR3(5, 5, 5), false, "PumpRoom_Overview"},
      {"CoolerRoom_Overview", true, D3DXVECTOR3(0, 3, 5), true, "Cooler_Top"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("start point '") + row.szStart + "'");
    m_pApp->GoToRoom("PumpRoom_Overview", false, -1, false);
    m_pApp->m_bTopLevelView = false;
    CopyString(g_aRooms[2].RoomBoxViews[2].sBoxViewStartPoint, row.szStart);
    m_pApp->GoToRoom("Cooler_Top", true, -1, true);
    EXPECT_EQ(m_pApp->m_bFlying, row.bFlying);
    EXPECT_TRUE(Near(Camera().GetPosition(), row.vCamera));
    EXPECT_STREQ(m_pApp->m_szCurrentBoxView, row.szCurrentView);
    EXPECT_EQ(m_pApp->m_bTopLevelView, row.bTakesTheRoom);
    EXPECT_STREQ(m_pApp->m_szCurrentRoomName, row.bTakesTheRoom ? "CoolerRoom" : "PumpRoom");
    EXPECT_EQ(g_iCurrentRoomGroup, GetRoomGroupId(row.bTakesTheRoom ? "Coolers" : "Pumps"));
    EXPECT_EQ(g_iCurrentRoom, 0);
    m_pApp->m_bFlying = false;
  }
}

TEST_F(RoomsTest, UnknownViewWhileTheCurrentRoomIsOutsideTheTableEntersNothing) {
  g_iCurrentRoom = 60;
  m_pApp->GoToRoom("NoSuchView", false, -1, false);
  m_pApp->JumpToBoxView("NoSuchView", 0, -1, false);
  EXPECT_EQ(g_iCurrentRoom, 60);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "");
}

TEST_F(RoomsTest, FlightStepsTheCameraToTheViewOnTheFakeClock) {
  m_pApp->GoToRoom("PumpRoom_Overview", false, -1, false);
  m_pApp->m_fAppTime = 10.0f;
  m_pApp->GoToRoom("PumpRoom_Pumps", true, -1, false);
  ASSERT_TRUE(m_pApp->m_bFlying);
  EXPECT_FLOAT_EQ(m_pApp->m_fFlightRate, 0.5f);  // duration 2 s
  EXPECT_TRUE(Near(m_pApp->m_vFlightPosStep, D3DXVECTOR3(1, 1, 2)));
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Pumps");
  EXPECT_STREQ(m_pApp->m_szParentBoxView, "PumpRoom_Overview");
  EXPECT_FALSE(m_pApp->m_bTopLevelView);

  // The delay of 0.3 s: nothing moves, no pick is asked for, the flight is reported.
  m_pApp->m_fPickTimer = 0.2f;
  Step(0.25f);
  Step(0.25f);
  EXPECT_TRUE(Near(Camera().GetPosition(), D3DXVECTOR3(0, 3, -5)));
  EXPECT_EQ(m_pApp->m_fPickTimer, 0.0f);
  EXPECT_TRUE(m_pApp->m_bWasFlying);
  // Then an eighth of the way per quarter second (rate 0.5 x 0.25 s).
  Step(0.25f);
  EXPECT_TRUE(Near(Camera().GetPosition(), D3DXVECTOR3(-0.125f, 2.875f, -4.75f)));
  // The flight ends in the first frame after 2 s plus the delay, exactly at the target.
  for (int i = 0; i < 6; ++i) Step(0.25f);  // 2.25 s
  EXPECT_TRUE(m_pApp->m_bFlying);
  Step(0.25f);  // 2.5 s: progress (2.5 - 0.3) x 0.5 > 1
  EXPECT_FALSE(m_pApp->m_bFlying);
  EXPECT_EQ(Camera().GetPosition(), D3DXVECTOR3(-1, 2, -3));
  EXPECT_TRUE(Near(Camera().GetLook(), kForward));
  Step(0.25f);
  EXPECT_FALSE(m_pApp->m_bWasFlying);
}

TEST_F(RoomsTest, FlightEndTurnsTheViewNameMarkersIntoCommands) {
  struct Row {
    const char* szView;
    const char* szCommand;
  } rows[] = {
      {"Pump_ShowCustom3_Panel", "ShowCustom3"}, {"Open_2D_Window_ShowCustom2_", "ShowCustom2"},
      {"Deck_ShowCustom10_", "ShowCustom10"},    {"Open_2D_Window_Local", "2D_Window_Show"},
      {"ShowCustom15_", "ShowCustom15"},         {"PumpRoom_Plain", ""},
  };
  for (const Row& row : rows) {
    m_pApp->m_sCommand.clear();
    CopyString(m_pApp->m_szCurrentBoxView, row.szView);
    m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), kForward, D3DXVECTOR3(1, 0, 0), kForward, 0.5f, 0.0f);
    FlyToEnd(0.1f);
    EXPECT_EQ(m_pApp->m_sCommand, row.szCommand) << row.szView;
  }
}

TEST_F(RoomsTest, FlightsWithoutAPositiveDurationEndAtTheirFirstStep) {
  for (float fDuration : {0.0f, -2.0f}) {
    m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), kForward, D3DXVECTOR3(3, 1, 2), kRight, fDuration,
                             0.0f);
    Step(0.02f);
    EXPECT_FALSE(m_pApp->m_bFlying) << fDuration;
    EXPECT_EQ(Camera().GetPosition(), D3DXVECTOR3(3, 1, 2));
    EXPECT_TRUE(Near(Camera().GetLook(), kRight));
  }
}

class RoomsThreeMonitorTest : public RoomsTest {
 protected:
  std::string ConfigKeys() const override { return " iMultiMonitorsMaxCount 3\n bMultiMonitor3D 1\n"; }
};

TEST_F(RoomsThreeMonitorTest, FlightPlacesTheOtherMonitorsAtOnceUnlessTheirTargetIsNone) {
  ASSERT_EQ(m_pApp->RenderedMonitorCount(), 3);
  Camera(2).SetPositionAndLook(D3DXVECTOR3(9, 9, 9), kForward);
  m_pApp->m_avFlightToPos[1] = D3DXVECTOR3(5, 5, 5);
  m_pApp->m_avFlightToLook[1] = kRight;
  m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), kForward, D3DXVECTOR3(1, 0, 0), kForward, 1.0f, 0.0f);
  Step(0.1f);
  EXPECT_TRUE(m_pApp->m_bFlying);
  EXPECT_EQ(Camera(1).GetPosition(), D3DXVECTOR3(5, 5, 5));
  EXPECT_EQ(Camera(2).GetPosition(), D3DXVECTOR3(9, 9, 9));
}

TEST_F(RoomsTest, JumpToBoxViewMovesCamerasOnly) {
  m_pApp->GoToRoom("PumpRoom_Overview", false, -1, false);
  m_pApp->JumpToBoxView("CoolerRoom_Overview", 0, -1, true);
  EXPECT_TRUE(Near(Camera().GetPosition(), D3DXVECTOR3(0, 3, 5)));
  EXPECT_EQ(m_pApp->m_avFlightToPos[0], D3DXVECTOR3(0, 3, 5));
  EXPECT_EQ(g_iCurrentRoom, 0);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "PumpRoom_Overview");
  EXPECT_STREQ(m_pApp->m_szCurrentRoomName, "PumpRoom");
  EXPECT_FALSE(m_pApp->m_bFlying);
}

TEST_F(RoomsTest, ConsoleViewTakesItsDepthFromTheViewScale) {
  // The devices' projections exist before any view is entered.
  m_pApp->SetProjection(m_pApp->m_HostConfig.fCameraNearPlane, m_pApp->m_HostConfig.fCameraFarPlane);
  m_pApp->GoToRoom("CoolerRoom_CONS_Mon1", false, -1, true);
  EXPECT_TRUE(
      Near(Camera().GetPosition(), D3DXVECTOR3(1, 1, m_pApp->ComputeViewScale() - 2.589172840118408f)));
}

TEST_F(RoomsTest, PlacingMonitorZeroStopsAFlight) {
  m_pApp->SetMonitorCamera(0, D3DXVECTOR3(0, 0, 0), kForward, D3DXVECTOR3(1, 0, 0), kForward, 1.0f, 0.0f);
  ASSERT_TRUE(m_pApp->m_bFlying);
  m_pApp->ResetFovAndSetMonitorCamera(D3DXVECTOR3(7, 1, 0), kRight, 0);
  EXPECT_FALSE(m_pApp->m_bFlying);
  EXPECT_EQ(Camera().GetPosition(), D3DXVECTOR3(7, 1, 0));
}

TEST_F(RoomsTest, RightBackAndReturnGoToTheParentViewInTheMapRoom) {
  struct Row {
    const char* szWay;
    bool bForcedRoom;
    bool bSetupLoaded;
    bool bReturns;
  } rows[] = {
      {"right", false, false, true}, {"right", true, false, false},  {"right", false, true, false},
      {"back", false, false, true},  {"return", false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.szWay) + (row.bForcedRoom ? " forced" : "") +
                 (row.bSetupLoaded ? " loaded" : ""));
    m_pApp->GoToRoom("Aft_Valves", false, -1, false);
    ASSERT_EQ(g_iCurrentRoom, 1);
    g_iMapRoom = 0;
    g_iMapRoomGroup = g_iCurrentRoomGroup;
    m_pApp->m_aiRmbRoom[0] = row.bForcedRoom ? 2 : -1;
    m_pApp->m_bSetupLoaded = row.bSetupLoaded;
    m_pApp->m_sCommand.clear();
    CopyString(m_pApp->m_szClickedObjectName, "Valve");
    if (std::string(row.szWay) == "right")
      m_pApp->OnRButtonDown();
    else if (std::string(row.szWay) == "back")
      m_pApp->BackToParentView(0, WM_RBUTTONDOWN, 2, 0);
    else
      m_pApp->ReturnToSavedRoom();
    // The right button always asks the modules to close their IAS window.
    EXPECT_EQ(m_pApp->m_sCommand, std::string(row.szWay) == "right" ? "3DApp_OnRButtonDown" : "");
    EXPECT_EQ(g_iCurrentRoom, row.bReturns ? 0 : 1);
    EXPECT_STREQ(m_pApp->m_szCurrentBoxView, row.bReturns ? "PumpRoom_Overview" : "Aft_Valves");
    EXPECT_TRUE(Near(Camera().GetPosition(), row.bReturns ? D3DXVECTOR3(0, 3, -5) : D3DXVECTOR3(4, 2, 0)));
  }
  m_pApp->m_bSetupLoaded = false;
}

TEST_F(RoomsTest, MapHotSpotEntersItsViewAfterTheForayDelay) {
  SBoxView& view = g_aRooms[2].RoomBoxViews[1];
  view.fBoxViewForayDelay = 0.5f;
  g_iCurrentRoom = 0;
  CopyString(m_pApp->m_szClickedObjectName, "Valve");
  EnterBoxViewFromMap(2, 1);
  EXPECT_EQ(g_iCurrentRoom, 2);
  EXPECT_EQ(g_iMapRoom, 2);
  EXPECT_EQ(g_iCurrentRoomGroup, GetRoomGroupId("Coolers"));
  EXPECT_STREQ(g_szLastClickedBoxView, "CoolerRoom_CONS_Mon1");
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "CoolerRoom_CONS_Mon1");
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "");
  EXPECT_TRUE(m_pApp->m_bFlying);
  EXPECT_FLOAT_EQ(m_pApp->m_fFlightDelay, 0.5f);

  // A destination room that does not exist: room 0 with group 0.
  CopyString(view.sBoxViewDestRoomName, "Nowhere");
  EnterBoxViewFromMap(2, 1);
  EXPECT_EQ(g_iCurrentRoom, 0);
  EXPECT_EQ(g_iCurrentRoomGroup, 0);
}

TEST_F(RoomsTest, ZoomBoxFliesIntoTheViewOfItsName) {
  AddBoxView(0, "Pumps_box01", "PumpRoom_Overview", D3DXVECTOR3(-2, 1, 0), kRight, 1.0f);
  CopyString(m_pApp->m_szClickedObjectName, "Pumps_box01");
  EnterZoomBox(m_pApp->m_szClickedObjectName, 0);
  EXPECT_TRUE(m_pApp->m_bFlying);
  EXPECT_STREQ(m_pApp->m_szCurrentBoxView, "Pumps_box01");
  EXPECT_STREQ(g_szLastClickedBoxView, "Pumps_box01");
  EXPECT_STREQ(m_pApp->m_szClickedObjectName, "");
  FlyToEnd(0.1f);
  EXPECT_EQ(Camera().GetPosition(), D3DXVECTOR3(-2, 1, 0));
}

TEST_F(RoomsTest, PerMonitorRoomOverrides) {
  m_pApp->D3DApp_ForceAndBlockRMB_RoomNameForMonitor(1, "CoolerRoom");
  m_pApp->D3DApp_BlockLights_RoomNameForMonitor(0, "PumpRoom_Aft");
  EXPECT_EQ(m_pApp->m_aiRmbRoom[1], 2);
  EXPECT_EQ(m_pApp->m_aiRmbRoomGroup[1], GetRoomGroupId("Coolers"));
  EXPECT_EQ(m_pApp->m_aiLightsRoom[0], 1);
  EXPECT_EQ(m_pApp->m_aiLightsRoomGroup[0], GetRoomGroupId("Pumps"));
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  // An unknown room is reported and changes nothing; so is a monitor the arrays do not hold.
  m_pApp->D3DApp_ForceAndBlockRMB_RoomNameForMonitor(1, "Bilge");
  m_pApp->D3DApp_BlockLights_RoomNameForMonitor(16, "PumpRoom");
  m_pApp->D3DApp_ForceAndBlockRMB_RoomNameForMonitor(-1, "PumpRoom");
  EXPECT_EQ(m_pApp->m_aiRmbRoom[1], 2);
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].sText, "Room name 'Bilge' in D3DApp_ForceAndBlockRMB_RoomNameForMonitor() not found.\n");
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_EQ(boxes[1].sText, "Monitor 16 in D3DApp_BlockLights_RoomNameForMonitor() does not exist.\n");
}
