// A binding that climbs out of the project through the include roots.
#include "widgets/Led.h"
#include <../../engine/Lamp.h>
