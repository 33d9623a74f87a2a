// A binding that reaches into the engine it does not link.
#include "engine/Lamp.h"
#include "widgets/Led.h"
