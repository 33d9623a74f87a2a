// The table, which climbs into the engine it does not link.
#pragma once
#include "../engine/Lamp.h"
