// Console screens on the CPU: panels and monitors, gauges, bitmap boxes and text boxes drawn into panel
// texels, tabs, menus, start/stop windows, button events and the alarm pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "scene/CERCScreen.h"
#include "scene/CXfileEntity.h"
#include "scene/ScreenSurfaces.h"
#include "tests/support/SceneTestSupport.h"
#include "tests/support/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

const int PANEL_W = 400, PANEL_H = 300;
const uint32_t MENU_COLOUR = 0x123456, SSW_COLOUR = 0x654321;

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : m_sDir(MakeTempDir()), m_Cwd(m_sDir) {
    WriteScreenPalette(m_sDir);
    WritePanelPicture(m_sDir + "/Panel.bmp", PANEL_W, PANEL_H);
    WriteFontPicture(m_sDir + "/Font.bmp", 16, 16);
    WriteFilledPicture(m_sDir + "/Menus.bmp", 600, 400, MENU_COLOUR);
    WriteFilledPicture(m_sDir + "/Windows.bmp", 600, 400, SSW_COLOUR);
    // The monitor lies below the first root, whose sibling chain ends before it is searched.
    SMeshFrame* pRoom = m_Tree.Add("Room", nullptr, "Floor");
    m_Tree.Add("Door", nullptr, "DoorLeaf");
    SMeshFrame* pFrame = m_Tree.Add("Mon1", pRoom, "Monitor1");
    m_pMeshTexture = m_Tree.AddTexture(pFrame, 4, 4, 1);
    // The mesh holds a reference of its own beside the tree's, as a loaded mesh does: a screen
    // released before it showed a panel on the monitor releases it, otherwise the mesh does.
    m_pMeshTexture->AddRef();
    m_pMonitorMesh = static_cast<SMeshContainer*>(pFrame->pMeshContainer);
    m_Entity.m_apFrameRoot[0] = m_Tree.Root();
    UseScreenTable(&m_Table);
  }
  ~ScreenTest() override {
    m_pScreen.reset();
    // What the mesh's destruction does with its own texture: back into its slot, then released.
    if (m_pMonitorMesh->pSavedTexture) {
      m_pMonitorMesh->apTexture[0] = m_pMonitorMesh->pSavedTexture;
      m_pMonitorMesh->pSavedTexture = nullptr;
    }
    if (m_pMonitorMesh->apTexture[0]) {
      EXPECT_EQ(m_pMeshTexture, m_pMonitorMesh->apTexture[0]) << "a panel's texture was left on the monitor";
      m_pMonitorMesh->apTexture[0]->Release();
      m_pMonitorMesh->apTexture[0] = nullptr;
    }
    m_Entity.m_apFrameRoot[0] = nullptr;
    UseScreenTable(nullptr);
    TakeRecordedBoxes();
  }

  // A screen on one device (no device: the textures live on the CPU) whose monitor 1 is
  // "Monitor1" and also carries the alarm pages; font slots 1 and 2 (that of the alarm pages)
  // are the fixture font with every character 8 pixels wide.
  CERCScreen& MakeScreen(const char* szMonitor2 = "") {
    const char* aszMonitors[SCREEN_MONITORS] = {"Monitor1", szMonitor2, "", "", "", "", "", "",
                                                "",         "",         "", "", "", "", "", ""};
    IDirect3DDevice9* apDevices[16] = {};
    CLCDFontDescription font;
    font.SetFileName("Font.bmp");
    font.iFont_CellW = font.iFont_CellH = 16;
    for (int8_t& w : font.acCharWidths) w = 8;
    const int32_t aiTable[16] = {0, 0, 0, 0, 0, 0, 5};
    m_pScreen = std::make_unique<CERCScreen>(
        nullptr, apDevices, &m_Entity, aszMonitors, "Monitor1", font, font, CLCDFontDescription(),
        CLCDFontDescription(), 0, m_sDir.c_str(), 1, false, PANEL_W, PANEL_H, 11, 43, 13, 41, aiTable, 0, 0);
    return *m_pScreen;
  }
  // A panel of the fixture picture with an upper tab (x0, 0, x0 + 50, 20).
  void AddPanel(int iNumber, int iTabX, int iMenuNo = -1, int iBottomTabY = -1) {
    m_pScreen->AddScreenPanel(nullptr, nullptr, iNumber, "Panel.bmp", iTabX, iTabX + 50, 0, 20, 0, 50,
                              iBottomTabY, iBottomTabY + 20, 10, 90, 10, 30, iMenuNo, false, 1);
  }
  IDirect3DTexture9* PanelTexture(int iNumber) { return m_pScreen->FindPanel(iNumber)->m_apTexture[0]; }
  uint32_t Texel(int iPanel, int x, int y) { return TexelOf(PanelTexture(iPanel), x, y); }
  // The cursor the screen set last.
  static HCURSOR CurrentCursor() {
    HCURSOR h = SetCursor(nullptr);
    SetCursor(h);
    return h;
  }
  // A click at panel pixel (x, y) of monitor 1, in unflipped texture coordinates.
  void Click(int x, int y, const char* szMesh = "Monitor1") {
    m_pScreen->OnClick(szMesh, (x + 0.5f) / PANEL_W, (y + 0.5f) / PANEL_H, true);
  }

  std::string m_sDir;
  CScopedCurrentDir m_Cwd;
  CFrameTree m_Tree;
  CXfileEntity m_Entity{0};
  IDirect3DTexture9* m_pMeshTexture = nullptr;
  SMeshContainer* m_pMonitorMesh = nullptr;
  CScreenStateTable m_Table;
  std::unique_ptr<CERCScreen> m_pScreen;
};

TEST(ScreenSurfaces, CopiesAreClippedToBothSurfaces) {
  IDirect3DTexture9 *pDest = nullptr, *pSrc = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pDest));
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pSrc));
  D3DLOCKED_RECT locked;
  pSrc->LockRect(0, &locked, nullptr, 0);
  for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(locked.pBits)[i] = 0x10 + i;
  pSrc->UnlockRect(0);
  IDirect3DSurface9* d = ScreenSurface(pDest);
  IDirect3DSurface9* s = ScreenSurface(pSrc);
  struct SCase {
    RECT rcDest, rcSrc;
    DWORD dwFilter;
    bool bCopied;
    int x, y;
    uint32_t uTexel;
  };
  const SCase aCases[] = {
      {{6, 6, 10, 10}, {0, 0, 4, 4}, D3DX_FILTER_NONE, true, 7, 7, 0x10 + 5},   // cut at the right and bottom
      {{-2, -2, 2, 2}, {0, 0, 4, 4}, D3DX_FILTER_NONE, true, 0, 0, 0x10 + 10},  // cut at the left and top
      {{0, 0, 8, 8}, {3, 3, 4, 4}, D3DX_FILTER_POINT, true, 5, 2, 0x10 + 15},   // one texel stretched
      {{6, 0, 12, 2}, {0, 0, 1, 1}, D3DX_FILTER_POINT, true, 7, 1, 0x10},       // a stretch cut at the right
      {{8, 8, 12, 12}, {0, 0, 4, 4}, D3DX_FILTER_NONE, false, 0, 0, 0},         // wholly outside
      {{2, 2, 2, 6}, {0, 0, 4, 4}, D3DX_FILTER_NONE, false, 0, 0, 0},           // empty
      // a stretch over the whole range of LONG: the middle of the source, seen on the surface
      {{INT32_MIN, 0, INT32_MAX, 4}, {0, 0, 4, 4}, D3DX_FILTER_POINT, true, 5, 1, 0x10 + 6},
  };
  for (const SCase& c : aCases) {
    EXPECT_EQ(c.bCopied, CopyScreenRect(d, c.rcDest, s, c.rcSrc, c.dwFilter)) << c.rcDest.left;
    if (c.bCopied) {
      EXPECT_EQ(c.uTexel, TexelOf(pDest, c.x, c.y)) << c.rcDest.left;
    }
  }
  d->Release();
  s->Release();
  pDest->Release();
  pSrc->Release();
}

TEST(ScreenSurfaces, DevicesFollowTheMonitorSetUp) {
  EXPECT_EQ(2, ScreenDeviceCount(false, 3));
  EXPECT_EQ(3, ScreenDeviceCount(true, 3));
  EXPECT_EQ(1, ScreenDeviceCount(false, 1));
}

TEST_F(ScreenTest, MonitorShowsItsPanelFoundByNumberAndGivesItBackOnRelease) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  AddPanel(2, 100);  // the reader skipped number 1
  EXPECT_EQ(2, screen.m_iPanelCount);
  // Number 2 is not below the count: no panel has it, so it is never shown, by default panel, tab
  // or hover.
  EXPECT_EQ(nullptr, screen.FindPanel(2));
  screen.SetMonitorDefaultPanel(2, 1);
  EXPECT_EQ(-1, screen.GetMonitorPanel(1));
  screen.SetMonitorDefaultPanel(0, 1);
  EXPECT_EQ(0, screen.GetMonitorPanel(1));
  EXPECT_EQ(0, screen.m_aiTabGroup[0]);
  Click(120, 10);  // panel 2's upper tab
  EXPECT_EQ(0, screen.GetMonitorPanel(1));
  screen.OnMouseMove("Monitor1", 120.5f / PANEL_W, 10.5f / PANEL_H, true);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), CurrentCursor());
  screen.OnMouseMove("Monitor1", 20.5f / PANEL_W, 10.5f / PANEL_H, true);  // panel 0's tab
  EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), CurrentCursor());

  SMeshContainer* pMesh = static_cast<SMeshContainer*>(m_Tree.Root()->pFrameFirstChild->pMeshContainer);
  EXPECT_EQ(PanelTexture(0), pMesh->apTexture[0]);
  screen.SetMonitorDefaultPanel(-1, 1);  // no such panel: the monitor keeps what it had
  EXPECT_EQ(0, screen.GetMonitorPanel(1));
  screen.SetMonitorDefaultPanel(0, 5);  // a monitor without a name gets a panel, no mesh changes
  EXPECT_EQ(0, screen.GetMonitorPanel(5));
  m_pScreen.reset();
  EXPECT_EQ(nullptr, pMesh->apTexture[0]);
}

TEST_F(ScreenTest, GaugesDrawTheWorkedPixelCases) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  const uint32_t bar = PaletteCellColour(1, 1), bg = PaletteCellColour(2, 0);
  const uint32_t low = PaletteCellColour(0, 3);
  // Unsigned horizontal gauge, 25 of 50 on 200 pixels.
  screen.AddScreenGauge("p_A", 0, 50, 100, 50, 200, 10, 1, 1, 2, 0, false, -1, -1, 0, 50, 0);
  EXPECT_TRUE(screen.UpdateGauge(0, 25, nullptr));
  EXPECT_FALSE(screen.UpdateGauge(0, 25, nullptr));  // the same value draws nothing
  // Signed horizontal gauge at -30 %.
  screen.AddScreenGauge("p_B", 0, 100, 150, 100, 100, 10, 1, 1, 2, 0, false, -1, -1, 2, 100, 0);
  screen.UpdateGauge(1, -30, nullptr);
  // A low alarm mark at 0 % over a bar at 50 %.
  screen.AddScreenGauge("p_C", 0, 100, 100, 200, 100, 10, 1, 1, 2, 0, false, 0, -1, 0, 100, 0);
  screen.UpdateGauge(2, 50, nullptr);
  // Pointer gauge at 100 % on 103 pixels.
  screen.AddScreenGauge("p_D", 0, 50, 10, 250, 103, 10, 1, 1, 2, 0, false, -1, -1, 1, 100, 0);
  screen.UpdateGauge(3, 100, nullptr);

  struct SCase {
    int x, y;
    uint32_t uColour;
  };
  const SCase aCases[] = {
      {99, 55, PanelColour(99, 55)},
      {100, 55, bar},
      {199, 55, bar},
      {200, 55, bg},
      {299, 55, bg},
      {300, 55, PanelColour(300, 55)},  // unsigned
      {49, 105, PanelColour(49, 105)},
      {50, 105, bg},
      {119, 105, bg},
      {120, 105, bar},
      {149, 105, bar},
      {150, 105, bg},
      {249, 105, bg},
      {250, 105, PanelColour(250, 105)},  // signed
      {98, 205, PanelColour(98, 205)},
      {99, 198, low},
      {100, 211, low},
      {101, 205, bar},
      {149, 205, bar},
      {150, 205, bg},  // alarm mark
      {109, 255, PaletteCellColour(2, 0)},
      {110, 255, bar},
      {112, 255, bar},
      {113, 255, PanelColour(113, 255)},  // pointer
  };
  for (const SCase& c : aCases) EXPECT_EQ(c.uColour, Texel(0, c.x, c.y)) << c.x << "," << c.y;
}

TEST_F(ScreenTest, BitmapBoxesShowFramesAndMoveParts) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  // A horizontal strip of 20-pixel frames, a vertical one, a moving part and a blinking lamp.
  screen.AddBitmapBox("s_Strip", 0, 0, 280, 20, 10, 300, 0, false, false, 0, 100, 100, "", -1, -1, 0, "", 0,
                      "", "", "");
  screen.AddBitmapBox("s_Column", 0, 380, 0, 20, 10, 300, 20, true, false, 0, 100, 100, "", -1, -1, 0, "", 0,
                      "", "", "");
  screen.AddBitmapBox("p_Slide", 0, 200, 200, 10, 10, 250, 150, false, false, 1, 10, 100, "", -1, -1, 0, "",
                      0, "", "", "");
  screen.AddBitmapBox("s_Lamp", 0, 0, 260, 10, 10, 300, 40, false, false, 0, 100, 100, "", -1, -1, 0, "", 1,
                      "", "", "");
  EXPECT_EQ(PanelColour(0, 280), Texel(0, 300, 0));  // state 0 drawn when added
  EXPECT_TRUE(screen.SetBitmapBoxState(0, 2, false, nullptr));
  EXPECT_EQ(PanelColour(40, 280), Texel(0, 300, 0));
  EXPECT_FALSE(screen.SetBitmapBoxState(0, 2, false, nullptr));
  // A frame far beyond the picture (its offset beyond int) is not on the picture: nothing is drawn.
  screen.SetBitmapBoxState(0, 214748365, false, nullptr);
  EXPECT_EQ(PanelColour(40, 280), Texel(0, 300, 0));
  screen.SetBitmapBoxState(0, 2, false, nullptr);
  screen.SetBitmapBoxState(1, 3, false, nullptr);
  EXPECT_EQ(PanelColour(380, 30), Texel(0, 300, 20));

  // 2.5 of 10 is state 250, an offset of 25 pixels; going back erases it with the tile beside.
  m_Table.m_Values["p_Slide"] = 2.5;
  m_Table.m_Values["s_Lamp"] = 3;
  m_Table.m_bSlowBlink = true;
  screen.UpdateScreens(0, false);
  EXPECT_EQ(250, screen.m_vBitmapBoxes[2].m_iState);
  EXPECT_EQ(PanelColour(200, 200), Texel(0, 275, 150));
  EXPECT_EQ(PanelColour(10, 260), Texel(0, 300, 40));  // blinking: frame 1 in the slow phase
  m_Table.m_Values["p_Slide"] = 0;
  m_Table.m_bSlowBlink = false;
  screen.UpdateScreens(0, false);
  EXPECT_EQ(PanelColour(210, 200), Texel(0, 275, 150));
  EXPECT_EQ(PanelColour(200, 200), Texel(0, 250, 150));
  EXPECT_EQ(PanelColour(0, 260), Texel(0, 300, 40));
  m_Table.m_Values["s_Lamp"] = 5;
  screen.UpdateScreens(0, false);
  EXPECT_EQ(PanelColour(50, 260), Texel(0, 300, 40));
}

// What a station asks another for: the names the elements read, each read as the screen reads
// it, and none of the names a button writes.
TEST_F(ScreenTest, StateNamesAreTheNamesTheElementsReadWithTheirValues) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  screen.AddScreenTextBox("p_Text", "s_Colour", 0, "%.1f", 10, 10, 50, 1, 0, 1.0, 0, 1);
  screen.AddScreenGauge("p_Gauge", 0, 100, 10, 50, 100, 10, 1, 1, 2, 0, false, -1, -1, 0, 100, 0);
  screen.AddBitmapBox("s_Box", 0, 0, 280, 20, 10, 300, 0, false, true, 0, 100, 100, "bt_Event", 0, -1, 0,
                      "s_Enabled", 0, "bt_Start", "bt_Stop", "");
  screen.AddBitmapBox("p_Slide", 0, 200, 200, 10, 10, 250, 150, false, false, 1, 10, 100, "", -1, -1, 0, "",
                      0, "", "", "");
  screen.AddBitmapBox("p_Gauge", 0, 0, 260, 10, 10, 300, 40, false, false, 0, 100, 100, "", -1, -1, 0, "", 0,
                      "", "", "");
  m_Table.m_Values = {{"p_Text", 1.5}, {"s_Colour", 2}, {"p_Gauge", 7.25}, {"s_Box", 3.9}, {"p_Slide", 2.5}};
  std::map<std::string, double> names{{"stale", 1.0}};
  screen.CollectStateNames(names, &m_Table);
  // A name read twice keeps its first reading; a name the table lacks is 0 and is not created.
  EXPECT_EQ(names, (std::map<std::string, double>{{"p_Gauge", 7.25},
                                                  {"p_Slide", 2.5},
                                                  {"p_Text", 1.5},
                                                  {"s_Box", 3},
                                                  {"s_Colour", 2},
                                                  {"s_Enabled", 0}}));
  EXPECT_EQ(m_Table.m_Values.count("s_Enabled"), 0u);
  EXPECT_TRUE(m_Table.Take().empty());

  // A table that is not ready gives the names without values.
  m_Table.m_iStates = 0;
  screen.CollectStateNames(names, &m_Table);
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(names["p_Gauge"], 0.0);
}

TEST(ScreenText, FormatsValuesAndListItemsAndRefusesHostileFormats) {
  struct SCase {
    const char* szFormat;
    double dValue, fScale;
    const char* szText;
    bool bAccepted;
  };
  const SCase aCases[] = {
      {"%.1f", 12345, 0.001, "12.3", true},
      {"%5.0f bar", 3.4, 1, "    3 bar", true},
      {"%% %g", 2, 1, "% 2", true},
      {"no value", 2, 1, "no value", true},
      {"%s;STOP;RUN;FAULT", 1, 1, "RUN", true},
      {"%s;STOP;RUN;FAULT", 2.9, 1, "FAULT", true},
      {"%s;STOP;RUN;FAULT", 3, 1, "", true},
      {"%s;STOP;RUN;FAULT", -0.5, 1, "STOP", true},
      {"%s;;STOP;;RUN", 1, 1, "RUN", true},  // empty pieces are skipped
      {"%s;STOP;RUN", -1, 1, "%s", true},    // -1: the template with itself
      {"%n%f", 1, 1, "%n%f", false},
      {"%f %f", 1, 1, "%f %f", false},
      {"%*f", 1, 1, "%*f", false},
      {"%d", 1, 1, "%d", false},
      {"%Lf", 1, 1, "%Lf", false},
      {"%ls;A", 0, 1, "%ls;A", false},
      {"%lf", 0.5, 1, "0.500000", true},
      {"%s %s;A", 0, 1, "%s %s;A", false},
      {"%s %f;A", 0, 1, "%s %f;A", false},
  };
  for (const SCase& c : aCases) {
    std::string s;
    EXPECT_EQ(c.bAccepted, FormatScreenText(c.szFormat, c.dValue, c.fScale, s)) << c.szFormat;
    EXPECT_EQ(c.szText, s) << c.szFormat << " " << c.dValue;
  }
}

TEST_F(ScreenTest, TextBoxesDrawGlyphsInTheirColourBlockOnlyWhenTheyChange) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  // "A" (65): cell column 1, row 2 of the block; left-aligned at (10, 10) in a box 100 wide.
  screen.AddScreenTextBox("p_T", "s_Colour", 0, "%s;A;B", 10, 10, 100, FBGC_WHITE, FA_LEFT, 1, 0, 1);
  screen.AddScreenTextBox("p_Missing", "", 0, "%.0f", 10, 40, 100, FBGC_WHITE, FA_LEFT, 1, 0, 3);
  screen.AddScreenTextBox("p_Bad", "", 0, "%f%n", 10, 70, 100, FBGC_WHITE, FA_LEFT, 1, 0, 1);
  EXPECT_EQ(FontColour(16, 32, 16, 16), Texel(0, 10, 10));  // value 0 gives "A"
  EXPECT_EQ(FontColour(0, 0, 16, 16), Texel(0, 18, 10));    // the block's background behind
  EXPECT_EQ(FontColour(0, 0, 16, 16), Texel(0, 109, 25));
  EXPECT_EQ(PanelColour(110, 10), Texel(0, 110, 10));

  EXPECT_FALSE(screen.UpdateTextBox(0, 0, nullptr));  // same value, same colour: nothing drawn
  // The colour state 2 selects FBGC_02 (code 21), whose block starts 2 x 6 cells down.
  m_Table.m_Values["s_Colour"] = 2;
  screen.UpdateScreens(0, false);
  EXPECT_EQ(21, screen.m_vTextBoxes[0].m_iDrawnColour);
  EXPECT_EQ(FontColour(16, 192 + 32, 16, 16), Texel(0, 10, 10));
  CLCDFont& font = *screen.m_apFont[0][0];
  int x, y;
  font.BlockOffset(23, x, y);  // FBGC_04: the right column
  EXPECT_EQ(256, x);
  EXPECT_EQ(0, y);
  font.BlockOffset(35, x, y);  // above FBGC_15: as FBGC_08
  EXPECT_EQ(0, x);
  EXPECT_EQ(384, y);

  // A missing font and a refused format are reported once, however often the value changes.
  for (double v : {1.0, 2.0, 3.0}) {
    screen.UpdateTextBox(1, v, nullptr);
    screen.UpdateTextBox(2, v, nullptr);
  }
  EXPECT_EQ(2u, TakeRecordedBoxes().size());
  EXPECT_STREQ("%f%n", screen.m_vTextBoxes[2].m_szText);
}

TEST_F(ScreenTest, TabsSwitchPanelsAndMenuWindowsRestoreThePanelWhenClosed) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  AddPanel(1, 50);
  AddPanel(2, 200, -1, 40);  // a bottom tab (0, 40) to (50, 60), active with tab group 200
  screen.m_pMenuWindows = new CMenuWindowsTextures(nullptr, screen.m_apDevice, "Menus.bmp", false, 1);
  // Menu window 0: button (300, 0, 50 x 20); image (0, 0) 100 x 50 opened at (100, 100); its close
  // button at (90, 0) 10 x 10 of the image.
  screen.m_pMenuWindows->m_vEntries.emplace_back(300, 0, 50, 20, 0, 0, 100, 50, 100, 100, 90, 0, 10, 10);
  screen.m_pMenuWindows->m_iCount = 1;
  screen.m_iSaveSlotWidth = 100;
  screen.m_iSaveAreaTop = 51;
  AddPanel(3, 400, 0);  // offered by menu window 0: its entry area (10, 10) to (90, 30) of the window
  screen.SetMonitorDefaultPanel(0, 1);

  Click(60, 10);  // the upper tab of panel 1
  EXPECT_EQ(1, screen.GetMonitorPanel(1));
  EXPECT_EQ(50, screen.m_aiTabGroup[0]);
  Click(20, 50);  // panel 2's bottom tab is not active in tab group 50
  EXPECT_EQ(1, screen.GetMonitorPanel(1));
  Click(20, 10, "Other");  // a mesh that is no monitor
  EXPECT_EQ(1, screen.GetMonitorPanel(1));

  const std::vector<uint8_t> before = TexelsOf(PanelTexture(1));
  Click(310, 10);  // the menu button
  EXPECT_EQ(0, screen.m_iOpenMenuWindow);
  EXPECT_EQ(MENU_COLOUR, Texel(1, 100, 100));
  EXPECT_EQ(MENU_COLOUR, Texel(1, 199, 149));
  EXPECT_EQ(PanelColour(200, 100), Texel(1, 200, 100));
  Click(195, 105);  // its close button
  EXPECT_EQ(-1, screen.m_pMenuWindows->m_aiOpenWindow[0]);
  EXPECT_EQ(before, TexelsOf(PanelTexture(1)));

  Click(310, 10);
  Click(150, 120);  // the entry of panel 3 on the open window
  EXPECT_EQ(3, screen.GetMonitorPanel(1));
  EXPECT_EQ(-1, screen.m_pMenuWindows->m_aiOpenWindow[0]);
  EXPECT_EQ(before, TexelsOf(PanelTexture(1)));
}

TEST_F(ScreenTest, ButtonEventGoesFromClickToReleaseAsTwoSteps) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  screen.SetMonitorDefaultPanel(0, 1);
  screen.AddBitmapBox("s_Pump", 0, 0, 280, 40, 20, 200, 200, false, true, 0, 100, 100, "bt_PumpStart", -1, -1,
                      0, "", 0, "", "", "");
  screen.UpdateScreens(0, true);  // registration sets the event state to 0
  EXPECT_EQ(0, m_Table.Get("bt_PumpStart"));
  m_Table.Take();

  Click(210, 210);
  EXPECT_EQ(std::vector<std::string>({"SS bt_PumpStart 1", "Queued bt_PumpStart"}), m_Table.Take());
  EXPECT_EQ(1, screen.m_vBitmapBoxes[0].m_iEventState);
  screen.SendPendingButtonEvents();
  EXPECT_EQ(std::vector<std::string>({"SS bt_PumpStart 2", "Pressed bt_PumpStart"}), m_Table.Take());
  EXPECT_EQ(2, screen.m_vBitmapBoxes[0].m_iEventState);
  screen.SendPendingButtonEvents();
  EXPECT_TRUE(m_Table.Take().empty());

  Click(250, 210);        // beside the button
  m_Table.m_iStates = 0;  // a table that is not ready takes no click
  Click(210, 210);
  EXPECT_TRUE(m_Table.Take().empty());
}

TEST_F(ScreenTest, StartStopWindowOpensByItsVariantAndItsButtonsSetStates) {
  CERCScreen& screen = MakeScreen();
  AddPanel(0, 0);
  screen.m_pStartStopWindows =
      new CStartStopWindowsTextures(nullptr, screen.m_apDevice, "Windows.bmp", false, 1);
  // Window 0: variant images 100 x 60 from (0, 0), opened at (200, 150); first button (10, 10)
  // 30 x 20, second (60, 10) 30 x 20, close (85, 0) 15 x 10.
  screen.m_pStartStopWindows->m_vEntries.emplace_back(0, 0, 100, 60, 200, 150, 10, 10, 30, 20, 60, 10, 30, 20,
                                                      85, 0, 15, 10);
  screen.m_iSaveSlotWidth = 100;
  screen.m_iSaveAreaTop = 61;
  screen.SetMonitorDefaultPanel(0, 1);
  screen.AddBitmapBox("s_Pump", 0, 0, 280, 40, 20, 20, 150, false, true, 0, 100, 100, "", 0, -1, 1,
                      "s_Enable", 0, "bt_Start", "bt_Stop", "");
  const std::vector<uint8_t> before = TexelsOf(PanelTexture(0));

  Click(30, 160);  // not enabled: nothing opens
  EXPECT_EQ(-1, screen.m_iOpenStartStopWindow);
  m_Table.m_Values["s_Enable"] = 1;
  m_Table.m_Values["s_Pump"] = 2;
  Click(30, 160);
  EXPECT_EQ(0, screen.m_iOpenStartStopWindow);
  EXPECT_EQ(2, screen.m_iStartStopVariant);
  EXPECT_EQ(SSW_COLOUR, Texel(0, 200, 150));
  m_Table.Take();

  Click(215, 165);  // the first button
  EXPECT_EQ(std::vector<std::string>({"SS bt_Start 1", "SS s_Pump 0", "Queued s_Pump"}), m_Table.Take());
  EXPECT_EQ(-1, screen.m_iOpenStartStopWindow);
  EXPECT_EQ(-1, screen.m_pStartStopWindows->m_aiOpenerBox[0]);
  EXPECT_EQ(before, TexelsOf(PanelTexture(0)));

  // Save-under slots: monitor m keeps a window w wide at (m - 1) slot width + w.
  screen.m_iSaveSlotWidth = 300;
  screen.m_iSaveAreaTop = 601;
  const RECT rc{0, 0, 200, 50};
  const RECT s1 = screen.SaveSlot(1, rc), s2 = screen.SaveSlot(2, rc);
  EXPECT_EQ(200, s1.left);
  EXPECT_EQ(400, s1.right);
  EXPECT_EQ(500, s2.left);
  EXPECT_EQ(700, s2.right);
  EXPECT_EQ(601, s2.top);
}

TEST(ScreenWindows, RectanglesOnThePanel) {
  const CMenuWindowDescription menu(1, 2, 3, 4, 500, 0, 80, 40, 300, 200, 510, 5, 10, 8);
  const RECT close = menu.GetCloseButtonRect();
  EXPECT_EQ(310, close.left);
  EXPECT_EQ(205, close.top);
  EXPECT_EQ(320, close.right);
  EXPECT_EQ(213, close.bottom);
  const CStartStopWindowDescription window(10, 20, 120, 50, 0, 0, 15, 25, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(250, window.GetSourceRect(2).left);
  EXPECT_EQ(370, window.GetSourceRect(2).right);
  EXPECT_EQ(5, window.GetFirstButtonRect().left);
  EXPECT_EQ(5, window.GetFirstButtonRect().top);
}

SAlarmEntry Alarm(const char* szName, bool bConfirmed) {
  SAlarmEntry e{};
  std::strcpy(e.szName, szName);
  std::strcpy(e.szTime, "10:00:00");
  e.bConfirmed = bConfirmed;
  e.bActive = true;
  return e;
}

TEST(ScreenAlarms, ListShowsTheLastAlarmOnTopAndTheLogTheNewestEvents) {
  SAlarmEntry a[38] = {Alarm("A", false), Alarm("B", true), Alarm("C", false)};
  const std::vector<SScreenAlarmRow> rows = AlarmListRows(a, 38);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("C", rows[0].sText);
  EXPECT_EQ("B", rows[1].sText);
  EXPECT_EQ("Confirmed", rows[1].sStatus);
  EXPECT_EQ(20, rows[1].iColour);
  EXPECT_EQ("Alarm", rows[2].sStatus);
  EXPECT_EQ(21, rows[2].iColour);

  CScreenStateTable table;
  for (int i = 0; i < 50; ++i) table.m_aLog.emplace_back("event " + std::to_string(i), "10:00:00", i % 4);
  const std::vector<SScreenAlarmRow> log = EventLogRows(&table, 38);
  ASSERT_EQ(38u, log.size());
  EXPECT_EQ("event 49", log[0].sText);
  EXPECT_EQ("event 12", log[37].sText);
  EXPECT_EQ("Alarm Started", log[1].sStatus);  // event 48, kind 0
  EXPECT_EQ(21, log[1].iColour);
  EXPECT_EQ("Alarm Removed", log[3].sStatus);  // event 46, kind 2
  EXPECT_EQ(20, log[3].iColour);
  EXPECT_TRUE(std::regex_match(ScreenDateText(), std::regex("[0-3][0-9]/[01][0-9]/[0-9]{4}")));
}

TEST_F(ScreenTest, EveryScreenRedrawsItsAlarmPagesForAChange) {
  // Panels 0 to 13: the alarm list's first page 13 and the event log's first page 11 among them.
  auto AddPanels = [&] {
    for (int i = 0; i <= 13; ++i) AddPanel(i, 0);
  };
  CERCScreen& first = MakeScreen();
  AddPanels();
  std::unique_ptr<CERCScreen> pFirst = std::move(m_pScreen);
  CERCScreen& second = MakeScreen();
  AddPanels();
  const uint32_t before = Texel(13, 75, 270);
  m_Table.m_aAlarms = {Alarm("Pump 1 trip", false)};
  for (CERCScreen* p : {&first, &second}) {
    bool bChanged = false;
    std::vector<int> changed;
    p->DrawAlarmPages(&m_Table, bChanged, changed);
    EXPECT_TRUE(bChanged);
    EXPECT_EQ(std::vector<int>({13, 41}), changed);
  }
  EXPECT_NE(before, Texel(13, 75, 270));
  EXPECT_EQ(FontColour(0, 192, 16, 16), Texel(13, 300, 275));  // the time cell's background in colour 21
  bool bChanged = false;
  std::vector<int> changed;
  second.DrawAlarmPages(&m_Table, bChanged, changed);
  EXPECT_FALSE(bChanged);  // nothing new
  // The log is redrawn when its count changes, not when texts change.
  m_Table.m_aLog.emplace_back("Pump 1 trip", "10:00:00", 0);
  first.DrawAlarmPages(&m_Table, bChanged, changed);
  EXPECT_TRUE(bChanged);
  bChanged = false;
  std::get<0>(m_Table.m_aLog[0]) = "changed";
  first.DrawAlarmPages(&m_Table, bChanged, changed);
  EXPECT_FALSE(bChanged);
  m_pScreen.reset();
  pFirst.reset();
}

using ScreenDeathTest = ScreenTest;

TEST_F(ScreenDeathTest, MissingPaletteEndsTheProgram) {
  std::remove((m_sDir + "/GFX_Common/ERCScreen_Palette.dds").c_str());
  std::remove((m_sDir + "/GFX_Common/ERCScreen_Palette.dds.GZ").c_str());
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MakeScreen(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
