// CRoom: the table of machinery rooms and the host-wide room indices that go with it.
#pragma once

// Number of room slots; a room index is a position in the table, 0 to ROOMS_COUNT - 1.
constexpr int ROOMS_COUNT = 60;

// True when iRoom can index the room table.
inline bool IsRoomIndex(int iRoom) { return iRoom >= 0 && iRoom < ROOMS_COUNT; }

// Index of the room shown (set by the configuration reader and by every room switch).
extern int g_iCurrentRoom;

// Indices of the menu rooms named "ASSESSMENT", "OPTIONS" and "SETUP", negative (and so never
// a room index) until a scene description names such a room.
extern int g_iAssessmentRoom;
extern int g_iOptionsRoom;
extern int g_iSetupRoom;
