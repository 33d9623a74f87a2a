// Menu bar layout: the bar offsets and UI scale per window size, and golden tables of the buttons' places
// per arrangement, and the About panel's pieces.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "host/MenuBarLayout.h"

namespace {

// "id x y w h" of each button, joined by "; ".
std::string Describe(const std::vector<SMenuBarButton>& buttons) {
  std::ostringstream text;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const SMenuBarButton& b = buttons[i];
    text << (i ? "; " : "") << b.iId << ' ' << b.x << ' ' << b.y << ' ' << b.iWidth << ' ' << b.iHeight;
  }
  return text.str();
}

// A configuration with every bar button hidden, on one monitor, without the zoom-out button.
CHostConfig BareConfig() {
  CHostConfig c;
  c.bMultiMonitorsSet = false;
  return c;
}

}  // namespace

// Each row gives the offsets as the window size divided by the UI scale, minus 1024 x 768. For
// example, 3840 x 2160 at the automatic scale 2 gives 1920 - 1024 = 896 and 1080 - 768 = 312,
// while a factor of 3 gives 1280 - 1024 = 256 and 720 - 768 = -48, so the offset can be negative.
TEST(MenuBarLayout, OffsetsAndScaleFollowTheWindowAndTheManualSetting) {
  struct Row {
    // iScaleBefore is the scale handed in, which the rows with iManual -1 expect back unchanged,
    // as in the row where 3 stays 3.
    int iManual, W, H, iScaleBefore;
    SMenuBarOffsets expected;
  } rows[] = {
      {0, 1024, 768, 1, {0, 0, 1}},         {0, 1920, 1080, 1, {896, 312, 1}},
      {0, 3839, 2160, 1, {2815, 1392, 1}},  // below 4K in one direction: unscaled
      {0, 3840, 2160, 1, {896, 312, 2}},    {0, 7680, 4320, 1, {896, 312, 4}},
      {-1, 3840, 2160, 1, {2816, 1392, 1}},  // manual -1: unscaled, the scale kept
      {-1, 1024, 768, 3, {0, 0, 3}},        {3, 3840, 2160, 1, {256, -48, 3}},  // manual factor
      {-2, 3840, 2160, 1, {896, 312, 2}},  // another negative factor counts as automatic
      {-7, 1920, 1080, 1, {896, 312, 1}},
  };
  // Each field is checked on its own, and the failure message names iManual and the window size so
  // a failing row can be found.
  for (const Row& r : rows) {
    const SMenuBarOffsets o = ComputeMenuBarOffsets(r.iManual, r.W, r.H, r.iScaleBefore);
    EXPECT_EQ(o.ox, r.expected.ox) << r.iManual << " " << r.W << "x" << r.H;
    EXPECT_EQ(o.oy, r.expected.oy) << r.iManual << " " << r.W << "x" << r.H;
    EXPECT_EQ(o.iUIScale, r.expected.iUIScale) << r.iManual << " " << r.W << "x" << r.H;
  }
}

// On one monitor the zoom-out flag alone picks 1 or 2, whatever bHideExit says. On several
// monitors with the exit hidden, zoom-out picks 3 or 4. With the exit shown it is 5 either way.
TEST(MenuBarLayout, ArrangementFollowsMonitorsExitAndZoomOut) {
  struct Row {
    bool bSet, bHideExit, bZoomOut;
    int iArrangement;
  } rows[] = {{false, false, true, 1}, {false, true, true, 1}, {false, false, false, 2},
              {false, true, false, 2}, {true, true, true, 3},  {true, true, false, 4},
              {true, false, true, 5},  {true, false, false, 5}};
  for (const Row& r : rows) {
    CHostConfig c;
    c.bMultiMonitorsSet = r.bSet;
    c.bHideRightExitButton = r.bHideExit;
    c.bShowZoomOutButton = r.bZoomOut;
    EXPECT_EQ(ChooseMenuBarArrangement(c), r.iArrangement) << r.bSet << r.bHideExit << r.bZoomOut;
  }
}

// Golden tables: the buttons, in the order they are added, for a configuration and offsets.
TEST(MenuBarLayout, ButtonsOfEachArrangement) {
  struct Row {
    const char* szCase;
    // configure only sets flags on top of BareConfig, so each row names just what differs from the
    // bare case.
    std::function<void(CHostConfig&)> configure;
    int ox, oy;
    const char* szExpected;
  } rows[] = {
      {"row, 1024 x 768: map and exit", [](CHostConfig&) {}, 0, 0, "1002 898 731 23 23; 0 930 730 82 26"},
      {"row, 1920 x 1080", [](CHostConfig&) {}, 896, 312, "1002 1794 1043 23 23; 0 1826 1042 82 26"},
      {"row with IAS, faults, pause and back",
       [](CHostConfig& c) {
         // With the map button at 898, each further small button steps 32 to the left, giving 866,
         // 834, 802 and 770, while exit keeps 930.
         c.bShowComputerButton = c.bShowFaultsButton = c.bShowPauseButton = c.bShowBackButton = true;
       },
       0, 0,
       "1002 898 731 23 23; 1005 866 731 23 23; 0 930 730 82 26; 1006 834 731 23 23; 1014 802 731 23 23; "
       "1018 770 731 23 23"},
      {"row with the map button hidden: IAS and the rest move 32 right",
       [](CHostConfig& c) {
         c.bShowComputerButton = c.bShowFaultsButton = c.bShowPauseButton = c.bShowBackButton = true;
         // With the map button gone, IAS takes its 898, so every later small button sits 32
         // further right than in the row above.
         c.bHideMapButton = true;
       },
       0, 0,
       "1005 898 731 23 23; 0 930 730 82 26; 1006 866 731 23 23; 1014 834 731 23 23; 1018 802 731 23 23"},
      {"row in the 30 x 30 mode: the large forms at the end",
       [](CHostConfig& c) {
         c.bShowComputerButton = c.bShowPauseButton = c.bShowBackButton = true;
         // In this mode the exit button grows to 80 x 30 and comes first, and the map, IAS, pause
         // and back buttons follow at widths 50 and 30.
         c.iShowButtons30x30 = 1;
       },
       0, 0,
       "0 930 730 80 30; 1002 870 731 50 30; 1005 810 731 50 30; 1014 770 731 30 30; 1018 730 731 30 30"},
      {"row with help and map hidden but the map forced open: an invisible map button",
       [](CHostConfig& c) { c.bHideHelpAndMapButtons = c.bForceShowDiagram = true; }, 0, 0,
       "1002 -1 -1 0 0; 0 930 730 82 26"},
      {"row with every small button and two custom buttons, status and records",
       [](CHostConfig& c) {
         c.bShowComputerButton = c.bShowFaultsButton = c.bShowMonitoringButton = true;
         c.bShowEWorkPointButton = c.bShowTechDocButton = true;
         // The custom buttons run leftwards from 647 in steps of 91, while status and records sit
         // at the left edge, at 12 and 103.
         c.iShowCustom9Button82x26 = c.iShowCustom1Button82x26 = 1;
         c.iShowStatusButton82x26 = c.iShowRecordsButton82x26 = 1;
       },
       0, 0,
       "1002 898 731 23 23; 1005 866 731 23 23; 0 930 730 82 26; 1006 834 731 23 23; 1008 802 731 23 23; "
       "1009 770 731 23 23; 1013 738 731 23 23; 1016 647 731 82 26; 1010 556 731 82 26; "
       "1015 12 731 82 26; 1017 103 731 82 26"},
      {"records without status sit at 12", [](CHostConfig& c) { c.iShowRecordsButton82x26 = 1; }, 0, 0,
       "1002 898 731 23 23; 0 930 730 82 26; 1017 12 731 82 26"},
      {"column, single monitor, with the zoom-out offsets",
       [](CHostConfig& c) {
         c.bShowZoomOutButton = c.bShowComputerButton = c.bShowPauseButton = true;
         c.iShowCustom2Button82x26 = c.iShowStatusButton82x26 = 1;
         // The zoom-out offsets move the whole column. With ox 896 the x is 988 + 896 + 5 = 1889,
         // and with oy 312 the first y is 32 + 312 - 7 = 337, with each next button 32 lower. The
         // status button still sits at x 12 and the exit button keeps 1826 1042.
         c.iZoomOutBtXOffset = 5;
         c.iZoomOutBtYOffset = -7;
       },
       896, 312,
       "1007 1889 337 23 23; 1002 1889 369 23 23; 1005 1889 401 23 23; 1014 1889 433 23 23; "
       "1011 1830 465 82 26; 1015 12 1043 82 26; 0 1826 1042 82 26"},
      {"column in the 30 x 30 mode",
       [](CHostConfig& c) {
         c.bShowZoomOutButton = c.bShowComputerButton = c.bShowPauseButton = true;
         c.iShowButtons30x30 = 1;
       },
       0, 0, "1007 988 32 23 23; 0 930 730 82 26; 1002 961 78 50 30; 1005 961 117 50 30; 1014 981 156 30 30"},
      {"column without exit (several monitors)",
       [](CHostConfig& c) {
         // Several monitors with the exit hidden and zoom-out shown give arrangement 3, so this
         // row has no exit button.
         c.bMultiMonitorsSet = c.bHideRightExitButton = c.bShowZoomOutButton = true;
         c.bShowFaultsButton = c.bShowBackButton = true;
         c.iShowButtons30x30 = 1;
       },
       0, 0, "1007 988 32 23 23; 1006 988 64 23 23; 1018 981 117 30 30"},
      {"row without exit",
       [](CHostConfig& c) {
         // Without zoom-out the same monitor settings give arrangement 4, a row that starts at 988
         // instead of 898.
         c.bMultiMonitorsSet = c.bHideRightExitButton = true;
         c.bShowComputerButton = c.bShowMonitoringButton = c.bShowPauseButton = c.bShowFaultsButton = true;
         c.iShowCustom3Button82x26 = 1;
       },
       0, 0,
       "1005 988 731 23 23; 1008 956 731 23 23; 1014 924 731 23 23; 1006 834 731 23 23; "
       "1012 802 731 82 26"},
      {"row with exit; the technical documents do not move the custom buttons",
       [](CHostConfig& c) {
         // With the exit shown on several monitors it is arrangement 5, where exit is added first.
         c.bMultiMonitorsSet = true;
         c.bShowComputerButton = c.bShowTechDocButton = true;
         c.iShowCustom1Button82x26 = 1;
       },
       0, 0, "0 930 730 82 26; 1005 866 731 23 23; 1013 834 731 23 23; 1010 775 731 82 26"},
      {"row with exit in the 30 x 30 mode with the map button hidden",
       [](CHostConfig& c) {
         c.bMultiMonitorsSet = true;
         c.bShowPauseButton = c.bHideMapButton = true;
         c.iShowButtons30x30 = 1;
       },
       0, 0, "0 930 730 82 26; 1014 830 731 30 30"},
  };
  for (const Row& r : rows) {
    // Every row starts from a fresh BareConfig, so flags set by one lambda never reach the next
    // row.
    CHostConfig c = BareConfig();
    r.configure(c);
    EXPECT_EQ(Describe(LayOutMenuBar(c, r.ox, r.oy)), r.szExpected) << r.szCase;
  }
}

TEST(MenuBarLayout, ButtonsCarryTheirLooksAndCallbacks) {
  CHostConfig c = BareConfig();
  c.bShowPauseButton = true;
  const std::vector<SMenuBarButton> buttons = LayOutMenuBar(c, 0, 0);
  // Only map, exit and pause are shown, in the order the golden rows add them, so the indexes
  // below are fixed.
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].pfnCallback, &OnMapButton);
  EXPECT_EQ(buttons[0].iSrcX, 92);
  EXPECT_EQ(buttons[0].iSrcY, 156);
  EXPECT_EQ(buttons[1].pfnCallback, &OnExitButton);
  EXPECT_EQ(buttons[1].iSrcY, 179);
  EXPECT_EQ(buttons[2].pfnCallback, &OnPauseButton);
  EXPECT_EQ(buttons[2].iSrcX, 932);
  EXPECT_EQ(buttons[2].iSrcY, 252);
  // Every bar button comes out enabled, unlike the About pieces, which are only shown.
  for (const SMenuBarButton& b : buttons) EXPECT_EQ(b.eEnabled, MYBUTTONENABLE_ENABLED);
}

// The 1024-wide panel (100 + 721 + 100 + 103) starts at ox / 2 and at y 251 + oy / 2. Strips of up
// to 100 then fill to the right edge and from 0 to the panel's left. At ox 896 these are five
// right strips ending at 1872 + 48 = 1920 and five left ones ending at 400 + 48 = 448.
TEST(MenuBarLayout, AboutPanelCentredWithStripsToTheEdges) {
  struct Row {
    int ox, oy;
    const char* szExpected;
  } rows[] = {
      {0, 0, "1003 0 251 100 248; 1003 100 251 721 248; 1003 821 251 100 248; 1003 921 251 103 248"},
      {100, 1,
       "1003 50 251 100 248; 1003 150 251 721 248; 1003 871 251 100 248; 1003 971 251 103 248; "
       "1003 1074 251 50 248; 1003 0 251 50 248"},
      {896, 312,
       "1003 448 407 100 248; 1003 548 407 721 248; 1003 1269 407 100 248; 1003 1369 407 103 248; "
       "1003 1472 407 100 248; 1003 1572 407 100 248; 1003 1672 407 100 248; 1003 1772 407 100 248; "
       "1003 1872 407 48 248; 1003 0 407 100 248; 1003 100 407 100 248; 1003 200 407 100 248; "
       "1003 300 407 100 248; 1003 400 407 48 248"},
  };
  for (const Row& r : rows) {
    // At oy 1, integer halving keeps the y at 251, and at ox 0 there are no strips at all.
    const std::vector<SMenuBarButton> pieces = LayOutAboutPanel(r.ox, r.oy);
    EXPECT_EQ(Describe(pieces), r.szExpected) << r.ox;
    for (const SMenuBarButton& p : pieces) {
      // All pieces, panel and strips alike, draw from the same source point 0, 264.
      EXPECT_EQ(p.iSrcX, 0);
      EXPECT_EQ(p.iSrcY, 264);
      EXPECT_EQ(p.eEnabled, MYBUTTONENABLE_SHOWN);
    }
  }
}
