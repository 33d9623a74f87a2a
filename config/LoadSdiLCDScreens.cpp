// CMyD3DApplication::LoadSdiLCDScreens: the console screens of a scene description's rooms, with their
// windows and panels.
#include "config/CMyD3DApplication.h"

#include <cstdio>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "config/SdiScreenReaders.h"
#include "config/SdiValues.h"
#include "scene/CERCScreen.h"
#include "scene/CRoom.h"

namespace {

// Fills the single %d of szFormat, so ("sMonitor%d_3D_Obj", 1) gives "sMonitor1_3D_Obj". Output
// longer than 63 characters is cut by snprintf.
std::string Numbered(const char* szFormat, int i) {
  char sz[64];
  std::snprintf(sz, sizeof(sz), szFormat, i);
  return sz;
}

}  // namespace

// Builds one console screen for each room of the description, with slots counted from
// iFirstFreeRoom. Only the module folder and index are used from the load arguments.
HRESULT CMyD3DApplication::LoadSdiLCDScreens(const char* szModuleDir, const char* /*szSceneFile*/,
                                             const char* /*szSerializableName*/,
                                             const char* /*szSmdFileName*/, bool /*bReload*/,
                                             int iModuleIndex, int iFirstFreeRoom,
                                             const boost::property_tree::ptree& rooms) {
  using boost::property_tree::ptree;
  // If message pumping reports the window is closing, no screen is built and the result is still
  // S_OK.
  if (!PumpSceneLoadMessages(*this)) return S_OK;
  const CHostConfig& c = m_HostConfig;

  ForEachSdiRoom(rooms, iFirstFreeRoom, [&](const ptree& room, int r) {
    const ptree& screens = SdiSection(room, "RoomLCDScreens");
    // The strings live in asMonitors so that the c_str pointers handed to CreateLCDScreen stay
    // valid for the whole room.
    std::string asMonitors[SCREEN_MONITORS];
    const char* aszMonitors[SCREEN_MONITORS];
    int aiDefaultPanel[SCREEN_MONITORS];
    for (int m = 0; m < SCREEN_MONITORS; ++m) {
      asMonitors[m] = SdiName(screens, Numbered("sMonitor%d_3D_Obj", m + 1).c_str());
      aszMonitors[m] = asMonitors[m].c_str();
    }
    // Each monitor's default panel is read now but applied only after all panels exist. A missing
    // key gives 0.
    for (int m = 0; m < SCREEN_MONITORS; ++m)
      aiDefaultPanel[m] = SdiValue(screens, Numbered("iMonitor%d_Def_ScrPanel", m + 1).c_str(), 0);
    const int iScreenWidth = SdiScreenValue(screens, "iScreenWidth", 1280);
    const int iScreenHeight = SdiScreenValue(screens, "iScreenHeight", 1024);
    const int iBtTexOffsX = SdiScreenValue(screens, "iBtTexOffsX", 0);
    const int iBtTexOffsY = SdiScreenValue(screens, "iBtTexOffsY", 0);
    const std::string sAlarmMonitor = SdiText(screens, "sAlarm_Monitor1_3D_Obj", "Dovr_Monitor1");
    const int iAlarmLog1 = SdiValue(screens, "iAlarmLog_ScrPanPage1", 11);
    const int iAlarmLog2 = SdiValue(screens, "iAlarmLog_ScrPanPage2", 43);
    const int iAlarmList1 = SdiValue(screens, "iAlarmList_ScrPanPage1", 13);
    const int iAlarmList2 = SdiValue(screens, "iAlarmList_ScrPanPage2", 41);
    // Of the 16 slots, 0–4 hold the X columns, 5 holds the Y position and 6 the line count
    // (default 38). The rest stay zero.
    int32_t aiAlarmTable[16] = {};
    for (int i = 0; i < 5; ++i)
      aiAlarmTable[i] = SdiScreenValue(screens, Numbered("iAlarmList_Table_X%d", i + 1).c_str(), 0);
    aiAlarmTable[5] = SdiScreenValue(screens, "iAlarmList_Table__Y", 0);
    aiAlarmTable[6] = SdiScreenValue(screens, "iAlarmList_Lines_No", 38);
    CLCDFontDescription aFonts[LCD_FONT_SLOTS];
    ReadSdiLCDFonts(screens, aFonts);
    // A room whose first monitor object is unnamed gets no screen, and everything read above for
    // it is discarded.
    if (asMonitors[0].empty()) return;

    CRoom& record = g_aRooms[r];
    record.CreateLCDScreen(m_pD3D, m_pd3dDevice, m_pMainEntity, aszMonitors, sAlarmMonitor.c_str(), aFonts[0],
                           aFonts[1], aFonts[2], aFonts[3], iModuleIndex, szModuleDir,
                           c.iMultiMonitorsMaxCount, c.bMultiMonitor3D, iScreenWidth, iScreenHeight,
                           iAlarmLog1, iAlarmLog2, iAlarmList1, iAlarmList2, aiAlarmTable, iBtTexOffsX,
                           iBtTexOffsY);
    CERCScreen* pScreen = record.pERCScreen;
    // If CreateLCDScreen left no screen, the room gets no windows, panels or default panels.
    if (!pScreen) return;
    ReadSdiScreenWindows(screens, *pScreen, m_pD3D, m_pd3dDevice, c.bMultiMonitor3D,
                         c.iMultiMonitorsMaxCount);

    // Panels are numbered by their place in the list; a child without a picture uses up its number.
    int iPanel = 0;
    // For children A, (no picture), C: A becomes panel 0, the second child adds no panel but its
    // elements are read under 1, and C becomes panel 2.
    for (const auto& child : SdiSection(screens, "ScreenPanels")) {
      const ptree& p = child.second;
      const std::string sPanel = SdiName(p, "sPanel_DDS");
      // Each rectangle edge that is not given defaults to -1.
      const int iUpperTab_XFrom = SdiScreenValue(p, "iUpperTab_XFrom", -1),
                iUpperTab_XTo = SdiScreenValue(p, "iUpperTab_XTo", -1);
      const int iUpperTab_YFrom = SdiScreenValue(p, "iUpperTab_YFrom", -1),
                iUpperTab_YTo = SdiScreenValue(p, "iUpperTab_YTo", -1);
      const int iBottomTab_XFrom = SdiScreenValue(p, "iBottomTab_XFrom", -1);
      const int iBottomTab_XTo = SdiScreenValue(p, "iBottomTab_XTo", -1);
      const int iBottomTab_YFrom = SdiScreenValue(p, "iBottomTab_YFrom", -1);
      const int iBottomTab_YTo = SdiScreenValue(p, "iBottomTab_YTo", -1);
      const int iMenuNo = SdiValue(p, "iMenuNo", -1);
      const int iOnMenu_XFrom = SdiScreenValue(p, "iOnMenu_XFrom", -1),
                iOnMenu_XTo = SdiScreenValue(p, "iOnMenu_XTo", -1);
      const int iOnMenu_YFrom = SdiScreenValue(p, "iOnMenu_YFrom", -1),
                iOnMenu_YTo = SdiScreenValue(p, "iOnMenu_YTo", -1);
      if (!sPanel.empty())
        pScreen->AddScreenPanel(m_pD3D, m_pd3dDevice, iPanel, sPanel.c_str(), iUpperTab_XFrom, iUpperTab_XTo,
                                iUpperTab_YFrom, iUpperTab_YTo, iBottomTab_XFrom, iBottomTab_XTo,
                                iBottomTab_YFrom, iBottomTab_YTo, iOnMenu_XFrom, iOnMenu_XTo, iOnMenu_YFrom,
                                iOnMenu_YTo, iMenuNo, c.bMultiMonitor3D, c.iMultiMonitorsMaxCount);
      // Elements are read for every child, including one whose panel was not added.
      ReadSdiScreenElements(p, iPanel, *pScreen);
      ++iPanel;
    }
    // SetMonitorDefaultPanel counts monitors from 1, while aiDefaultPanel counts from 0.
    for (int m = 1; m <= SCREEN_MONITORS; ++m) pScreen->SetMonitorDefaultPanel(aiDefaultPanel[m - 1], m);
  });
  // Rooms without a screen are skipped silently; the result is S_OK in every case.
  return S_OK;
}
