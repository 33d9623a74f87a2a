// The engine's window, which reaches the folders it links by climbing out of its own.
#include "Lamp.h"
#include "table/Table.h"
#include "../table/Table.h"
#include "./../widgets/Led.h"
#include "sub/../../table/Table.h"
#include <engine/../widgets/Led.h>
