// Includes the platform layer's test hooks: compiled with a deliverable's include folders, it must fail.
#include "platform/PlatformTestHooks.h"
