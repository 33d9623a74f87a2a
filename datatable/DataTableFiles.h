// DataTableFiles: the data-table file format, its names and time stamps, and the file steps of the exchange.
#pragma once

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "shared/DataTableRecords.h"

namespace DataTableFiles {

// Size of the view block at the head of every data-table file.
const size_t HEAD_SIZE = sizeof(SViewBlock);

// The "no change" mark of a change file: the processor's default quiet NaN
// (bytes 00 00 00 00 00 00 F8 FF).
double NoChange();
bool IsNoChange(double d);

// A data-table file: the view block, then one little-endian double per value. A table that has
// grown since it first exchanged files adds the names its values were written for after the values:
// every name followed by a zero byte, the byte length of these names (64 bits) and NAMES_MARK.
struct SDataTableFile {
  SViewBlock view = {};
  std::vector<double> values;
  // One name per value, or none: the values then stand in the order of a table that never grew.
  std::vector<std::string> names;
};

// The last eight bytes of a file that names its values: a signalling NaN, which no value of a
// table ever is, so that no file of values alone ends with it.
const unsigned char NAMES_MARK[8] = {0x01, 'N', 'A', 'M', 'E', 'S', 0xF4, 0x7F};

// Reads the bytes of a data-table file; false when they are shorter than the head, the values do
// not fill whole doubles, or the names after them are not one distinct name per value.
bool ParseDataTableFile(const std::string& sBytes, SDataTableFile& file);
// The bytes of a data-table file with the head and the values, and after them the names when
// pNames is given (one per value).
std::string ComposeDataTableFile(const SViewBlock& view, const std::vector<double>& values,
                                 const std::vector<std::string>* pNames = nullptr);

// The order in which a table's values stand in the data-table files it writes, and the place in
// that order of every value of a file it reads. The first update fixes the order: the table's names
// in name order, so that stations holding the same names write the same file. Names made later
// (a delayed set's countdown, a window's parameters, a name a peer asked for) are added after
// them, and from then on the table's files carry their names.
class CExchangeOrder {
 public:
  // Takes in the names of the table (pairs of name and value) that the order does not hold yet.
  template <typename Map>
  void Update(const Map& table) {
    if (m_bFixed && table.size() == m_names.size()) return;  // names are never removed
    std::vector<std::string> added;
    for (const auto& entry : table)
      if (!m_index.count(entry.first)) added.push_back(entry.first);
    std::sort(added.begin(), added.end());
    for (std::string& sName : added) {
      m_index.emplace(sName, m_names.size());
      m_names.push_back(std::move(sName));
    }
    if (!m_bFixed) m_iFixedCount = m_names.size();
    m_bFixed = true;
  }
  const std::vector<std::string>& Names() const { return m_names; }
  // The number of names the order had when it was fixed.
  size_t FixedCount() const { return m_iFixedCount; }
  // Whether names were added after the order was fixed: the files written then carry the names.
  bool Grew() const { return m_names.size() > m_iFixedCount; }
  // The place in this order of every value of the file: by its names where it has them (NO_PLACE
  // for a name this table does not hold); else, when it holds one value per name of the fixed
  // order, value k belongs to place k. False when the file's values cannot be placed.
  bool Places(const SDataTableFile& file, std::vector<size_t>& places) const;
  static constexpr size_t NO_PLACE = static_cast<size_t>(-1);

 private:
  std::vector<std::string> m_names;
  std::unordered_map<std::string, size_t> m_index;
  size_t m_iFixedCount = 0;
  bool m_bFixed = false;
};

// The whole content of a file; false when it does not open or cannot be read.
bool ReadWholeFile(const std::string& sPath, std::string& sBytes);

// Folder and file tests for names written the Windows way.
bool IsFolder(const std::string& sPath);
bool IsFile(const std::string& sPath);
// Creates each folder in turn with every missing folder on its way (failures are ignored: the
// next call tries again).
void CreateFolders(std::initializer_list<std::string> folders);

// A name that stays inside the folder it is put in: not empty, not "." or "..", without "\\" or "/".
bool IsPlainFolderName(const std::string& sName);

// The path split at its first "\" into prefix and module name, joined as prefix "_" module name.
std::string ModuleFilePrefix(const char* szPath);
// The role number with at least two digits ("05", "12", "399").
std::string TwoDigits(int iNumber);

// The local wall clock read as if it were UTC: seconds from 1970 whose UTC digits are the local
// date and time of the moment tWall.
int64_t LocalAsUtc(int64_t tWall);
// "YYYY-MM-DD_hh.mm.ss" of such a time stamp, every field zero-padded.
std::string TimeStamp(int64_t tLocalAsUtc);
// The time stamp that a snapshot file name carries after "Tolvek2D_Module.DataTable." (searched
// from "Tolvek2D_Module", else from the name's start); false when the name holds none.
bool TimeStampOfFileName(const std::string& sName, int64_t& tLocalAsUtc);

}  // namespace DataTableFiles
