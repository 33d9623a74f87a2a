// CNavButtonsGroup: a group of map or navigation buttons with its texture cut and its mutex.
#include "config/CNavButtonsGroup.h"

#include <boost/property_tree/ptree.hpp>

#include "config/CMyD3DApplication.h"

// Built by the default constructor; ReadMapAndNavButtons later overwrites its cut and size, with a
// default width of 200 rather than 100.
CNavButtonsGroup g_MapButtonsGroup;
std::list<CNavButtonsGroup> g_NavButtonsGroups;

CNavButtonsGroup::CNavButtonsGroup() : CNavButtonsGroup("", 0, 0, 100, 24) {}

CNavButtonsGroup::CNavButtonsGroup(const std::string& sDestRoomsGroup, int iSrcX, int iSrcY, int iWidth,
                                   int iHeight)
    : m_sDestRoomsGroup(sDestRoomsGroup),
      m_iSrcX(iSrcX),
      m_iSrcY(iSrcY),
      m_iWidth(iWidth),
      m_iHeight(iHeight),
      m_iRoomsGroupIndex(-1),
      m_iButtonsCount(0),
      m_hMutex(CreateMutexA(nullptr, FALSE, nullptr)) {}

// The null check covers a failed CreateMutexA; the deleted copy operations keep each handle closed
// by exactly one object.
CNavButtonsGroup::~CNavButtonsGroup() {
  if (m_hMutex) CloseHandle(m_hMutex);
}

void ReadMapAndNavButtons(const boost::property_tree::ptree& root, const CMyD3DApplication& app) {
  static const boost::property_tree::ptree kEmpty;

  // Both lists are rebuilt under this one lock, so a reader holding it never sees a half-built
  // set.
  WaitForSingleObject(g_MapButtonsGroup.m_hMutex, INFINITE);
  // Cleared first, so a reload replaces the buttons rather than appending to them.
  g_MapButtonsGroup.m_Buttons.clear();
  const auto& mapButtons = root.get_child("MapButtons", kEmpty);
  g_MapButtonsGroup.m_iSrcX = mapButtons.get<int>("iMapButtonsSrcX", 0);
  g_MapButtonsGroup.m_iSrcY = mapButtons.get<int>("iMapButtonsSrcY", 0);
  g_MapButtonsGroup.m_iWidth = mapButtons.get<int>("iMapButtonsWidth", 200);
  g_MapButtonsGroup.m_iHeight = mapButtons.get<int>("iMapButtonsHeight", 24);
  // Only MAPBUTTON children become buttons; the size and position keys of the section are skipped
  // here, and repeated MAPBUTTON keys each add a button in file order.
  for (const auto& child : mapButtons) {
    if (child.first != "MAPBUTTON") continue;
    const auto& button = child.second;
    int iDestX = button.get<int>("iMapButtonDestX", 0);
    // Buttons left of the centre would leave a map narrower than 1280 pixels (an automatic
    // first monitor counts as narrower).
    if (iDestX < 0 && app.m_HostConfig.iResolutionWidth[0] < 1280) iDestX = 0;
    // A word that CheckEnableOnlyOn does not test keeps the button.
    if (!app.CheckEnableOnlyOn(button.get<std::string>("sEnableOnlyOn", ""))) continue;
    g_MapButtonsGroup.m_Buttons.emplace_back(
        button.get<std::string>("sMapButtonCommand", ""), button.get<std::string>("sBoxView", ""),
        button.get<bool>("bForray", true), button.get<bool>("bResetBoxes", false), iDestX,
        button.get<int>("iMapButtonDestY", 0), button.get<bool>("bMapButtonEnabled", true),
        button.get<int>("iMapButtonWidth", 0), button.get<int>("iMapButtonHeight", 0),
        button.get<int>("iMapButtonSrcX", 0), button.get<int>("iMapButtonSrcY", 0),
        button.get<bool>("bDisconectFromGroup", false));
  }

  g_NavButtonsGroups.clear();
  // Every child of the section becomes a group, whatever its key.
  for (const auto& child : root.get_child("SimModules_NavButtons", kEmpty)) {
    const auto& groupSection = child.second;
    // emplace_back returns the new element, and list elements do not move, so the reference stays
    // valid while buttons are added.
    CNavButtonsGroup& group = g_NavButtonsGroups.emplace_back(
        groupSection.get<std::string>("sDestRoomsGroup", ""), groupSection.get<int>("iNavButtonsSrcX", 0),
        groupSection.get<int>("iNavButtonsSrcY", 0), groupSection.get<int>("iNavButtonsWidth", 100),
        groupSection.get<int>("iNavButtonsHeight", 24));
    for (const auto& buttonChild : groupSection) {
      if (buttonChild.first != "NAVBUTTON") continue;
      const auto& button = buttonChild.second;
      group.m_Buttons.emplace_back(button.get<std::string>("sBoxView", ""), button.get<bool>("bForray", true),
                                   button.get<bool>("bResetBoxes", false));
      // Counts only NAVBUTTON entries, so for a freshly built group it equals m_Buttons.size().
      ++group.m_iButtonsCount;
    }
  }
  ReleaseMutex(g_MapButtonsGroup.m_hMutex);
}
