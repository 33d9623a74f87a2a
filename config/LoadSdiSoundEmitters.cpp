// CMyD3DApplication::LoadSdiSoundEmitters: the sound emitters of a scene description's rooms, registered with
// the sound library.
#include "config/CMyD3DApplication.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "scene/CRoom.h"
#include "sound/Auravel_DLL.h"
#include "config/SdiValues.h"
#include "config/StringToWString.h"

namespace {

// Playing kind of an emitter: one of the five names, else a loop.
EMITTER_TYPE_DLL EmitterType(const std::string& sName) {
  // The table position is the enum value, so the names must stay in the enum's order; matching is
  // exact and case-sensitive.
  for (int i = 0; i < static_cast<int>(sizeof(g_aszEmitterTypeNames) / sizeof(g_aszEmitterTypeNames[0])); ++i)
    if (sName == g_aszEmitterTypeNames[i]) return static_cast<EMITTER_TYPE_DLL>(i);
  // Empty or unknown text, such as a misspelt name, gives ET_LOOP.
  return ET_LOOP;
}

}  // namespace

HRESULT CMyD3DApplication::LoadSdiSoundEmitters(const char* /*szModuleDir*/, const char* /*szSceneFile*/,
                                                const char* szSerializableName, const char* /*szSmdFileName*/,
                                                bool /*bReload*/, int /*iModuleIndex*/, int iFirstFreeRoom,
                                                const boost::property_tree::ptree& rooms) {
  using boost::property_tree::ptree;
  // Every early exit returns S_OK, so the caller cannot tell a skipped load from a finished one.
  if (!PumpSceneLoadMessages(*this)) return S_OK;
  // With sounds off, no emitter reaches AddEmitter or m_mapSoundEmitters.
  if (!m_HostConfig.bPlaySounds) return S_OK;

  // A null serializable name is stored as empty owner text in each description.
  const std::string sOwner = szSerializableName ? szSerializableName : "";
  ForEachSdiRoom(rooms, iFirstFreeRoom, [&](const ptree& room, int r) {
    // Found once per room, from the room's group text, and shared by all of the room's emitters.
    const int iRoomId = GetRoomGroupId(g_aRooms[r].sRoomsGroup);
    for (const auto& child : SdiSection(room, "RoomSoundEmitters")) {
      const ptree& node = child.second;
      const std::wstring sName = StringToWString(SdiText(node, "sEmitterName"));
      const std::string sStateVar = SdiName(node, "sQtDTStateVarName");
      const std::string sPitchVar = SdiName(node, "sQtDTPitchVarName");
      const float fPitchVarScale = SdiValue(node, "fQtDTPitchVarScale", 1.0f);
      const float fPitchMin = SdiValue(node, "fPitchMinValue", 0.0f);
      const float fPitchMax = SdiValue(node, "fPitchMaxValue", 100.0f);
      const float fPitchMinForScaledVar = SdiValue(node, "fPitchMinForScaledVar", 0.0f);
      const float fPitchMaxForScaledVar = SdiValue(node, "fPitchMaxForScaledVar", 1.0f);
      const EMITTER_TYPE_DLL eType = EmitterType(SdiText(node, "eEmitterType", "LOOP"));
      const int iApplicationSound = SdiValue(node, "iApplicationSound", 0);
      const std::wstring sWave1 = StringToWString(SdiName(node, "sWav1FileName"));
      const std::wstring sWave2 = StringToWString(SdiName(node, "sWav2FileName"));
      const std::wstring sWave3 = StringToWString(SdiName(node, "sWav3FileName"));
      const float fX = SdiValue(node, "fEmitterPosX", 0.0f);
      const float fY = SdiValue(node, "fEmitterPosY", 0.0f);
      const float fZ = SdiValue(node, "fEmitterPosZ", 0.0f);
      const float fVolume = SdiValue(node, "fVolume", 1.0f);
      // Each value is read before this check, but an entry without a name or a first wave file is
      // dropped; the second and third waves may be empty and are then passed as empty strings.
      if (sName.empty() || sWave1.empty()) continue;

      // The emitter is added before its description is stored, with the room group id as its room.
      AddEmitter(sName.c_str(), iRoomId, iApplicationSound, eType, fX, fY, fZ, sWave1.c_str(), sWave2.c_str(),
                 sWave3.c_str(), fVolume);
      // emplace leaves an existing key untouched, so erasing first makes the last entry with a
      // given name win; a repeated name keeps the later entry's variables, pitch range and owner.
      m_mapSoundEmitters.erase(sName);
      m_mapSoundEmitters.emplace(
          sName, CSoundEmitterDescription(sStateVar, sPitchVar, sOwner, fPitchVarScale, fPitchMin, fPitchMax,
                                          fPitchMinForScaledVar, fPitchMaxForScaledVar));
    }
  });
  // Entries that were skipped are not reported.
  return S_OK;
}
