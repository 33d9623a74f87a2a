// DataTableFiles: the data-table file format, its names and time stamps, and the file steps of the exchange.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/DataTableRecords.h"

namespace DataTableFiles {

// Size of the view block at the head of every data-table file.
const size_t HEAD_SIZE = sizeof(SViewBlock);

// The "no change" mark of a change file: the processor's default quiet NaN
// (bytes 00 00 00 00 00 00 F8 FF).
double NoChange();
bool IsNoChange(double d);

// A data-table file: the view block, then one little-endian double per value.
struct SDataTableFile {
  SViewBlock view = {};
  std::vector<double> values;
};

// Reads the bytes of a data-table file; false when they are shorter than the head or the
// values do not fill whole doubles.
bool ParseDataTableFile(const std::string& sBytes, SDataTableFile& file);
// The bytes of a data-table file with the head and the values.
std::string ComposeDataTableFile(const SViewBlock& view, const std::vector<double>& values);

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
