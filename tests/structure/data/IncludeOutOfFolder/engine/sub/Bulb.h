// A bulb, which climbs back into its own folder for the glass.
#pragma once
#include "../Glass.h"
#include <engine/sub/../Glass.h>
