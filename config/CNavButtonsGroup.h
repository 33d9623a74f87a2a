// CNavButtonsGroup: a group of map or navigation buttons with its texture cut and its mutex.
#pragma once

#include <list>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "config/CMapButtonDescription.h"

class CMyD3DApplication;

class CNavButtonsGroup {
 public:
  // An unnamed group cut at 0, 0 with buttons of 100 by 24 pixels.
  CNavButtonsGroup();
  CNavButtonsGroup(const std::string& sDestRoomsGroup, int iSrcX, int iSrcY, int iWidth, int iHeight);
  ~CNavButtonsGroup();
  CNavButtonsGroup(const CNavButtonsGroup&) = delete;
  CNavButtonsGroup& operator=(const CNavButtonsGroup&) = delete;

  std::string m_sDestRoomsGroup;  // room group the buttons serve
  int m_iSrcX;                    // texture source position of the buttons
  int m_iSrcY;
  int m_iWidth;  // button size in pixels
  int m_iHeight;
  int m_iRoomsGroupIndex;  // index of the room group, -1 until the host sets it
  int m_iButtonsCount;
  std::list<CMapButtonDescription> m_Buttons;
  HANDLE m_hMutex;  // unnamed, not owned at creation
};

// The map buttons (section MapButtons); its mutex also guards the navigation groups.
extern CNavButtonsGroup g_MapButtonsGroup;
// The navigation groups (section SimModules_NavButtons), in file order.
extern std::list<CNavButtonsGroup> g_NavButtonsGroups;

// Rebuilds the map buttons and the navigation groups from the root's sections MapButtons and
// SimModules_NavButtons, holding the mutex of g_MapButtonsGroup throughout. A map button is
// kept only when app.CheckEnableOnlyOn gives true for its sEnableOnlyOn.
void ReadMapAndNavButtons(const boost::property_tree::ptree& root, const CMyD3DApplication& app);
