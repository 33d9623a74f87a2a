// Lookup of a scene-description name in an enumeration's name table.
#pragma once

#include <cstddef>
#include <cstring>

// Position of szName in the table (whole, case-sensitive comparison), or -1 when it is none of them.
template <std::size_t N>
int FindEnumName(const char* const (&aszTable)[N], const char* szName) {
  if (!szName) return -1;
  for (std::size_t i = 0; i < N; ++i)
    if (std::strcmp(aszTable[i], szName) == 0) return static_cast<int>(i);
  return -1;
}
