// Loading of libraries: shared objects through dlopen, resource-only PE libraries as mapped data.
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "platform/Win32Library.h"
#include "core/CPeResourceImage.h"
#include "ModuleRegistry.h"

namespace TolvekPlatform {
namespace {

// One loaded module: a dlopen handle, or a read-only view of a PE file with its resources.
struct CModule {
  // GetModuleHandleA and GetModuleFileNameA read this. For a bare name that dlopen found without a
  // file search, it holds that name as given.
  std::string sPath;  // absolute
  void* pDlHandle = nullptr;
  void* pMapping = nullptr;
  // The mapping's length, which munmap needs.
  size_t nMappingSize = 0;
  std::unique_ptr<CPeResourceImage> pResources;
  // Counts LoadLibrary calls. FreeLibrary deletes the module when the count falls to 0, but never
  // counts down a permanent module.
  int iRefCount = 1;
  bool bPermanent = false;  // the program and the layer itself are never unloaded
  // The file's identity, so the same file reached under another name or through a link is loaded
  // once.
  dev_t device = 0;
  ino_t inode = 0;

  // Failed opens rely on this destructor to unmap their view.
  ~CModule() {
    if (pDlHandle && !bPermanent) dlclose(pDlHandle);
    if (pMapping) munmap(pMapping, nMappingSize);
  }
};

std::recursive_mutex& RegistryMutex() {
  static std::recursive_mutex m;
  return m;
}

// Each module handle is the CModule pointer itself. The vector is never deleted.
std::vector<CModule*>& Modules() {
  static auto* v = new std::vector<CModule*>();
  return *v;
}

// Scans the registry instead of casting the handle, so a freed or foreign handle yields null and
// is never dereferenced.
CModule* Lookup(HMODULE h) {
  for (CModule* m : Modules())
    if (reinterpret_cast<HMODULE>(m) == h) return m;
  return nullptr;
}

// Returns an empty path when /proc/self/exe cannot be read.
std::string ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = '\0';
  return buf;
}

std::string FolderOf(const std::string& sPath) {
  size_t slash = sPath.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : sPath.substr(0, slash);
}

std::string BaseName(const std::string& sPath) {
  size_t slash = sPath.find_last_of("/\\");
  return slash == std::string::npos ? sPath : sPath.substr(slash + 1);
}

bool EndsWithIgnoringCase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

bool IsRegularFile(const std::string& sPath, struct stat& st) {
  return stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns the name unchanged when realpath fails.
std::string Absolute(const std::string& sPath) {
  char buf[PATH_MAX];
  if (realpath(sPath.c_str(), buf)) return buf;
  return sPath;
}

// Registered on first use with dlopen(nullptr), which gives the program's global symbols.
CModule* ProgramModule() {
  static CModule* p = [] {
    auto* m = new CModule();
    m->sPath = ProgramPath();
    m->pDlHandle = dlopen(nullptr, RTLD_NOW);
    m->bPermanent = true;
    Modules().push_back(m);
    return m;
  }();
  return p;
}

// The layer's own library, standing for the Windows system libraries whose functions it provides.
CModule* LayerModule() {
  // Locates the library that holds LoadLibraryA through dladdr. RTLD_NOLOAD only takes a handle to
  // it if it is already loaded.
  static CModule* p = [] {
    auto* m = new CModule();
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadLibraryA), &info) && info.dli_fname)
      m->sPath = Absolute(info.dli_fname);
    m->pDlHandle = dlopen(m->sPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    m->bPermanent = true;
    Modules().push_back(m);
    return m;
  }();
  return p;
}

// These names, in any case, map to the layer module without any reference counting.
bool IsProvidedSystemLibrary(const std::string& sName) {
  static const char* const kNames[] = {"user32.dll", "kernel32.dll", "ninput.dll",
                                       "user32",     "kernel32",     "ninput"};
  for (const char* n : kNames)
    if (strcasecmp(sName.c_str(), n) == 0) return true;
  return false;
}

// The file a name stands for, or "" when none exists.
std::string FindLibraryFile(const std::string& sName) {
  // Example: "foo.dll" tries ./foo.dll, the program folder's foo.dll, then ./foo.so and the
  // program folder's foo.so. A name containing a separator is tried only as given.
  std::vector<std::string> names{sName};
  if (EndsWithIgnoringCase(sName, ".dll")) names.push_back(sName.substr(0, sName.size() - 4) + ".so");
  const bool bBare = sName.find_first_of("/\\") == std::string::npos;
  struct stat st;
  for (const std::string& n : names) {
    if (bBare) {
      // As on Windows the program's folder is searched too, after the current folder.
      for (const std::string& folder : {std::string("."), FolderOf(ProgramModule()->sPath)}) {
        std::string candidate = PlatformResolvePath(folder + "/" + n);
        if (IsRegularFile(candidate, st)) return Absolute(candidate);
      }
    } else {
      std::string candidate = PlatformResolvePath(n);
      if (IsRegularFile(candidate, st)) return Absolute(candidate);
    }
  }
  return std::string();
}

bool IsPeFile(const std::string& sPath) {
  int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[2] = {0, 0};
  // A PE file begins with the two bytes "MZ"; a file shorter than two bytes is not one.
  const bool bPe = read(fd, magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z';
  close(fd);
  return bPe;
}

CModule* FindLoaded(const struct stat& st) {
  for (CModule* m : Modules())
    if (!m->bPermanent && m->device == st.st_dev && m->inode == st.st_ino) return m;
  return nullptr;
}

CModule* OpenPeFile(const std::string& sPath) {
  int fd = open(sPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  struct stat st;
  fstat(fd, &st);
  // Held in a unique_ptr so that every failure path below destroys it and unmaps the view.
  auto m = std::make_unique<CModule>();
  m->sPath = sPath;
  m->nMappingSize = static_cast<size_t>(st.st_size);
  // A private writable view: callers may write into a resource without touching the file.
  m->pMapping = m->nMappingSize ? mmap(nullptr, m->nMappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0)
                                : MAP_FAILED;
  close(fd);
  if (m->pMapping == MAP_FAILED) {
    m->pMapping = nullptr;
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  m->pResources = std::make_unique<CPeResourceImage>();
  std::string sError;
  if (!m->pResources->Parse(static_cast<const uint8_t*>(m->pMapping), m->nMappingSize, sError)) {
    OutputDebugStringA(
        ("LoadLibrary: '" + sPath + "' is not a valid resource library (" + sError + ").\n").c_str());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return m.release();
}

CModule* OpenSharedObject(const std::string& sPath) {
  // Clears any old error, so the message read after a failure belongs to this dlopen.
  dlerror();
  void* h = dlopen(sPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    OutputDebugStringA(("LoadLibrary: " + std::string(why ? why : sPath.c_str()) + "\n").c_str());
    // A library it needs is missing: Windows reports the module as not found, too.
    SetLastError(why && std::strstr(why, "No such file") ? ERROR_MOD_NOT_FOUND : ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  auto* m = new CModule();
  m->sPath = sPath;
  m->pDlHandle = h;
  return m;
}

}  // namespace

// A null handle means the program. Shared objects have no resources. The returned pointer stays
// valid only until FreeLibrary deletes the module.
const CPeResourceImage* ResourceImageOf(HMODULE hModule, DWORD& dwError) {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  CModule* m = hModule ? Lookup(hModule) : ProgramModule();
  if (!m) {
    dwError = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (!m->pResources || !m->pResources->HasResources()) {
    dwError = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  return m->pResources.get();
}

HMODULE LoadModuleUtf8(const std::string& sName, bool bDataOnly) {
  if (sName.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  // Registers the program module before any search, since FindLibraryFile uses its folder.
  ProgramModule();
  // A data-only load of a system name searches for a file instead.
  if (!bDataOnly && IsProvidedSystemLibrary(sName)) {
    CModule* layer = LayerModule();
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HMODULE>(layer);
  }
  std::string sPath = FindLibraryFile(sName);
  if (sPath.empty()) {
    // A bare name that no folder holds may still be a library the system knows.
    if (!bDataOnly && sName.find_first_of("/\\") == std::string::npos) {
      // RTLD_NOLOAD first finds a library already in the process; only otherwise is the library
      // loaded normally.
      void* h = dlopen(sName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
      if (!h) h = dlopen(sName.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (h) {
        SetLastError(ERROR_SUCCESS);
        for (CModule* m : Modules())
          if (m->pDlHandle == h) {
            if (!m->bPermanent) {
              // When the module that owns this handle already exists, it is reused and the extra
              // dlopen reference is given back. For the program or the layer, neither count
              // changes.
              dlclose(h);  // one dlopen reference per module object
              ++m->iRefCount;
            }
            return reinterpret_cast<HMODULE>(m);
          }
        auto* m = new CModule();
        m->pDlHandle = h;
        m->sPath = sName;
        Modules().push_back(m);
        return reinterpret_cast<HMODULE>(m);
      }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  struct stat st;
  stat(sPath.c_str(), &st);
  // The same file already loaded is counted once more and returned.
  if (CModule* loaded = FindLoaded(st)) {
    ++loaded->iRefCount;
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<HMODULE>(loaded);
  }
  CModule* m = nullptr;
  // A PE file is always mapped as data, even when no data load was asked for. A non-PE file cannot
  // be loaded as data.
  if (IsPeFile(sPath)) {
    m = OpenPeFile(sPath);
  } else if (bDataOnly) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
  } else {
    m = OpenSharedObject(sPath);
  }
  if (!m) return nullptr;
  m->device = st.st_dev;
  m->inode = st.st_ino;
  Modules().push_back(m);
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HMODULE>(m);
}

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  return LoadModuleUtf8(lpLibFileName ? lpLibFileName : "", false);
}

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD dwFlags) {
  // Either data flag selects a data load; all other flags are ignored.
  const bool bData = (dwFlags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) != 0;
  return LoadModuleUtf8(lpLibFileName ? lpLibFileName : "", bData);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  CModule* m = Lookup(hLibModule);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Permanent modules report success without counting.
  if (m->bPermanent) return TRUE;
  if (--m->iRefCount > 0) return TRUE;
  auto& modules = Modules();
  for (auto it = modules.begin(); it != modules.end(); ++it)
    if (*it == m) {
      modules.erase(it);
      break;
    }
  // Deleting the module closes its dlopen handle or unmaps its view.
  delete m;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  CModule* m = hModule ? Lookup(hModule) : ProgramModule();
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Data modules have no dlopen handle, and ordinals are refused.
  if (!m->pDlHandle || !lpProcName || IS_INTRESOURCE(lpProcName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* p = dlsym(m->pDlHandle, lpProcName);
  if (!p) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(p);
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  if (!lpModuleName) return reinterpret_cast<HMODULE>(ProgramModule());
  // Only base names are compared, ignoring case, and ".dll" is also tried as ".so". Example:
  // "C:\x\Foo.DLL" finds a module at /opt/foo.so. The returned handle is not counted.
  const std::string sWanted = BaseName(lpModuleName);
  if (IsProvidedSystemLibrary(sWanted)) return reinterpret_cast<HMODULE>(LayerModule());
  std::string sAlternative;
  if (EndsWithIgnoringCase(sWanted, ".dll")) sAlternative = sWanted.substr(0, sWanted.size() - 4) + ".so";
  for (CModule* m : Modules()) {
    const std::string sBase = BaseName(m->sPath);
    if (strcasecmp(sBase.c_str(), sWanted.c_str()) == 0 ||
        (!sAlternative.empty() && strcasecmp(sBase.c_str(), sAlternative.c_str()) == 0))
      return reinterpret_cast<HMODULE>(m);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

namespace {
// Copies with the Windows rule for names that do not fit.
template <typename Char>
DWORD CopyModuleName(const std::basic_string<Char>& s, Char* buffer, DWORD nSize) {
  if (!buffer || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (s.size() < nSize) {
    std::copy(s.begin(), s.end(), buffer);
    buffer[s.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(s.size());
  }
  // Example: a 10-character path with nSize 4 copies 3 characters plus the terminator and returns
  // 4.
  std::copy(s.begin(), s.begin() + (nSize - 1), buffer);
  buffer[nSize - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

// Copies the path while the lock is held, so the string stays intact even if another thread frees
// the module afterwards.
bool ModulePath(HMODULE hModule, std::string& sPath) {
  std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
  CModule* m = hModule ? Lookup(hModule) : ProgramModule();
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  sPath = m->sPath;
  return true;
}
}  // namespace

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::string sPath;
  if (!ModulePath(hModule, sPath)) return 0;
  return CopyModuleName(sPath, lpFilename, nSize);
}
