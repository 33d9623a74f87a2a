// CMyD3DApplication::LoadSdiTransformObjects: the operable and animated parts of a scene description's rooms.
#include "config/CMyD3DApplication.h"

#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CopyTextToClipboard.h"
#include "scene/EnumNames.h"
#include "scene/MyTransformObjectEnums.h"
#include "config/SdiValues.h"

HRESULT CMyD3DApplication::LoadSdiTransformObjects(const char* /*szModuleDir*/, const char* /*szSceneFile*/,
                                                   const char* szSerializableName,
                                                   const char* /*szSmdFileName*/, bool /*bReload*/,
                                                   int iModuleIndex, int iFirstFreeRoom,
                                                   const boost::property_tree::ptree& rooms) {
  using boost::property_tree::ptree;
  // A false result from PumpSceneLoadMessages ends the load before any room is read.
  if (!PumpSceneLoadMessages(*this)) return S_OK;
  // Transform objects live in the main entity's container; without either of them, nothing is
  // loaded and S_OK is still returned.
  CMyTransformObjectContainter* pContainer = m_pMainEntity ? m_pMainEntity->m_pTransformObjects : nullptr;
  if (!pContainer) return S_OK;

  // The room index is not used here; only the room's entries matter.
  ForEachSdiRoom(rooms, iFirstFreeRoom, [&](const ptree& room, int) {
    // An entry without a known type or state takes the previous entry's, within the room.
    int eType = 0, eState = -1;
    for (const auto& child : SdiSection(room, "RoomTransformObjects")) {
      const ptree& node = child.second;
      const std::string sJointName = SdiName(node, "sJointName");
      const std::string sClickable1 = SdiName(node, "sClickableObj1Name");
      const std::string sClickable2 = SdiName(node, "sClickableObj2Name");
      const std::string sClickable3 = SdiName(node, "sClickableObj3Name");
      const std::string sGlow1 = SdiName(node, "sGlowObject1Name");
      const std::string sGlow2 = SdiName(node, "sGlowObject2Name");
      const std::string sCopyStateValueFrom = SdiName(node, "sCopyStateValueFrom");
      const std::string sCopyStateFrom = SdiName(node, "sCopyStateFrom");
      const int iCopyStateFromOffset = SdiValue(node, "iCopyStateFromOffset", 0);
      // A missing eType key reads as the valve-custom name; text that FindEnumName does not know
      // keeps the type carried from the previous entry.
      const std::string sType = SdiText(node, "eType", "MTO_TYPE_VALVE_CUSTOM");
      const std::string sRotation = SdiText(node, "eRotationMethod");
      const std::string sMove = SdiText(node, "eMoveMethod");
      const std::string sState = SdiText(node, "eState");
      const float fStateValue = SdiValue(node, "fStateValue", 0.0f);
      const float fZeroStateValue = SdiValue(node, "fZeroStateValue", 0.0f);
      const float fThreadLength = SdiValue(node, "fThreadLength", 0.0f);
      const float fValueScale = SdiValue(node, "fValueScale", 1.0f);
      const float fTOSpeed = SdiValue(node, "fTOSpeed", 2.0f);
      const bool bUnderScalling = SdiValue(node, "bUnderScalling", false);
      // Sixteen angles from keys fStateAngle0 to fStateAngle15; each absent key gives -1000.
      float afStateAngle[16];
      for (int i = 0; i < 16; ++i)
        afStateAngle[i] = SdiValue(node, ("fStateAngle" + std::to_string(i)).c_str(), -1000.0f);
      const bool bReturningTo0State = SdiValue(node, "bReturningTo0State", false);
      const bool bCircleLever = SdiValue(node, "bCircleLever", false);
      const bool bFlipUVCoordinates = SdiValue(node, "bFlipUVCoordinates", false);
      const bool bRotation360deg = SdiValue(node, "bRotation360deg", false);
      const bool bMoreThanOneTOWithInd = SdiValue(node, "bMoreThanOneTOWithInd", false);
      SdiValue(node, "bDoNotUpdateTOByUDP", false);  // read for completeness; it changes nothing
      const float fDestFXValue = SdiValue(node, "fDestFXValue", 0.0f);
      // Without keys, the dial angles span -172 to 172 and the dial values span 0 to 100.
      const float fDialMinAngle = SdiValue(node, "fDialMinAngle", -172.0f);
      const float fDialMaxAngle = SdiValue(node, "fDialMaxAngle", 172.0f);
      const float fDialMinValue = SdiValue(node, "fDialMinValue", 0.0f);
      const float fDialMaxValue = SdiValue(node, "fDialMaxValue", 100.0f);
      const float fLeverMinAngleVal = SdiValue(node, "fLeverMinAngleVal", -10.0f);
      const float fLeverMaxAngleVal = SdiValue(node, "fLeverMaxAngleVal", 10.0f);

      // A negative result means an unknown name, and eType then stays as it was (0 for a room's
      // first entry).
      const int iType = FindEnumName(g_aszMTOTypeNames, sType.c_str());
      if (iType >= 0) eType = iType;
      // Unlike type and state, the rotation method does not carry over: each entry starts from
      // Y_TRANSFORM.
      int eRotation = Y_TRANSFORM;
      const int iRotation = FindEnumName(g_aszMTOTransformMethodNames, sRotation.c_str());
      if (iRotation >= 0) eRotation = iRotation;
      // The move method defaults to this entry's rotation method, so an entry that names only
      // eRotationMethod uses that method for both.
      int eMove = eRotation;
      const int iMove = FindEnumName(g_aszMTOTransformMethodNames, sMove.c_str());
      if (iMove >= 0) eMove = iMove;
      // The state table is offset by two: index 0 gives -2, index 2 gives 0 and index 3 gives 1.
      const int iState = FindEnumName(g_aszMTOStateNames, sState.c_str());
      if (iState >= 0) eState = iState - 2;

      // Type and state are taken before this check, so a "DELETED" entry still passes them on to
      // the next entry.
      if (sJointName == "DELETED") continue;
      // A nameless object is kept as "no name": a second nameless one of the module is a duplicate.
      const std::string sStoredName = sJointName.empty() ? "no name" : sJointName;
      // The duplicate check uses the module index; the first entry with a name is kept and any
      // later one is skipped.
      if (pContainer->IsTransformObject(sStoredName.c_str(), iModuleIndex)) {
        // The name is put on the clipboard so the user can search the scene file for it.
        CopyTextToClipboard(sStoredName.c_str());
        const std::string sText =
            (boost::format("Transform object \"%1%\"  duplicated in .sdi file.\n") % sStoredName).str();
        // The message box is modal, so loading stops until the user closes it, once for each
        // duplicate.
        MessageBoxA(m_hMainWindow, sText.c_str(), "ERROR", MB_OK);
        continue;
      }
      // The dial angles go in negated and swapped, which mirrors the range: the defaults -172..172
      // stay -172, 172, while -90..120 becomes -120, 90.
      pContainer->Add(sJointName.c_str(), sClickable1.c_str(), sClickable2.c_str(), sClickable3.c_str(),
                      sGlow1.c_str(), sGlow2.c_str(), sCopyStateValueFrom.c_str(), sCopyStateFrom.c_str(),
                      iCopyStateFromOffset, eType, eRotation, eMove, eState, fStateValue, fZeroStateValue,
                      fValueScale, fThreadLength, fTOSpeed, bUnderScalling, szSerializableName, iModuleIndex,
                      afStateAngle, bReturningTo0State, bCircleLever, bFlipUVCoordinates, bRotation360deg,
                      bMoreThanOneTOWithInd, fDestFXValue, -fDialMaxAngle, -fDialMinAngle, fDialMinValue,
                      fDialMaxValue, fLeverMinAngleVal, fLeverMaxAngleVal);
    }
  });
  // Duplicates are reported only through the message box; the result is still S_OK.
  return S_OK;
}
