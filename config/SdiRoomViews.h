// Box views, hint texts and map buttons of a scene description's room.
#pragma once

#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

class CMyD3DApplication;

// The last non-empty sBoxViewRoomName read, kept across rooms, modules and reloads: a view
// without a room name takes it.
extern char g_sLastBoxViewRoomName[50];

// The room's RoomBoxViews into room r's views, then the host's current view state.
void LoadSdiBoxViews(CMyD3DApplication& app, const boost::property_tree::ptree& room, int r, int iModuleIndex,
                     const std::string& sSceneFile);
// The room's RoomHintText into room r's hint table.
void LoadSdiHints(const boost::property_tree::ptree& room, int r, const std::string& sSceneFile);
// The room's RoomMapSpriteButtons as buttons of room r's map-button container.
void LoadSdiMapButtons(CMyD3DApplication& app, const boost::property_tree::ptree& room, int r,
                       int iModuleIndex, const char* szSerializableName);
