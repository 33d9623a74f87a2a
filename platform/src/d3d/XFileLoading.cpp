// X files read from disk by the names the program gives them: at once, or ahead (files a loader will
// ask for soon, read and parsed on two threads of their own).
#include "d3d/XFileLoading.h"

#include <malloc.h>
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/D3DXHierarchy.h"
#include "platform/PathResolution.h"

namespace TolvekPlatform {
namespace {

const size_t kReaders = 2;

// A file's size and time of last change, to tell whether it changed since it was read.
struct SFileStamp {
  bool bExists = false;
  off_t nSize = 0;
  timespec modified{};
  bool operator==(const SFileStamp& o) const {
    return bExists == o.bExists && nSize == o.nSize && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

SFileStamp StampOf(const std::string& sPath) {
  SFileStamp stamp;
  struct stat st {};
  if (::stat(PlatformResolvePath(sPath).c_str(), &st) == 0) {
    stamp.bExists = true;
    stamp.nSize = st.st_size;
    stamp.modified = st.st_mtim;
  }
  return stamp;
}

struct SAhead {
  std::string sPath;
  bool bStarted = false, bDone = false, bRead = false;
  SFileStamp stamp;
  SXFileScene scene;
};

class CReadAhead {
 public:
  ~CReadAhead() {
    Forget();
    if (m_Trimmer.joinable()) m_Trimmer.join();
  }

  void Add(const std::string& sPath) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Asked again before it was taken: the one reading serves.
    for (const auto& pEntry : m_aEntries)
      if (pEntry->sPath == sPath) return;
    auto pAhead = std::make_shared<SAhead>();
    pAhead->sPath = sPath;
    m_aEntries.push_back(pAhead);
    m_Waiting.push_back(pAhead);
    if (m_aReaders.size() < kReaders) m_aReaders.emplace_back([this] { Read(); });
    m_Changed.notify_all();
  }

  // The file's scene when it was read ahead and has not changed since; false when it was not
  // (or could not be) read ahead, which leaves the reading and its errors to the caller.
  bool Take(const std::string& sPath, SXFileScene& scene) {
    std::shared_ptr<SAhead> pAhead;
    {
      std::unique_lock<std::mutex> lock(m_Mutex);
      for (auto it = m_aEntries.begin(); it != m_aEntries.end(); ++it) {
        if ((*it)->sPath != sPath) continue;
        pAhead = *it;
        m_aEntries.erase(it);
        break;
      }
      if (!pAhead) return false;
      if (!pAhead->bStarted) {
        // Not begun yet: the caller reads it at once instead of waiting for a reader.
        for (auto it = m_Waiting.begin(); it != m_Waiting.end(); ++it)
          if (*it == pAhead) {
            m_Waiting.erase(it);
            break;
          }
        return false;
      }
      m_Changed.wait(lock, [&] { return pAhead->bDone; });
    }
    if (!pAhead->bRead || !(pAhead->stamp == StampOf(sPath))) return false;
    scene = std::move(pAhead->scene);
    return true;
  }

  void Forget() {
    std::vector<std::thread> readers;
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Waiting.clear();
      m_bStop = true;
      readers.swap(m_aReaders);
      m_Changed.notify_all();
    }
    for (std::thread& reader : readers) reader.join();
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_aEntries.clear();
      m_bStop = false;
    }
    // The readers parsed in memory of their own threads' heaps, which keep what the parsed
    // scenes freed once loaded: it goes back to the system, on a thread of its own. Pages given
    // back make every processor that runs the process's threads drop its address translations,
    // tens of milliseconds that the loading need not wait for.
    if (!readers.empty()) {
      if (m_Trimmer.joinable()) m_Trimmer.join();
      m_Trimmer = std::thread([] { malloc_trim(0); });
    }
  }

 private:
  void Read() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
      m_Changed.wait(lock, [&] { return m_bStop || !m_Waiting.empty(); });
      if (m_bStop) return;
      std::shared_ptr<SAhead> pAhead = m_Waiting.front();
      m_Waiting.pop_front();
      pAhead->bStarted = true;
      lock.unlock();
      // The stamp first: a change while the file is read shows as a change afterwards.
      SFileStamp stamp = StampOf(pAhead->sPath);
      SXFileScene scene;
      std::string sError;
      const bool bRead = XFileLoad(pAhead->sPath, scene, sError);
      lock.lock();
      pAhead->stamp = stamp;
      pAhead->scene = std::move(scene);
      pAhead->bRead = bRead;
      pAhead->bDone = true;
      m_Changed.notify_all();
    }
  }

  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::vector<std::shared_ptr<SAhead>> m_aEntries;  // read ahead (or to be), not yet taken
  std::deque<std::shared_ptr<SAhead>> m_Waiting;    // not yet begun, in the order asked
  std::vector<std::thread> m_aReaders;
  std::thread m_Trimmer;  // gives back what the last readers freed (used by Forget's caller only)
  bool m_bStop = false;
};

CReadAhead& ReadAhead() {
  static CReadAhead readAhead;
  return readAhead;
}

}  // namespace

bool XFileLoad(const std::string& sPath, SXFileScene& scene, std::string& sError) {
  std::ifstream file(PlatformResolvePath(sPath), std::ios::binary);
  if (!file) {
    scene = SXFileScene();
    sError = sPath + ": the file cannot be opened";
    return false;
  }
  // Read whole in one go: a mesh file is megabytes.
  std::vector<char> aData;
  file.seekg(0, std::ios::end);
  const std::streamoff nSize = file.tellg();
  file.seekg(0, std::ios::beg);
  if (nSize > 0) {
    aData.resize(static_cast<size_t>(nSize));
    file.read(aData.data(), nSize);
    aData.resize(static_cast<size_t>(file.gcount()));
  }
  if (file.bad() || nSize < 0) {
    scene = SXFileScene();
    sError = sPath + ": the file cannot be read";
    return false;
  }
  return XFileParseMemory(aData.data(), aData.size(), sPath, scene, sError);
}

bool XFileTakeReadAhead(const std::string& sPath, SXFileScene& scene) {
  return ReadAhead().Take(sPath, scene);
}

}  // namespace TolvekPlatform

extern "C" {

void PlatformReadXFileAhead(LPCSTR Filename) {
  if (Filename) TolvekPlatform::ReadAhead().Add(Filename);
}

void PlatformForgetXFilesReadAhead() { TolvekPlatform::ReadAhead().Forget(); }

}  // extern "C"
