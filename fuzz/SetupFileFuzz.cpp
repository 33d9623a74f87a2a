// Fuzz target of the 2D set-up reader: the input is a ".sav" file, loaded into the state table and the
// alarm list of a started 2D engine window as the set-up dialog loads it.
#include <cstddef>
#include <cstdint>

#include "fuzz/CFuzzMainWindow.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Setups/Input.sav", pData, nSize);
  {
    CFuzzMainWindow window;
    window.Start("NoDescriptions.xls");
    window.LoadSetupFile(&window, "Setups/Input.sav");
  }
  FuzzForgetBoxes();
  return 0;
}
