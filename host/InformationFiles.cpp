// The information files written on "-info": "Tolvek3D - Info.txt" and one "%1% - Info.txt" per module.
#include "host/InformationFiles.h"

#include <locale>
#include <sstream>

#include "platform/Windows.h"
#include "platform/WholeFileWriting.h"
#include "config/CommandLineSwitches.h"

// Reads the switch from the process's command line, formats numbers apart from the user's locale,
// and writes each file through the whole-file writer, reporting failure only to the debug output.
bool CommandLineAsksForInfo() {
  const char* szCommandLine = GetCommandLineA();
  return HasCommandLineSwitch(szCommandLine, "-info") || HasCommandLineSwitch(szCommandLine, "/info");
}

std::string FormatDouble(double dValue) {
  std::ostringstream stream;
  // The classic locale keeps the decimal point a dot whatever the user's settings.
  stream.imbue(std::locale::classic());
  stream << dValue;
  return stream.str();
}

void WriteInformationFile(const std::string& sName, const std::string& sText) {
  std::string sError;
  if (!PlatformWriteFileWhole(sName, sText, sError))
    OutputDebugStringA(("\"" + sName + "\" cannot be written (" + sError + "); it is skipped.\n").c_str());
}
