// SharedValueTable: the table of values that all host processes on the machine share, g_SharedValueTable.
#pragma once

#include "shared/CSharedValue.h"

// Slot 0 of the table; null until MapSharedValueTable has run.
extern CSharedValue* g_SharedValueTable;

// Maps the table shared by every host process and initialises every slot (value 0.0, never
// written), so that a host process starting resets the values of all of them. Runs once per
// process; later calls return slot 0 again. When the shared memory cannot be opened the process
// works on a table of its own (and says so on the debugger output).
CSharedValue* MapSharedValueTable();

// Slot iSlot (0 to 999) of block iBlock (0 to 24); null outside the table.
CSharedValue* SharedValueSlot(int iBlock, int iSlot);
