// CRoom: the table of machinery rooms and the host-wide room indices that go with it.
#include "scene/CRoom.h"

int g_iCurrentRoom = 0;

int g_iAssessmentRoom = -4;
int g_iOptionsRoom = -2;
int g_iSetupRoom = -3;
