// OnMenuButton: the command function of the map, navigation and page-list buttons.
#pragma once

#include "scene/CMySpriteButton.h"

// The host's menus, which carry the commands out; set by the host's application object. The
// plug-in's own copy of this library has none.
extern PFN_SPRITEBUTTON_COMMAND g_pfnMenuButtonHandler;

// Receives the texts of a pressed button (a box-view call without command, or a command call
// without box view) and hands them to the host's menus; 0 (the press goes on) without them,
// else their result (-1 after "Exit").
int OnMenuButton(const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes, int iGroup,
                 bool bKeepPushed);
