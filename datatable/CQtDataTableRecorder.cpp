// CQtDataTable: the recorder's state, playback clock and record folders.
#include "datatable/CQtDataTable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

#include <QDir>
#include <QStringList>

#include "platform/Windows.h"
#include "datatable/DataTableFiles.h"
#include "datatable/DataTableText.h"

using namespace DataTableFiles;

namespace {

// Longest path the shell deletion takes (a longer one is refused, never cut).
const size_t MAX_DELETE_PATH = 254;

// Clamps to the int range, for example 3000000000 becomes INT_MAX.
int ClampToInt(int64_t i) {
  return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, i)));
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  // The length check comes first so that strncasecmp compares whole strings: "records" matches
  // "Records", but "Records2" does not.
  return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// Deletes what the path names through the shell, silently; the shell's result code.
int ShellDelete(std::string sFrom) {
  // SHFileOperationA reads pFrom as a list ended by two null characters. This adds the second one
  // after the terminator c_str already provides.
  sFrom.push_back('\0');
  SHFILEOPSTRUCTA op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = sFrom.c_str();
  // No progress display, confirmation or error box is shown, so a failure shows up only in the
  // returned code.
  op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
  return SHFileOperationA(&op);
}

}  // namespace

int64_t CQtDataTable::WallClockNow() const {
  // m_fnWallClock, when set, replaces the system time as the source of seconds.
  return m_fnWallClock ? m_fnWallClock() : static_cast<int64_t>(std::time(nullptr));
}

bool CQtDataTable::IsMasterFileMissing() { return m_bMasterFileMissing != 0; }

void CQtDataTable::SetRecording(int on) {
  m_iRecording = on;
  // Starting a recording stops playback and clears both read flags. Switching recording off
  // changes nothing else.
  if (on) {
    m_iPlaying = 0;
    m_iSnapshotRead = 0;
    m_iNextViewRead = 0;
  }
}

void CQtDataTable::SetPlayback(int playing, int offsetSeconds, int mode) {
  const int64_t tNow = WallClockNow();
  // The offset makes the playback clock minus the offset equal the record start plus
  // offsetSeconds. For example, with start 1000, now 5000 and offset 10, the offset is 3990 and
  // the position is 5000 - 3990 = 1010.
  m_tPlaybackOffset = tNow - m_tRecordStart - offsetSeconds;
  m_tPlaybackClock = tNow;
  // A zero last tick makes the first AdvancePlayback add no elapsed time.
  m_tLastPlaybackTick = 0;
  m_iPlaybackMode = mode;
  m_tRecordCurrent = m_tRecordStart + offsetSeconds;
  m_iPlaying = playing;
  if (playing) {
    m_iRecording = 0;
    m_iSnapshotRead = 1;
    m_iNextViewRead = 1;
  } else {
    m_iSnapshotRead = 0;
    m_iNextViewRead = 0;
  }
}

void CQtDataTable::AdvancePlayback() {
  const int64_t tNow = WallClockNow();
  const int64_t tElapsed = m_tLastPlaybackTick != 0 ? tNow - m_tLastPlaybackTick : 0;
  // In mode -1 the last tick is kept until a step is made, so elapsed seconds accumulate. Every
  // other mode restarts from now on each call.
  if (m_tLastPlaybackTick == 0 || m_iPlaybackMode != -1) m_tLastPlaybackTick = tNow;
  // Modes 0 to 3 scale elapsed wall time by 1, 2, 5 and 10; for example, 3 seconds in mode 1 add
  // 6. Mode -1 steps one second once at least two have passed. Any other mode holds the clock
  // still.
  switch (m_iPlaybackMode) {
    case 0:
      m_tPlaybackClock += tElapsed;
      break;
    case 1:
      m_tPlaybackClock += 2 * tElapsed;
      break;
    case 2:
      m_tPlaybackClock += 5 * tElapsed;
      break;
    case 3:
      m_tPlaybackClock += 10 * tElapsed;
      break;
    case -1:
      if (tElapsed >= 2) {
        m_tPlaybackClock += 1;
        m_tLastPlaybackTick = tNow;
      }
      break;
    default:
      break;
  }
  const int64_t tPosition = m_tPlaybackClock - m_tPlaybackOffset;
  // Playback stops only on the call after the current time has reached the end. Until then the
  // current time follows the clock, capped at the end.
  if (m_tRecordCurrent == m_tRecordEnd)
    m_iPlaying = 0;
  else
    m_tRecordCurrent = std::min(tPosition, m_tRecordEnd);
}

void CQtDataTable::OpenRecord(const char*) {
  if (m_sRecordName.empty() || m_sDataPath.empty()) return;
  const std::string sFolder = m_sDataPath + "\\Records\\" + m_sRecordName;
  // A record is opened only while the current time is 0, which SetRecordName and CloseRecord both
  // reset.
  if (!IsFolder(sFolder) || m_tRecordCurrent != 0) return;
  const int64_t tNow = WallClockNow();
  const QDir folder(QString::fromStdString(PlatformResolvePath(sFolder)));
  std::vector<std::string> names;
  for (const QString& s : folder.entryList(QStringList() << "*.dat", QDir::Files | QDir::Hidden)) {
    const std::string sName = s.toStdString();
    // Hidden .dat files are included, and names starting with '_' are skipped. After sorting, the
    // first and last names give the start and end times.
    if (!sName.empty() && sName[0] != '_') names.push_back(sName);
  }
  if (names.empty()) return;
  std::sort(names.begin(), names.end());
  // The last name is read from the same position as the first.
  const size_t iFrom = std::min(names.front().find("Tolvek2D_Module"), names.front().size());
  const size_t iStart = iFrom == names.front().size() ? 0 : iFrom;
  int64_t tStart = 0, tEnd = 0;
  // The size check keeps substr from being called past the end of the last name.
  if (!TimeStampOfFileName(names.front().substr(iStart), tStart) || names.back().size() < iStart ||
      !TimeStampOfFileName(names.back().substr(iStart), tEnd)) {
    OutputDebugStringA(("Record \"" + sFolder + "\" holds snapshot files without a time stamp.\n").c_str());
    return;
  }
  m_tRecordStart = tStart;
  m_tRecordCurrent = tStart;
  m_tRecordEnd = tEnd;
  m_tPlaybackOffset = tNow - m_tRecordStart;
}

void CQtDataTable::DeleteSelectedRecord() {
  // Only a folder inside Records: an empty name, "." or ".." or a name with a separator would
  // name Records itself or a folder outside it.
  if (!IsPlainFolderName(m_sSelectedRecordName)) {
    OutputDebugStringA(
        ("Record \"" + m_sSelectedRecordName + "\" is no record name: nothing is deleted.\n").c_str());
    return;
  }
  char szCurrent[MAX_PATH + 1] = "";
  const DWORD dwLength = GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
  // Zero means failure, and a length not below the buffer size means the buffer was too small. In
  // both cases nothing is deleted.
  if (dwLength == 0 || dwLength >= sizeof szCurrent) return;
  std::string sCurrent = szCurrent;
  std::replace(sCurrent.begin(), sCurrent.end(), '/', '\\');
  // The result is an absolute path: current directory, then data path, Records and the selected
  // name.
  const std::string sPath = sCurrent + "\\" + m_sDataPath + "\\Records\\" + m_sSelectedRecordName;
  if (IsFolder(sPath)) DeleteRecordFolder(sPath.c_str());
}

int CQtDataTable::DeleteRecordFolder(const char* path) {
  std::string sPath = DataTableText::OrEmpty(path);
  std::replace(sPath.begin(), sPath.end(), '/', '\\');
  while (sPath.size() > 1 && sPath.back() == '\\') sPath.pop_back();
  const size_t iSlash = sPath.find_last_of('\\');
  const std::string sName = iSlash == std::string::npos ? sPath : sPath.substr(iSlash + 1);
  const std::string sParent = iSlash == std::string::npos ? std::string() : sPath.substr(0, iSlash);
  const size_t iParentSlash = sParent.find_last_of('\\');
  const std::string sParentName =
      iParentSlash == std::string::npos ? sParent : sParent.substr(iParentSlash + 1);
  // A path the buffer would cut, or anything but a record folder inside "Records", is refused.
  if (sPath.size() > MAX_DELETE_PATH || !IsPlainFolderName(sName) ||
      !EqualsIgnoringCase(sParentName, "Records")) {
    OutputDebugStringA(("\"" + sPath + "\" is no record folder: nothing is deleted.\n").c_str());
    return E_INVALIDARG;
  }
  const int iResult = ShellDelete(sPath);
  // The shell's code is turned into an HRESULT, with 0 becoming S_OK.
  return iResult == 0 ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(iResult));
}

bool CQtDataTable::DeletePath(const char* path, const char*) {
  const std::string sPath = DataTableText::OrEmpty(path);
  // An empty path returns false without calling the shell. A path may hold a wildcard, as in
  // "folder\*".
  return !sPath.empty() && ShellDelete(sPath) == 0;
}

void CQtDataTable::DeleteExchangeFiles() {
  // Each remembered exchange name is deleted and then cleared, so the next exchange call records
  // it again.
  for (std::string* p : {&m_sMasterFileName, &m_sMasterTempFileName, &m_sSlaveFolder, &m_sSlaveChangeFileName,
                         &m_sSlaveChangeOldFileName}) {
    if (p->empty()) continue;
    DeletePath(p->c_str(), nullptr);
    p->clear();
  }
}

int CQtDataTable::IsPlaying() { return m_iPlaying; }

void CQtDataTable::SetStationNumbers(int slaveNo, int slavesCount) {
  m_iMasterSlaveInstr = slaveNo;
  m_iSlavesCount = slavesCount;
}

void CQtDataTable::SetRecordName(const char* name) {
  if (name) m_sRecordName = name;
  // Even when name is null, the times are reset, so OpenRecord will read the record again.
  m_tRecordCurrent = 0;
  m_tRecordStart = 0;
  m_tRecordEnd = 0;
  m_tPlaybackOffset = 0;
}

void CQtDataTable::SetNewRecordName(const char* name) {
  if (name) m_sNewRecordName = name;
}

void CQtDataTable::CloseRecord() {
  // Only the current time is reset. OpenRecord overwrites the start and end times when it reads
  // the record.
  if (!m_sNewRecordName.empty()) m_sRecordName = m_sNewRecordName;
  m_sNewRecordName.clear();
  m_tRecordCurrent = 0;
}

void CQtDataTable::SetDataPath(const char* path) { m_sDataPath = DataTableText::OrEmpty(path); }

void CQtDataTable::SetSelectedRecord(const char* name) {
  if (name) m_sSelectedRecordName = name;
}

void CQtDataTable::GetRecorderStatus(int* recording, int* playing, int* length, int* position, int* mode,
                                     int64_t* start, int64_t* end, int64_t* now, SViewBlock* view,
                                     int* status) {
  // The length is clamped to int, and the position is clamped to the range from 0 to the length.
  // Each null pointer is skipped.
  const int iLength = ClampToInt(m_tRecordEnd - m_tRecordStart);
  if (recording) *recording = m_iRecording;
  if (playing) *playing = m_iPlaying;
  if (length) *length = iLength;
  if (position) *position = std::max(0, std::min(iLength, ClampToInt(m_tRecordCurrent - m_tRecordStart)));
  if (mode) *mode = m_iPlaybackMode;
  if (start) *start = m_tRecordStart;
  if (end) *end = m_tRecordEnd;
  if (now) *now = std::min(m_tRecordCurrent, m_tRecordEnd);
  if (view) *view = m_ViewBlock;
  if (status) *status = m_iSnapshotRead;
}

void CQtDataTable::GetDataPath255(char* path) {
  // At most 255 bytes are written here, while the other name getters write up to 260.
  if (path) DataTableText::CopyText(path, 255, m_sDataPath);
}

void CQtDataTable::SetViewBlock(const SViewBlock* block) {
  if (block) m_ViewBlock = *block;
}

void CQtDataTable::GetViewBlock(SViewBlock* block) {
  if (block) *block = m_ViewBlock;
}

void CQtDataTable::GetMasterViewBlock(SViewBlock* block) {
  if (block) *block = m_MasterViewBlock;
}

int CQtDataTable::IsSnapshotRead() { return m_iSnapshotRead; }
int CQtDataTable::IsNextViewRead() { return m_iNextViewRead; }
int CQtDataTable::IsRecording() { return m_iRecording; }

void CQtDataTable::GetNewRecordName(char* name) {
  if (name) DataTableText::CopyText(name, 260, m_sNewRecordName);
}

int64_t CQtDataTable::GetRecordStart() { return m_tRecordStart; }
int CQtDataTable::GetPlaying() { return m_iPlaying; }
int CQtDataTable::GetPlaybackMode() { return m_iPlaybackMode; }

void CQtDataTable::GetRecordName(char* name) {
  if (name) DataTableText::CopyText(name, 260, m_sRecordName);
}

void CQtDataTable::GetDataPath(char* path) {
  if (path) DataTableText::CopyText(path, 260, m_sDataPath);
}

void CQtDataTable::GetSlaveFolder(char* path) {
  if (path) DataTableText::CopyText(path, 260, m_sSlaveFolder);
}

int64_t CQtDataTable::GetRecordCurrentTime() { return m_tRecordCurrent; }
int64_t CQtDataTable::GetLastPlaybackTick() { return m_tLastPlaybackTick; }
int64_t CQtDataTable::GetPlaybackClock() { return m_tPlaybackClock; }
int64_t CQtDataTable::GetPlaybackOffset() { return m_tPlaybackOffset; }
int64_t CQtDataTable::GetRecordEnd() { return m_tRecordEnd; }
