// Fuzz target of the data-table files between stations: the input is a slave's change file that the
// master takes over, and the master's snapshot that a slave takes over and answers.
#include <cstddef>
#include <cstdint>

#include "datatable/CQtDataTable.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char DATA[] = "Data\\Sim";
const char MODULE[] = "Halcora\\Tolvek2D_Module";

void AddNames(CQtDataTable& table) {
  table.SS("s_pump1", 0, false, false, true, false);
  table.SS("v11", 1, false, false, true, false);
  table.SP("p_temp", 20.5, false, false, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  {
    CQtDataTable master;
    AddNames(master);
    master.SetStationNumbers(150, 1);
    // The first call of the process empties the folder: the input is written after it.
    master.ExchangeAsMaster(DATA, MODULE);
    FuzzWriteFile("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV01.dat", pData,
                  nSize);
    master.ExchangeAsMaster(DATA, MODULE);

    CQtDataTable slave;
    AddNames(slave);
    slave.SetStationNumbers(1, 0);
    slave.ExchangeAsSlave(DATA, MODULE);
    FuzzWriteFile("Data/Sim/MASTER/Halcora_Tolvek2D_Module.DataTable.MSTRonMSTR.dat", pData, nSize);
    slave.ExchangeAsSlave(DATA, MODULE);
  }
  FuzzForgetBoxes();
  return 0;
}
