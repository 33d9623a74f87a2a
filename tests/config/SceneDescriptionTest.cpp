// A module's scene description read into the room table and the scene: the fixture's rooms, lights, box
// views, hints, map buttons, transform and UV objects and sound emitters; a second module; file errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/FindDataResource.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/MyTransformObjectEnums.h"
#include "scene/MyUVObjectEnums.h"
#include "sound/Auravel_DLL.h"
#include "config/OnMenuButton.h"
#include "config/SdiRoomViews.h"
#include "tests/config/SceneTestFixture.h"
#include "tests/support/ResourceLibraryWriter.h"

namespace {

// The pump module of the fixture data read after two rooms that are already taken, with the
// lights at half strength.
class PumpScene : public SceneTest {
 protected:
  // Fills slots 0 and 1 with other names first, so the module's rooms must take the free slots
  // from 2 on. Lights are read at 50 percent.
  void SetUp() override {
    SceneTest::SetUp();
    StrCpy50(g_aRooms[0].sRoomName, "Engine");
    StrCpy50(g_aRooms[1].sRoomName, "Bridge");
    Config().fLightningPercent = 50.0f;
    CopyModule("PumpModule");
    WritePumpMeshes("PumpModule");
    // A fatal failure in SetUp makes googletest skip the test body.
    ASSERT_EQ(S_OK, LoadScene("PumpModule", "PumpRooms.sdi"));
  }
};

TEST_F(PumpScene, RoomsFillTheFreeSlotsInFileOrder) {
  // PumpRoom takes slot 2, the first free slot after Engine and Bridge.
  EXPECT_STREQ("PumpRoom", g_aRooms[2].sRoomName);
  EXPECT_STREQ("Pumps", g_aRooms[2].sRoomsGroup);
  EXPECT_EQ(0, g_aRooms[2].iSimModuleIndex);
  // The room left out would have stood at 3, which the next room takes.
  EXPECT_EQ(3, g_iDontLoadRoomIndex);
  // CoolerRoom takes slot 3, which g_iDontLoadRoomIndex names as the left-out room's place. Slot 4
  // stays empty.
  EXPECT_STREQ("CoolerRoom", g_aRooms[3].sRoomName);
  EXPECT_STREQ("", g_aRooms[4].sRoomName);
  // Each room keeps its own beacon value: 2.5 for PumpRoom and 1.0 for CoolerRoom.
  EXPECT_FLOAT_EQ(2.5f, g_aRooms[2].fBeaconMag);
  EXPECT_FLOAT_EQ(1.0f, g_aRooms[3].fBeaconMag);
  // The only boxes are the two duplicated transform objects.
  const auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(2u, boxes.size());
  // The boxes arrive in file order and each names the object. "no name" is the name of the object
  // that has no keys, as checked later in this fixture.
  EXPECT_EQ("Transform object \"V_SW_08\"  duplicated in .sdi file.\n", boxes[0].sText);
  EXPECT_EQ("ERROR", boxes[0].sCaption);
  EXPECT_EQ("Transform object \"no name\"  duplicated in .sdi file.\n", boxes[1].sText);
}

TEST_F(PumpScene, MeshesLoadIntoTheEntityAndLightsAreFilled) {
  const CRoom& room = g_aRooms[2];
  // The X-file slots follow the file's list, including the empty second entry.
  EXPECT_STREQ("PumpRoom.x", room.sRoomXFiles[0]);
  EXPECT_STREQ("", room.sRoomXFiles[1]);  // takes a slot, loads nothing
  EXPECT_STREQ("Valves.x", room.sRoomXFiles[2]);
  // A frame found by name tells which room (2), room group (0) and X file it came from.
  SMeshFrame* pValve = FindFrame("V_SW_11");
  ASSERT_NE(nullptr, pValve);
  EXPECT_EQ(2, pValve->iRoomNo);
  EXPECT_EQ(0, pValve->iRoomGroup);
  EXPECT_EQ(1, pValve->iXFileIndex);  // the empty entry does not count
  ASSERT_NE(nullptr, FindFrame("V_SW_08"));
  EXPECT_EQ(0, FindFrame("V_SW_08")->iXFileIndex);

  const D3DLIGHT9& point = room.RoomLights[0];
  // In Direct3D 9, D3DLIGHT_POINT, D3DLIGHT_SPOT and D3DLIGHT_DIRECTIONAL are 1, 2 and 3.
  EXPECT_EQ(D3DLIGHT_POINT, point.Type);
  EXPECT_FLOAT_EQ(2.0f, point.Position.y);
  EXPECT_FLOAT_EQ(0.4f, point.Diffuse.r);  // at 50 percent
  EXPECT_FLOAT_EQ(0.2f, point.Specular.b);
  EXPECT_TRUE(room.bLight_Enabled[0]);
  EXPECT_EQ(D3DLIGHT_SPOT, room.RoomLights[1].Type);
  EXPECT_TRUE(room.bLight_Enabled[1]);
  EXPECT_EQ(D3DLIGHT_DIRECTIONAL, room.RoomLights[2].Type);
  // A disabled light still gets its type, but its diffuse green reads 0.
  EXPECT_FALSE(room.bLight_Enabled[2]);
  EXPECT_FLOAT_EQ(0.0f, room.RoomLights[2].Diffuse.g);
  // Type 0 is no Direct3D light type, so slot 3 and CoolerRoom's first slot were never filled.
  EXPECT_EQ(0, int(room.RoomLights[3].Type));
  EXPECT_EQ(0, int(g_aRooms[3].RoomLights[0].Type));
}

TEST_F(PumpScene, MapIsCentredWithItsOffsetAndGetsItsContainers) {
  const CRoom& room = g_aRooms[2];
  EXPECT_EQ(760, room.iRoomMap_DestX);       // (1920 - 400) / 2, centred for -1
  EXPECT_EQ(390 + 30, room.iRoomMap_DestY);  // (1080 - 300) / 2 + 30
  ASSERT_NE(nullptr, room.pRoomMapBackground);
  ASSERT_NE(nullptr, room.pRoomMapSpriteButtons);
  EXPECT_STREQ("PumpMap.dds", room.pRoomMapBackground->m_szTextureFileName);
  // m_fPosY holds only the scene's offset of 30, while iRoomMap_DestY already includes it (390 +
  // 30 = 420).
  EXPECT_FLOAT_EQ(30.0f, room.pRoomMapBackground->m_fPosY);  // the scene's own offset
  // A room without a map has neither container, and keeps the centre of its default size.
  EXPECT_EQ(nullptr, g_aRooms[3].pRoomMapBackground);
  EXPECT_EQ(nullptr, g_aRooms[3].pRoomMapSpriteButtons);
}

TEST_F(PumpScene, BoxViewsTakeTheirKeysPerMonitorAndTheLastRoomName) {
  const CRoom& room = g_aRooms[2];
  // iLastBoxView is the index of the last view, so 2 means three views, at 0, 1 and 2.
  EXPECT_EQ(2, room.iLastBoxView);
  const SBoxView& a = room.RoomBoxViews[0];
  EXPECT_STREQ("PumpOverview", a.sBoxView);
  EXPECT_STREQ("Door", a.sBoxViewStartPoint);
  EXPECT_STREQ("Overview", a.sBoxViewParent);
  EXPECT_STREQ("Pumps_box", a.sBoxViewShowBoxes);
  EXPECT_STREQ("PumpRoom", a.sBoxViewRoomName);
  EXPECT_STREQ("CoolerRoom", a.sBoxViewDestRoomName);
  // vPos and vLook hold one camera set per monitor; index 0 is the first monitor.
  EXPECT_EQ(D3DXVECTOR3(1, 2, 3), a.vPos[0]);
  EXPECT_EQ(D3DXVECTOR3(4, 5, 6), a.vLook[0]);
  EXPECT_EQ(D3DXVECTOR3(7, 0, 0), a.vPos[1]);  // missing coordinates of a set are 0
  EXPECT_EQ(D3DXVECTOR3(0, 0, 8), a.vLook[1]);
  EXPECT_FLOAT_EQ(2.5f, a.fBoxViewSpeed);
  EXPECT_FLOAT_EQ(0.5f, a.fBoxViewForayDelay);
  EXPECT_EQ(11, a.iBoxViewDiagX);
  EXPECT_EQ(14, a.iBoxViewDiagHeight);
  EXPECT_EQ(16, a.iBoxViewDiagDestY);
  // The first module's views get module index 0.
  EXPECT_EQ(0, a.iSimModuleIndex);

  const SBoxView& b = room.RoomBoxViews[1];
  EXPECT_EQ(D3DXVECTOR3(10, 0, 0), b.vPos[0]);
  EXPECT_EQ(D3DXVECTOR3(0, 0, 11), b.vLook[0]);
  EXPECT_EQ(D3DXVECTOR3(0, 0, 0), b.vPos[1]);
  // View b's second set is empty and all 0, while its third set gives only x and y.
  EXPECT_EQ(D3DXVECTOR3(30, 31, 0), b.vPos[2]);
  EXPECT_STREQ("PumpRoom", b.sBoxViewRoomName);

  const SBoxView& c = room.RoomBoxViews[2];  // every key at its default
  EXPECT_STREQ("", c.sBoxView);
  EXPECT_STREQ("PumpRoom", c.sBoxViewRoomName);
  EXPECT_FLOAT_EQ(1.0f, c.fBoxViewSpeed);
  EXPECT_FLOAT_EQ(0.3f, c.fBoxViewForayDelay);
  EXPECT_EQ(0, c.iBoxViewDiagWidth);

  // The next room's view without a room name takes the last one read, from the room before.
  EXPECT_STREQ("PumpRoom", g_aRooms[3].RoomBoxViews[0].sBoxViewRoomName);
  EXPECT_EQ(0, g_aRooms[3].iLastBoxView);
  // The global keeps the room name across rooms, so a view inherits the name of whatever room was
  // read before it.
  EXPECT_STREQ("PumpRoom", g_sLastBoxViewRoomName);
}

TEST_F(PumpScene, HintsKeepTheirTextsAndTheDefaultStateTexts) {
  const CRoom& room = g_aRooms[2];
  // iLastHint 1 means hints 0 and 1. In sHintText, sObjectName and sStateText the first index is
  // the line, name or state, and the second is the hint.
  EXPECT_EQ(1, room.iLastHint);
  EXPECT_STREQ("Sea-water pump No.1 suction valve", room.sHintText[0][0]);
  EXPECT_STREQ("Open it before starting the pump", room.sHintText[5][0]);
  EXPECT_STREQ("V_SW_08", room.sObjectName[0][0]);
  EXPECT_STREQ("V_SW_08_Wheel", room.sObjectName[9][0]);
  EXPECT_STREQ("shut", room.sStateText[0][0]);
  EXPECT_STREQ("wide open", room.sStateText[1][0]);
  EXPECT_STREQ("stuck", room.sStateText[9][0]);
  EXPECT_STREQ("V_SW_08", room.sObjectNameJ[0]);
  EXPECT_STREQ("closed", room.sStateText[0][1]);
  EXPECT_STREQ("open", room.sStateText[1][1]);
  // Hint 1 has texts for states 0 and 1 only; state 2 stays empty.
  EXPECT_STREQ("", room.sStateText[2][1]);
  EXPECT_STREQ("", room.sHintText[0][1]);
  EXPECT_EQ(0, g_aRooms[3].iLastHint);
}

TEST_F(PumpScene, MapButtonsArePlacedOnTheMapWithTheirGroupsAndCommands) {
  const CMySpriteButton* p = g_aRooms[2].pRoomMapSpriteButtons->m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(500, p->m_iGroup);
  // The expected 790 is 50 + 760 - 20: the map's left edge of 760 added to 50, less 20. The y
  // value is 40 + 420 - 10 on the same pattern.
  EXPECT_EQ(50 + 760 - 20, p->m_iX);
  EXPECT_EQ(40 + 420 - 10, p->m_iY);
  EXPECT_EQ(30, p->m_iWidth);
  EXPECT_EQ(20, p->m_iHeight);
  EXPECT_EQ(100, p->m_ptNormal.y);
  EXPECT_EQ(30, p->m_ptOver.x);  // four looks side by side
  EXPECT_EQ(1, p->m_bAlphaBlend);
  EXPECT_EQ(MYBUTTONENABLE_ENABLED, p->m_eEnabled);
  EXPECT_EQ("StartPump", p->m_sCommand);
  EXPECT_EQ("", p->m_sBoxView);
  // A button with a command calls OnMenuButton.
  EXPECT_EQ(&OnMenuButton, p->m_pfnCommandCallback);
  EXPECT_TRUE(p->m_bKeepPushed);  // bLeftButtonChecked
  EXPECT_FALSE(p->m_bPushedDown);
  EXPECT_STREQ("", p->m_szStateName);  // "-"
  EXPECT_STREQ("V_SW_08", p->m_szTransformObjectName);
  EXPECT_EQ("Serial_PumpModule", p->m_sOwnerModuleName);
  // -1 is the module filter this button gets.
  EXPECT_EQ(-1, p->m_iModuleFilter);

  // The network-only button is not made on this station, but its group number is used.
  p = p->m_pNext;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(7, p->m_iGroup);
  EXPECT_EQ(MYBUTTONENABLE_SHOWN, p->m_eEnabled);  // no command
  EXPECT_TRUE(p->m_bPushedDown);
  EXPECT_STREQ("s_sw_pump_1", p->m_szStateName);
  p = p->m_pNext;
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(502, p->m_iGroup);
  // The third button's x is 740: 0 + 760 - 20.
  EXPECT_EQ(0 + 760 - 20, p->m_iX);
  EXPECT_EQ(nullptr, p->m_pNext);
}

TEST_F(PumpScene, TransformObjectsTakeTheirKeysAndCarryTypeAndStateWithinARoom) {
  // All the module's transform objects sit in one list on the entity, in file order across rooms.
  CMyTransformObjectContainter& objects = *Entity().m_pTransformObjects;
  const CMyTransformObject* p = objects.m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("V_SW_08", p->sJointName);
  EXPECT_STREQ("V_SW_08_Wheel", p->sClickableObj1Name);
  EXPECT_STREQ("V_SW_11", p->sCopyStateFrom);
  // iCopyStateFromOffset is -1 for the object that copies its state from V_SW_11.
  EXPECT_EQ(-1, p->iCopyStateFromOffset);
  EXPECT_EQ(MTO_TYPE_DIAL, p->eType);
  EXPECT_EQ(Z_TRANSFORM, p->eRotationMethod);
  EXPECT_EQ(Z_TRANSFORM, p->eMoveMethod);  // follows the rotation
  // State 1 is carried to the next objects of the same room, as the following entries show.
  EXPECT_EQ(1, p->eState);
  EXPECT_FLOAT_EQ(3.0f, p->fTOSpeed);
  EXPECT_EQ(2, p->m_iStateAngleCount);
  EXPECT_FLOAT_EQ(-300.0f, p->m_fDialAngleLow);
  EXPECT_FLOAT_EQ(-30.0f, p->m_fDialAngleHigh);
  EXPECT_TRUE(p->bReturningTo0State);
  EXPECT_EQ("Serial_PumpModule", p->m_sOwnerModuleName);
  EXPECT_EQ(0, p->m_iModuleIndex);

  p = p->m_pNext;  // misspelled type and rotation
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("V_SW_11", p->sJointName);
  // The misspelled type leaves the object a dial, like the one before it.
  EXPECT_EQ(MTO_TYPE_DIAL, p->eType);
  EXPECT_EQ(Y_TRANSFORM, p->eRotationMethod);
  EXPECT_EQ(X_TRANSFORM, p->eMoveMethod);
  EXPECT_EQ(1, p->eState);

  p = p->m_pNext;  // no keys but an unreadable speed: a valve, the state carried on
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("no name", p->sJointName);
  EXPECT_EQ(MTO_TYPE_VALVE_CUSTOM, p->eType);
  EXPECT_EQ(1, p->eState);
  EXPECT_FLOAT_EQ(2.0f, p->fTOSpeed);
  EXPECT_FLOAT_EQ(1.0f, p->fValueScale);
  EXPECT_FLOAT_EQ(-10.0f, p->fLeverMinAngleVal);

  p = p->m_pNext;  // the next room starts again at state -1
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("V_SW_21", p->sJointName);
  EXPECT_EQ(-1, p->eState);
  EXPECT_EQ(nullptr, p->m_pNext);  // nothing of the room left out
}

TEST_F(PumpScene, UVObjectsTakeTheirKeysAndCarryTypeAndStateWithinARoom) {
  // UV objects come in file order; the next four are all the list holds.
  const CMyUVObject* p = Entity().m_pUVObjects->m_pFirst;
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("L_PP1_RUN", p->sObjectName);
  EXPECT_EQ(MUVO_TYPE_LAMP, p->eType);
  EXPECT_EQ(MUVO_STATE_ON, p->State);
  EXPECT_EQ(512, p->iTextuteHeight);
  EXPECT_EQ(1, p->bSelfIllumination);
  EXPECT_EQ(3, p->iEffectID);
  EXPECT_EQ("Serial_PumpModule", p->m_sOwnerModuleName);

  p = p->m_pNext;
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("PB_PP1_START", p->sObjectName);
  EXPECT_EQ(MUVO_TYPE_BUTTON, p->eType);
  EXPECT_EQ(MUVO_STATE_ON, p->State);
  EXPECT_EQ(0, p->bSelfIllumination);  // "true" is not an integer
  EXPECT_TRUE(p->m_bHidden);
  EXPECT_EQ(1024, p->iTextuteHeight);

  p = p->m_pNext;
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("PB_PP1_STOP", p->sObjectName);
  EXPECT_EQ(MUVO_TYPE_BUTTON, p->eType);
  EXPECT_FALSE(p->bEnabled);

  p = p->m_pNext;
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("L_COMMON_ALARM", p->sObjectName);
  EXPECT_EQ(MUVO_TYPE_LAMP, p->eType);
  // The alarm lamp's state is MUVO_STATE_UNUSED.
  EXPECT_EQ(MUVO_STATE_UNUSED, p->State);
  EXPECT_EQ(nullptr, p->m_pNext);
}

TEST_F(PumpScene, SoundEmittersReachTheSoundLibraryAndTheHostsDescriptions) {
  // One call is made per registration, in file order. Click is registered twice: as a loop in
  // group Pumps and as ET_PLAY in group Coolers.
  const std::vector<SEmitterCall> calls = TakeEmitterCalls();
  ASSERT_EQ(4u, calls.size());
  const SEmitterCall& hum = calls[0];
  EXPECT_EQ(L"PumpHum", hum.sName);
  // iRoomId numbers the room groups: Pumps is 0 and Coolers is 1.
  EXPECT_EQ(0, hum.iRoomId);  // group "Pumps"
  EXPECT_EQ(1, hum.bHeardEverywhere);
  EXPECT_EQ(ET_START_LOOP_STOP, hum.eType);
  EXPECT_FLOAT_EQ(-3.5f, hum.z);
  EXPECT_EQ(L"PumpHum.wav", hum.sWave1);
  EXPECT_EQ(L"PumpHum.wav", hum.sWave2);
  EXPECT_EQ(L"", hum.sWave3);
  EXPECT_FLOAT_EQ(0.8f, hum.fVolume);

  EXPECT_EQ(L"Click", calls[1].sName);
  EXPECT_EQ(ET_LOOP, calls[1].eType);
  EXPECT_EQ(0, calls[1].bHeardEverywhere);
  EXPECT_FLOAT_EQ(1.0f, calls[1].fVolume);
  EXPECT_EQ(L"", calls[1].sWave2);
  EXPECT_EQ(L"Beep", calls[2].sName);
  EXPECT_EQ(ET_LOOP, calls[2].eType);  // names compare with case
  EXPECT_EQ(L"Click", calls[3].sName);
  EXPECT_EQ(ET_PLAY, calls[3].eType);
  EXPECT_EQ(1, calls[3].iRoomId);  // group "Coolers"

  const auto& emitters = m_pApp->m_mapSoundEmitters;
  // The map is keyed by emitter name, so the four calls give three entries: PumpHum, Click and
  // Beep.
  ASSERT_EQ(3u, emitters.size());
  const CSoundEmitterDescription& d = emitters.at(L"PumpHum");
  EXPECT_EQ("s_sw_pump_1", d.sQtDTStateVarName);
  EXPECT_EQ("p_pp1_dpres", d.sQtDTPitchVarName);
  EXPECT_EQ("Serial_PumpModule", d.m_sOwnerModuleName);
  EXPECT_FLOAT_EQ(0.5f, d.fQtDTPitchVarScale);
  EXPECT_FLOAT_EQ(0.8f, d.fPitchMinValue);
  EXPECT_FLOAT_EQ(1.2f, d.fPitchMaxValue);
  EXPECT_FLOAT_EQ(0.1f, d.fPitchMinForScaledVar);
  EXPECT_FLOAT_EQ(4.0f, d.fPitchMaxForScaledVar);
  const CSoundEmitterDescription& click = emitters.at(L"Click");
  // Click has no state variable; its pitch values are 1.0, 0, 100 and 1.0.
  EXPECT_EQ("", click.sQtDTStateVarName);
  EXPECT_FLOAT_EQ(1.0f, click.fQtDTPitchVarScale);
  EXPECT_FLOAT_EQ(0.0f, click.fPitchMinValue);
  EXPECT_FLOAT_EQ(100.0f, click.fPitchMaxValue);
  EXPECT_FLOAT_EQ(1.0f, click.fPitchMaxForScaledVar);
}

TEST_F(PumpScene, SecondModulesRoomsFollowTheFirstModulesRooms) {
  CopyModule("DeckModule");
  TakeRecordedBoxes();
  // The last argument is the module index, which the room and its views then carry as 1.
  ASSERT_EQ(S_OK, LoadScene("DeckModule", "DeckRooms.sdi", 1));
  // Deck takes slot 4, the first slot after CoolerRoom at 3.
  EXPECT_STREQ("Deck", g_aRooms[4].sRoomName);
  EXPECT_EQ(1, g_aRooms[4].iSimModuleIndex);
  EXPECT_EQ(1, g_aRooms[4].RoomBoxViews[0].iSimModuleIndex);
  EXPECT_STREQ("CoolerRoom", g_aRooms[3].sRoomName);
  // The same joint name in another module is no duplicate.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  // V_SW_08 is found as a transform object of module 1.
  EXPECT_TRUE(Entity().m_pTransformObjects->IsTransformObject("V_SW_08", 1));
}

TEST_F(SceneTest, ReloadReadsTheSameSlotsWithoutLoadingMeshesOrMakingContainers) {
  CopyModule("PumpModule");
  WritePumpMeshes("PumpModule");
  ASSERT_EQ(S_OK, LoadScene("PumpModule", "PumpRooms.sdi"));
  CMySpriteButtonsContainter* pBackground = g_aRooms[0].pRoomMapBackground;
  D3DXFRAME* pRoot = Entity().m_apFrameRoot[0];
  ASSERT_NE(nullptr, pBackground);
  ASSERT_NE(nullptr, pRoot);

  // What the host does before a reload: names emptied, map buttons and objects deleted.
  for (int i = 0; i < ROOMS_COUNT && g_aRooms[i].sRoomName[0]; ++i)
    g_aRooms[i].sRoomName[0] = g_aRooms[i].sRoomsGroup[0] = g_aRooms[i].sRoomMap_FileName[0] = '\0';
  g_aRooms[0].pRoomMapSpriteButtons->DeleteAllButtons();
  Entity().m_pTransformObjects->DeleteAll();
  Entity().m_pUVObjects->DeleteAll();
  TakeRecordedBoxes();
  TakeEmitterCalls();

  // The final true reads the file again as a reload.
  ASSERT_EQ(S_OK, LoadScene("PumpModule", "PumpRooms.sdi", 0, true));
  EXPECT_STREQ("PumpRoom", g_aRooms[0].sRoomName);
  EXPECT_STREQ("CoolerRoom", g_aRooms[1].sRoomName);
  // The same frame root shows that no meshes were loaded again.
  EXPECT_EQ(pRoot, Entity().m_apFrameRoot[0]);
  EXPECT_EQ(nullptr, pRoot->pFrameSibling->pFrameSibling);  // still the two files of the first load
  // The map background container from the first load is kept rather than made anew.
  EXPECT_EQ(pBackground, g_aRooms[0].pRoomMapBackground);
  EXPECT_NE(nullptr, g_aRooms[0].pRoomMapSpriteButtons->m_pFirst);  // the buttons are made again
  EXPECT_NE(nullptr, Entity().m_pTransformObjects->m_pFirst);
  // The four emitters are registered again.
  EXPECT_EQ(4u, TakeEmitterCalls().size());
}

TEST_F(SceneTest, SoundSwitchedOffRegistersNoEmitter) {
  // With sounds off, the room is still read but no emitter reaches the sound library or the map.
  Config().bPlaySounds = false;
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName A\nRoomSoundEmitters\n{\nE\n{\nsEmitterName Hum\n"
                            "sWav1FileName PumpHum.wav\n}\n}\n}\n"));
  EXPECT_TRUE(TakeEmitterCalls().empty());
  EXPECT_TRUE(m_pApp->m_mapSoundEmitters.empty());
  EXPECT_STREQ("A", g_aRooms[0].sRoomName);
}

TEST_F(SceneTest, FileThatDoesNotParseIsReportedAndTheNextModuleLoads) {
  WriteScene("Broken", "Broken.sdi", "ROOM\n{\nsRoomName Lost\n");  // braces left open
  ASSERT_EQ(S_OK, LoadScene("Broken", "Broken.sdi"));
  auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("ERROR", boxes[0].sCaption);
  // The message names the file without its folder; the next check confirms the test folder is
  // absent.
  EXPECT_EQ(0u, boxes[0].sText.find("Error loading PTree file \"Broken.sdi\"  ("));
  EXPECT_EQ(std::string::npos, boxes[0].sText.find(m_sDir));
  EXPECT_STREQ("", g_aRooms[0].sRoomName);

  // A missing file is reported with "(cannot open file)", and the load still returns S_OK, so the
  // next module can load.
  ASSERT_EQ(S_OK, LoadScene("Broken", "Missing.sdi"));
  boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].sText.find("Error loading PTree file \"Missing.sdi\"  (cannot open file)"));

  WriteScene("Next", "Next.sdi", "ROOM\n{\nsRoomName Found\n}\n");
  // Nothing was placed by the broken loads, so module 1's room takes slot 0.
  ASSERT_EQ(S_OK, LoadScene("Next", "Next.sdi", 1));
  EXPECT_STREQ("Found", g_aRooms[0].sRoomName);
}

// The main window of a host that takes the application down on WM_CLOSE (entity and all).
CMyD3DApplication* g_pClosingApp = nullptr;
// Counts the WM_CLOSE messages the window has handled.
int g_iCloses = 0;
// Handles WM_CLOSE by deleting the entity, clearing the first monitor's handle and destroying the
// window. Every other message goes to DefWindowProcA.
LRESULT CALLBACK CloseTakesTheSceneDown(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_CLOSE) return DefWindowProcA(hWnd, uMsg, wParam, lParam);
  ++g_iCloses;
  delete g_pClosingApp->m_pMainEntity;
  g_pClosingApp->m_pMainEntity = nullptr;
  // Cleared because DestroyWindow makes the handle invalid.
  g_pClosingApp->m_ahMonitorWindow[0] = nullptr;
  DestroyWindow(hWnd);
  return 0;
}

TEST_F(SceneTest, SceneThatDoesNotParseClosesTheMainWindowOnlyBetweenTheReadersSteps) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = CloseTakesTheSceneDown;
  windowClass.lpszClassName = "Scene Test Main Window";
  ASSERT_NE(0, RegisterClassExA(&windowClass));
  g_pClosingApp = m_pApp.get();
  struct SCase {
    bool bFromLibrary;
  };
  // Runs the same broken scene twice: once from a disk file and once from a library resource.
  for (const SCase& c : {SCase{false}, SCase{true}}) {
    // The close in the previous case deleted the entity, so a new one is made.
    if (!m_pApp->m_pMainEntity) m_pApp->m_pMainEntity = new CXfileEntity(0);
    HWND hWnd = CreateWindowExA(0, "Scene Test Main Window", "Main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    // One window serves as the main window, the first monitor's window and the framework's main
    // window.
    m_pApp->m_hMainWindow = m_pApp->m_ahMonitorWindow[0] = g_hFrameworkMainWindow = hWnd;
    g_iCloses = 0;

    // Braces left open; the rooms' objects follow the room that is cut off.
    const std::string sBroken = "SimModuleProperties\n{\nRooms_Section\n{\nROOM\n{\nsRoomName Cut\n";
    HMODULE hLibrary = nullptr;
    if (c.bFromLibrary) {
      CResourceLibraryWriter writer;
      // String id 3 maps Broken.sdi to DX3D_SDI resource 3 holding the broken text.
      writer.AddString(3, "Broken.sdi");
      writer.AddResource("DX3D_SDI", 3, sBroken);
      ASSERT_TRUE(writer.WriteFile(m_sDir + "/broken.smr"));
      hLibrary = LoadLibraryA((m_sDir + "/broken.smr").c_str());
      g_hResourceLibrary = hLibrary;
      // Resource mode makes LoadScene read the scene from the library.
      Config().bGFXFromResource = true;
    } else {
      std::filesystem::create_directories(m_sDir + "/Broken");
      std::ofstream(m_sDir + "/Broken/Broken.sdi") << sBroken;
      Config().bGFXFromResource = false;
    }
    // The load returns S_OK even though the scene does not parse.
    ASSERT_EQ(S_OK, LoadScene("Broken", "Broken.sdi"));
    EXPECT_EQ(1u, TakeRecordedBoxes().size());
    EXPECT_EQ(1, g_iCloses) << c.bFromLibrary;  // handled once, by the load's own message pump
    // The entity is gone because the close handler deleted it during the load.
    EXPECT_EQ(nullptr, m_pApp->m_pMainEntity);
    EXPECT_STREQ("", g_aRooms[0].sRoomName);
    // The global is reset before the library is freed, so it never holds a freed module.
    g_hResourceLibrary = nullptr;
    if (hLibrary) FreeLibrary(hLibrary);
  }

  // A close that arrives while a scene loads stops its readers: nothing more is read.
  m_pApp->m_pMainEntity = new CXfileEntity(0);
  HWND hWnd = CreateWindowExA(0, "Scene Test Main Window", "Main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  m_pApp->m_hMainWindow = m_pApp->m_ahMonitorWindow[0] = g_hFrameworkMainWindow = hWnd;
  Config().bGFXFromResource = false;
  g_iCloses = 0;
  // The close is posted before loading, so the load's message pump handles it. The room A is then
  // never read, although LoadRooms returns S_OK.
  PostMessageA(hWnd, WM_CLOSE, 0, 0);
  ASSERT_EQ(S_OK, LoadRooms("ROOM\n{\nsRoomName A\n}\n"));
  EXPECT_EQ(1, g_iCloses);
  EXPECT_STREQ("", g_aRooms[0].sRoomName);
  // The window was destroyed by the close, so its handles are cleared.
  g_hFrameworkMainWindow = nullptr;
  m_pApp->m_hMainWindow = nullptr;
}

TEST_F(SceneTest, PathThatCannotBeFormedLoadsNothing) {
  const std::string sLong(300, 'n');
  // A 304-character file name gives E_FAIL and places no room.
  EXPECT_EQ(E_FAIL, LoadScene("Module", sLong + ".sdi"));
  // Drains whatever boxes the failure showed, so they do not reach later tests.
  TakeRecordedBoxes();
  EXPECT_STREQ("", g_aRooms[0].sRoomName);
}

TEST_F(SceneTest, OneMonitorDeviceSwitchesMultiMonitorViewsOff) {
  Config().bMultiMonitorsSet = true;
  Config().bMultiMonitor3D = true;
  // Even empty room text switches both multi-monitor flags off on the fixture's device.
  ASSERT_EQ(S_OK, LoadRooms(""));
  EXPECT_FALSE(Config().bMultiMonitorsSet);
  EXPECT_FALSE(Config().bMultiMonitor3D);
}

// Packed.sdi is listed in the library's string table under id 5, so it is read from the library.
// Loose.sdi is not listed, so it comes from the disk.
TEST_F(SceneTest, ResourceModeReadsTheLibrarysSceneAndFallsBackToTheDisk) {
  CResourceLibraryWriter writer;
  writer.AddString(5, "Packed.sdi");
  writer.AddResource("DX3D_SDI", 5,
                     "SimModuleProperties\n{\nRooms_Section\n{\nROOM\n{\nsRoomName FromLibrary\n}\n}\n}\n");
  const std::string sLibrary = m_sDir + "/data.smr";
  ASSERT_TRUE(writer.WriteFile(sLibrary));
  HMODULE hLibrary = LoadLibraryA(sLibrary.c_str());
  ASSERT_NE(nullptr, hLibrary);
  // The global library handle is saved and restored, and it is restored before FreeLibrary, so it
  // never points at a freed module.
  HMODULE hSaved = g_hResourceLibrary;
  g_hResourceLibrary = hLibrary;
  Config().bGFXFromResource = true;
  WriteScene("Module", "Loose.sdi", "ROOM\n{\nsRoomName FromDisk\n}\n");

  EXPECT_EQ(S_OK, LoadScene("Module", "Packed.sdi"));
  EXPECT_EQ(S_OK, LoadScene("Module", "Loose.sdi", 1));
  g_hResourceLibrary = hSaved;
  FreeLibrary(hLibrary);
  EXPECT_STREQ("FromLibrary", g_aRooms[0].sRoomName);
  EXPECT_STREQ("FromDisk", g_aRooms[1].sRoomName);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

}  // namespace
