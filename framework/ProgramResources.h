// The program's own resources registered with the platform layer: icon, accelerators, menu and dialog.
#pragma once

// Registers icon 101, accelerator table 113, menu 141 and the device settings dialog 144 under
// the ids of "framework/ProgramResourceIds.h"; the application object does so when it is made.
void RegisterProgramResources();
