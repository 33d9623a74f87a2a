// Sections of a scene description's rooms, case by case: map placement, views per monitor, the start room,
// lights, map buttons on a fitted map, meshes that fail to load.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <boost/format.hpp>

#include "scene/CMySpriteButtonsContainter.h"
#include "tests/config/SceneTestFixture.h"

namespace {

TEST_F(SceneTest, MapIsPlacedOnTheMonitorAsItsFitAllows) {
  struct SCase {
    int W, H;
    int iWidth, iHeight, iSdiX, iSdiY;
    bool bEnlarge, bShrink;
    int iDestX, iDestY;
  };
  const SCase aCases[] = {
      {1920, 1080, 400, 300, 0, 0, false, false, 760, 390},      // no key is the centre too
      {1920, 1080, 400, 300, -1, -1, false, false, 760, 390},    // -1: centred
      {1920, 1080, 400, 300, 100, -20, false, false, 860, 370},  // offsets from the centre
      {1920, 1080, 480, 270, 10, 5, true, false, 40, 20},        // enlarged 4 times, offsets scaled
      {1920, 1080, 2000, 1000, 0, 0, true, false, -40, 40},      // larger: not enlarged, X may stay negative
      {1024, 768, 2000, 1000, 0, 0, false, true, 0, 127},        // shrunk to 0.512 (in float: 127.99999)
      {1024, 768, 1100, 800, 0, 0, false, false, 0, -16},        // below 1280 wide X is kept on screen
      {1280, 768, 1400, 300, 0, 0, false, false, -60, 234},
      // Offsets far beyond any screen stay within the range of int.
      {1920, 1080, 400, 300, INT32_MAX, INT32_MIN, false, false, INT32_MAX, 390 + INT32_MIN},
      {1920, 1080, 1, 1, INT32_MAX, -INT32_MAX, true, false, INT32_MAX, INT32_MIN},
  };
  for (const SCase& c : aCases) {
    Config().iResolutionWidth[0] = c.W;
    Config().iResolutionHeight[0] = c.H;
    Config().bDiagToFullscreen = c.bEnlarge;
    Config().bDiagToLowRes = c.bShrink;
    const std::string sRoom =
        (boost::format("ROOM\n{\nsRoomName R\niRoomMap_Width %1%\niRoomMap_Height %2%\n%3%%4%}\n") %
         c.iWidth % c.iHeight %
         (c.iSdiX ? "iRoomMap_DestX " + std::to_string(c.iSdiX) + "\n" : std::string()) %
         (c.iSdiY ? "iRoomMap_DestY " + std::to_string(c.iSdiY) + "\n" : std::string()))
            .str();
    ASSERT_EQ(S_OK, LoadRooms(sRoom));
    EXPECT_EQ(c.iDestX, g_aRooms[0].iRoomMap_DestX) << c.W << " " << c.iWidth << " " << c.iSdiX;
    EXPECT_EQ(c.iDestY, g_aRooms[0].iRoomMap_DestY) << c.H << " " << c.iHeight << " " << c.iSdiY;
    g_aRooms[0].sRoomName[0] = '\0';
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SceneTest, ViewsReadPerMonitorKeysOfTheSwappedMonitor) {
  m_pApp->m_HostConfig.fMultiMonitorsSwap2Mons = 2.3;
  ASSERT_EQ(
      S_OK,
      LoadRooms("ROOM\n{\nsRoomName R\nRoomBoxViews\n{\n"
                "V\n{\nfBoxViewPosX 1\nfBoxViewPosX_Mon1 100\nfBoxViewPosX_Mon2 2\nfBoxViewPosX_Mon3 3\n"
                "fBoxViewLookY_Mon3 33\nfBoxViewPosX_Mon4 4\n}\n"
                "V\n{\nfBoxViewPosX_Mon3 3\n}\n"
                "}\n}\n"));
  const SBoxView& a = g_aRooms[0].RoomBoxViews[0];
  EXPECT_FLOAT_EQ(1.0f, a.vPos[0].x);  // the plain keys win for monitor 1
  EXPECT_FLOAT_EQ(3.0f, a.vPos[1].x);  // monitor 2 reads the keys of monitor 3
  EXPECT_FLOAT_EQ(33.0f, a.vLook[1].y);
  EXPECT_FLOAT_EQ(2.0f, a.vPos[2].x);  // and monitor 3 those of monitor 2
  EXPECT_FLOAT_EQ(4.0f, a.vPos[3].x);
  // Monitor 2 has no key of its own: nothing is read for it, though monitor 3 has keys.
  const SBoxView& b = g_aRooms[0].RoomBoxViews[1];
  EXPECT_FLOAT_EQ(0.0f, b.vPos[1].x);
  EXPECT_FLOAT_EQ(0.0f, b.vPos[2].x);  // monitor 3 reads monitor 2's keys, which are missing
}

TEST_F(SceneTest, StartRoomMovesPastMenuRoomsAndGivesTheCurrentParentView) {
  g_iCurrentRoom = 0;
  ASSERT_EQ(
      S_OK,
      LoadRooms("ROOM\n{\nsRoomName OPTIONS\nRoomBoxViews\n{\nV\n{\nsBoxViewParent OptionsTop\n}\n}\n}\n"
                "ROOM\n{\nsRoomName PumpRoom\nRoomBoxViews\n{\nV\n{\nsBoxViewParent PumpTop\n}\n"
                "V\n{\nsBoxViewParent Other\n}\n}\n}\n"
                "ROOM\n{\nsRoomName SETUP\n}\n"));
  EXPECT_EQ(0, g_iOptionsRoom);
  EXPECT_EQ(2, g_iSetupRoom);
  EXPECT_EQ(-4, g_iAssessmentRoom);
  EXPECT_EQ(1, g_iCurrentRoom);  // moved once, past the menu room
  EXPECT_STREQ("PumpTop", m_pApp->m_szParentBoxView);
  EXPECT_EQ(1, g_iLastRoom);
}

TEST_F(SceneTest, CurrentRoomOutsideTheTableIsNeverTakenForAMenuRoom) {
  // -2 is also the index the OPTIONS room has before one is read.
  g_iCurrentRoom = -2;
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName R\nsRoomMap_FileName Map.dds\n"
                            "RoomBoxViews\n{\nV\n{\nsBoxViewParent Top\n}\n}\n"
                            "RoomMapSpriteButtons\n{\nB\n{\n}\n}\n}\n"));
  EXPECT_EQ(-2, g_iCurrentRoom);
  EXPECT_EQ(-2, g_iLastRoom);
  EXPECT_STREQ("", m_pApp->m_szParentBoxView);
  ASSERT_NE(nullptr, g_aRooms[0].pRoomMapSpriteButtons);
  EXPECT_NE(nullptr, g_aRooms[0].pRoomMapSpriteButtons->m_pFirst);
}

TEST_F(SceneTest, TenLightsAtMostAndAnUnknownTypeIsDirectional) {
  std::string sLights;
  for (int i = 0; i < 11; ++i)
    sLights += "L\n{\neLightType " + std::string(i == 4 ? "D3DLIGHT_AREA" : "D3DLIGHT_POINT") +
               "\nfDiffuse 0." + std::to_string(i) + "\nbLight_Enabled " + (i % 2 ? "false" : "true") +
               "\n}\n";
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName R\nRoomLights\n{\n" + sLights + "}\n}\n"));
  const CRoom& room = g_aRooms[0];
  EXPECT_EQ(D3DLIGHT_DIRECTIONAL, room.RoomLights[4].Type);
  EXPECT_EQ(D3DLIGHT_POINT, room.RoomLights[9].Type);
  EXPECT_FLOAT_EQ(0.9f, room.RoomLights[9].Diffuse.r);
  EXPECT_FALSE(room.bLight_Enabled[9]);  // filled, but off
  EXPECT_TRUE(room.bLight_Enabled[8]);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SceneTest, MapButtonsFollowTheFitOfTheStartRoomsEnlargedMap) {
  Config().bDiagToFullscreen = true;
  g_iCurrentRoom = 0;
  // A 480 x 270 map enlarged 4 times on the 1920 x 1080 monitor, moved by (10, 5) map pixels.
  ASSERT_EQ(
      S_OK,
      LoadRooms("ROOM\n{\nsRoomName R\nsRoomMap_FileName Map.dds\niRoomMap_Width 480\n"
                "iRoomMap_Height 270\niRoomMap_DestX 10\niRoomMap_DestY 5\n"
                "RoomBoxViews\n{\nV\n{\n}\n}\n"
                "RoomMapSpriteButtons\n{\nB\n{\nidestPosX 50\nidestPosY 30\nisizeX 8\nisizeY 8\n}\n}\n}\n"));
  const CRoom& room = g_aRooms[0];
  ASSERT_NE(nullptr, room.pRoomMapSpriteButtons);
  const CMySpriteButtonsContainter& buttons = *room.pRoomMapSpriteButtons;
  const CMySpriteButton* p = buttons.m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(50 + 40 + 10, p->m_iX);
  EXPECT_EQ(30 + 20 + 5, p->m_iY);
  EXPECT_TRUE(buttons.m_bFitEnlarge);
  EXPECT_FLOAT_EQ(0.0f, buttons.m_fPosX);
  EXPECT_FLOAT_EQ(480.0f, buttons.m_fDesignWidth);
  EXPECT_FLOAT_EQ(40.0f, buttons.m_fOffsetX);

  // On screen the button lands on its map texel (50, 30): the map's origin is drawn at (40, 20).
  CMySpriteButtonsContainter& fitted = *room.pRoomMapSpriteButtons;
  int aiOffset[2];
  fitted.GetOffset(aiOffset);
  const float s = fitted.GetScale();
  EXPECT_FLOAT_EQ(40.0f + 50 * 4, p->m_iX * s - fitted.m_fOffsetX * s + aiOffset[0]);
  EXPECT_FLOAT_EQ(20.0f + 30 * 4, p->m_iY * s - fitted.m_fOffsetY * s + aiOffset[1]);
}

TEST_F(SceneTest, MapButtonsFarBeyondTheScreenStayWithinTheRangeOfInt) {
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName R\nsRoomMap_FileName Map.dds\niRoomMap_Width 480\n"
                            "iRoomMap_Height 270\niRoomMap_SrcX -2147483648\niRoomMap_SrcY 2147483647\n"
                            "RoomMapSpriteButtons\n{\nB\n{\nidestPosX 2147483647\nidestPosY -2147483648\n"
                            "isizeX 8\nisizeY 8\n}\n}\n}\n"));
  ASSERT_NE(nullptr, g_aRooms[0].pRoomMapSpriteButtons);
  const CMySpriteButton* p = g_aRooms[0].pRoomMapSpriteButtons->m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(INT32_MAX, p->m_iX);
  EXPECT_EQ(INT32_MIN, p->m_iY);
}

TEST_F(SceneTest, MeshThatFailsToLoadIsReportedUnlessIgnored) {
  WritePumpMeshes("Module");
  const std::string sRooms = "ROOM\n{\nsRoomName A\nRoomXFiles\n{\nF Missing.x\nF PumpRoom.x\n}\n}\n";
  ASSERT_EQ(S_OK, LoadRooms(sRooms));
  auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Error loading \"Missing.x\" file.\n", boxes[0].sText);
  EXPECT_EQ("ERROR", boxes[0].sCaption);
  ASSERT_NE(nullptr, FindFrame("V_SW_08"));
  EXPECT_EQ(1, FindFrame("V_SW_08")->iXFileIndex);  // the failed file still counts

  g_aRooms[0].sRoomName[0] = '\0';
  Config().bIgnoreIfNotFound = true;
  ASSERT_EQ(S_OK, LoadRooms(sRooms));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(SceneTest, OnlyTheChosenRoomLoadsItsMeshesWhileEveryRoomIsRead) {
  WritePumpMeshes("Module");
  Config().iLoadOnlyFollowingRoom = 1;
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName A\nRoomXFiles\n{\nF Valves.x\n}\n}\n"
                            "ROOM\n{\nsRoomName B\nRoomXFiles\n{\nF PumpRoom.x\n}\n}\n"));
  EXPECT_STREQ("Valves.x", g_aRooms[0].sRoomXFiles[0]);
  EXPECT_EQ(nullptr, FindFrame("V_SW_11"));
  ASSERT_NE(nullptr, FindFrame("V_SW_08"));
  EXPECT_EQ(1, FindFrame("V_SW_08")->iRoomNo);
}

TEST_F(SceneTest, RoomsBeyondTheTableAreLeftOut) {
  for (int i = 0; i < ROOMS_COUNT - 1; ++i) StrCpy50(g_aRooms[i].sRoomName, "Taken");
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName Last\nRoomSoundEmitters\n{\nE\n{\nsEmitterName A\n"
                            "sWav1FileName a.wav\n}\n}\n}\n"
                            "ROOM\n{\nsRoomName Beyond\nRoomSoundEmitters\n{\nE\n{\nsEmitterName B\n"
                            "sWav1FileName b.wav\n}\n}\n}\n"));
  EXPECT_STREQ("Last", g_aRooms[ROOMS_COUNT - 1].sRoomName);
  EXPECT_EQ(1u, TakeEmitterCalls().size());
  // With every slot taken, a further scene loads no room.
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName None\n}\n"));
  EXPECT_TRUE(TakeEmitterCalls().empty());
}

}  // namespace
