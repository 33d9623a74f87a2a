// The per-frame sound update: room rule, status changes, listener movement and positioning.
#pragma once

#include "platform/Win32Types.h"

// One frame for the listener in room iRoomId: 0, or 1 without a usable engine.
HRESULT UpdateAudio(int iRoomId);
