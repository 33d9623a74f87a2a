// CMyD3DApplication::LoadSdiUVObjects: the texture-stepped objects (lamps, buttons, strips) of a scene
// description's rooms.
#include "config/CMyD3DApplication.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "scene/CXfileEntity.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/EnumNames.h"
#include "scene/MyUVObjectEnums.h"
#include "config/SdiValues.h"

HRESULT CMyD3DApplication::LoadSdiUVObjects(const char* /*szModuleDir*/, const char* /*szSceneFile*/,
                                            const char* szSerializableName, const char* /*szSmdFileName*/,
                                            bool /*bReload*/, int /*iModuleIndex*/, int iFirstFreeRoom,
                                            const boost::property_tree::ptree& rooms) {
  using boost::property_tree::ptree;
  // Loading stops with S_OK when PumpSceneLoadMessages reports false.
  if (!PumpSceneLoadMessages(*this)) return S_OK;
  // Texture-stepped objects belong to the main entity's container; without the entity or the
  // container, nothing is read.
  CMyUVObjectContainter* pContainer = m_pMainEntity ? m_pMainEntity->m_pUVObjects : nullptr;
  if (!pContainer) return S_OK;

  ForEachSdiRoom(rooms, iFirstFreeRoom, [&](const ptree& room, int) {
    // An entry without a known type or state takes the previous entry's, within the room.
    int eType = 0, eState = -1;
    for (const auto& child : SdiSection(room, "RoomUVObjects")) {
      const ptree& node = child.second;
      const std::string sObjectName = SdiText(node, "sObjectName");
      // No default text is given, so a missing or unknown eType keeps the previous entry's type.
      const std::string sType = SdiText(node, "eType");
      const std::string sState = SdiText(node, "eState");
      const int iObjectHeight = SdiValue(node, "iObjectHeight", 0);
      const int iUVOffset = SdiValue(node, "iUVOffset", 0);
      const int iTextuteNo = SdiValue(node, "iTextuteNo", 0);
      const float fStateScale = SdiValue(node, "fStateScale", 1.0f);
      int iTextuteHeight = SdiValue(node, "iTextuteHeight", 0);
      const bool bHorizontalOffset = SdiValue(node, "bHorizontalOffset", false);
      // Read as an int, so any stored number is passed to Add as written.
      const int bSelfIllumination = SdiValue(node, "bSelfIllumination", 0);
      const bool bEnabled = SdiValue(node, "bEnabled", true);
      const bool bHidden = SdiValue(node, "bHidden", false);
      const bool bDoNotSendBtPressByUDP = SdiValue(node, "bDoNotSendBtPressByUDP", false);
      const int iEffectID = SdiValue(node, "iEffectID", 0);

      // A height that is absent or written as 0 becomes 1024; a negative height is kept.
      if (iTextuteHeight == 0) iTextuteHeight = 1024;
      const int iType = FindEnumName(g_aszMUVOTypeNames, sType.c_str());
      if (iType >= 0) eType = iType;
      const int iState = FindEnumName(g_aszMUVOStateNames, sState.c_str());
      // The state table is offset by two, so index 2 gives state 0.
      if (iState >= 0) eState = iState - 2;
      // A nameless or "DELETED" entry is skipped, but only after it has updated the carried type
      // and state.
      if (sObjectName.empty() || sObjectName == "DELETED") continue;

      // The module index is not passed here; each object gets the serializable name as given, even
      // when it is null.
      pContainer->Add(sObjectName.c_str(), eType, eState, bHorizontalOffset, bSelfIllumination, iObjectHeight,
                      iUVOffset, iTextuteNo, fStateScale, iTextuteHeight, bEnabled, szSerializableName,
                      bHidden, bDoNotSendBtPressByUDP, iEffectID);
    }
  });
  // Skipped entries go unreported.
  return S_OK;
}
