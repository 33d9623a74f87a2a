// CQtDataTable: the data-table files that master, slave, recorder and player stations exchange.
#include "datatable/CQtDataTable.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

// The values of a data-table file by their place in the order, with whether the file has one
// for each place; false when the file does not open or its values cannot be placed.
bool ReadByPlace(const std::string& sPath, const CExchangeOrder& order, std::vector<double>& values,
                 std::vector<char>& present) {
  std::string sBytes;
  SDataTableFile file;
  std::vector<size_t> places;
  if (!ReadWholeFile(sPath, sBytes) || !ParseDataTableFile(sBytes, file) || !order.Places(file, places))
    return false;
  values.assign(order.Names().size(), 0.0);
  present.assign(order.Names().size(), 0);
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i] == CExchangeOrder::NO_PLACE) continue;
    values[places[i]] = file.values[i];
    present[places[i]] = 1;
  }
  return true;
}

// The file name after the last separator of a path.
std::string FileNameOf(const std::string& sPath) {
  const size_t iSlash = sPath.find_last_of("\\/");
  return iSlash == std::string::npos ? sPath : sPath.substr(iSlash + 1);
}

}  // namespace

void CQtDataTable::ResetExchangeFirstCalls() {
  s_bMasterFirstCall = true;
  s_bSlaveFirstFolderCheck = true;
  s_bSlaveApplyAll = true;
}

std::vector<double> CQtDataTable::ExchangeValues() {
  CMutexLock lock(m_hValuesMutex);
  m_ExchangeOrder.Update(m_mapValues);
  std::vector<double> values;
  values.reserve(m_ExchangeOrder.Names().size());
  for (const std::string& sName : m_ExchangeOrder.Names()) {
    const auto it = m_mapValues.find(sName);
    values.push_back(it == m_mapValues.end() ? 0.0 : it->second);
  }
  return values;
}

bool CQtDataTable::PlaceFile(const std::string& sPath, bool bParsed, const SDataTableFile& file,
                             std::vector<size_t>& places) {
  if (bParsed && m_ExchangeOrder.Places(file, places)) {
    m_setMisfitFiles.erase(sPath);
    return true;
  }
  if (m_setMisfitFiles.insert(sPath).second) {
    if (!bParsed) {
      OutputDebugStringA(
          DataTableText::Format("Data-table file \"%1\" is no whole data-table file: nothing of "
                                "it is applied.\n",
                                {sPath})
              .c_str());
      AddLogEntry(("Unreadable station file ignored: " + FileNameOf(sPath)).c_str(), 3, nullptr);
    } else {
      OutputDebugStringA(
          DataTableText::Format(
              "Data-table file \"%1\" holds %2 values without their names; the names this table "
              "held at its first exchange: %3. Nothing of it is applied.\n",
              {sPath, std::to_string(file.values.size()), std::to_string(m_ExchangeOrder.FixedCount())})
              .c_str());
      AddLogEntry(("Station file of another table size ignored: " + FileNameOf(sPath)).c_str(), 3, nullptr);
    }
  }
  return false;
}

int CQtDataTable::ExchangeAsMaster(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  // Without a data folder the names would point at the root of the file system.
  if (sDir.empty()) return 0;
  const std::string sPrefix = ModuleFilePrefix(path);
  const std::string sMaster = sDir + "\\MASTER\\";
  const std::string sTemp = sMaster + "~" + sPrefix + SNAPSHOT;
  const std::string sSnapshot = sMaster + sPrefix + SNAPSHOT;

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
    const std::vector<double> values = ExchangeValues();
    const std::vector<std::string>& names = m_ExchangeOrder.Names();
    std::string sError;
    if (PlatformWriteFileWhole(
            sTemp, ComposeDataTableFile(m_ViewBlock, values, m_ExchangeOrder.Grew() ? &names : nullptr),
            sError)) {
      m_iSnapshotRead = 0;
      m_iNextViewRead = 0;
      CopyFileA(sTemp.c_str(), sSnapshot.c_str(), FALSE);
    }

    const std::string sChanges = sMaster + sPrefix + CHANGES + TwoDigits(k);
    const std::string sC = sChanges + ".dat";
    const std::string sCO = sChanges + "_OLD.dat";
    std::string sBytes;
    SDataTableFile changes;
    std::vector<size_t> places;
    if (ReadWholeFile(sC, sBytes) && PlaceFile(sC, ParseDataTableFile(sBytes, changes), changes, places)) {
      std::vector<double> old;
      std::vector<char> hasOld;
      const bool bOld = ReadByPlace(sCO, m_ExchangeOrder, old, hasOld);
      for (size_t i = 0; i < places.size(); ++i) {
        const size_t iPlace = places[i];
        const double x = changes.values[i];
        if (iPlace == CExchangeOrder::NO_PLACE || IsNoChange(x)) continue;
        // Taken once: a value the previous change file held already was taken then.
        if (bOld && hasOld[iPlace] && old[iPlace] == x) continue;
        double dCurrent = 0.0;
        if (FindValue(names[iPlace], dCurrent) && dCurrent == x) continue;
        ApplyExchangedValue(names[iPlace].c_str(), x, true);
      }
    }
    CopyFileA(sC.c_str(), sCO.c_str(), FALSE);
  }
  return 0;
}

// The files of one slave or player exchange, by the names of the exchange's file table.
struct CQtDataTable::SSlaveExchangeFiles {
  SSlaveExchangeFiles(const std::string& sDir, const std::string& sPrefix, const std::string& sRole,
                      bool bPlaying);
  std::string sDataFolder;
  // "SLAVE_" and the role number; the master folder while a player plays, as it publishes there.
  std::string sOwnFolder;
  std::string sSnapshotCopy;         // the own copy of the master snapshot
  std::string sNextSnapshotCopy;     // the snapshot of the next second beside it
  std::string sPreviousCopy;         // the copy taken over at the previous call
  std::string sChangeFile;           // this slave's changes for the master
  std::string sMasterSnapshot;       // the master's published snapshot
  std::string sMasterChangeFile;     // the change file's copy in the master folder
  std::string sMasterChangeOldFile;  // the master's copy of the change file it took over last
};

CQtDataTable::SSlaveExchangeFiles::SSlaveExchangeFiles(const std::string& sDir, const std::string& sPrefix,
                                                       const std::string& sRole, bool bPlaying)
    : sDataFolder(sDir) {
  const std::string sMasterFolder = sDir + "\\MASTER\\";
  sOwnFolder = bPlaying ? sMasterFolder : sDir + "\\SLAVE_" + sRole + "\\";
  sSnapshotCopy = sOwnFolder + sPrefix + SNAPSHOT;
  sNextSnapshotCopy = sOwnFolder + sPrefix + NEXT_SNAPSHOT;
  sPreviousCopy = sOwnFolder + sPrefix + ".DataTable.OLD_MSTR_on_SLV" + sRole + ".dat";
  sChangeFile = sOwnFolder + sPrefix + CHANGES + sRole + ".dat";
  sMasterSnapshot = sMasterFolder + sPrefix + SNAPSHOT;
  sMasterChangeFile = sMasterFolder + sPrefix + CHANGES + sRole + ".dat";
  sMasterChangeOldFile = sMasterFolder + sPrefix + CHANGES + sRole + "_OLD.dat";
}

int CQtDataTable::ExchangeAsSlave(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  if (sDir.empty()) return 1;
  const bool bPlayer = IsPlayerRole(m_iMasterSlaveInstr);
  const std::string sPrefix = ModuleFilePrefix(path);

  std::string sRecord, sNextRecord;
  if (bPlayer) AdvancePlaybackRecord(sDir, sPrefix, sRecord, sNextRecord);
  // Read after the advance, which ends the playback at the record's end.
  const bool bPlaying = bPlayer && m_iPlaying;
  const SSlaveExchangeFiles files(sDir, sPrefix, TwoDigits(m_iMasterSlaveInstr), bPlaying);
  if (bPlaying) {
    PublishRecordFiles(files, sRecord, sNextRecord);
  } else if (!bPlayer) {
    PrepareSlaveFolder(files);
    CopyMasterSnapshot(files);
  }

  // Fixes the exchange order on a station's first call whatever its role, so that a player
  // that grows before it plays still places a record of the table it started with.
  const std::vector<double> values = ExchangeValues();
  if (bPlayer && !bPlaying) return 0;

  std::vector<std::optional<double>> master;
  const bool bRead = TakeOverSnapshot(files, bPlayer, values, master);
  s_bSlaveApplyAll = false;
  if (bRead) ReadNextViewBlock(files);
  if (bPlayer) return bRead ? 0 : 1;

  const bool bWritten = bRead && WriteChangeFile(files, master);
  // The snapshot just taken over is the previous copy of the next call.
  CopyFileA(files.sSnapshotCopy.c_str(), files.sPreviousCopy.c_str(), FALSE);
  SendChangeFile(files);
  return bWritten ? 0 : 1;
}

void CQtDataTable::AdvancePlaybackRecord(const std::string& sDir, const std::string& sPrefix,
                                         std::string& sRecord, std::string& sNextRecord) {
  if (!m_iPlaying || m_sRecordName.empty() || m_sDataPath.empty() ||
      !IsFolder(m_sDataPath + "\\Records\\" + m_sRecordName))
    return;
  AdvancePlayback();
  const std::string sFolder = sDir + "\\Records\\" + m_sRecordName + "\\" + sPrefix + ".DataTable.";
  const std::string sThisSecond = sFolder + TimeStamp(m_tRecordCurrent) + ".dat";
  const std::string sNextSecond = sFolder + TimeStamp(m_tRecordCurrent + 1) + ".dat";
  if (IsFile(sThisSecond)) sRecord = sThisSecond;
  if (IsFile(sNextSecond)) sNextRecord = sNextSecond;
}

void CQtDataTable::PublishRecordFiles(const SSlaveExchangeFiles& files, const std::string& sRecord,
                                      const std::string& sNextRecord) {
  // A player without a master station still publishes the record.
  if (!IsFolder(files.sOwnFolder)) CreateFolders({files.sDataFolder, files.sOwnFolder});
  if (!sRecord.empty()) CopyFileA(sRecord.c_str(), files.sSnapshotCopy.c_str(), FALSE);
  if (!sNextRecord.empty()) CopyFileA(sNextRecord.c_str(), files.sNextSnapshotCopy.c_str(), FALSE);
}

void CQtDataTable::PrepareSlaveFolder(const SSlaveExchangeFiles& files) {
  if (m_sSlaveFolder.empty()) m_sSlaveFolder = files.sOwnFolder;
  if (!IsFolder(files.sOwnFolder)) {
    CreateFolders({files.sDataFolder, files.sOwnFolder});
  } else if (s_bSlaveFirstFolderCheck) {
    DeletePath((files.sOwnFolder + "*").c_str(), nullptr);
  }
  s_bSlaveFirstFolderCheck = false;
}

void CQtDataTable::CopyMasterSnapshot(const SSlaveExchangeFiles& files) {
  if (IsFile(files.sMasterSnapshot)) {
    CopyFileA(files.sMasterSnapshot.c_str(), files.sSnapshotCopy.c_str(), FALSE);
    m_bMasterFileMissing = 0;
  } else {
    m_bMasterFileMissing = 1;
  }
}

bool CQtDataTable::TakeOverSnapshot(const SSlaveExchangeFiles& files, bool bPlayer,
                                    const std::vector<double>& values,
                                    std::vector<std::optional<double>>& master) {
  std::string sBytes;
  SDataTableFile snapshot;
  std::vector<size_t> places;
  if (!ReadWholeFile(files.sSnapshotCopy, sBytes) ||
      !PlaceFile(files.sSnapshotCopy, ParseDataTableFile(sBytes, snapshot), snapshot, places))
    return false;
  m_iSnapshotRead = 1;
  m_iNextViewRead = 0;
  m_ViewBlock = snapshot.view;

  std::vector<double> previous;
  std::vector<char> hasPrevious;
  const bool bPrevious = ReadByPlace(files.sPreviousCopy, m_ExchangeOrder, previous, hasPrevious);
  const std::vector<std::string>& names = m_ExchangeOrder.Names();
  master.assign(names.size(), std::nullopt);
  for (size_t i = 0; i < places.size(); ++i) {
    const size_t iPlace = places[i];
    if (iPlace == CExchangeOrder::NO_PLACE) continue;
    const double dMaster = snapshot.values[i];
    master[iPlace] = dMaster;
    // A name the previous copy did not hold is news from the master, as on the first call.
    const bool bNews = bPrevious && (!hasPrevious[iPlace] || !(previous[iPlace] == dMaster));
    if ((bPlayer || s_bSlaveApplyAll || bNews) && !(values[iPlace] == dMaster))
      ApplyExchangedValue(names[iPlace].c_str(), dMaster, true);
  }
  return true;
}

void CQtDataTable::ReadNextViewBlock(const SSlaveExchangeFiles& files) {
  std::string sBytes;
  if (ReadWholeFile(files.sNextSnapshotCopy, sBytes) && sBytes.size() >= HEAD_SIZE) {
    std::memcpy(&m_MasterViewBlock, sBytes.data(), HEAD_SIZE);
    m_iNextViewRead = 1;
  }
}

bool CQtDataTable::WriteChangeFile(const SSlaveExchangeFiles& files,
                                   const std::vector<std::optional<double>>& master) {
  // This station's own value where it differs from the master's snapshot just taken, "no
  // change" everywhere else, for every parameter and for every name the snapshot does not hold.
  const std::vector<double> values = ExchangeValues();
  const std::vector<std::string>& names = m_ExchangeOrder.Names();
  std::vector<double> changes(values.size(), NoChange());
  for (size_t k = 0; k < values.size() && k < master.size(); ++k)
    if (master[k] && !(*master[k] == values[k]) && !IsParameter(names[k].c_str())) changes[k] = values[k];
  const SViewBlock zero = {};
  std::string sError;
  return PlatformWriteFileWhole(
      files.sChangeFile, ComposeDataTableFile(zero, changes, m_ExchangeOrder.Grew() ? &names : nullptr),
      sError);
}

void CQtDataTable::SendChangeFile(const SSlaveExchangeFiles& files) {
  CopyFileA(files.sChangeFile.c_str(), files.sMasterChangeFile.c_str(), FALSE);
  if (m_sSlaveChangeFileName.empty()) m_sSlaveChangeFileName = files.sMasterChangeFile;
  if (m_sSlaveChangeOldFileName.empty()) m_sSlaveChangeOldFileName = files.sMasterChangeOldFile;
}

int CQtDataTable::RecordSnapshot(const char* dir, const char* path) {
  const std::string sDir = DataTableText::OrEmpty(dir);
  if (sDir.empty() || !m_iRecording || !IsPlainFolderName(m_sNewRecordName)) return 0;
  // The snapshot is copied as the master wrote it, with its names when the master's table grew.
  const std::string sPrefix = ModuleFilePrefix(path);
  const std::string sSnapshot = sDir + "\\MASTER\\" + sPrefix + SNAPSHOT;
  const std::string sFolder = sDir + "\\Records\\" + m_sNewRecordName;
  if (!IsFolder(sFolder)) CreateFolders({sDir, sDir + "\\Records", sFolder});
  const int64_t t = LocalAsUtc(WallClockNow());
  const std::string sFile = sFolder + "\\" + sPrefix + ".DataTable." + TimeStamp(t) + ".dat";
  if (m_tRecordStart == 0) m_tRecordStart = t;
  m_tRecordEnd = t;
  m_tRecordCurrent = m_tRecordStart;
  if (!IsFile(sFile)) CopyFileA(sSnapshot.c_str(), sFile.c_str(), FALSE);
  return 0;
}
