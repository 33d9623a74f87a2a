// Global memory blocks: the registry that tells the layer's blocks from other addresses.
#pragma once

#include <cstddef>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

// The size of a block of the layer, or false when the handle is not one.
bool GlobalBlockSize(HGLOBAL hMem, size_t& nSize);

}  // namespace TolvekPlatform
