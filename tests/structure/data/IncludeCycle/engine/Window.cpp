// The engine's window over the table.
#include "table/Table.h"
