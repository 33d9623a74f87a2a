// CQtDataTable: the data-table files that master, slave, recorder and player stations exchange.
#include "datatable/CQtDataTable.h"

#include <algorithm>
#include <cstring>

#include "platform/WholeFileWriting.h"
#include "platform/Windows.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableFiles.h"
#include "datatable/DataTableText.h"

using namespace DataTableFiles;

bool CQtDataTable::s_bMasterFirstCall = true;
bool CQtDataTable::s_bSlaveFirstFolderCheck = true;
bool CQtDataTable::s_bSlaveApplyAll = true;

namespace {

const char SNAPSHOT[] = ".DataTable.MSTRonMSTR.dat";
const char NEXT_SNAPSHOT[] = ".DataTable.MSTRonMSTR2.dat";
const char CHANGES[] = ".DataTable.CHNG_for_MSTR_from_SLV";

bool IsPlayerRole(int iRole) { return iRole >= 200 && iRole <= 399; }

// Reads a data-table file; false when it does not open or is no data-table file at all.
bool ReadDataTableFile(const std::string& sPath, std::string& sBytes, SDataTableFile& file) {
  return ReadWholeFile(sPath, sBytes) && ParseDataTableFile(sBytes, file);
}

}  // namespace

void CQtDataTable::ResetExchangeFirstCalls() {
  s_bMasterFirstCall = true;
  s_bSlaveFirstFolderCheck = true;
  s_bSlaveApplyAll = true;
}

std::vector<std::pair<std::string, double>> CQtDataTable::OrderedValues() {
  std::vector<std::pair<std::string, double>> values;
  {
    CMutexLock lock(m_hValuesMutex);
    values.assign(m_mapValues.begin(), m_mapValues.end());
  }
  std::sort(values.begin(), values.end(),
            [](const std::pair<std::string, double>& a, const std::pair<std::string, double>& b) {
              return a.first < b.first;
            });
  return values;
}

bool CQtDataTable::FitsTable(const std::string& sPath, size_t iFileValues, size_t iTableValues) {
  if (iFileValues == iTableValues) {
    m_setMisfitFiles.erase(sPath);
    return true;
  }
  if (m_setMisfitFiles.insert(sPath).second) {
    const size_t iSlash = sPath.find_last_of("\\/");
    const std::string sName = iSlash == std::string::npos ? sPath : sPath.substr(iSlash + 1);
    const std::string sCount =
        iFileValues == static_cast<size_t>(-1) ? "no whole number of" : std::to_string(iFileValues);
    OutputDebugStringA(DataTableText::Format("Data-table file \"%1\" holds %2 values, this table has %3: "
                                             "nothing of it is applied.\n",
                                             {sPath, sCount, std::to_string(iTableValues)})
                           .c_str());
    AddLogEntry(("Station file of another table size ignored: " + sName).c_str(), 3, nullptr);
  }
  return false;
}

int CQtDataTable::ExchangeAsMaster(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  // Without a data folder the names would point at the root of the file system.
  if (sDir.empty()) return 0;
  const std::string P = ModuleFilePrefix(path);
  const std::string sMaster = sDir + "\\MASTER\\";
  const std::string sTemp = sMaster + "~" + P + SNAPSHOT;
  const std::string sSnapshot = sMaster + P + SNAPSHOT;

  for (int k = 0; k <= m_iSlavesCount; ++k) {
    if (!IsFolder(sMaster)) {
      CreateFolders({sDir, sMaster});
    } else if (s_bMasterFirstCall) {
      DeletePath((sMaster + "*").c_str(), nullptr);
      DeletePath("Data\\RecorderUI.txt", nullptr);
    }
    s_bMasterFirstCall = false;

    if (m_sMasterFileName.empty()) m_sMasterFileName = sSnapshot;
    if (m_sMasterTempFileName.empty()) m_sMasterTempFileName = sTemp;
    const std::vector<std::pair<std::string, double>> table = OrderedValues();
    std::vector<double> values;
    values.reserve(table.size());
    for (const auto& entry : table) values.push_back(entry.second);
    std::string sError;
    if (PlatformWriteFileWhole(sTemp, ComposeDataTableFile(m_ViewBlock, values), sError)) {
      m_iSnapshotRead = 0;
      m_iNextViewRead = 0;
      CopyFileA(sTemp.c_str(), sSnapshot.c_str(), FALSE);
    }

    const std::string sChanges = sMaster + P + CHANGES + TwoDigits(k);
    const std::string sC = sChanges + ".dat";
    const std::string sCO = sChanges + "_OLD.dat";
    std::string sBytes;
    SDataTableFile changes;
    if (ReadWholeFile(sC, sBytes)) {
      const bool bParsed = ParseDataTableFile(sBytes, changes);
      if (FitsTable(sC, bParsed ? changes.values.size() : static_cast<size_t>(-1), table.size())) {
        SDataTableFile old;
        std::string sOldBytes;
        const bool bOld = ReadDataTableFile(sCO, sOldBytes, old) && old.values.size() == table.size();
        for (size_t i = 0; i < table.size(); ++i) {
          const double x = changes.values[i];
          if (IsNoChange(x)) continue;
          if (bOld && old.values[i] == x) continue;
          double dCurrent = 0.0;
          if (FindValue(table[i].first, dCurrent) && dCurrent == x) continue;
          ApplyExchangedValue(table[i].first.c_str(), x, true);
        }
      }
    }
    CopyFileA(sC.c_str(), sCO.c_str(), FALSE);
  }
  return 0;
}

int CQtDataTable::ExchangeAsSlave(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  if (sDir.empty()) return 1;
  const bool bPlayer = IsPlayerRole(m_iMasterSlaveInstr);
  const std::string P = ModuleFilePrefix(path);
  const std::string NN = TwoDigits(m_iMasterSlaveInstr);

  std::string sRecord, sNextRecord;
  bool bRecord = false, bNextRecord = false;
  if (bPlayer && m_iPlaying && !m_sRecordName.empty() && !m_sDataPath.empty() &&
      IsFolder(m_sDataPath + "\\Records\\" + m_sRecordName)) {
    AdvancePlayback();
    const std::string sFolder = sDir + "\\Records\\" + m_sRecordName + "\\" + P + ".DataTable.";
    sRecord = sFolder + TimeStamp(m_tRecordCurrent) + ".dat";
    sNextRecord = sFolder + TimeStamp(m_tRecordCurrent + 1) + ".dat";
    bRecord = IsFile(sRecord);
    bNextRecord = IsFile(sNextRecord);
  }

  const bool bPlaying = bPlayer && m_iPlaying;
  const std::string F = bPlaying ? sDir + "\\MASTER\\" : sDir + "\\SLAVE_" + NN + "\\";
  if (!bPlayer) {
    if (m_sSlaveFolder.empty()) m_sSlaveFolder = F;
    if (!IsFolder(F)) {
      CreateFolders({sDir, F});
    } else if (s_bSlaveFirstFolderCheck) {
      DeletePath((F + "*").c_str(), nullptr);
    }
    s_bSlaveFirstFolderCheck = false;
  } else if (bPlaying && !IsFolder(F)) {
    // A player without a master station still publishes the record.
    CreateFolders({sDir, F});
  }

  const std::string M = F + P + SNAPSHOT;
  if (bPlaying) {
    if (bRecord) CopyFileA(sRecord.c_str(), M.c_str(), FALSE);
    if (bNextRecord) CopyFileA(sNextRecord.c_str(), (F + P + NEXT_SNAPSHOT).c_str(), FALSE);
  } else if (!bPlayer) {
    const std::string sMasterSnapshot = sDir + "\\MASTER\\" + P + SNAPSHOT;
    if (IsFile(sMasterSnapshot)) {
      CopyFileA(sMasterSnapshot.c_str(), M.c_str(), FALSE);
      m_bMasterFileMissing = 0;
    } else {
      m_bMasterFileMissing = 1;
    }
  }

  int iResult = 0;
  bool bRead = false;
  SDataTableFile snapshot;
  if (!bPlayer || bPlaying) {
    const std::string O = F + P + ".DataTable.OLD_MSTR_on_SLV" + NN + ".dat";
    std::string sBytes;
    if (ReadWholeFile(M, sBytes)) {
      const bool bParsed = ParseDataTableFile(sBytes, snapshot);
      const std::vector<std::pair<std::string, double>> table = OrderedValues();
      if (FitsTable(M, bParsed ? snapshot.values.size() : static_cast<size_t>(-1), table.size())) {
        bRead = true;
        m_iSnapshotRead = 1;
        m_iNextViewRead = 0;
        m_ViewBlock = snapshot.view;
        SDataTableFile old;
        std::string sOldBytes;
        const bool bOld = ReadDataTableFile(O, sOldBytes, old) && old.values.size() == table.size();
        for (size_t i = 0; i < table.size(); ++i) {
          const double x = snapshot.values[i];
          const bool bTake = bPlayer || s_bSlaveApplyAll || (bOld && !(old.values[i] == x));
          if (bTake && !(table[i].second == x)) ApplyExchangedValue(table[i].first.c_str(), x, true);
        }
      } else {
        iResult = 1;
      }
    } else {
      iResult = 1;
    }
    s_bSlaveApplyAll = false;

    if (bRead) {
      std::string sNextBytes;
      if (ReadWholeFile(F + P + NEXT_SNAPSHOT, sNextBytes) && sNextBytes.size() >= HEAD_SIZE) {
        std::memcpy(&m_MasterViewBlock, sNextBytes.data(), HEAD_SIZE);
        m_iNextViewRead = 1;
      }
    }

    if (!bPlayer) {
      // The change file: this station's own value where it differs from the master's snapshot
      // just taken, "no change" everywhere else and for every parameter.
      const std::string sChanges = F + P + CHANGES + NN + ".dat";
      if (bRead) {
        const std::vector<std::pair<std::string, double>> table = OrderedValues();
        std::vector<double> values(table.size(), NoChange());
        for (size_t i = 0; i < table.size(); ++i)
          if (!(snapshot.values[i] == table[i].second) && !IsParameter(table[i].first.c_str()))
            values[i] = table[i].second;
        const SViewBlock zero = {};
        std::string sError;
        iResult = PlatformWriteFileWhole(sChanges, ComposeDataTableFile(zero, values), sError) ? 0 : 1;
      }
      CopyFileA(M.c_str(), O.c_str(), FALSE);
      const std::string sMasterChanges = sDir + "\\MASTER\\" + P + CHANGES + NN + ".dat";
      CopyFileA(sChanges.c_str(), sMasterChanges.c_str(), FALSE);
      if (m_sSlaveChangeFileName.empty()) m_sSlaveChangeFileName = sMasterChanges;
      if (m_sSlaveChangeOldFileName.empty())
        m_sSlaveChangeOldFileName = sDir + "\\MASTER\\" + P + CHANGES + NN + "_OLD.dat";
    }
  }
  return iResult;
}

int CQtDataTable::RecordSnapshot(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  if (sDir.empty() || !m_iRecording || !IsPlainFolderName(m_sNewRecordName)) return 0;
  const std::string P = ModuleFilePrefix(path);
  const std::string sSnapshot = sDir + "\\MASTER\\" + P + SNAPSHOT;
  const std::string sFolder = sDir + "\\Records\\" + m_sNewRecordName;
  if (!IsFolder(sFolder)) CreateFolders({sDir, sDir + "\\Records", sFolder});
  const int64_t t = LocalAsUtc(WallClockNow());
  const std::string sFile = sFolder + "\\" + P + ".DataTable." + TimeStamp(t) + ".dat";
  if (m_tRecordStart == 0) m_tRecordStart = t;
  m_tRecordEnd = t;
  m_tRecordCurrent = m_tRecordStart;
  if (!IsFile(sFile)) CopyFileA(sSnapshot.c_str(), sFile.c_str(), FALSE);
  return 0;
}
