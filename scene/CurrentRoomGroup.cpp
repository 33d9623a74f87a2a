// g_iCurrentRoomGroup: the group id of the room shown, which drawing and picking compare frames with.
#include "scene/CXfileEntity.h"

int g_iCurrentRoomGroup = -1;
