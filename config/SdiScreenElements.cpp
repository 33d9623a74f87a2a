// ReadSdiScreenElements: the gauges, bitmap boxes and text boxes of one panel of a room's console screen.
#include <string>

#include "config/SdiScreenReaders.h"
#include "config/SdiValues.h"
#include "scene/CERCScreen.h"

namespace {

// Colour code of a background name; 1 for any other text.
int TextColourCode(const std::string& sName) {
  // Named colours are looked up first; a name not listed here falls through to the numbered form
  // below.
  static const struct {
    const char* szName;
    int iCode;
  } s_aNames[] = {{"FBGC_WHITE", FBGC_WHITE},
                  {"FBGC_LIGHT_BLUE", FBGC_LIGHT_BLUE},
                  {"FBGC_LIGHT_BROWN", FBGC_LIGHT_BROWN},
                  {"FBGC_DARK_YELLOW", FBGC_DARK_YELLOW},
                  {"FBGC_RED", FBGC_RED},
                  {"FBGC_GREEN", FBGC_GREEN},
                  {"FBGC_NARROW_WHITE", FBGC_NARROW_WHITE},
                  {"FBGC_NARROW_RED", FBGC_NARROW_RED},
                  {"FBGC_CYELLOW", FBGC_CYELLOW}};
  for (const auto& n : s_aNames)
    if (sName == n.szName) return n.iCode;
  // Numbered colours take two digits, FBGC_00 to FBGC_15, and map onto consecutive codes from
  // FBGC_00: "FBGC_07" gives FBGC_00 + 7 and "FBGC_12" gives FBGC_00 + 12, while "FBGC_7" or
  // "FBGC_16" match nothing.
  for (int h = 0; h <= 15; ++h) {
    const std::string sCoded = (h < 10 ? "FBGC_0" : "FBGC_") + std::to_string(h);
    if (sName == sCoded) return FBGC_00 + h;
  }
  // Any unmatched text gives white, including the empty text that a "-" value becomes.
  return FBGC_WHITE;
}

// Only FA_LEFT and FA_RIGHT are recognised; any other text, empty included, gives centred text.
int AlignCode(const std::string& sName) {
  if (sName == "FA_LEFT") return FA_LEFT;
  if (sName == "FA_RIGHT") return FA_RIGHT;
  return FA_CENTER;
}

// Each child of ScreenGauges becomes one gauge on panel iPanel, in file order; the children's
// names are not checked.
void ReadGauges(const boost::property_tree::ptree& panel, int iPanel, CERCScreen& screen) {
  for (const auto& child : SdiSection(panel, "ScreenGauges")) {
    const boost::property_tree::ptree& n = child.second;
    const std::string sName = SdiText(n, "sSG_Tolv2D_VarName");
    // Places, sizes and palette cells go through SdiScreenValue and stay within plus or minus
    // 2^20; the alarm and scale values below are read unclamped.
    const int iBarColorCol = SdiScreenValue(n, "iSG_BarColorCol", 0);
    const int iBarColorRow = SdiScreenValue(n, "iSG_BarColorRow", 1);
    const int iBGColorCol = SdiScreenValue(n, "iSG_BGColorCol", 0);
    const int iBGColorRow = SdiScreenValue(n, "iSG_BGColorRow", 0);
    const int iX = SdiScreenValue(n, "iSG_X", -1);
    const int iY = SdiScreenValue(n, "iSG_Y", -1);
    const int iWidth = SdiScreenValue(n, "iSG_Width", 0);
    const int iHeight = SdiScreenValue(n, "iSG_Height", 0);
    const int iLowAlarm = SdiValue(n, "iSG_LowAlarm", -1);
    const int iHighAlarm = SdiValue(n, "iSG_HighAlarm", -1);
    // A fractional alarm key wins over the integer one. Without it the integer value is used, so
    // iSG_LowAlarm 20 alone gives 20.0, and with neither key the alarm is -1.0.
    const double fLowAlarm = SdiValue(n, "fSG_LowAlarm", double(iLowAlarm));
    const double fHighAlarm = SdiValue(n, "fSG_HighAlarm", double(iHighAlarm));
    const int iType = SdiValue(n, "iSG_Type", 0);
    // Gauges are vertical unless bSG_Vertical is given as false or 0.
    const int bVertical = SdiValue(n, "bSG_Vertical", 1);
    const double f100PercentVal = SdiValue(n, "fSG_100PercentVal", 100.0);
    const double fValOffset = SdiValue(n, "fSG_ValOffset", 0.0);
    // All keys are read first, but a gauge without a variable name is dropped; a name of "-" is
    // kept as a name, since SdiText does not apply the "-" rule.
    if (sName.empty()) continue;
    screen.AddScreenGauge(sName.c_str(), iPanel, f100PercentVal, iX, iY, iWidth, iHeight, iBarColorCol,
                          iBarColorRow, iBGColorCol, iBGColorRow, bVertical != 0, fLowAlarm, fHighAlarm,
                          iType, f100PercentVal, fValOffset);
  }
}

// Each child of BitmapBoxes becomes one bitmap box on the panel, whatever the child's name.
void ReadBitmapBoxes(const boost::property_tree::ptree& panel, int iPanel, CERCScreen& screen) {
  for (const auto& child : SdiSection(panel, "BitmapBoxes")) {
    const boost::property_tree::ptree& n = child.second;
    const std::string sName = SdiText(n, "sBB_Tolv2D_VarName");
    const int iSrcX = SdiScreenValue(n, "iBB_SrcX", -1);
    const int iSrcY = SdiScreenValue(n, "iBB_SrcY", -1);
    const int iSrcWidth = SdiScreenValue(n, "iBB_SrcWidth", 0);
    const int iSrcHeight = SdiScreenValue(n, "iBB_SrcHeight", 0);
    const int iDestX = SdiScreenValue(n, "iBB_DestX", -1);
    const int iDestY = SdiScreenValue(n, "iBB_DestY", -1);
    const int bVertical = SdiValue(n, "bBB_Vertical", 0);
    const int bIsButton = SdiValue(n, "bBB_IsButton", 0);
    const int iIsMoveOrRotPar = SdiValue(n, "iBB_IsMoveOrRotPar", 0);
    const double f100PercentVal = SdiValue(n, "fBB_100PercentVal", 100.0);
    const int i100PercentPix = SdiScreenValue(n, "iBB_100PercentPix", 100);
    const std::string sButtonEvent = SdiText(n, "sBB_ButtonEvent2DVar");
    const int iStartStopWindowNo = SdiValue(n, "iBB_StartStopWindowNo", -1);
    const int iButtonOnSSWNo = SdiValue(n, "iBB_ButtonOnSSWNo", -1);
    const int bChangeTolv2DVar = SdiValue(n, "bBB_ChangeTolv2DVar", 0);
    const std::string sEnabled = SdiText(n, "sBB_EnabledTolv2DVar");
    const int bBlinkingEnable = SdiValue(n, "bBB_BlinkingEnable", 0);
    const std::string sBt1 = SdiText(n, "sBB_StartStopWindow2DVarBt1");
    const std::string sBt2 = SdiText(n, "sBB_StartStopWindow2DVarBt2");
    const std::string sBt3 = SdiText(n, "sBB_StartStopWindow2DVarBt3");
    // A box needs both a source X and a variable name. A missing iBB_SrcX defaults to -1, and an
    // explicit -1 is dropped the same way; other negative source X values pass.
    if (iSrcX == -1 || sName.empty()) continue;
    screen.AddBitmapBox(sName.c_str(), iPanel, iSrcX, iSrcY, iSrcWidth, iSrcHeight, iDestX, iDestY,
                        bVertical != 0, bIsButton != 0, iIsMoveOrRotPar, f100PercentVal, i100PercentPix,
                        sButtonEvent.c_str(), iStartStopWindowNo, iButtonOnSSWNo, bChangeTolv2DVar,
                        sEnabled.c_str(), bBlinkingEnable, sBt1.c_str(), sBt2.c_str(), sBt3.c_str());
  }
}

// Each ScreenTextBoxes child becomes one text box; unlike gauges and bitmap boxes, the variable,
// colour-variable and format names here apply the "-" rule.
void ReadTextBoxes(const boost::property_tree::ptree& panel, int iPanel, CERCScreen& screen) {
  for (const auto& child : SdiSection(panel, "ScreenTextBoxes")) {
    const boost::property_tree::ptree& n = child.second;
    const std::string sName = SdiName(n, "sSTB_Tolv2D_VarName");
    const std::string sColourName = SdiName(n, "sSTB_2D_BGColourVN");
    const std::string sFormat = SdiName(n, "sSTB_Format");
    std::string sColour = SdiText(n, "sSTB_BGColor", "FBGC_WHITE");
    std::string sAlign = SdiText(n, "sSTB_FontAlign", "FA_CENTER");
    // A "-" colour or alignment becomes empty and so falls to the defaults of TextColourCode and
    // AlignCode: white and centred, the same as a missing key.
    if (sColour == "-") sColour.clear();
    if (sAlign == "-") sAlign.clear();
    const int iFontNo = SdiValue(n, "iSTB_FontNo", 1);
    const int iX = SdiScreenValue(n, "iSTB_X", -1);
    const int iY = SdiScreenValue(n, "iSTB_Y", -1);
    const int iWidth = SdiScreenValue(n, "iSTB_Width", -1);
    const int iHeightReduce = SdiScreenValue(n, "iSTB_HeightReduce", 0);
    const double fScale = SdiValue(n, "fSTB_Scale", 1.0);
    // A box whose variable name is missing or "-" is dropped.
    if (sName.empty()) continue;
    screen.AddScreenTextBox(sName.c_str(), sColourName.c_str(), iPanel, sFormat.c_str(), iX, iY, iWidth,
                            TextColourCode(sColour), AlignCode(sAlign), fScale, iHeightReduce, iFontNo);
  }
}

}  // namespace

// Gauges are added before bitmap boxes and bitmap boxes before text boxes, each kind in file
// order, so the screen receives them in that order however the file interleaves the sections.
void ReadSdiScreenElements(const boost::property_tree::ptree& panel, int iPanel, CERCScreen& screen) {
  ReadGauges(panel, iPanel, screen);
  ReadBitmapBoxes(panel, iPanel, screen);
  ReadTextBoxes(panel, iPanel, screen);
}
