// Entry point of the 3D host program Tolvek3D_KRV.
#include <malloc.h>

#include "platform/Windows.h"
#include "host/HostWinMain.h"

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  // Blocks of 4 MB and more (decoded pictures, inflated console panels, texel levels, mostly freed
  // again while loading) are mapped apart and given back when freed. Left to itself, malloc raises
  // this bound to the largest block freed so far, and the blocks freed while loading stay in the heap
  // as holes that the running program keeps resident. Smaller blocks stay in the heap: the OpenGL
  // driver takes and frees working blocks of about a megabyte at every draw, and mapping each of
  // them apart would cost page faults on every frame.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  // The driver also frees the working memory of each frame's binned draws when the frame is drawn.
  // Setting the bound above fixes the heap's trim threshold at its small default, so that memory
  // would go back to the system after every frame, at the cost of a TLB flush on every processor,
  // and come back as fresh page faults in the next frame. Free space at the heap's top is kept up
  // to 32 MB.
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  return HostWinMain(hInstance);
}
