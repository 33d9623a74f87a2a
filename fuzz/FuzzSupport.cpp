// Start-up and helpers shared by the fuzz targets: boxes answered, folders of their own, Qt, input files.
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/PlatformApplication.h"
#include "platform/PlatformTestHooks.h"

namespace {

std::string g_sFolder;

// A fresh folder under sParent (or the system's temporary folder); removed when the process ends.
std::string MakeFolder(const char* szParent, const char* szStem) {
  const std::string sParent =
      szParent && *szParent ? szParent : std::filesystem::temp_directory_path().string();
  std::string sPattern = sParent + "/" + szStem + "-XXXXXX";
  std::vector<char> buffer(sPattern.begin(), sPattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    std::perror("fuzz: cannot make a folder");
    std::abort();
  }
  return buffer.data();
}

struct CFolders {
  std::vector<std::string> aFolders;
  ~CFolders() {
    std::error_code ec;
    for (const std::string& s : aFolders) std::filesystem::remove_all(s, ec);
  }
};

CFolders& Folders() {
  static CFolders s;
  return s;
}

}  // namespace

void FuzzStart() {
  if (!g_sFolder.empty()) return;
  setenv("TOLVEK_MESSAGEBOX", "auto", 1);
  unsetenv("TOLVEK_MESSAGEBOX_LOG");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Named mutexes and shared memory live in the runtime folder: one of its own keeps them
  // apart from a simulator or other fuzz targets running beside this one.
  const std::string sRuntime = MakeFolder(std::getenv("XDG_RUNTIME_DIR"), "tolvek-fuzz-runtime");
  setenv("XDG_RUNTIME_DIR", sRuntime.c_str(), 1);
  g_sFolder = MakeFolder(nullptr, "tolvek-fuzz");
  Folders().aFolders = {g_sFolder, sRuntime};
  std::filesystem::current_path(g_sFolder);
  static int s_iArgc = 1;
  static char s_szName[] = "tolvek-fuzz";
  static char* s_apArgv[] = {s_szName, nullptr};
  static char** s_ppArgv = s_apArgv;
  PlatformInitialize(s_iArgc, s_ppArgv);
}

const std::string& FuzzFolder() { return g_sFolder; }

std::string FuzzMemoryFolder() {
  std::error_code ec;
  const bool bShm = std::filesystem::is_directory("/dev/shm", ec);
  const std::string sFolder = MakeFolder(bShm ? "/dev/shm" : nullptr, "tolvek-fuzz-memory");
  Folders().aFolders.push_back(sFolder);
  return sFolder;
}

void FuzzWriteFile(const std::string& sName, const uint8_t* pData, size_t nSize) {
  const std::filesystem::path path = std::filesystem::path(g_sFolder) / sName;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(pData), std::streamsize(nSize));
  if (!out.flush()) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

void FuzzForgetBoxes() { PlatformClearRecordedMessageBoxes(); }

// A target that needs nothing more than the start-up defines no initialisation of its own.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  return 0;
}
