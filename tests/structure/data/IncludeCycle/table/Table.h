// The table, which reaches back into the engine.
#pragma once
#include "engine/Lamp.h"
