// Key and mouse-button states as the thread's messages report them (GetKeyState) and as input arrives.
#pragma once

#include "platform/Win32Window.h"

namespace TolvekPlatform {

// Called for every input message taken from the queue.
void UpdateKeyStateFromMessage(const MSG& msg);
// Called as input arrives from the desktop.
void UpdateAsyncKeyState(UINT uVirtualKey, bool bDown);

// The left or right key a modifier message stands for, from its scan code and extended bit.
UINT SidedModifierKey(UINT uVirtualKey, LPARAM lParam);

}  // namespace TolvekPlatform
