// Fuzz target of the data-table files between stations: the input is a slave's change file that the
// master takes over, and the master's snapshot that a slave takes over and answers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datatable/CQtDataTable.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char MODULE[] = "Halcora\\Tolvek2D_Module";
const char CHANGES[] = "/MASTER/Halcora_Tolvek2D_Module.DataTable.CHNG_for_MSTR_from_SLV01.dat";
const char SNAPSHOT[] = "/MASTER/Halcora_Tolvek2D_Module.DataTable.MSTRonMSTR.dat";

// A master and its slave 1 keep their tables for the whole run, as the stations do, and share a data
// folder in memory: every exchange writes its files synchronised, which on a disk would take most of
// each input's time.
std::string g_sData;
CQtDataTable* g_pMaster = nullptr;
CQtDataTable* g_pSlave = nullptr;

// The table's names with their starting values, set again before each input so that every input
// meets the same values.
void SetStartingValues(CQtDataTable& table) {
  table.SS("s_pump1", 0, false, false, true, false);
  table.SS("v11", 1, false, false, true, false);
  table.SP("p_temp", 20.5, false, false, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  g_sData = FuzzMemoryFolder() + "/Sim";
  g_pMaster = new CQtDataTable();
  SetStartingValues(*g_pMaster);
  g_pMaster->SetStationNumbers(150, 1);
  g_pSlave = new CQtDataTable();
  SetStartingValues(*g_pSlave);
  g_pSlave->SetStationNumbers(1, 0);
  // The first exchange of each station empties its folder: the inputs are written after it.
  g_pMaster->ExchangeAsMaster(g_sData.c_str(), MODULE);
  g_pSlave->ExchangeAsSlave(g_sData.c_str(), MODULE);
  // The master's table grows after its first exchange, as a delayed set makes its countdown, so
  // that it places the inputs' values in an order that grew and writes its own with their names.
  g_pMaster->SS(0.2, 5.0, "v11", 1);
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  SetStartingValues(*g_pMaster);
  FuzzWriteFile(g_sData + CHANGES, pData, nSize);
  g_pMaster->ExchangeAsMaster(g_sData.c_str(), MODULE);

  SetStartingValues(*g_pSlave);
  FuzzWriteFile(g_sData + SNAPSHOT, pData, nSize);
  g_pSlave->ExchangeAsSlave(g_sData.c_str(), MODULE);
  FuzzForgetBoxes();
  return 0;
}
