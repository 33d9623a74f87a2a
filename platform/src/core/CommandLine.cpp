// The process's command line in the Windows form: program path and arguments, quoted where they hold blanks.
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/PlatformTestHooks.h"
#include "platform/TextConversion.h"
#include "platform/Win32System.h"
#include "CommandLine.h"

namespace {

// This mutex guards both g_bSet and g_sCommandLine; GetCommandLineA and PlatformSetCommandLine
// each hold it while touching them.
std::mutex g_commandLineMutex;
bool g_bSet = false;
std::string g_sCommandLine;

// A text with no blank or tab goes out as it is. An empty text still gets quotes, so it stays one
// argument: "my file" becomes "\"my file\"" and "" becomes "\"\"".
std::string Quoted(const std::string& s) {
  if (!s.empty() && s.find_first_of(" \t") == std::string::npos) return s;
  return "\"" + s + "\"";
}

// The line the process was started with, from the kernel's record of its arguments.
std::string StartCommandLine() {
  // Each argument in this file ends in a NUL byte. The loop cuts at each NUL, quotes the piece and
  // joins the pieces with one blank, so "prog\0my file\0" gives prog "my file". A last piece with
  // no NUL runs to the end.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string line;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    if (!line.empty()) line += ' ';
    line += Quoted(raw.substr(start, end - start));
    start = end + 1;
  }
  return line;
}

// The caller must hold g_commandLineMutex. The start line is read at most once, and not at all
// when PlatformSetCommandLine ran first, so a line set there is never replaced.
void EnsureSet() {
  if (g_bSet) return;
  g_sCommandLine = StartCommandLine();
  g_bSet = true;
}

}  // namespace

void PlatformSetCommandLine(const std::string& sCommandLine) {
  std::lock_guard<std::mutex> lock(g_commandLineMutex);
  g_sCommandLine = sCommandLine;
  g_bSet = true;
}

namespace TolvekPlatform {

// A null argv entry counts as an empty argument and becomes "\"\"".
std::string CommandLineFromArguments(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) line += ' ';
    line += Quoted(argv[i] ? argv[i] : "");
  }
  return line;
}

// A program path that opens with a quote ends at the next quote; an unclosed quote takes the whole
// line. Otherwise the path ends at the first blank or tab. For "\"a b.exe\"  -x" the result is
// "-x".
std::string ArgumentsAfterProgram(const std::string& sCommandLine) {
  size_t i = 0;
  if (!sCommandLine.empty() && sCommandLine[0] == '"') {
    size_t close = sCommandLine.find('"', 1);
    i = close == std::string::npos ? sCommandLine.size() : close + 1;
  } else {
    while (i < sCommandLine.size() && sCommandLine[i] != ' ' && sCommandLine[i] != '\t') ++i;
  }
  while (i < sCommandLine.size() && (sCommandLine[i] == ' ' || sCommandLine[i] == '\t')) ++i;
  return sCommandLine.substr(i);
}

}  // namespace TolvekPlatform

LPSTR GetCommandLineA() {
  std::lock_guard<std::mutex> lock(g_commandLineMutex);
  EnsureSet();
  // The pointer goes into g_sCommandLine, so a later PlatformSetCommandLine may change or move the
  // text it points to.
  return &g_sCommandLine[0];
}
