// Fixed-size records that cross the state-table interface between the host, the plug-in and the 2D engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <type_traits>
#include <utility>

// One changed state for the host's 3D objects, taken by PopChangedState. An empty name means
// that nothing was queued.
struct SChangedStateRecord {
  char szName[256];     // state name
  char szObjects[256];  // the 3D_OBJECT text: object names separated by ";"
  int iValue;           // value at the moment of taking
  bool bButton;         // the state belongs to a push-button
  char acUnused[3];
};

// One changed parameter for the host's 3D objects, taken by PopChangedParameter.
struct SChangedParameterRecord {
  char szName[256];        // parameter name
  char szObjects[256];     // the 3D_OBJECT text: object names separated by ";"
  char sz2ndObjects[256];  // the 3D_2ND_OBJECT text
  float fValue;            // value at the moment of taking
};

// Number of entries of the alarm arrays of GetAlarms and SetAlarms.
const int ALARM_ENTRY_COUNT = 38;

// One alarm of the alarm arrays. A name that is empty or begins with "0" is no entry.
struct SAlarmEntry {
  char szName[61];  // at most 60 characters
  char szTime[9];   // start time "HH:MM:SS"
  bool bConfirmed;
  bool bActive;
};

// One event-log line of the list handed to SetLogList (and of the stations' link).
struct SLogListEntry {
  char szText[61];
  char szTime[9];         // "HH:MM:SS", empty for a comment line
  unsigned char ucKind;   // kind of line
  unsigned char ucKind2;  // senders write the kind here too
};

// An element of the event-log list: the line index (ignored by the 2D engine) and the line.
typedef std::pair<int, SLogListEntry> SLogListElement;
typedef std::list<SLogListElement> SLogList;

// The host's view (camera, room, cursor), kept and returned unchanged by the 2D engine.
struct SViewBlock {
  float vCameraPos[3];   // position of camera 0
  float vCameraLook[3];  // look direction of camera 0
  float avReserved[9];   // three reserved vectors, zero
  int32_t iRoom;         // index of the current room
  int32_t iRoomGroup;    // room-group id of the current room
  int32_t aiReserved[6];
  int32_t iCursorMonitor;  // monitor of the cursor or of the click
  int32_t iCursorX;
  int32_t iCursorY;
  int32_t iClick;  // 1: a click or touch at that position since the last exchange
};

// The layouts are part of the contract between separately built libraries.
static_assert(sizeof(bool) == 1, "bool must be one byte");
static_assert(sizeof(SChangedStateRecord) == 520, "SChangedStateRecord layout");
static_assert(offsetof(SChangedStateRecord, szObjects) == 256, "SChangedStateRecord layout");
static_assert(offsetof(SChangedStateRecord, iValue) == 512, "SChangedStateRecord layout");
static_assert(offsetof(SChangedStateRecord, bButton) == 516, "SChangedStateRecord layout");
static_assert(sizeof(SChangedParameterRecord) == 772, "SChangedParameterRecord layout");
static_assert(offsetof(SChangedParameterRecord, szObjects) == 256, "SChangedParameterRecord layout");
static_assert(offsetof(SChangedParameterRecord, sz2ndObjects) == 512, "SChangedParameterRecord layout");
static_assert(offsetof(SChangedParameterRecord, fValue) == 768, "SChangedParameterRecord layout");
static_assert(sizeof(SAlarmEntry) == 72, "SAlarmEntry layout");
static_assert(offsetof(SAlarmEntry, szTime) == 61, "SAlarmEntry layout");
static_assert(offsetof(SAlarmEntry, bConfirmed) == 70, "SAlarmEntry layout");
static_assert(offsetof(SAlarmEntry, bActive) == 71, "SAlarmEntry layout");
static_assert(sizeof(SLogListEntry) == 72, "SLogListEntry layout");
static_assert(offsetof(SLogListEntry, szTime) == 61, "SLogListEntry layout");
static_assert(offsetof(SLogListEntry, ucKind) == 70, "SLogListEntry layout");
static_assert(offsetof(SLogListEntry, ucKind2) == 71, "SLogListEntry layout");
static_assert(std::is_standard_layout<SLogListElement>::value, "event-log element layout");
static_assert(sizeof(SLogListElement) == 76, "event-log element layout");
static_assert(offsetof(SLogListElement, second) == 4, "event-log element layout");
static_assert(sizeof(SViewBlock) == 108, "SViewBlock layout");
static_assert(offsetof(SViewBlock, vCameraLook) == 12, "SViewBlock layout");
static_assert(offsetof(SViewBlock, avReserved) == 24, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iRoom) == 60, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iRoomGroup) == 64, "SViewBlock layout");
static_assert(offsetof(SViewBlock, aiReserved) == 68, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iCursorMonitor) == 92, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iCursorX) == 96, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iCursorY) == 100, "SViewBlock layout");
static_assert(offsetof(SViewBlock, iClick) == 104, "SViewBlock layout");
