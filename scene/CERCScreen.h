// CERCScreen: a room's console screen, its panels, LCD fonts and live elements drawn into the monitor meshes'
// textures.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/D3D9Texture.h"
#include "shared/DataTableRecords.h"
#include "scene/CLCDFontDescription.h"
#include "scene/CMenuWindowsTextures.h"
#include "scene/ScreenSurfaces.h"

struct IDirect3D9;
class CXfileEntity;
class CQtDataTable_Interface;

// Monitors of a screen, numbered 1 to SCREEN_MONITORS.
constexpr int SCREEN_MONITORS = 16;
// Rows of the alarm and event-log tables at most.
constexpr int SCREEN_ALARM_ROWS = 38;

// Text-box colour codes (the font's colour blocks) and alignments.
enum EScreenTextColour {
  FBGC_WHITE = 1,
  FBGC_LIGHT_BLUE = 2,
  FBGC_LIGHT_BROWN = 3,
  FBGC_DARK_YELLOW = 4,
  FBGC_RED = 5,
  FBGC_GREEN = 6,
  FBGC_NARROW_WHITE = 7,
  FBGC_NARROW_RED = 8,
  FBGC_CYELLOW = 10,
  FBGC_00 = 19,
  FBGC_15 = 34,
};
enum EScreenTextAlign { FA_LEFT = 0, FA_CENTER = 1, FA_RIGHT = 2 };

// The state table of the simulation module at an index of the host's module list; null for an
// index outside the list or a module without a table. The host installs the look-up; without
// one every screen has no table.
typedef CQtDataTable_Interface* (*PFN_SCREEN_MODULE_TABLE)(int iModuleIndex);
void SetScreenModuleTableLookup(PFN_SCREEN_MODULE_TABLE pfnLookup);

// One full-screen image of a console, one texture per device.
class CScreenPanel {
 public:
  CScreenPanel() = default;
  ~CScreenPanel();  // releases its textures and deletes the rest of the list
  CScreenPanel(const CScreenPanel&) = delete;
  CScreenPanel& operator=(const CScreenPanel&) = delete;

  CScreenPanel* m_pNext = nullptr;
  int32_t iUpperTab_XFrom = -1, iUpperTab_XTo = -1, iUpperTab_YFrom = -1, iUpperTab_YTo = -1;
  int32_t iBottomTab_XFrom = -1, iBottomTab_XTo = -1, iBottomTab_YFrom = -1, iBottomTab_YTo = -1;
  int32_t iOnMenu_XFrom = -1, iOnMenu_XTo = -1, iOnMenu_YFrom = -1, iOnMenu_YTo = -1;
  int32_t iMenuNo = -1;
  IDirect3DTexture9* m_apTexture[16] = {};
  int32_t m_iNumber = 0;
  bool m_bMultiMonitor3D = false;
  int32_t m_iMultiMonitorsMaxCount = 1;

  RECT UpperTabRect() const { return RECT{iUpperTab_XFrom, iUpperTab_YFrom, iUpperTab_XTo, iUpperTab_YTo}; }
  RECT BottomTabRect() const {
    return RECT{iBottomTab_XFrom, iBottomTab_YFrom, iBottomTab_XTo, iBottomTab_YTo};
  }
};

// One LCD font on one device: a texture of colour blocks, each 16 x 6 glyph cells of the
// characters 32 to 127, and the advance width of every character.
class CLCDFont {
 public:
  explicit CLCDFont(IDirect3DDevice9* pDevice) : m_pDevice(pDevice) {}
  ~CLCDFont();
  CLCDFont(const CLCDFont&) = delete;
  CLCDFont& operator=(const CLCDFont&) = delete;

  // Loads the texture (the file found in szFolder, the module directory, or by the media-path
  // search) and stores the cell size; true when a texture of non-zero width was made.
  bool Load(const char* szFile, const char* szFolder, int iCellW, int iCellH);
  // The block's background behind the box, then the glyphs: x is the box's left edge, centre or
  // right edge for FA_LEFT, FA_CENTER and FA_RIGHT.
  void DrawText(const char* szText, int x, int y, int iWidth, int iColour, int iAlign,
                IDirect3DSurface9* pSurface, int iHeightChange);
  void FillBackground(const char* szText, int x, int y, int iWidth, int iColour, int iAlign,
                      IDirect3DSurface9* pSurface, int iHeightChange);
  void DrawGlyphs(const char* szText, int x, int y, int iColour, IDirect3DSurface9* pSurface,
                  int iHeightChange);
  int GetTextWidth(const char* szText) const;
  // Top-left pixel of the colour block of a colour code.
  void BlockOffset(int iColour, int& x, int& y) const;

  IDirect3DDevice9* m_pDevice;
  IDirect3DTexture9* m_pTexture = nullptr;
  int32_t m_iTexWidth = 0, m_iTexHeight = 0;
  int32_t iFont_CellW = 0, iFont_CellH = 0;
  int8_t m_acCharWidth[LCD_FONT_WIDTHS_COUNT] = {};
};

struct SScreenGauge {
  char sSG_Tolv2D_VarName[256];
  double m_dValue;
  int32_t iSG_Width, iSG_Height;
  int32_t m_iPanel;
  int32_t iSG_X, iSG_Y;
  bool bSG_Vertical;
  double fSG_LowAlarm, fSG_HighAlarm;
  int32_t iSG_Type;  // 1 pointer, 2 signed bar, other: bar from 0
  int32_t iSG_BarColorCol, iSG_BarColorRow, iSG_BGColorCol, iSG_BGColorRow;
  double fSG_100PercentVal;
  double fSG_ValOffset;
};

struct SBitmapBox {
  char sBB_Tolv2D_VarName[256];
  int32_t m_iState, m_iPrevState;  // frame number; a moving part's value times 100
  int32_t iBB_SrcX, iBB_SrcY, iBB_SrcWidth, iBB_SrcHeight;
  int32_t iBB_DestX, iBB_DestY;
  bool bBB_Vertical;
  int32_t m_iPanel;
  bool bBB_IsButton;
  int32_t iBB_IsMoveOrRotPar;
  double fBB_100PercentVal;
  int32_t iBB_100PercentPix;
  int32_t m_iEventState;  // 0 none, 1 clicked and waiting, 2 sent
  char sBB_ButtonEvent2DVar[256];
  int32_t iBB_StartStopWindowNo;  // window the button opens; negative: a plain button
  int32_t iBB_ButtonOnSSWNo;      // window the box sits on; negative: the panel itself
  bool bBB_ChangeTolv2DVar;
  char sBB_EnabledTolv2DVar[256];
  bool bBB_BlinkingEnable;
  char sBB_StartStopWindow2DVarBt1[256];
  char sBB_StartStopWindow2DVarBt2[256];
  char sBB_StartStopWindow2DVarBt3[256];
};

struct SScreenTextBox {
  char sSTB_Tolv2D_VarName[256];
  char sSTB_2D_BGColourVN[256];
  int32_t m_iPanel;
  char m_szText[4096];
  char sSTB_Format[4096];
  double fSTB_Scale;
  int32_t iSTB_X, iSTB_Y, iSTB_Width;
  int32_t iSTB_FontNo;
  int32_t m_iColour, m_iDrawnColour;
  int32_t m_iAlign;
  int32_t iSTB_HeightReduce;
  double m_dLastValue;
  bool m_bFormatReported;  // a refused format was reported
};

// One row of an alarm-list or event-log page, top row first.
struct SScreenAlarmRow {
  std::string sTime, sText, sStatus;
  int iColour;
};

class CERCScreen {
 public:
  CERCScreen(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16], CXfileEntity* pEntity,
             const char* const aszMonitorObjects[SCREEN_MONITORS], const char* szAlarmMonitorObject,
             CLCDFontDescription font1, CLCDFontDescription font2, CLCDFontDescription font3,
             CLCDFontDescription font4, int iModuleIndex, const char* szModuleDir, int iMultiMonitorsMaxCount,
             bool bMultiMonitor3D, int iScreenWidth, int iScreenHeight, int iAlarmLog_ScrPanPage1,
             int iAlarmLog_ScrPanPage2, int iAlarmList_ScrPanPage1, int iAlarmList_ScrPanPage2,
             const int32_t aiAlarmTable[16], int iBtTexOffsX, int iBtTexOffsY);
  ~CERCScreen();
  CERCScreen(const CERCScreen&) = delete;
  CERCScreen& operator=(const CERCScreen&) = delete;

  // Building (the scene-description reader).
  void AddScreenPanel(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16], int iNumber,
                      const char* szPanel_DDS, int iUpperTab_XFrom, int iUpperTab_XTo, int iUpperTab_YFrom,
                      int iUpperTab_YTo, int iBottomTab_XFrom, int iBottomTab_XTo, int iBottomTab_YFrom,
                      int iBottomTab_YTo, int iOnMenu_XFrom, int iOnMenu_XTo, int iOnMenu_YFrom,
                      int iOnMenu_YTo, int iMenuNo, bool bMultiMonitor3D, int iMultiMonitorsMaxCount);
  void AddScreenGauge(const char* szVarName, int iPanel, double dValue, int iX, int iY, int iWidth,
                      int iHeight, int iBarColorCol, int iBarColorRow, int iBGColorCol, int iBGColorRow,
                      bool bVertical, double fLowAlarm, double fHighAlarm, int iType, double f100PercentVal,
                      double fValOffset);
  void AddBitmapBox(const char* szVarName, int iPanel, int iSrcX, int iSrcY, int iSrcWidth, int iSrcHeight,
                    int iDestX, int iDestY, bool bVertical, bool bIsButton, int iIsMoveOrRotPar,
                    double f100PercentVal, int i100PercentPix, const char* szButtonEvent2DVar,
                    int iStartStopWindowNo, int iButtonOnSSWNo, int bChangeTolv2DVar,
                    const char* szEnabledTolv2DVar, int bBlinkingEnable, const char* szSSWVarBt1,
                    const char* szSSWVarBt2, const char* szSSWVarBt3);
  void AddScreenTextBox(const char* szVarName, const char* szBGColourVN, int iPanel, const char* szFormat,
                        int iX, int iY, int iWidth, int iColour, int iAlign, double fScale, int iHeightReduce,
                        int iFontNo);
  // Shows panel iPanel on monitor iMonitor (1 to 16) and makes its upper tab the monitor's tab group.
  void SetMonitorDefaultPanel(int iPanel, int iMonitor);
  CScreenPanel* FindPanel(int iPanel) const;
  int GetMonitorPanel(int iMonitor) const;

  // Drawing (every frame).
  void UpdateScreens(int iModuleIndex, bool bRegisterNames);
  bool UpdateGauge(int j, double dValue, std::vector<int>* pChanged);
  bool SetBitmapBoxState(int j, int iState, bool bForce, std::vector<int>* pChanged);
  bool RedrawBitmapBox(int j) { return SetBitmapBoxState(j, 0, true, nullptr); }
  void DrawBitmapBox(int j, int iState, IDirect3DSurface9* pSurface);
  int IsMovingPart(int j) const;
  bool UpdateTextBox(int j, double dValue, std::vector<int>* pChanged);
  void SetTextBoxColour(int j, int iColour);
  void DrawScreenText(int iPanel, const char* szText, int x, int y, int iWidth, int iColour, int iAlign,
                      int iHeightChange, int iFontNo);
  void DrawBarGauge(double p, int x, int y, int w, int h, int iBarCol, int iBarRow, int iBGCol, int iBGRow,
                    bool bVertical, double fLowMark, double fHighMark, bool bSigned,
                    IDirect3DSurface9* pSurface, int iDevice);
  void DrawPointerGauge(double p, int x, int y, int w, int h, int iBarCol, int iBarRow, int iBGCol,
                        int iBGRow, bool bVertical, IDirect3DSurface9* pSurface, int iDevice);

  // Input (the host's mouse handling).
  void OnMouseMove(const char* szMesh, float u, float v, bool bFlip);
  void OnClick(const char* szMesh, float u, float v, bool bFlip);
  void SendPendingButtonEvents();
  bool HitTest(float u, float v, const RECT& rc) const;

  // Pop-up windows.
  void ShowMenuWindow(bool bClose, int iWindow, int iMonitor);
  bool RedrawMenuWindow();
  void ShowStartStopWindow(bool bClose, int iWindow, int iMonitor, int iOpenerBox, int iVariant);
  bool RedrawStartStopWindow(const std::vector<int>& changed);
  void RedrawStartStopButtons();
  // Where monitor iMonitor keeps the panel pixels under an open window of the rectangle's size.
  RECT SaveSlot(int iMonitor, const RECT& rcWindow) const;

  // Alarm list and event-log pages (part of the frame update).
  void DrawAlarmPages(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed);

  // Empties names and fills it with the 2D-engine names the text boxes, gauges and bitmap boxes
  // read, each with its value read from pTable as the screen reads it (0 without a ready table
  // or for a name the table does not hold).
  void CollectStateNames(std::map<std::string, double>& names, CQtDataTable_Interface* pTable);

  CMenuWindowsTextures* m_pMenuWindows = nullptr;
  CStartStopWindowsTextures* m_pStartStopWindows = nullptr;
  int32_t m_iSaveAreaTop = 0, m_iSaveSlotWidth = 0;
  int32_t m_iMultiMonitorsMaxCount;
  bool m_bMultiMonitor3D;
  char sAlarm_Monitor1_3D_Obj[260];
  int32_t iAlarmLog_ScrPanPage1, iAlarmLog_ScrPanPage2, iAlarmList_ScrPanPage1, iAlarmList_ScrPanPage2;
  int32_t m_aiAlarmTable[16];
  int32_t m_iPanelCount = 0;
  int32_t m_aiTabGroup[SCREEN_MONITORS];
  IDirect3DTexture9* m_apPaletteTexture[16] = {};
  CScreenPanel* m_pPanels = nullptr;
  CXfileEntity* m_pEntity;
  char m_asMonitorObject[SCREEN_MONITORS][260];
  IDirect3DDevice9* m_apDevice[16] = {};
  int32_t m_aiMonitorPanel[SCREEN_MONITORS];
  int32_t iScreenWidth, iScreenHeight, iBtTexOffsX, iBtTexOffsY;
  int32_t m_iOpenMenuWindow = -1, m_iOpenStartStopWindow = -1, m_iStartStopVariant = 0;
  CLCDFont* m_apFont[16][LCD_FONT_SLOTS] = {};
  int32_t m_iModuleIndex;
  std::recursive_mutex m_hTextBoxMutex;
  std::vector<SScreenTextBox> m_vTextBoxes;
  std::recursive_mutex m_hGaugeMutex;
  std::vector<SScreenGauge> m_vGauges;
  std::recursive_mutex m_hBitmapBoxMutex;
  std::vector<SBitmapBox> m_vBitmapBoxes;

  // What the alarm pages drew last, per screen, and the font slots already reported missing.
  SAlarmEntry m_aLastAlarms[SCREEN_ALARM_ROWS] = {};
  int m_iLastLogCount = 0;
  bool m_abFontReported[LCD_FONT_SLOTS + 1] = {};

 private:
  int DeviceCount() const;
  CQtDataTable_Interface* Table(int iModuleIndex) const;
  // The monitor (1 to 16) showing the mesh; 0 when it is none of the screen's monitors.
  int FindMonitor(const char* szMesh) const;
  // The monitors a click scan visits: all named monitors from m on when monitors 1 to 4 share a
  // panel, else m alone.
  std::vector<int> ScanMonitors(int m) const;
  bool CopyWindowPixels(IDirect3DTexture9* pPanel, const RECT& rcPanel, IDirect3DTexture9* pWindow,
                        const RECT& rcWindow, bool bToPanel);
  void SetupFonts(const CLCDFontDescription* aFonts, const char* szModuleDir);
  void DrawGauge(const SScreenGauge& g, double dValue, IDirect3DSurface9* pSurface, int iDevice);
  void DrawAlarmList(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed);
  void DrawEventLog(CQtDataTable_Interface* pTable, bool& bChanged, std::vector<int>& changed);
  void DrawTablePages(int iPage1, int iPage2, const std::vector<SScreenAlarmRow>& aRows, bool& bChanged,
                      std::vector<int>& changed);
  // Whether panel p's upper tab, or its bottom tab while monitor m's tab group makes it active, is hit.
  bool TabHit(const CScreenPanel& p, int iMonitor, float u, float v) const;
  // The start of the mouse handlers: the monitor (1 to 16) showing the mesh, with (u, v) made the
  // panel's coordinates; 0 when the mesh is none of the screen's monitors.
  int MouseMonitor(const char* szMesh, float& u, float& v, bool bFlip) const;
  // The first panel, by number, whose tab is hit on monitor m (panels reached by menus have none).
  const CScreenPanel* TabPanelAt(int m, float u, float v) const;
  // OnClick's steps. A tab hit on m shows its panel there.
  void SelectTab(int m, float u, float v);
  // Closes the menu windows and the start/stop windows, where the screen has them.
  void CloseAllWindows(int m);
  // Menu buttons open their window on m, close buttons of open menu windows close them; true when
  // a window other than the one open before was opened (the click is handled).
  bool ClickMenuButtons(int m, const std::vector<int>& aScan, float u, float v);
  bool MenuCloseButtonHit(const std::vector<int>& aScan, float u, float v) const;
  // Entries of open menu windows, and bottom tabs of panels reached by menus, show their panel on
  // the scanned monitor; true when one did.
  bool ClickMenuEntries(const std::vector<int>& aScan, float u, float v);
  bool MenuPanelHit(const CScreenPanel& p, int l, float u, float v) const;
  // The bitmap buttons on m's panel, and the start/stop windows they opened, under the bitmap-box
  // mutex.
  void ClickButtons(int m, const std::vector<int>& aScan, float u, float v);
  // Whether the button is hit-tested: one on a start/stop window only while that window is open,
  // any other only while no start/stop window is open on the clicked monitor.
  bool IsButtonHitTested(const SBitmapBox& box, bool bStartStopOpenHere) const;
  // Box j hit on m with a ready table: a plain button's event, or an opener's start/stop window.
  void PressButton(int j, int m, CQtDataTable_Interface* pTable);
  // The close, first and second buttons of a start/stop window that box j opened; true when one
  // was hit (the click ends).
  bool ClickStartStopWindow(int j, int m, const std::vector<int>& aScan, float u, float v,
                            CQtDataTable_Interface* pTable);
  // Calls fnDraw(surface, device) for level 0 of the panel's texture on every device that has one.
  template <class F>
  bool DrawOnPanel(int iPanel, F fnDraw);
};

// The rows of an alarm list of iRows rows (at most 38): the entries with a name from the last
// row's index down to 0, so that the alarm delivered last is on top.
std::vector<SScreenAlarmRow> AlarmListRows(const SAlarmEntry* aEntries, int iRows);
// The rows of an event log: the latest iRows events (at most 38), the newest on top.
std::vector<SScreenAlarmRow> EventLogRows(CQtDataTable_Interface* pTable, int iRows);
// Today's local date as dd/mm/yyyy.
std::string ScreenDateText();

// The screen's text of a value: in list mode (a format beginning "%s") the item of the value's
// whole part, else the format with the value times the scale. A format with more than one
// conversion, or one of another kind (a number in list mode, a text or integer otherwise, "%n",
// "*" widths), gives its own plain text and false.
bool FormatScreenText(const char* szFormat, double dValue, double fScale, std::string& sText);

template <class F>
bool CERCScreen::DrawOnPanel(int iPanel, F fnDraw) {
  CScreenPanel* pPanel = FindPanel(iPanel);
  bool bDrawn = false;
  for (int d = 0; pPanel && d < DeviceCount(); ++d)
    if (IDirect3DSurface9* pSurface = ScreenSurface(pPanel->m_apTexture[d])) {
      fnDraw(pSurface, d);
      pSurface->Release();
      bDrawn = true;
    }
  return bDrawn;
}
