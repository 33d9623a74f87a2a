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

    const std::string sChanges = sMaster + P + CHANGES + TwoDigits(k);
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

  // Fixes the exchange order on a station's first call whatever its role, so that a player
  // that grows before it plays still places a record of the table it started with.
  std::vector<double> values = ExchangeValues();
  int iResult = 0;
  bool bRead = false;
  // The master's value of every place of the exchange order, where its snapshot has one.
  std::vector<double> master;
  std::vector<char> hasMaster;
  if (!bPlayer || bPlaying) {
    const std::string O = F + P + ".DataTable.OLD_MSTR_on_SLV" + NN + ".dat";
    std::string sBytes;
    SDataTableFile snapshot;
    std::vector<size_t> places;
    if (ReadWholeFile(M, sBytes)) {
      if (PlaceFile(M, ParseDataTableFile(sBytes, snapshot), snapshot, places)) {
        bRead = true;
        m_iSnapshotRead = 1;
        m_iNextViewRead = 0;
        m_ViewBlock = snapshot.view;
        std::vector<double> old;
        std::vector<char> hasOld;
        const bool bOld = ReadByPlace(O, m_ExchangeOrder, old, hasOld);
        const std::vector<std::string>& names = m_ExchangeOrder.Names();
        master.assign(names.size(), 0.0);
        hasMaster.assign(names.size(), 0);
        for (size_t i = 0; i < places.size(); ++i) {
          const size_t iPlace = places[i];
          if (iPlace == CExchangeOrder::NO_PLACE) continue;
          const double x = snapshot.values[i];
          master[iPlace] = x;
          hasMaster[iPlace] = 1;
          // A name the previous copy did not hold is news from the master, as on the first call.
          const bool bTake =
              bPlayer || s_bSlaveApplyAll || (bOld && (!hasOld[iPlace] || !(old[iPlace] == x)));
          if (bTake && !(values[iPlace] == x)) ApplyExchangedValue(names[iPlace].c_str(), x, true);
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
      // just taken, "no change" everywhere else, for every parameter and for every name the
      // snapshot does not hold.
      const std::string sChanges = F + P + CHANGES + NN + ".dat";
      if (bRead) {
        values = ExchangeValues();
        const std::vector<std::string>& names = m_ExchangeOrder.Names();
        std::vector<double> changes(values.size(), NoChange());
        for (size_t k = 0; k < values.size() && k < hasMaster.size(); ++k)
          if (hasMaster[k] && !(master[k] == values[k]) && !IsParameter(names[k].c_str()))
            changes[k] = values[k];
        const SViewBlock zero = {};
        std::string sError;
        iResult = PlatformWriteFileWhole(
                      sChanges,
                      ComposeDataTableFile(zero, changes, m_ExchangeOrder.Grew() ? &names : nullptr), sError)
                      ? 0
                      : 1;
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
  // The snapshot is copied as the master wrote it, with its names when the master's table grew.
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
