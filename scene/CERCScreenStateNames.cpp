// CERCScreen: the 2D-engine names the screen's elements read, with their values, for a station
// that asks another station for them.
#include <mutex>

#include "scene/CERCScreen.h"
#include "shared/CQtDataTable_Interface.h"

namespace {

// The value of a name, read as the screen reads it: only from a ready table and only when the
// table holds the name (asking for a missing one would warn and create it); 0 otherwise.
double ReadValue(CQtDataTable_Interface* pTable, const char* szName, bool bParameter) {
  if (!pTable || pTable->GetStatesCount() == 0 || !pTable->Exists(szName)) return 0.0;
  return bParameter ? pTable->GP(szName) : double(pTable->GS(szName));
}

void Collect(std::map<std::string, double>& names, CQtDataTable_Interface* pTable, const char* szName,
             bool bParameter) {
  if (!szName[0] || names.count(szName)) return;
  names[szName] = ReadValue(pTable, szName, bParameter);
}

}  // namespace

void CERCScreen::CollectStateNames(std::map<std::string, double>& names, CQtDataTable_Interface* pTable) {
  names.clear();
  std::lock_guard<std::recursive_mutex> lockText(m_hTextBoxMutex);
  std::lock_guard<std::recursive_mutex> lockGauges(m_hGaugeMutex);
  std::lock_guard<std::recursive_mutex> lockBoxes(m_hBitmapBoxMutex);
  // Text boxes and gauges read parameters, a text box's colour name a state; bitmap boxes read a
  // state, a moving part a parameter, and a window opener its enabling state. The names a
  // button writes are the screen's own events, not values it shows.
  for (const SScreenTextBox& t : m_vTextBoxes) {
    Collect(names, pTable, t.sSTB_Tolv2D_VarName, true);
    Collect(names, pTable, t.sSTB_2D_BGColourVN, false);
  }
  for (const SScreenGauge& g : m_vGauges) Collect(names, pTable, g.sSG_Tolv2D_VarName, true);
  for (const SBitmapBox& b : m_vBitmapBoxes) {
    Collect(names, pTable, b.sBB_Tolv2D_VarName, b.iBB_IsMoveOrRotPar != 0);
    Collect(names, pTable, b.sBB_EnabledTolv2DVar, false);
  }
}
