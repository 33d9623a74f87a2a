// Fuzz target of the description-file reader: the input is "QDTDescriptions.xls", read as the 2D engine's
// main window reads it when it starts.
#include <cstddef>
#include <cstdint>

#include "fuzz/CFuzzMainWindow.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("QDTDescriptions.xls", pData, nSize);
  {
    CFuzzMainWindow window;
    window.Start("QDTDescriptions.xls");
  }
  FuzzForgetBoxes();
  return 0;
}
