// OnMenuButton: the host's command function of the map buttons.
#pragma once

// Receives the command texts of a clicked map button (the sprite buttons' command function):
// "Exit" asks the main window to quit (and gives -1); the menu-page words "Assessment",
// "Options" and "Setup" are left to the host's menus; any other command becomes the
// application's pending command. A box-view call (no command) goes nowhere here. 0 otherwise.
int OnMenuButton(const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes, int iGroup,
                 bool bKeepPushed);
