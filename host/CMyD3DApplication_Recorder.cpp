// CMyD3DApplication: the recorder operations, forwarded to the recorder of every module's 2D engine.
#include <cstring>
#include <string>

#include <boost/format.hpp>

#include "framework/TextUtil.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "shared/CQtDataTable_Interface.h"
#include "shared/CSimModule.h"

// Set only by SetRecording; IsRecording reports it.
bool g_bRecording = false;
// When set, it replaces the clock that record names are built from.
std::function<std::tm()> g_fnRecorderLocalTime;

namespace {

// Longest data folder the engines' buffers take whole.
const size_t MAX_DATA_FOLDER = 254;

// A station in this role range gets a new record on every SetRecording call.
bool IsMaster(int iRole) { return iRole >= 100 && iRole <= 199; }

// Calls f with the table and the holder of every module that has a 2D engine, in list order.
template <typename F>
void ForEveryEngine(F f) {
  for (auto& pHolder : g_SimModuleHolders) {
    CSimModule* pModule = pHolder->m_pSimModule;
    if (pModule && pModule->m_pQDT) f(*pModule->m_pQDT, *pHolder);
  }
}

// Unlike GetRecorderStatus, this skips holders whose module has no engine.
CQtDataTable_Interface* FirstEngine() {
  for (auto& pHolder : g_SimModuleHolders)
    if (pHolder->m_pSimModule && pHolder->m_pSimModule->m_pQDT) return pHolder->m_pSimModule->m_pQDT;
  return nullptr;
}

std::tm LocalTimeNow() {
  // localtime_r is the POSIX form that fills the caller's struct.
  if (g_fnRecorderLocalTime) return g_fnRecorderLocalTime();
  const time_t t = std::time(nullptr);
  std::tm local = {};
  localtime_r(&t, &local);
  return local;
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, hence the offsets; fields are zero padded, so a
// tm_mon of 0 prints as 01 and a tm_sec of 5 as 05.
std::string FormatRecordName(const std::tm& time) {
  return (boost::format("Record_%04.0d-%02.0d-%02.0d_%02.0d.%02.0d.%02.0d") % (time.tm_year + 1900) %
          (time.tm_mon + 1) % time.tm_mday % time.tm_hour % time.tm_min % time.tm_sec)
      .str();
}

void CMyD3DApplication::SetRecording(bool bOn) {
  const bool bWasRecording = g_bRecording;
  g_bRecording = bOn;
  // Only a change from on to off closes each engine's record and reopens it under the module's
  // name with recording off.
  if (!bOn && bWasRecording) {
    ForEveryEngine([](CQtDataTable_Interface& table, CSimModuleHolder& holder) {
      table.CloseRecord();
      table.SetRecording(0);
      table.OpenRecord(holder.m_sSerializableName.c_str());
    });
  }
  ForEveryEngine(
      [](CQtDataTable_Interface& table, CSimModuleHolder&) { table.SetRecording(g_bRecording ? 1 : 0); });
  const int iRole = m_HostConfig.iMasterSlaveInstr;
  const int iSlaves = m_HostConfig.iSlavesCount;
  ForEveryEngine(
      [&](CQtDataTable_Interface& table, CSimModuleHolder&) { table.SetStationNumbers(iRole, iSlaves); });
  // The folder reaches the engines before any new record name is given.
  SetDataFolderName();
  // A master station gets a new record name and recording 1 on every engine even when bOn is
  // false, while g_bRecording stays false.
  if (IsMaster(iRole) || g_bRecording) {
    const std::string sName = FormatRecordName(LocalTimeNow());
    ForEveryEngine([&](CQtDataTable_Interface& table, CSimModuleHolder&) {
      table.SetRecordName("");
      table.SetNewRecordName(sName.c_str());
      table.SetRecording(1);
    });
  }
}

// The first engine's answer stands for all; 0 when no module has an engine.
int CMyD3DApplication::IsPlaying() {
  CQtDataTable_Interface* pTable = FirstEngine();
  return pTable ? pTable->IsPlaying() : 0;
}

void CMyD3DApplication::StartPlayback(int iPlaying, int iOffsetSeconds, int iMode) {
  ForEveryEngine([&](CQtDataTable_Interface& table, CSimModuleHolder&) {
    table.SetPlayback(iPlaying, iOffsetSeconds, iMode);
  });
}

// Each engine takes the record name, clears the new name, stops recording and reopens under the
// module's name.
void CMyD3DApplication::LoadRecording(const char* szRecord) {
  ForEveryEngine([&](CQtDataTable_Interface& table, CSimModuleHolder& holder) {
    table.SetRecordName(szRecord);
    table.SetNewRecordName("");
    table.SetRecording(0);
    table.OpenRecord(holder.m_sSerializableName.c_str());
  });
}

void CMyD3DApplication::SetDataFolderName() {
  // Static, so the box appears at most once per run, reloads included.
  static bool s_bRefusalShown = false;
  const std::string sFolder = std::string("Data\\") + m_HostConfig.sSimulatorVersion;
  // Example: a version name of 250 characters makes the folder 255 long, over the 254 limit.
  if (sFolder.size() > MAX_DATA_FOLDER) {
    // Cut, the folder would be another one: recording and the exchange stay off instead.
    m_RecorderStatus.szDataFolder[0] = '\0';
    if (!s_bRefusalShown) {
      s_bRefusalShown = true;
      const std::string sText = (boost::format("The data folder \"%1%\" is longer than %2% characters.\n"
                                               "Recording and the exchange between stations are off.\n") %
                                 sFolder % MAX_DATA_FOLDER)
                                    .str();
      MessageBoxA(m_ahMonitorWindow[0], sText.c_str(), "3D Tolvek Error", MB_OK | MB_ICONERROR);
    }
  } else {
    CopyString(m_RecorderStatus.szDataFolder, sFolder.c_str());
  }
  const char* szFolder = m_RecorderStatus.szDataFolder;
  // After a refusal every engine gets the empty folder.
  ForEveryEngine([&](CQtDataTable_Interface& table, CSimModuleHolder&) { table.SetDataPath(szFolder); });
}

void CMyD3DApplication::GetRecorderStatus(int* piRecording, int* piPlaying, int* piLength, int* piPosition,
                                          int* piMode, int64_t* piStart, int64_t* piEnd, int64_t* piNow,
                                          SViewBlock* pView, int* piStatus) {
  // Only the first holder is asked; if its module has no engine the outputs keep their values even
  // when a later module has one.
  if (g_SimModuleHolders.empty()) return;
  CSimModule* pModule = g_SimModuleHolders.front()->m_pSimModule;
  if (!pModule || !pModule->m_pQDT) return;
  pModule->m_pQDT->GetRecorderStatus(piRecording, piPlaying, piLength, piPosition, piMode, piStart, piEnd,
                                     piNow, pView, piStatus);
}

void CMyD3DApplication::DeleteRecord(const char* szRecord) {
  // Names are cleared, the record selected and recording stopped before the deletion in each
  // engine.
  ForEveryEngine([&](CQtDataTable_Interface& table, CSimModuleHolder&) {
    table.SetRecordName("");
    table.SetNewRecordName("");
    table.SetSelectedRecord(szRecord);
    table.SetRecording(0);
    table.DeleteSelectedRecord();
  });
}

int CMyD3DApplication::IsRecording() { return g_bRecording ? 1 : 0; }
