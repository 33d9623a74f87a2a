// CVostrel_Module: the once-a-second data-file hooks of the station exchange, passed on to the 2D engine.
#include "simmodule/CVostrel_Module.h"

#include <string>

#include "shared/CQtDataTable_Interface.h"

namespace {

// The path the 2D engine takes: the module's key, "\" and the engine's own name.
std::string EnginePath(const char* szKey) { return std::string(szKey ? szKey : "") + "\\Tolvek2D_Module"; }

}  // namespace

int CVostrel_Module::WriteDataFile(const char* szDataFolder, const char* szKey) {
  if (!m_pQDT || m_bQDTBypass) return 0;
  return m_pQDT->ExchangeAsSlave(szDataFolder, EnginePath(szKey).c_str());
}

int CVostrel_Module::ProcessMasterFiles(const char* szDataFolder, const char* szKey) {
  if (!m_pQDT || m_bQDTBypass) return 0;
  return m_pQDT->ExchangeAsMaster(szDataFolder, EnginePath(szKey).c_str());
}

int CVostrel_Module::WriteRecord(const char* szDataFolder, const char* szKey) {
  if (!m_pQDT || m_bQDTBypass) return 0;
  return m_pQDT->RecordSnapshot(szDataFolder, EnginePath(szKey).c_str());
}
