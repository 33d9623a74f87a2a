// CERCScreen: construction, panels, elements, the panel each monitor shows, and release.
#include "scene/CERCScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <boost/format.hpp>

#include "platform/Windows.h"
#include "scene/CXfileEntity.h"
#include "scene/ScreenSurfaces.h"
#include "scene/SharedTextures.h"

namespace {

// Set by SetScreenModuleTableLookup and shared by every CERCScreen; until it is set, Table returns
// null for any index.
PFN_SCREEN_MODULE_TABLE g_pfnScreenModuleTable = nullptr;

const char* const PALETTE_FILE = "GFX_Common\\ERCScreen_Palette.dds";

// Copies a text into a fixed field, cut to what fits.
template <size_t N>
void CopyField(char (&szField)[N], const char* szText) {
  // strncpy leaves no terminator when the text fills N - 1 bytes, hence the explicit one; a null
  // text becomes empty. With N = 8, "ABCDEFGHIJ" is stored as "ABCDEFG".
  std::strncpy(szField, szText ? szText : "", N - 1);
  szField[N - 1] = '\0';
}

// A resource the screen cannot work without: the message, then the program ends with exit code 1.
[[noreturn]] void FailScreen(const std::string& sText) {
  // The message box blocks until it is dismissed; fflush(nullptr) flushes every C stream because
  // _Exit runs no destructors, atexit handlers or stream flushes.
  MessageBoxA(nullptr, sText.c_str(), "ERROR", MB_ICONWARNING);
  std::fflush(nullptr);
  std::_Exit(1);
}

// Takes the pointer by reference and nulls it, so a second call on the same slot does nothing.
void ReleaseTexture(IDirect3DTexture9*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

void SetScreenModuleTableLookup(PFN_SCREEN_MODULE_TABLE pfnLookup) { g_pfnScreenModuleTable = pfnLookup; }

CScreenPanel::~CScreenPanel() {
  for (IDirect3DTexture9*& p : m_apTexture) ReleaseTexture(p);
  // The rest of the list, one panel at a time (no recursion over long lists).
  CScreenPanel* pNext = m_pNext;
  m_pNext = nullptr;
  while (pNext) {
    CScreenPanel* p = pNext;
    pNext = p->m_pNext;
    // Each node's link is cleared before it is deleted, so its own destructor finds no list to
    // walk and releases only its textures.
    p->m_pNext = nullptr;
    delete p;
  }
}

// The first parameter is unused. A null monitor-name array gives empty names, a null alarm table
// gives zeros and a null device array gives null devices. Palette and font loads then run for each
// active device, and any failure ends the program.
CERCScreen::CERCScreen(IDirect3D9*, IDirect3DDevice9* const apDevices[16], CXfileEntity* pEntity,
                       const char* const aszMonitorObjects[SCREEN_MONITORS], const char* szAlarmMonitorObject,
                       CLCDFontDescription font1, CLCDFontDescription font2, CLCDFontDescription font3,
                       CLCDFontDescription font4, int iModuleIndex, const char* szModuleDir,
                       int iMultiMonitorsMaxCount, bool bMultiMonitor3D, int iScreenWidth_,
                       int iScreenHeight_, int iAlarmLog1, int iAlarmLog2, int iAlarmList1, int iAlarmList2,
                       const int32_t aiAlarmTable[16], int iBtTexOffsX_, int iBtTexOffsY_)
    : m_iMultiMonitorsMaxCount(iMultiMonitorsMaxCount),
      m_bMultiMonitor3D(bMultiMonitor3D),
      iAlarmLog_ScrPanPage1(iAlarmLog1),
      iAlarmLog_ScrPanPage2(iAlarmLog2),
      iAlarmList_ScrPanPage1(iAlarmList1),
      iAlarmList_ScrPanPage2(iAlarmList2),
      m_pEntity(pEntity),
      iScreenWidth(iScreenWidth_),
      iScreenHeight(iScreenHeight_),
      iBtTexOffsX(iBtTexOffsX_),
      iBtTexOffsY(iBtTexOffsY_),
      m_iModuleIndex(iModuleIndex) {
  CopyField(sAlarm_Monitor1_3D_Obj, szAlarmMonitorObject);
  for (int i = 0; i < 16; ++i) m_aiAlarmTable[i] = aiAlarmTable ? aiAlarmTable[i] : 0;
  for (int m = 0; m < SCREEN_MONITORS; ++m) {
    // -1 marks a monitor that shows no panel; GetMonitorPanel passes it on unchanged.
    m_aiMonitorPanel[m] = -1;
    m_aiTabGroup[m] = -1;
    CopyField(m_asMonitorObject[m], aszMonitorObjects ? aszMonitorObjects[m] : nullptr);
  }
  for (int d = 0; d < 16; ++d) m_apDevice[d] = apDevices ? apDevices[d] : nullptr;

  // Only the first DeviceCount() devices get a palette and fonts.
  const int n = DeviceCount();
  for (int d = 0; d < n; ++d) {
    m_apPaletteTexture[d] = LoadSharedScreenTexture(m_apDevice[d], PALETTE_FILE, nullptr);
    if (!m_apPaletteTexture[d]) FailScreen("ERROR loading ERCScreen_Palette.dds");
  }
  const CLCDFontDescription aFonts[LCD_FONT_SLOTS] = {font1, font2, font3, font4};
  SetupFonts(aFonts, szModuleDir);
}

void CERCScreen::SetupFonts(const CLCDFontDescription* aFonts, const char* szModuleDir) {
  const int n = DeviceCount();
  for (int k = 0; k < LCD_FONT_SLOTS; ++k) {
    // A slot whose DDS name is empty gets no font on any device.
    if (!aFonts[k].sFont_DDS[0]) continue;
    for (int d = 0; d < n; ++d) {
      // Each device gets its own font object, since a texture belongs to the device it was created
      // on.
      CLCDFont* pFont = new CLCDFont(m_apDevice[d]);
      m_apFont[d][k] = pFont;
      if (!pFont->Load(aFonts[k].sFont_DDS, szModuleDir, aFonts[k].iFont_CellW, aFonts[k].iFont_CellH))
        FailScreen((boost::format("CERCScreen font texture '%1%' not found!") % aFonts[k].sFont_DDS).str());
      // The description's character widths are copied after the load, one full width table per
      // device.
      std::memcpy(pFont->m_acCharWidth, aFonts[k].acCharWidths, sizeof(pFont->m_acCharWidth));
    }
  }
}

CERCScreen::~CERCScreen() {
  // Before the panels go, each named monitor mesh on each device is given a null texture, so that
  // the entity holds no panel texture once the textures are released.
  const int n = DeviceCount();
  if (m_pEntity)
    for (int d = 0; d < n; ++d)
      for (int m = 0; m < SCREEN_MONITORS; ++m)
        if (m_asMonitorObject[m][0] && m_pEntity->m_apFrameRoot[d])
          m_pEntity->ReplaceMeshTexture(m_pEntity->m_apFrameRoot[d], m_asMonitorObject[m], nullptr);
  // Deleting the head frees the whole panel list through ~CScreenPanel.
  delete m_pPanels;
  m_pPanels = nullptr;
  for (auto& aSlots : m_apFont)
    for (CLCDFont*& p : aSlots) {
      delete p;
      p = nullptr;
    }
  delete m_pMenuWindows;
  delete m_pStartStopWindows;
  m_pMenuWindows = nullptr;
  m_pStartStopWindows = nullptr;
  // Palette textures came from LoadSharedScreenTexture, so they go back through
  // ReleaseSharedTexture rather than ReleaseTexture.
  for (IDirect3DTexture9*& p : m_apPaletteTexture) ReleaseSharedTexture(p);
}

// The panels compute their count with the same function from their own stored flags.
int CERCScreen::DeviceCount() const { return ScreenDeviceCount(m_bMultiMonitor3D, m_iMultiMonitorsMaxCount); }

CQtDataTable_Interface* CERCScreen::Table(int iModuleIndex) const {
  if (iModuleIndex < 0 || !g_pfnScreenModuleTable) return nullptr;
  return g_pfnScreenModuleTable(iModuleIndex);
}

// A failed texture load only shows a warning: the panel is still added and counted, with null
// textures on the failed devices, which SetMonitorDefaultPanel then skips.
void CERCScreen::AddScreenPanel(IDirect3D9*, IDirect3DDevice9* const apDevices[16], int iNumber,
                                const char* szPanel_DDS, int iUpperTab_XFrom, int iUpperTab_XTo,
                                int iUpperTab_YFrom, int iUpperTab_YTo, int iBottomTab_XFrom,
                                int iBottomTab_XTo, int iBottomTab_YFrom, int iBottomTab_YTo,
                                int iOnMenu_XFrom, int iOnMenu_XTo, int iOnMenu_YFrom, int iOnMenu_YTo,
                                int iMenuNo, bool bMultiMonitor3D, int iMultiMonitorsMaxCount) {
  CScreenPanel* pPanel = new CScreenPanel();
  pPanel->m_iNumber = iNumber;
  pPanel->iUpperTab_XFrom = iUpperTab_XFrom;
  pPanel->iUpperTab_XTo = iUpperTab_XTo;
  pPanel->iUpperTab_YFrom = iUpperTab_YFrom;
  pPanel->iUpperTab_YTo = iUpperTab_YTo;
  pPanel->iBottomTab_XFrom = iBottomTab_XFrom;
  pPanel->iBottomTab_XTo = iBottomTab_XTo;
  pPanel->iBottomTab_YFrom = iBottomTab_YFrom;
  pPanel->iBottomTab_YTo = iBottomTab_YTo;
  pPanel->iOnMenu_XFrom = iOnMenu_XFrom;
  pPanel->iOnMenu_XTo = iOnMenu_XTo;
  pPanel->iOnMenu_YFrom = iOnMenu_YFrom;
  pPanel->iOnMenu_YTo = iOnMenu_YTo;
  pPanel->iMenuNo = iMenuNo;
  pPanel->m_bMultiMonitor3D = bMultiMonitor3D;
  pPanel->m_iMultiMonitorsMaxCount = iMultiMonitorsMaxCount;

  bool bFailed = false;
  const int n = ScreenDeviceCount(bMultiMonitor3D, iMultiMonitorsMaxCount);
  for (int d = 0; d < n; ++d) {
    pPanel->m_apTexture[d] = LoadScreenTexture(apDevices ? apDevices[d] : nullptr, szPanel_DDS, nullptr);
    if (!pPanel->m_apTexture[d]) bFailed = true;
  }
  if (bFailed) {
    const std::string sText =
        (boost::format("ERROR in D3DXCreateTextureFromFileEx while loading '%1%'!\n") % szPanel_DDS).str();
    MessageBoxA(nullptr, sText.c_str(), "ERROR", MB_ICONWARNING);
  }
  // Appended at the tail, so the list keeps the order in which panels were added.
  CScreenPanel** ppLast = &m_pPanels;
  while (*ppLast) ppLast = &(*ppLast)->m_pNext;
  *ppLast = pPanel;
  ++m_iPanelCount;
}

// Panels are numbered by their place in the scene description and counted as they are added, so a
// number at or above the count belongs to no panel that can be shown: where the reader skipped a
// panel, the numbers after it stay out of reach.
CScreenPanel* CERCScreen::FindPanel(int iPanel) const {
  if (iPanel < 0 || iPanel >= m_iPanelCount) return nullptr;
  // A linear walk of the list; when two panels share a number, the first one added wins.
  for (CScreenPanel* p = m_pPanels; p; p = p->m_pNext)
    if (p->m_iNumber == iPanel) return p;
  return nullptr;
}

int CERCScreen::GetMonitorPanel(int iMonitor) const {
  // Monitors are numbered from 1; any number outside 1 to SCREEN_MONITORS gives -1.
  return iMonitor >= 1 && iMonitor <= SCREEN_MONITORS ? m_aiMonitorPanel[iMonitor - 1] : -1;
}

void CERCScreen::SetMonitorDefaultPanel(int iPanel, int iMonitor) {
  // Without an entity or with a monitor out of range, the call does nothing.
  if (!m_pEntity || iMonitor < 1 || iMonitor > SCREEN_MONITORS) return;
  CScreenPanel* pPanel = FindPanel(iPanel);
  if (!pPanel) return;
  const int n = DeviceCount();
  const char* szName = m_asMonitorObject[iMonitor - 1];
  for (int d = 0; d < n; ++d) {
    if (!pPanel->m_apTexture[d]) continue;
    if (szName[0] && m_pEntity->m_apFrameRoot[d])
      m_pEntity->ReplaceMeshTexture(m_pEntity->m_apFrameRoot[d], szName, pPanel->m_apTexture[d]);
    // The monitor's panel and tab group are recorded only when at least one device has the panel's
    // texture; the tab group is the panel's upper-tab X start.
    m_aiMonitorPanel[iMonitor - 1] = iPanel;
    m_aiTabGroup[iMonitor - 1] = pPanel->iUpperTab_XFrom;
  }
}

void CERCScreen::AddScreenGauge(const char* szVarName, int iPanel, double dValue, int iX, int iY, int iWidth,
                                int iHeight, int iBarColorCol, int iBarColorRow, int iBGColorCol,
                                int iBGColorRow, bool bVertical, double fLowAlarm, double fHighAlarm,
                                int iType, double f100PercentVal, double fValOffset) {
  // Value-initialised, so every field not set below starts at zero.
  SScreenGauge g{};
  CopyField(g.sSG_Tolv2D_VarName, szVarName);
  g.m_dValue = dValue;
  g.iSG_Width = iWidth;
  g.iSG_Height = iHeight;
  g.m_iPanel = iPanel;
  g.iSG_X = iX;
  g.iSG_Y = iY;
  g.bSG_Vertical = bVertical;
  g.fSG_LowAlarm = fLowAlarm;
  g.fSG_HighAlarm = fHighAlarm;
  g.iSG_Type = iType;
  g.iSG_BarColorCol = iBarColorCol;
  g.iSG_BarColorRow = iBarColorRow;
  g.iSG_BGColorCol = iBGColorCol;
  g.iSG_BGColorRow = iBGColorRow;
  g.fSG_100PercentVal = f100PercentVal;
  g.fSG_ValOffset = fValOffset;
  // The lock covers both the push and the drawing, so back() still refers to this gauge while
  // DrawOnPanel runs; being recursive, the mutex may be locked again by the same thread.
  std::lock_guard<std::recursive_mutex> lock(m_hGaugeMutex);
  m_vGauges.push_back(g);
  DrawOnPanel(iPanel,
              [&](IDirect3DSurface9* pSurface, int d) { DrawGauge(m_vGauges.back(), dValue, pSurface, d); });
}

void CERCScreen::AddBitmapBox(const char* szVarName, int iPanel, int iSrcX, int iSrcY, int iSrcWidth,
                              int iSrcHeight, int iDestX, int iDestY, bool bVertical, bool bIsButton,
                              int iIsMoveOrRotPar, double f100PercentVal, int i100PercentPix,
                              const char* szButtonEvent2DVar, int iStartStopWindowNo, int iButtonOnSSWNo,
                              int bChangeTolv2DVar, const char* szEnabledTolv2DVar, int bBlinkingEnable,
                              const char* szSSWVarBt1, const char* szSSWVarBt2, const char* szSSWVarBt3) {
  SBitmapBox b{};
  CopyField(b.sBB_Tolv2D_VarName, szVarName);
  b.iBB_SrcX = iSrcX;
  b.iBB_SrcY = iSrcY;
  b.iBB_SrcWidth = iSrcWidth;
  b.iBB_SrcHeight = iSrcHeight;
  b.iBB_DestX = iDestX;
  b.iBB_DestY = iDestY;
  b.bBB_Vertical = bVertical;
  b.m_iPanel = iPanel;
  b.bBB_IsButton = bIsButton;
  b.iBB_IsMoveOrRotPar = iIsMoveOrRotPar;
  b.fBB_100PercentVal = f100PercentVal;
  b.iBB_100PercentPix = i100PercentPix;
  CopyField(b.sBB_ButtonEvent2DVar, szButtonEvent2DVar);
  b.iBB_StartStopWindowNo = iStartStopWindowNo;
  b.iBB_ButtonOnSSWNo = iButtonOnSSWNo;
  // The int flags become bools, so any nonzero value counts as true.
  b.bBB_ChangeTolv2DVar = bChangeTolv2DVar != 0;
  CopyField(b.sBB_EnabledTolv2DVar, szEnabledTolv2DVar);
  b.bBB_BlinkingEnable = bBlinkingEnable != 0;
  CopyField(b.sBB_StartStopWindow2DVarBt1, szSSWVarBt1);
  CopyField(b.sBB_StartStopWindow2DVarBt2, szSSWVarBt2);
  CopyField(b.sBB_StartStopWindow2DVarBt3, szSSWVarBt3);
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  m_vBitmapBoxes.push_back(b);
  // The new box's index, which DrawBitmapBox takes in place of the box itself.
  const int j = int(m_vBitmapBoxes.size()) - 1;
  // A box is drawn at once only when it belongs to no start-stop window (a negative number) or to
  // the window now open: a box on window 2 is drawn while window 2 is open, but not while none is
  // open (-1).
  if (iButtonOnSSWNo < 0 || (m_iOpenStartStopWindow >= 0 && iButtonOnSSWNo == m_iOpenStartStopWindow))
    DrawOnPanel(iPanel, [&](IDirect3DSurface9* pSurface, int) { DrawBitmapBox(j, 0, pSurface); });
}

void CERCScreen::AddScreenTextBox(const char* szVarName, const char* szBGColourVN, int iPanel,
                                  const char* szFormat, int iX, int iY, int iWidth, int iColour, int iAlign,
                                  double fScale, int iHeightReduce, int iFontNo) {
  SScreenTextBox t{};
  CopyField(t.sSTB_Tolv2D_VarName, szVarName);
  CopyField(t.sSTB_2D_BGColourVN, szBGColourVN);
  t.m_iPanel = iPanel;
  // The text box shows "---" until its first value is shown.
  CopyField(t.m_szText, "---");
  CopyField(t.sSTB_Format, szFormat);
  t.fSTB_Scale = fScale;
  t.iSTB_X = iX;
  t.iSTB_Y = iY;
  t.iSTB_Width = iWidth;
  t.iSTB_FontNo = iFontNo;
  // The drawn colour starts equal to the configured colour.
  t.m_iColour = t.m_iDrawnColour = iColour;
  t.m_iAlign = iAlign;
  t.iSTB_HeightReduce = iHeightReduce;
  t.m_dLastValue = -999.999;
  std::lock_guard<std::recursive_mutex> lock(m_hTextBoxMutex);
  m_vTextBoxes.push_back(t);
  // The new box is drawn once at once, by its index, while the text-box lock is still held.
  UpdateTextBox(int(m_vTextBoxes.size()) - 1, 0.0, nullptr);
}
