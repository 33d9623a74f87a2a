// MakeDefaultSetups: the real host on the installation of its folder saves the six default set-ups.
// Run in the run folder, with a display; the set-ups land in its folder "Setups-default".
// Each set-up is a plant condition set on the 2D engine's pump modes and saved by the host's own
// "SaveSetup" command, its file dialog answered with the file in the output folder: Dead is the
// plant as it starts; the others run the sea-water pumps as their names' manoeuvres need them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QTimer>

#include "platform/Windows.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "host/HostWinMain.h"

namespace {

typedef std::vector<std::pair<const char*, int>> StateList;

// The pump mode lamps of one pump: off, auto or 100 %.
StateList PumpMode(int iPump, const char* szMode) {
  const std::string p = "s_pp" + std::to_string(iPump);
  static std::vector<std::string> s_names;  // keeps the texts the list points to
  auto name = [&](const char* szItem) {
    s_names.push_back(p + szItem);
    return s_names.back().c_str();
  };
  const bool bAuto = std::string(szMode) == "auto", bFull = std::string(szMode) == "100";
  StateList list;
  s_names.reserve(s_names.size() + 4);
  list.emplace_back(name("_auto_on"), bAuto ? 1 : 0);
  list.emplace_back(name("_auto_off"), bAuto ? 0 : 1);
  list.emplace_back(name("_100_on"), bFull ? 1 : 0);
  list.emplace_back(name("_100_off"), bFull ? 0 : 1);
  return list;
}

struct SCondition {
  const char* szFile;
  const char* szPump1;  // nullptr: as the plant starts
  const char* szPump2;
};

const SCondition kConditions[] = {
    {"Dead.ssi", nullptr, nullptr},          {"PowerPlantReady.ssi", "100", "off"},
    {"AllSystemsReady.ssi", "auto", "auto"}, {"LNGSystemReady.ssi", "off", "auto"},
    {"ThrustersReady.ssi", "100", "100"},    {"Maneuvering.ssi", "100", "auto"},
};
const int kConditionCount = sizeof kConditions / sizeof kConditions[0];

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  char szFolder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof szFolder, szFolder);
  const std::string sOutput = std::string(szFolder) + "/Setups-default";
  QTimer timer;
  int iTicks = 0, iCondition = 0, iWait = 0, iSaved = 0;
  bool bClosing = false, bSaving = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    CMyD3DApplication* pApp = g_pApp;
    if (!pApp || !pApp->m_ahMonitorWindow[0] || bClosing) return;
    const HWND hMain = pApp->m_ahMonitorWindow[0];
    if (++iTicks > 2400 || iCondition >= kConditionCount) {
      bClosing = true;
      PostMessageA(hMain, WM_CLOSE, 0, 0);
      return;
    }
    if (pApp->m_bLoading || g_SimModuleHolders.empty() || !g_SimModuleHolders.front()->m_pSimModule) return;
    CQtDataTable_Interface* pPlant = g_SimModuleHolders.front()->m_pSimModule->m_pQDT;
    if (!pPlant || pPlant->GetStatesCount() == 0) return;
    const SCondition& c = kConditions[iCondition];
    if (bSaving) {
      if (!pApp->m_sCommand.empty()) return;
      std::printf("saved %s\n", c.szFile);
      bSaving = false;
      ++iSaved;
      ++iCondition;
      iWait = 0;
      return;
    }
    if (iWait == 0 && c.szPump1) {
      StateList states = PumpMode(1, c.szPump1);
      for (const auto& s : PumpMode(2, c.szPump2)) states.push_back(s);
      for (const auto& s : states) pPlant->SS(s.first, s.second, true, false, false, false);
    }
    // Three seconds for the plant to follow the condition.
    if (++iWait < 60) return;
    // The file dialog of the host's save answers with the file that TOLVEK_FILEDIALOG names.
    setenv("TOLVEK_FILEDIALOG", (sOutput + "/" + c.szFile).c_str(), 1);
    pApp->m_sCommand = "SaveSetup";
    bSaving = true;
  });
  timer.start(50);
  const int iExitCode = HostWinMain(hInstance);
  std::printf("%d of %d set-ups saved\n", iSaved, kConditionCount);
  return iExitCode != 0 ? iExitCode : (iSaved == kConditionCount ? 0 : 1);
}
