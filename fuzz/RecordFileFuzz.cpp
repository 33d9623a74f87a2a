// Fuzz target of the record player: the input is a record's snapshot file (and the one of the next
// second), played back on a player station whose table grew after its first exchange.
#include <cstddef>
#include <cstdint>

#include "datatable/CQtDataTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Data/Sim/Records/R/Halcora_Tolvek2D_Module.DataTable.2026-03-05_12.59.59.dat", pData, nSize);
  FuzzWriteFile("Data/Sim/Records/R/Halcora_Tolvek2D_Module.DataTable.2026-03-05_13.00.00.dat", pData, nSize);
  {
    CQtDataTable player;
    player.SS("s_pump1", 0, false, false, true, false);
    player.SP("p_temp", 20.5, false, false, true);
    player.SetStationNumbers(300, 0);
    player.SetDataPath("Data\\Sim");
    // The player's first exchange while it idles fixes its order; it grows before it plays.
    player.ExchangeAsSlave("Data\\Sim", "Halcora\\Tolvek2D_Module");
    player.GP("p_grown", true);
    player.SetRecordName("R");
    player.OpenRecord("Halcora");
    player.SetPlayback(1, 0, 0);
    player.ExchangeAsSlave("Data\\Sim", "Halcora\\Tolvek2D_Module");
    SViewBlock view;
    player.GetMasterViewBlock(&view);
  }
  FuzzForgetBoxes();
  return 0;
}
