// The pump room's console: its desk and monitor, and the pictures its screen draws with.
#pragma once

#include <string>

#include "SceneModel.h"

// The console on the pump room's starboard side, its screen turned towards the room's overview:
// the desk, the monitor casing, and the screen mesh "SW_Console_Monitor1" as the first mesh of a
// frame of its own (the screens put their panels on a frame's first mesh), its texture coordinates
// (0, 0) at the screen's top left. The zoom box "Console_box01" encloses it.
void AddConsole(SFrame& room);

// Draws the console's palette (into sCommonFolder), LCD font, panels and pop-up windows (into the
// module folder sFolder) as DDS files; false when one could not be written.
bool WriteConsolePictures(const std::string& sFolder, const std::string& sCommonFolder);
