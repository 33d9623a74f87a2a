// Entry point of the 3D host program Tolvek3D_KRV.
#include <malloc.h>

#include "platform/Windows.h"
#include "host/HostWinMain.h"

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  // Blocks of a megabyte and more (decoded pictures, inflated files, texel levels, mostly freed again
  // while loading) are mapped apart and given back when freed. Left to itself, malloc raises this
  // bound to the largest block freed so far, and the blocks freed while loading stay in the heap as
  // holes that the running program keeps resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  return HostWinMain(hInstance);
}
