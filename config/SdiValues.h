// Scene-description values: optional keys with defaults, the "-" rule, cut texts and the numbering of rooms.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "config/CMyD3DApplication.h"
#include "scene/CRoom.h"

// Every key of a scene description is optional: a missing key, or a value that does not
// convert to the key's type, gives the default. Booleans are "true"/"false" or 1/0.
template <class T>
T SdiValue(const boost::property_tree::ptree& node, const char* szKey, const T& defaultValue) {
  return node.get<T>(szKey, defaultValue);
}

inline std::string SdiText(const boost::property_tree::ptree& node, const char* szKey,
                           const std::string& sDefault = std::string()) {
  return node.get<std::string>(szKey, sDefault);
}

// A screen position worked out from scene values, kept within the range of int: the values a file
// gives may lie far beyond any screen (not a number gives 0).
inline int SdiScreenPosition(double dValue) {
  if (dValue != dValue) return 0;
  if (dValue <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (dValue >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int>(dValue);
}

// A place or size on a console screen (texels) from a file: kept within +-kSdiScreenLimit, far beyond
// any screen, so that the sums and products the screens work out with such values stay within int.
constexpr int kSdiScreenLimit = 1 << 20;
inline int SdiScreenValue(const boost::property_tree::ptree& node, const char* szKey, int iDefault) {
  const int i = SdiValue(node, szKey, iDefault);
  return i < -kSdiScreenLimit ? -kSdiScreenLimit : i > kSdiScreenLimit ? kSdiScreenLimit : i;
}

// A text key for which "-" means empty.
inline std::string SdiName(const boost::property_tree::ptree& node, const char* szKey) {
  std::string s = SdiText(node, szKey);
  if (s == "-") s.clear();
  return s;
}

// Texts the room readers store keep at most 49 characters, whatever the field's size.
template <size_t N>
void CopySdiText(char (&szField)[N], const std::string& sText) {
  static_assert(N >= 50, "scene texts go into fields of at least 50 characters");
  const size_t uLength = sText.size() < 49 ? sText.size() : 49;
  std::memcpy(szField, sText.data(), uLength);
  szField[uLength] = '\0';
}

// Calls fnRoom(room, r) for every ROOM child of rooms that is loaded, in file order, r counting
// the loaded rooms from iFirstRoom; fnSkipped(r) for a room marked not to be loaded, at the
// index it would have taken. Children with other names are passed over. Rooms beyond the
// table are left out; with szSceneFile given, each is reported on the debugger output.
template <class FRoom, class FSkipped>
void ForEachSdiRoom(const boost::property_tree::ptree& rooms, int iFirstRoom, const char* szSceneFile,
                    FRoom fnRoom, FSkipped fnSkipped) {
  int r = iFirstRoom;
  for (const auto& child : rooms) {
    if (child.first != "ROOM") continue;
    if (SdiValue(child.second, "bDontLoadThisRoom", false)) {
      fnSkipped(r);
      continue;
    }
    if (IsRoomIndex(r)) {
      fnRoom(child.second, r);
    } else if (szSceneFile) {
      boost::format text("%1%: room \"%2%\" does not fit in the room table (%3% rooms); it is not loaded.\n");
      text % szSceneFile % SdiText(child.second, "sRoomName") % ROOMS_COUNT;
      OutputDebugStringA(text.str().c_str());
    }
    ++r;
  }
}

template <class FRoom>
void ForEachSdiRoom(const boost::property_tree::ptree& rooms, int iFirstRoom, FRoom fnRoom) {
  ForEachSdiRoom(rooms, iFirstRoom, nullptr, fnRoom, [](int) {});
}

// The child of node named szKey; an empty tree when there is none.
inline const boost::property_tree::ptree& SdiSection(const boost::property_tree::ptree& node,
                                                     const char* szKey) {
  static const boost::property_tree::ptree s_Empty;
  return node.get_child(szKey, s_Empty);
}

// Lets the host dispatch its pending window messages while a scene loads. False when that closed
// the main window (a parse error asks for it): the application is then being taken down, and a
// reader must not go on with the scene's objects.
inline bool PumpSceneLoadMessages(CMyD3DApplication& app) {
  const bool bHadWindow = app.m_ahMonitorWindow[0] != nullptr;
  app.PumpMessagesDuringLoad();
  return !bHadWindow || app.m_ahMonitorWindow[0] != nullptr;
}
