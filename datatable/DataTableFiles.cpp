// DataTableFiles: the data-table file format, its names and time stamps, and the file steps of the exchange.
#include "datatable/DataTableFiles.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include <boost/format.hpp>

#include "platform/Windows.h"

namespace DataTableFiles {

namespace {
// NoChange copies this bit for bit into a double, so the mark has an exact byte pattern in the
// files that are written.
const uint64_t NO_CHANGE_BITS = 0xFFF8000000000000ull;
// The byte length of the names and the mark after them.
const size_t NAMES_TAIL_SIZE = sizeof(uint64_t) + sizeof NAMES_MARK;
}  // namespace

double NoChange() {
  double d;
  std::memcpy(&d, &NO_CHANGE_BITS, sizeof d);
  return d;
}

// True for any NaN, not only the pattern NoChange produces, because a NaN is the only double that
// is unequal to itself.
bool IsNoChange(double d) { return d != d; }

// names is cleared first so that a false return never leaves stale names. When the failure comes
// in the names part, view and values already hold the file's data.
bool ParseDataTableFile(const std::string& sBytes, SDataTableFile& file) {
  file.names.clear();
  if (sBytes.size() < HEAD_SIZE) return false;
  size_t iValuesSize = sBytes.size() - HEAD_SIZE;
  // With 3 values named "a", "b" and "c", the file holds HEAD_SIZE bytes, then 24 value bytes, 6
  // name bytes, 8 length bytes and the 8-byte mark. The length 6 fits within 46 minus 16, and 46
  // minus 22 leaves 24 bytes, which is 3 doubles.
  const bool bNamed =
      iValuesSize >= NAMES_TAIL_SIZE &&
      std::memcmp(sBytes.data() + sBytes.size() - sizeof NAMES_MARK, NAMES_MARK, sizeof NAMES_MARK) == 0;
  uint64_t iNamesSize = 0;
  if (bNamed) {
    std::memcpy(&iNamesSize, sBytes.data() + sBytes.size() - NAMES_TAIL_SIZE, sizeof iNamesSize);
    // Keeps the names length within the bytes after the head, so the subtraction below cannot
    // wrap.
    if (iNamesSize > iValuesSize - NAMES_TAIL_SIZE) return false;
    iValuesSize -= NAMES_TAIL_SIZE + static_cast<size_t>(iNamesSize);
  }
  if (iValuesSize % sizeof(double) != 0) return false;
  file.values.resize(iValuesSize / sizeof(double));
  std::memcpy(&file.view, sBytes.data(), HEAD_SIZE);
  if (!file.values.empty()) std::memcpy(file.values.data(), sBytes.data() + HEAD_SIZE, iValuesSize);
  if (!bNamed) return true;

  // One distinct name per value, each ended by a zero byte.
  const char* p = sBytes.data() + HEAD_SIZE + iValuesSize;
  const char* const pEnd = p + iNamesSize;
  std::unordered_set<std::string> seen;
  file.names.reserve(file.values.size());
  // The loop stops at a name with no zero byte before pEnd, at more names than values, or at a
  // repeated name. Each of these leaves p short of pEnd or the count off, and the test below then
  // rejects the file.
  while (p < pEnd) {
    const char* pZero = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(pEnd - p)));
    if (!pZero || file.names.size() == file.values.size()) break;
    file.names.emplace_back(p, pZero);
    if (!seen.insert(file.names.back()).second) break;
    p = pZero + 1;
  }
  if (p != pEnd || file.names.size() != file.values.size()) {
    file.names.clear();
    return false;
  }
  return true;
}

// Names are written as given, each with its zero byte, followed by their total length and
// NAMES_MARK. The parser accepts them only when there is one distinct name per value.
std::string ComposeDataTableFile(const SViewBlock& view, const std::vector<double>& values,
                                 const std::vector<std::string>* pNames) {
  std::string sBytes(HEAD_SIZE + values.size() * sizeof(double), '\0');
  std::memcpy(&sBytes[0], &view, HEAD_SIZE);
  if (!values.empty()) std::memcpy(&sBytes[HEAD_SIZE], values.data(), values.size() * sizeof(double));
  if (pNames) {
    const size_t iStart = sBytes.size();
    for (const std::string& sName : *pNames) sBytes.append(sName.c_str(), sName.size() + 1);
    const uint64_t iNamesSize = sBytes.size() - iStart;
    sBytes.append(reinterpret_cast<const char*>(&iNamesSize), sizeof iNamesSize);
    sBytes.append(reinterpret_cast<const char*>(NAMES_MARK), sizeof NAMES_MARK);
  }
  return sBytes;
}

bool CExchangeOrder::Places(const SDataTableFile& file, std::vector<size_t>& places) const {
  places.clear();
  // A file without names is placed only when it holds exactly the fixed count, with value k going
  // to place k. With names, each value is looked up by its own name, and unknown names still give
  // a true result.
  if (file.names.empty()) {
    if (file.values.size() != m_iFixedCount) return false;
    for (size_t i = 0; i < m_iFixedCount; ++i) places.push_back(i);
    return true;
  }
  places.reserve(file.names.size());
  for (const std::string& sName : file.names) {
    const auto it = m_index.find(sName);
    places.push_back(it == m_index.end() ? NO_PLACE : it->second);
  }
  return true;
}

bool ReadWholeFile(const std::string& sPath, std::string& sBytes) {
  if (!IsFile(sPath)) return false;
  std::ifstream in(PlatformResolvePath(sPath), std::ios::binary);
  if (!in) return false;
  sBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is not an error here; only a failed read is.
  return !in.bad();
}

bool IsFolder(const std::string& sPath) {
  const DWORD dw = GetFileAttributesA(sPath.c_str());
  return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& sPath) {
  const DWORD dw = GetFileAttributesA(sPath.c_str());
  return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

void CreateFolders(std::initializer_list<std::string> folders) {
  for (const std::string& s : folders) {
    // Every missing level on the way, one at a time ("Data" of "Data\\Sim" too).
    for (size_t i = s.find_first_of("\\/", 1); i != std::string::npos; i = s.find_first_of("\\/", i + 1))
      if (!IsFolder(s.substr(0, i))) CreateDirectoryA(s.substr(0, i).c_str(), nullptr);
    if (!IsFolder(s)) CreateDirectoryA(s.c_str(), nullptr);
  }
}

bool IsPlainFolderName(const std::string& sName) {
  return !sName.empty() && sName != "." && sName != ".." && sName.find_first_of("\\/") == std::string::npos;
}

// "Plant\\Boiler" gives "Plant_Boiler", "Boiler" gives "_Boiler", and null gives "_". Only the
// first backslash is replaced, so "A\\B\\C" gives "A_B\\C".
std::string ModuleFilePrefix(const char* szPath) {
  const std::string sPath = szPath ? szPath : "";
  const size_t iSlash = sPath.find('\\');
  if (iSlash == std::string::npos) return "_" + sPath;
  return sPath.substr(0, iSlash) + "_" + sPath.substr(iSlash + 1);
}

// The width is only a minimum, so 399 stays "399".
std::string TwoDigits(int iNumber) { return (boost::format("%02d") % iNumber).str(); }

// timegm reads the local fields as if they were UTC: in a zone two hours ahead, the result is
// tWall plus 7200. If localtime_r fails, the input comes back unchanged.
int64_t LocalAsUtc(int64_t tWall) {
  const time_t t = static_cast<time_t>(tWall);
  std::tm local = {};
  if (!localtime_r(&t, &local)) return tWall;
  return static_cast<int64_t>(timegm(&local));
}

// gmtime_r undoes LocalAsUtc, so the printed fields are the local date and time of the original
// moment. TimeStampOfFileName reads this layout back to the same number.
std::string TimeStamp(int64_t tLocalAsUtc) {
  const time_t t = static_cast<time_t>(tLocalAsUtc);
  std::tm utc = {};
  gmtime_r(&t, &utc);
  return (boost::format("%04.0d-%02.0d-%02.0d_%02.0d.%02.0d.%02.0d") % (utc.tm_year + 1900) %
          (utc.tm_mon + 1) % utc.tm_mday % utc.tm_hour % utc.tm_min % utc.tm_sec)
      .str();
}

bool TimeStampOfFileName(const std::string& sName, int64_t& tLocalAsUtc) {
  static const char PREFIX[] = "Tolvek2D_Module.DataTable.";
  size_t iStart = sName.find("Tolvek2D_Module");
  if (iStart == std::string::npos) iStart = 0;
  const std::string sRest = sName.substr(iStart);
  if (sRest.compare(0, sizeof PREFIX - 1, PREFIX) != 0) return false;
  std::tm tm = {};
  char szTail[8] = "";
  // sscanf returns 7 only when something follows the seconds; that tail is read up to seven
  // characters and must be exactly ".dat".
  if (std::sscanf(sRest.c_str() + sizeof PREFIX - 1, "%4d-%2d-%2d_%2d.%2d.%2d%7s", &tm.tm_year, &tm.tm_mon,
                  &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, szTail) != 7 ||
      std::strcmp(szTail, ".dat") != 0)
    return false;
  // Second 60 is accepted, and the day is checked only against 31, whatever the month.
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || tm.tm_sec > 60 || tm.tm_hour < 0 || tm.tm_min < 0 || tm.tm_sec < 0)
    return false;
  // Converts to the counting tm uses, years from 1900 and months from 0, before timegm.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tLocalAsUtc = static_cast<int64_t>(timegm(&tm));
  return true;
}

}  // namespace DataTableFiles
