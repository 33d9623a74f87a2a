// ReadSdiScreenWindows: the menu windows and start/stop windows of a room's console screen.
#include <string>

#include "config/SdiScreenReaders.h"
#include "config/SdiValues.h"
#include "scene/CERCScreen.h"

namespace {

// The key order is the argument order of a menu entry: index 5 is the source Y, 6 the width and 7
// the height that set the save area.
const char* const MENU_KEYS[14] = {"iMenuButton_X",
                                   "iMenuButton_Y",
                                   "iMenuButton_Width",
                                   "iMenuButton_Height",
                                   "iMenuWindowSrc_X",
                                   "iMenuWindowSrc_Y",
                                   "iMenuWindow_Width",
                                   "iMenuWindow_Height",
                                   "iMenuWindowDest_X",
                                   "iMenuWindowDest_Y",
                                   "iMenuWindowSrcCloseBt_X",
                                   "iMenuWindowSrcCloseBt_Y",
                                   "iMenuWindowSrcCloseBt_Width",
                                   "iMenuWindowSrcCloseBt_Height"};

// The same holds for a start/stop entry, where the source Y, width and height are at indices 1, 2
// and 3.
const char* const START_STOP_KEYS[18] = {"iStartStopWindow_Src_X",
                                         "iStartStopWindow_Src_Y",
                                         "iStartStopWindow_Width",
                                         "iStartStopWindow_Height",
                                         "iStartStopWindow_Dest_X",
                                         "iStartStopWindow_Dest_Y",
                                         "iStartStopWindow_Src1stBt_X",
                                         "iStartStopWindow_Src1stBt_Y",
                                         "iStartStopWindow_Src1stBt_Width",
                                         "iStartStopWindow_Src1stBt_Height",
                                         "iStartStopWindow_Src2ndBt_X",
                                         "iStartStopWindow_Src2ndBt_Y",
                                         "iStartStopWindow_Src2ndBt_Width",
                                         "iStartStopWindow_Src2ndBt_Height",
                                         "iStartStopWindow_SrcCloseBt_X",
                                         "iStartStopWindow_SrcCloseBt_Y",
                                         "iStartStopWindow_SrcCloseBt_Width",
                                         "iStartStopWindow_SrcCloseBt_Height"};

// N ties the key table to the array, so a table and an array of different lengths do not compile.
template <size_t N>
void ReadKeys(const boost::property_tree::ptree& node, const char* const (&aszKeys)[N], int32_t (&ai)[N]) {
  // Each missing key gives -1, and every value is clamped to plus or minus 2^20 by SdiScreenValue.
  for (size_t i = 0; i < N; ++i) ai[i] = SdiScreenValue(node, aszKeys[i], -1);
}

// The save-under area lies below every window image and is as wide as the widest window.
void RaiseSaveArea(CERCScreen& screen, int32_t iSrcY, int32_t iWidth, int32_t iHeight) {
  // Both fields only grow. The width thus reaches at least that of the widest window, and the top
  // lies at least one row below the lowest image bottom: a window at source Y 200 with height 220
  // lifts the top to at least 421.
  if (iWidth > screen.m_iSaveSlotWidth) screen.m_iSaveSlotWidth = iWidth;
  if (iSrcY + iHeight + 1 > screen.m_iSaveAreaTop) screen.m_iSaveAreaTop = iSrcY + iHeight + 1;
}

}  // namespace

void ReadSdiScreenWindows(const boost::property_tree::ptree& screens, CERCScreen& screen, IDirect3D9* pD3D,
                          IDirect3DDevice9* const apDevices[16], bool bMultiMonitor3D,
                          int iMultiMonitorsMaxCount) {
  // A missing section reads as an empty tree, which gives an empty texture name and so no holder.
  const boost::property_tree::ptree& menus = SdiSection(screens, "MenuWindows");
  const std::string sMenus = SdiName(menus, "sMenuWindows_dds");
  // Without a texture name (missing or "-") no holder is made, the MENU_WINDOW children are not
  // read, and m_pMenuWindows is left as it was.
  if (!sMenus.empty()) {
    CMenuWindowsTextures* pHolder =
        new CMenuWindowsTextures(pD3D, apDevices, sMenus.c_str(), bMultiMonitor3D, iMultiMonitorsMaxCount);
    screen.m_pMenuWindows = pHolder;
    // m_iCount counts the entries that this call appends.
    pHolder->m_iCount = 0;
    for (const auto& child : menus) {
      // Only MENU_WINDOW children are entries; the texture-name key and any other child are passed
      // over.
      if (child.first != "MENU_WINDOW") continue;
      int32_t a[14];
      ReadKeys(child.second, MENU_KEYS, a);
      // An entry with missing keys still raises the area with -1 values, giving width -1 and top
      // -1, which change neither field unless that field is below -1.
      RaiseSaveArea(screen, a[5], a[6], a[7]);
      pHolder->m_vEntries.emplace_back(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                       a[11], a[12], a[13]);
      ++pHolder->m_iCount;
    }
  }
  const boost::property_tree::ptree& windows = SdiSection(screens, "StartStopWindows");
  const std::string sWindows = SdiName(windows, "sStartStopWindows_dds");
  // Start/stop windows follow the same rules and raise the same save area, so the area ends up
  // covering the menu windows and the start/stop windows together.
  if (!sWindows.empty()) {
    CStartStopWindowsTextures* pHolder = new CStartStopWindowsTextures(
        pD3D, apDevices, sWindows.c_str(), bMultiMonitor3D, iMultiMonitorsMaxCount);
    screen.m_pStartStopWindows = pHolder;
    pHolder->m_iCount = 0;
    for (const auto& child : windows) {
      if (child.first != "START_STOP_WINDOW") continue;
      int32_t a[18];
      ReadKeys(child.second, START_STOP_KEYS, a);
      RaiseSaveArea(screen, a[1], a[2], a[3]);
      pHolder->m_vEntries.emplace_back(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                       a[11], a[12], a[13], a[14], a[15], a[16], a[17]);
      ++pHolder->m_iCount;
    }
  }
}
