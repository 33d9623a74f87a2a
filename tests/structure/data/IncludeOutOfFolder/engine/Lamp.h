// A lamp of the engine, with its bulb from the folder below.
#pragma once
#include "sub/Bulb.h"
