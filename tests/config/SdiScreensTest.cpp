// The console-screen sections of a scene description's rooms: screens, panels and their numbers, elements,
// LCD fonts and pop-up windows, case by case.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>

#include "config/SdiScreenReaders.h"
#include "scene/CERCScreen.h"
#include "tests/config/SceneTestFixture.h"
#include "tests/support/ScreenTestSupport.h"

namespace {

// Parses INFO-format text into a property tree; read_info throws on malformed text, which fails
// the test.
boost::property_tree::ptree Info(const std::string& sText) {
  std::istringstream in(sText);
  boost::property_tree::ptree tree;
  boost::property_tree::read_info(in, tree);
  return tree;
}

class SdiScreensTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The palette and a 64 x 32 Panel.bmp go in the test folder, so panels that give sPanel_DDS
    // Panel.bmp have a picture to load.
    WriteScreenPalette(m_sDir);
    WritePanelPicture(m_sDir + "/Panel.bmp", 64, 32);
  }
  // A room whose RoomLCDScreens section holds sScreens, with "Monitor1" unless sScreens names it.
  static std::string Room(const std::string& sScreens) {
    return "ROOM\n{\nsRoomName R\nRoomLCDScreens\n{\n" + sScreens + "\n}\n}\n";
  }
  // Indexed by the room's slot in the global g_aRooms.
  CERCScreen* Screen(int iRoom = 0) { return g_aRooms[iRoom].pERCScreen; }
};

TEST_F(SdiScreensTest, RoomsGetScreensOnlyWithAFirstMonitorAndKeepTheirSlots) {
  // NOTAROOM is not a room, and the two bDontLoadThisRoom rooms take no slot, so room C lands in
  // slot 2.
  ASSERT_EQ(
      S_OK,
      LoadRooms("ROOM\n{\nsRoomName A\n}\n"
                "NOTAROOM\n{\n}\n"
                "ROOM\n{\nsRoomName B\nRoomLCDScreens\n{\nsMonitor1_3D_Obj -\nsMonitor2_3D_Obj M2\n}\n}\n"
                "ROOM\n{\nbDontLoadThisRoom true\n}\nROOM\n{\nbDontLoadThisRoom true\n}\n"
                "ROOM\n{\nsRoomName C\nRoomLCDScreens\n{\nsMonitor1_3D_Obj M1\n"
                "iScreenWidth 12px\niScreenHeight abc\niAlarmList_Lines_No 20\n}\n}\n"));
  EXPECT_EQ(nullptr, Screen(0));
  EXPECT_EQ(nullptr, Screen(1));  // monitor 1 given as "-"
  ASSERT_NE(nullptr, Screen(2));  // the third room kept slot 2 past the skipped rooms
  // "12px" is not a whole number, so the default 1280 is kept rather than 12; likewise "abc"
  // leaves the height at 1024.
  EXPECT_EQ(1280, Screen(2)->iScreenWidth);
  EXPECT_EQ(1024, Screen(2)->iScreenHeight);
  EXPECT_STREQ("Dovr_Monitor1", Screen(2)->sAlarm_Monitor1_3D_Obj);
  EXPECT_EQ(13, Screen(2)->iAlarmList_ScrPanPage1);
  // iAlarmList_Lines_No is stored in entry 6 of the alarm table.
  EXPECT_EQ(20, Screen(2)->m_aiAlarmTable[6]);
}

TEST_F(SdiScreensTest, PanelsAreNumberedByTheirPlaceAndMonitorsShowTheirDefaults) {
  // Panels are numbered by their place among the P children, so skipping the "-" panel leaves a
  // gap instead of renumbering the panels after it.
  ASSERT_EQ(S_OK, LoadRooms(Room(
                      "sMonitor1_3D_Obj M1\nsMonitor2_3D_Obj M2\niMonitor2_Def_ScrPanel 2\n"
                      "ScreenPanels\n{\n"
                      "P\n{\nsPanel_DDS Panel.bmp\niMenuNo 3\niOnMenu_XFrom 10\n}\n"
                      "P\n{\nsPanel_DDS -\nScreenGauges\n{\nG\n{\nsSG_Tolv2D_VarName p_Skipped\n}\n}\n}\n"
                      "P\n{\nsPanel_DDS Panel.bmp\niUpperTab_XFrom 7\n}\n"
                      "}\n")));
  CERCScreen* p = Screen();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(2, p->m_iPanelCount);
  ASSERT_NE(nullptr, p->FindPanel(0));
  EXPECT_EQ(nullptr, p->FindPanel(1));
  // The third child keeps number 2, which is not below the count of two panels: it is never shown.
  EXPECT_EQ(nullptr, p->FindPanel(2));
  EXPECT_EQ(3, p->FindPanel(0)->iMenuNo);
  EXPECT_EQ(10, p->FindPanel(0)->iOnMenu_XFrom);
  ASSERT_EQ(1u, p->m_vGauges.size());
  // The gauge inside the skipped "-" panel is still read and takes that panel's place number, 1.
  EXPECT_EQ(1, p->m_vGauges[0].m_iPanel);
  EXPECT_EQ(0, p->GetMonitorPanel(1));
  // The default panel 2 is not below the panel count of 2, so monitor 2 shows nothing (-1).
  EXPECT_EQ(-1, p->GetMonitorPanel(2));
  EXPECT_EQ(-1, p->m_aiTabGroup[1]);
  EXPECT_EQ(0, p->GetMonitorPanel(16));  // no key: panel 0
}

TEST_F(SdiScreensTest, ElementsTakeTheirKeysDefaultsAndNames) {
  // The fourth gauge has no variable name and is not stored; the third, named "-", is kept. The
  // bitmap box without iBB_SrcX is dropped, as is the text box named "-".
  ASSERT_EQ(S_OK, LoadRooms(Room(
                      "sMonitor1_3D_Obj M1\nScreenPanels\n{\nP\n{\nsPanel_DDS Panel.bmp\n"
                      "ScreenGauges\n{\n"
                      "G\n{\nsSG_Tolv2D_VarName p_A\niSG_LowAlarm 20\nbSG_Vertical true\n}\n"
                      "G\n{\nsSG_Tolv2D_VarName p_B\niSG_LowAlarm 20\nfSG_LowAlarm 20.5\nbSG_Vertical 0\n}\n"
                      "G\n{\nsSG_Tolv2D_VarName -\n}\n"
                      "G\n{\niSG_X 3\n}\n"
                      "}\n"
                      "BitmapBoxes\n{\n"
                      "B\n{\nsBB_Tolv2D_VarName s_NoSource\n}\n"
                      "B\n{\nsBB_Tolv2D_VarName s_Lamp\niBB_SrcX 0\nbBB_BlinkingEnable 2\n"
                      "bBB_IsButton 1\nsBB_ButtonEvent2DVar bt_X\n}\n"
                      "}\n"
                      "ScreenTextBoxes\n{\n"
                      "T\n{\nsSTB_Tolv2D_VarName p_T1\nsSTB_BGColor FBGC_07\nsSTB_FontAlign -\n}\n"
                      "T\n{\nsSTB_Tolv2D_VarName p_T2\nsSTB_BGColor fbgc_red\nsSTB_FontAlign FA_RIGHT\n}\n"
                      "T\n{\nsSTB_Tolv2D_VarName -\n}\n"
                      "}\n}\n}\n")));
  CERCScreen* p = Screen();
  ASSERT_NE(nullptr, p);
  ASSERT_EQ(3u, p->m_vGauges.size());
  const SScreenGauge& a = p->m_vGauges[0];
  // iSG_LowAlarm 20 fills the float alarm; gauge B's fSG_LowAlarm 20.5 takes precedence over its
  // iSG_LowAlarm.
  EXPECT_DOUBLE_EQ(20.0, a.fSG_LowAlarm);
  EXPECT_DOUBLE_EQ(-1.0, a.fSG_HighAlarm);
  EXPECT_TRUE(a.bSG_Vertical);  // "true" is not a whole number: the default 1
  EXPECT_DOUBLE_EQ(100.0, a.m_dValue);
  EXPECT_DOUBLE_EQ(20.5, p->m_vGauges[1].fSG_LowAlarm);
  EXPECT_FALSE(p->m_vGauges[1].bSG_Vertical);
  EXPECT_STREQ("-", p->m_vGauges[2].sSG_Tolv2D_VarName);
  ASSERT_EQ(1u, p->m_vBitmapBoxes.size());
  // Any nonzero whole number, here 2, reads as true.
  EXPECT_TRUE(p->m_vBitmapBoxes[0].bBB_BlinkingEnable);
  EXPECT_TRUE(p->m_vBitmapBoxes[0].bBB_IsButton);
  EXPECT_EQ(-1, p->m_vBitmapBoxes[0].iBB_StartStopWindowNo);
  ASSERT_EQ(2u, p->m_vTextBoxes.size());
  // "FBGC_07" gives colour 26, and the lower-case "fbgc_red" still matches, giving 1; an alignment
  // of "-" falls back to FA_CENTER.
  EXPECT_EQ(26, p->m_vTextBoxes[0].m_iColour);
  EXPECT_EQ(FA_CENTER, p->m_vTextBoxes[0].m_iAlign);
  EXPECT_EQ(1, p->m_vTextBoxes[1].m_iColour);
  EXPECT_EQ(FA_RIGHT, p->m_vTextBoxes[1].m_iAlign);
  EXPECT_EQ(1, p->m_vTextBoxes[1].iSTB_FontNo);
  TakeRecordedBoxes();  // the text boxes have no font
}

TEST(SdiLCDFonts, WidthsAreOneListAcrossTheRows) {
  struct SCase {
    const char* szKeys;
    std::vector<int> aFirst;  // the first entries
    int iLastSet;             // an entry that holds the value below
    int iValue;
  };
  // Rows are joined with no separator and then split at commas. In the first case, "6" and " 7"
  // become one piece, read as 6. Values are stored as int8_t, so in the fourth case 300 becomes
  // 300 - 256 = 44, 200 becomes -56, and "x" becomes 0. Empty pieces, as in ",,9", are skipped.
  const SCase aCases[] = {
      {"CharWidths00 \"5, 6\"\nCharWidths01 \" 7,\"", {5, 6, 0}, 1, 6},  // 6 and 7 are one piece
      {"CharWidths00 \"4,4,4,\"", {4, 4, 4, 0}, 255, 0},
      {"CharWidths00 \"4,4,4\"", {4, 4, 4, 0}, 2, 4},  // last 4 joins the next row's 0
      {"CharWidths00 \"300,200,-1,x,\"", {44, -56, -1, 0}, 3, 0},
      {"CharWidths00 \",,9\"", {9, 0}, 0, 9},
  };
  for (const SCase& c : aCases) {
    int8_t ac[LCD_FONT_WIDTHS_COUNT];
    ReadSdiCharWidths(Info(c.szKeys), ac);
    for (size_t k = 0; k < c.aFirst.size(); ++k) EXPECT_EQ(c.aFirst[k], ac[k]) << c.szKeys << " " << k;
    EXPECT_EQ(c.iValue, ac[c.iLastSet]) << c.szKeys;
  }
  // More than 256 numbers, or rows past 1023 characters: the rest is left out.
  std::string sRow;
  // Sixteen rows of twenty 1s give 320 numbers, of which only the first 256 are kept, so entry 255
  // holds 1.
  for (int i = 0; i < 20; ++i) sRow += "1,";
  std::string sKeys;
  for (int r = 0; r < 16; ++r)
    sKeys += (r < 10 ? "CharWidths0" : "CharWidths") + std::to_string(r) + " " + sRow + "\n";
  int8_t ac[LCD_FONT_WIDTHS_COUNT];
  ReadSdiCharWidths(Info(sKeys), ac);
  EXPECT_EQ(1, ac[255]);
  // The row is longer than 1023 characters, so its 7 is left out. Entry 0 reads 0 rather than the
  // 1 left from the previous read, which shows that each read refills the whole array.
  std::string sLong = "CharWidths00 \"" + std::string(1100, ' ') + "7,\"";
  ReadSdiCharWidths(Info(sLong), ac);
  EXPECT_EQ(0, ac[0]);
}

TEST(SdiLCDFonts, FourSlotsInOrderWithDefaults) {
  CLCDFontDescription a[LCD_FONT_SLOTS];
  // The empty fourth F still takes slot 3, so the fifth F has no slot left. Unset cells default to
  // 16 x 16 and unset widths to 0.
  ReadSdiLCDFonts(Info("LCDFonts\n{\nF\n{\nsFont_DDS One.dds\n}\nF\n{\nsFont_DDS -\n}\n"
                       "F\n{\nsFont_DDS Three.dds\niFont_CellW 8\niFont_CellH 12\n}\nF\n{\n}\n"
                       "F\n{\nsFont_DDS Five.dds\n}\n}\n"),
                  a);
  EXPECT_STREQ("One.dds", a[0].sFont_DDS);
  EXPECT_EQ(16, a[0].iFont_CellW);
  EXPECT_EQ(16, a[0].iFont_CellH);
  EXPECT_EQ(0, a[0].acCharWidths[100]);
  EXPECT_STREQ("", a[1].sFont_DDS);  // "-": the slot is used up and empty
  EXPECT_EQ(8, a[2].iFont_CellW);
  EXPECT_EQ(12, a[2].iFont_CellH);
  EXPECT_STREQ("", a[3].sFont_DDS);  // the fifth entry is ignored
}

TEST_F(SdiScreensTest, WindowsAreReadInOrderAndRaiseTheSaveArea) {
  WriteFilledPicture(m_sDir + "/Menus.bmp", 64, 64, 0x808080);
  // Only MENU_WINDOW children count, so OTHER's width 900 is ignored.
  ASSERT_EQ(
      S_OK,
      LoadRooms(Room("sMonitor1_3D_Obj M1\n"
                     "MenuWindows\n{\nsMenuWindows_dds Menus.bmp\n"
                     "MENU_WINDOW\n{\niMenuWindowSrc_Y 100\niMenuWindow_Height 50\niMenuWindow_Width 300\n}\n"
                     "OTHER\n{\niMenuWindow_Width 900\n}\n"
                     "MENU_WINDOW\n{\n}\n"
                     "MENU_WINDOW\n{\niMenuButton_X 7\n}\n}\n"
                     "StartStopWindows\n{\nsStartStopWindows_dds Menus.bmp\n"
                     "START_STOP_WINDOW\n{\niStartStopWindow_Src_Y 0\niStartStopWindow_Height 200\n"
                     "iStartStopWindow_Width 250\n}\n}\n") +
                Room("sMonitor1_3D_Obj M1\nMenuWindows\n{\nMENU_WINDOW\n{\n}\n}\n"
                     "StartStopWindows\n{\nsStartStopWindows_dds -\n}\n")));
  CERCScreen* p = Screen(0);
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->m_pMenuWindows);
  EXPECT_EQ(3, p->m_pMenuWindows->m_iCount);
  ASSERT_EQ(3u, p->m_pMenuWindows->m_vEntries.size());
  EXPECT_EQ(-1, p->m_pMenuWindows->m_vEntries[1].iMenuButton_X);
  EXPECT_EQ(7, p->m_pMenuWindows->m_vEntries[2].iMenuButton_X);
  ASSERT_NE(nullptr, p->m_pStartStopWindows);
  // The save area's top is one past the lowest window bottom, Src_Y + Height: the start-stop
  // window gives 0 + 200 + 1 = 201, which is more than the menu window's 100 + 50 + 1 = 151. The
  // slot width is the widest window, 300 over 250.
  EXPECT_EQ(201, p->m_iSaveAreaTop);
  EXPECT_EQ(300, p->m_iSaveSlotWidth);
  // Without a texture name, neither window list is created and the save area stays at 0.
  ASSERT_NE(nullptr, Screen(1));
  EXPECT_EQ(nullptr, Screen(1)->m_pMenuWindows);  // no texture name: no menu windows
  EXPECT_EQ(nullptr, Screen(1)->m_pStartStopWindows);
  EXPECT_EQ(0, Screen(1)->m_iSaveAreaTop);
}

TEST_F(SdiScreensTest, PlacesAndSizesFarBeyondAnyScreenAreLimited) {
  WriteFilledPicture(m_sDir + "/Menus.bmp", 64, 64, 0x808080);
  // Sums of the file's values (the save area's top) stay numbers of the same sign.
  ASSERT_EQ(S_OK,
            LoadRooms(Room("sMonitor1_3D_Obj M1\niScreenWidth 2147483647\n"
                           "MenuWindows\n{\nsMenuWindows_dds Menus.bmp\n"
                           "MENU_WINDOW\n{\niMenuWindowSrc_Y 2147483647\niMenuWindow_Height 2147483647\n"
                           "iMenuButton_X -2147483648\n}\n}\n"
                           "ScreenPanels\n{\nPanel\n{\nsPanel_DDS Panel.bmp\n"
                           "BitmapBoxes\n{\nBox\n{\nsBB_Tolv2D_VarName s_Box\niBB_SrcX 0\n"
                           "iBB_SrcWidth 2147483647\niBB_DestY -2147483647\n}\n}\n}\n}\n")));
  CERCScreen* p = Screen(0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1 << 20, p->iScreenWidth);
  ASSERT_NE(nullptr, p->m_pMenuWindows);
  EXPECT_EQ(-(1 << 20), p->m_pMenuWindows->m_vEntries[0].iMenuButton_X);
  EXPECT_EQ((1 << 21) + 1, p->m_iSaveAreaTop);
  ASSERT_EQ(1u, p->m_vBitmapBoxes.size());
  EXPECT_EQ(1 << 20, p->m_vBitmapBoxes[0].iBB_SrcWidth);
  EXPECT_EQ(-(1 << 20), p->m_vBitmapBoxes[0].iBB_DestY);
}

}  // namespace
