// Tests of the room record: the constructor's values, the bounded copies, group ids and the map containers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"

namespace {

// A record built over memory full of other bytes, as on the heap.
struct CRoomOverGarbage {
  // The raw bytes are filled with 0xAB before the placement new, so any member the constructor
  // leaves unset reads back as that pattern rather than a chance zero, and the expectations below
  // catch it.
  CRoomOverGarbage() : m_pBytes(new unsigned char[sizeof(CRoom)]) {
    std::memset(m_pBytes.get(), 0xAB, sizeof(CRoom));
    m_pRoom = new (m_pBytes.get()) CRoom();
  }
  // The destructor is called by hand because the record lives in placement-new storage; it runs
  // before m_pBytes frees that storage, since a destructor's body runs before its members are
  // destroyed.
  ~CRoomOverGarbage() { m_pRoom->~CRoom(); }
  std::unique_ptr<unsigned char[]> m_pBytes;
  CRoom* m_pRoom;
};

TEST(CRoom, ConstructorGivesTheStatedDefaultsAndZeroElsewhere) {
  CRoomOverGarbage built;
  const CRoom& room = *built.m_pRoom;
  EXPECT_STREQ("", room.sRoomName);
  EXPECT_STREQ("", room.sRoomMap_FileName);
  EXPECT_EQ(0, room.iRoomMap_SrcX);
  EXPECT_EQ(100, room.iRoomMap_Width);
  EXPECT_EQ(100, room.iRoomMap_Height);
  EXPECT_EQ(-1, room.iRoomMap_DestX);
  EXPECT_EQ(-1, room.iRoomMap_DestY);
  EXPECT_FLOAT_EQ(1.0f, room.fBeaconMag);
  EXPECT_EQ(-1, room.iSimModuleIndex);
  for (int i = 0; i < ROOM_LIGHTS_COUNT; ++i) {
    EXPECT_FALSE(room.bLight_Enabled[i]);
    EXPECT_EQ(0, static_cast<int>(room.RoomLights[i].Type));
  }
  EXPECT_STREQ("", room.sRoomXFiles[ROOM_XFILES_COUNT - 1]);

  // Only the first ten box views are expected to carry the non-zero defaults (speed 1, foray delay
  // 0.3, module index -1); from index 10 to the last, every field is expected to be zero.
  const SBoxView& first = room.RoomBoxViews[0];
  const SBoxView& tenth = room.RoomBoxViews[9];
  for (const SBoxView* p : {&first, &tenth}) {
    EXPECT_STREQ("", p->sBoxView);
    EXPECT_STREQ("", p->sBoxViewDestRoomName);
    EXPECT_FLOAT_EQ(0.0f, p->vPos[15].z);
    EXPECT_FLOAT_EQ(1.0f, p->fBoxViewSpeed);
    EXPECT_FLOAT_EQ(0.3f, p->fBoxViewForayDelay);
    EXPECT_EQ(0, p->iBoxViewDiagDestY);
    EXPECT_EQ(-1, p->iSimModuleIndex);
  }
  const SBoxView& eleventh = room.RoomBoxViews[10];
  EXPECT_FLOAT_EQ(0.0f, eleventh.fBoxViewSpeed);
  EXPECT_FLOAT_EQ(0.0f, eleventh.fBoxViewForayDelay);
  EXPECT_EQ(0, eleventh.iSimModuleIndex);
  EXPECT_EQ(0, room.RoomBoxViews[ROOM_BOXVIEWS_COUNT - 1].iSimModuleIndex);

  EXPECT_STREQ("", room.sHintText[5][ROOM_HINTS_COUNT - 1]);
  EXPECT_STREQ("", room.sStateText[9][ROOM_HINTS_COUNT - 1]);
  EXPECT_STREQ("", room.sObjectNameJ[ROOM_HINTS_COUNT - 1]);
  EXPECT_EQ(0, room.iLastBoxView);
  EXPECT_EQ(0, room.iLastHint);
  EXPECT_EQ(nullptr, room.pRoomMapBackground);
  EXPECT_EQ(nullptr, room.pRoomMapSpriteButtons);
  EXPECT_EQ(nullptr, room.pERCScreen);
}

// g_aRooms is a global table, so every slot starts free with the constructor's width of 100, and
// none of the special room indices counts as a valid room index.
TEST(CRoom, TableStartsWithFreeSlotsAndNoMenuRooms) {
  EXPECT_STREQ("", g_aRooms[0].sRoomName);
  EXPECT_EQ(100, g_aRooms[ROOMS_COUNT - 1].iRoomMap_Width);
  for (int iRoom : {g_iAssessmentRoom, g_iOptionsRoom, g_iSetupRoom, g_iDontLoadRoomIndex})
    EXPECT_FALSE(IsRoomIndex(iRoom));
}

// StrCpy50 keeps at most 49 characters plus the terminator: 49 'a's fit and return true, while 50
// 'b's are cut to 49 and return false. A null source gives an empty string and returns true.
// StrCpy100 works the same way with a limit of 99.
TEST(CRoom, BoundedCopiesKeepWhatFitsAndSayWhenTheyCut) {
  char sz50[50];
  char sz100[100];
  const std::string s49(49, 'a'), s50(50, 'b'), s99(99, 'c'), s100(100, 'd');
  EXPECT_TRUE(StrCpy50(sz50, s49.c_str()));
  EXPECT_EQ(s49, sz50);
  EXPECT_FALSE(StrCpy50(sz50, s50.c_str()));
  EXPECT_EQ(std::string(49, 'b'), sz50);
  EXPECT_TRUE(StrCpy100(sz100, s99.c_str()));
  EXPECT_FALSE(StrCpy100(sz100, s100.c_str()));
  EXPECT_EQ(std::string(99, 'd'), sz100);
  EXPECT_TRUE(StrCpy50(sz50, nullptr));
  EXPECT_STREQ("", sz50);
}

// Sets the groups of the first rooms of the table (and empties the rest of those used).
class RoomGroups : public ::testing::Test {
 protected:
  // g_aRooms is shared by every test in the program, so every group name is emptied after each
  // test.
  void TearDown() override {
    for (CRoom& room : g_aRooms) room.sRoomsGroup[0] = '\0';
  }
  // The names go into rooms 0, 1, 2 and so on, in the order given; later rooms keep the empty
  // groups left by TearDown.
  void SetGroups(std::initializer_list<const char*> groups) {
    int i = 0;
    for (const char* sz : groups) StrCpy50(g_aRooms[i++].sRoomsGroup, sz);
  }
};

// Runs of the same group are numbered as they appear, skipping empty names: "Engine" "Engine" is
// run 0, "Pumps" is 1, the second "Engine" is 2 and "Deck" is 3. A lookup gives the first run of
// that name. It is case-sensitive, and an empty or null name gives -1.
TEST_F(RoomGroups, GroupIdsCountDistinctRunsOfGroups) {
  SetGroups({"Engine", "Engine", "", "Pumps", "Engine", "Deck"});
  EXPECT_EQ(0, GetRoomGroupId("Engine"));  // its first run
  EXPECT_EQ(1, GetRoomGroupId("Pumps"));
  EXPECT_EQ(3, GetRoomGroupId("Deck"));  // "Engine" again counts as id 2
  EXPECT_EQ(-1, GetRoomGroupId("engine"));
  EXPECT_EQ(-1, GetRoomGroupId(""));
  EXPECT_EQ(-1, GetRoomGroupId(nullptr));
}

// A room whose map is 400 x 300 texels at (20, 10) of its texture, placed at (760, 390).
struct CMapRoom {
  CMapRoom() : m_pRoom(new CRoom()) {
    m_pRoom->iRoomMap_SrcX = 20;
    m_pRoom->iRoomMap_SrcY = 10;
    m_pRoom->iRoomMap_Width = 400;
    m_pRoom->iRoomMap_Height = 300;
    m_pRoom->iRoomMap_DestX = 760;
    m_pRoom->iRoomMap_DestY = 390;
  }
  // The two containers made by CreateMapSpriteContainers are deleted here, before the unique_ptr
  // member destroys the room.
  ~CMapRoom() {
    delete m_pRoom->pRoomMapBackground;
    delete m_pRoom->pRoomMapSpriteButtons;
  }
  std::unique_ptr<CRoom> m_pRoom;
};

TEST(CRoom, MapContainersHoldTheMapImageButtonAndShareOneFit) {
  CMapRoom map;
  CRoom& room = *map.m_pRoom;
  // Arguments after the texture and name: enlarge on, shrink off, a 1920 x 1080 window, scene
  // position (-1, 5).
  room.CreateMapSpriteContainers(nullptr, "Map.dds", "Halcora", true, false, 1920, 1080, -1, 5);
  ASSERT_NE(nullptr, room.pRoomMapBackground);
  ASSERT_NE(nullptr, room.pRoomMapSpriteButtons);
  EXPECT_EQ(nullptr, room.pRoomMapSpriteButtons->m_pFirst);
  // The background container holds exactly one button. It is placed at the room's destination
  // (760, 390), is 400 wide, and takes its texels from the source corner (20, 10).
  const CMySpriteButton* p = room.pRoomMapBackground->m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(nullptr, p->m_pNext);
  EXPECT_EQ(MYBUTTONENABLE_SHOWN, p->m_eEnabled);
  EXPECT_EQ(1, p->m_iDrawGroup);
  EXPECT_EQ(760, p->m_iX);
  EXPECT_EQ(390, p->m_iY);
  EXPECT_EQ(400, p->m_iWidth);
  EXPECT_EQ(20, p->m_ptNormal.x);
  EXPECT_EQ(10, p->m_ptNormal.y);
  EXPECT_EQ(1, p->m_bAlphaBlend);
  EXPECT_EQ(-1, p->m_iModuleFilter);
  EXPECT_STREQ("Map.dds", room.pRoomMapBackground->m_szTextureFileName);

  for (CMySpriteButtonsContainter* c : {room.pRoomMapBackground, room.pRoomMapSpriteButtons}) {
    // The scale is the smaller of 1920 / 400 = 4.8 and 1080 / 300 = 3.6, which gives 3.6. Both
    // containers share it.
    EXPECT_TRUE(c->m_bFitEnlarge);  // scale 3.6: enlarging is kept
    EXPECT_FALSE(c->m_bFitShrink);
    EXPECT_FLOAT_EQ(1920.0f, c->m_fWindowWidth);
    EXPECT_FLOAT_EQ(760.0f, c->m_fOffsetX);
    EXPECT_FLOAT_EQ(390.0f, c->m_fOffsetY);
    EXPECT_FLOAT_EQ(0.0f, c->m_fPosX);  // the scene's -1
    EXPECT_FLOAT_EQ(5.0f, c->m_fPosY);
    EXPECT_FLOAT_EQ(400.0f, c->m_fDesignWidth);
    EXPECT_FLOAT_EQ(3.6f, c->GetScale());
  }

  // A second call changes nothing, whatever it is given.
  CMySpriteButtonsContainter* pBackground = room.pRoomMapBackground;
  // Both containers already exist, so this call with other arguments leaves the pointers and the
  // fit values as they were.
  room.CreateMapSpriteContainers(nullptr, "Other.dds", "Elsewhere", false, true, 640, 480, 0, 0);
  EXPECT_EQ(pBackground, room.pRoomMapBackground);
  EXPECT_TRUE(room.pRoomMapBackground->m_bFitEnlarge);
  EXPECT_FLOAT_EQ(1920.0f, room.pRoomMapBackground->m_fWindowWidth);
}

TEST(CRoom, FitFlagsThatWouldDoNothingAreCleared) {
  struct SCase {
    bool bEnlarge, bShrink;
    int iWidth, iHeight;
    bool bEnlargeAfter, bShrinkAfter;
  };
  // Scales: 400 x 300 gives 1, so there is nothing to enlarge; 1920 x 1080 gives 3.6, so there is
  // nothing to shrink; 200 x 150 gives 0.5, so shrinking is kept. When both flags are set, they
  // survive at any scale.
  for (const SCase& c : {SCase{true, false, 400, 300, false, false},    // scale 1: nothing to enlarge
                         SCase{false, true, 1920, 1080, false, false},  // scale above 1: nothing to shrink
                         SCase{false, true, 200, 150, false, true},
                         SCase{true, true, 1920, 1080, true, true},  // both stay, whatever the scale
                         SCase{true, true, 200, 150, true, true}}) {
    // Each case uses a fresh room, because a second call on a room with containers changes
    // nothing.
    CMapRoom map;
    map.m_pRoom->CreateMapSpriteContainers(nullptr, "Map.dds", nullptr, c.bEnlarge, c.bShrink, c.iWidth,
                                           c.iHeight, 0, 0);
    EXPECT_EQ(c.bEnlargeAfter, map.m_pRoom->pRoomMapSpriteButtons->m_bFitEnlarge) << c.iWidth;
    EXPECT_EQ(c.bShrinkAfter, map.m_pRoom->pRoomMapSpriteButtons->m_bFitShrink) << c.iWidth;
  }
}

}  // namespace
