// PointerSource: which kind of pointer input (pen or touch) the layer saw last, for the extra information of
// the mouse messages Qt synthesises from it.
#pragma once

#include "platform/Win32Types.h"

namespace TolvekPlatform {

// Set by every touch and tablet event the layer watches.
void NotePointerInput(bool bPen);
// The extra information of a mouse message synthesised from pointer input: the signature
// 0xFF515700, with bit 0x80 when the last pointer input was touch (none for a pen).
LPARAM SynthesisedMouseExtraInfo();

}  // namespace TolvekPlatform
