// The two rooms of the sample installation's sea-water cooling system, as frame trees.
#pragma once

#include <memory>
#include <vector>

#include "SceneModel.h"
#include "SceneTextures.h"

// The sea-water pump room: sea chests, two pumps with their valves, the starter panel, the console
// and the door.
// Its space: x -5..5, y 0..3.6, z -6.5..6; the door to the cooler room is in the wall at z = 6. The
// machinery stands from z = 0 on, so that the overview's camera at the far end sees all of it.
std::vector<std::unique_ptr<SFrame>> BuildPumpRoom();

// The central cooler room behind that wall: two plate coolers with their valves, the cooler panel
// and the overboard line. Its space: x -5..5, y 0..3.6, z 6..16.
std::vector<std::unique_ptr<SFrame>> BuildCoolerRoom();

// The dials and name plates the two rooms use.
std::vector<SGaugeDial> SceneDials();
std::vector<SNamePlate> ScenePlates();
