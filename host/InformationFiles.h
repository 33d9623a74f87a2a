// The information files written on "-info": "Tolvek3D - Info.txt" and one "%1% - Info.txt" per module.
#pragma once

#include <string>

// True when the command line asks for the information files ("-info" or "/info").
bool CommandLineAsksForInfo();
// A number in the default stream format of a double (the version 1.27 as "1.27").
std::string FormatDouble(double dValue);
// Writes the file into the current folder, whole or not at all. A file that cannot be written is
// skipped without a box; the debug output says so, and a previous file stays as it was.
void WriteInformationFile(const std::string& sName, const std::string& sText);
