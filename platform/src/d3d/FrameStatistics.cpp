// Frame statistics: draws, triangles, frame times, CPU time and the start's milestones, off by default.
#include "FrameStatistics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/WholeFileWriting.h"
#include "d3d/ProcessFigures.h"

namespace TolvekPlatform {
namespace {

// What the file says, "key value" lines:
//   first_frame_ms   from the process's start to the first presented frame
//   frames           frames presented since the first
//   draws_per_frame, triangles_per_frame   of the last presented frame
//   complete_ms, complete_frame   from the process's start to the first frame presented after the
//                    last texture so far was first uploaded (every texture of the view drawn
//                    whole), and that frame's number (0: the first frame)
//   frame_ms, cpu_ms_per_frame   mean wall time between presents and the presenting thread's CPU
//                    time per frame, over the frames after the first 2 s (start-up settles)
//   process_cpu_ms_per_frame   the CPU time of all the process's threads per frame, same frames
//   samples          samples per pixel of the back buffer (0: not multisampled)
//   peak_rss_kb      the process's peak resident memory so far
struct SFrameStatistics {
  std::string sPath;
  unsigned uDraws = 0, uTriangles = 0;          // the frame being built
  unsigned uLastDraws = 0, uLastTriangles = 0;  // the last presented frame
  long long iFrames = 0;
  double dFirstFrameMs = -1;
  double dFirstPresentMs = 0;
  // The measured stretch: from the first present 2 s after the first frame.
  long long iMeasuredFrames = -1;
  double dMeasureStartMs = 0, dMeasureStartCpuMs = 0, dMeasureStartProcessCpuMs = 0;
  // A texture's first upload since the last present: the next present completes the view.
  bool bTextureUploaded = false;
  double dCompleteMs = -1;
  long long iCompleteFrame = -1;
  double dLastWriteMs = 0;
  double dLastMs = 0, dLastCpuMs = 0, dLastProcessCpuMs = 0;
  int iSamples = 0;
};

SFrameStatistics* Statistics() {
  static SFrameStatistics* s = []() -> SFrameStatistics* {
    const char* szPath = std::getenv("TOLVEK_FRAME_STATS");
    if (!szPath || !*szPath) return nullptr;
    auto* p = new SFrameStatistics();  // lives to the end, as the frames do
    p->sPath = szPath;
    return p;
  }();
  return s;
}

// Replaces the file by renaming a whole new one over it, so that a reader never sees it half written.
// Unlike the program's own files it is not flushed to the disk first: it is rewritten every second on
// the presenting thread, and a flush there costs that thread's time the figures measure.
void WriteStatisticsFile(const std::string& sPath, const char* szText) {
  const std::string sTemporary = PlatformTemporaryPathBeside(sPath);
  const int fd = ::open(sTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const size_t nSize = std::strlen(szText);
  size_t nDone = 0;
  while (nDone < nSize) {
    const ssize_t n = ::write(fd, szText + nDone, nSize - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    nDone += size_t(n);
  }
  if (::close(fd) != 0 || nDone < nSize || ::rename(sTemporary.c_str(), sPath.c_str()) != 0)
    ::unlink(sTemporary.c_str());
}

void Write(SFrameStatistics& s) {
  const long long iMeasured = s.iMeasuredFrames > 0 ? s.iMeasuredFrames : 0;
  char szText[640];
  std::snprintf(szText, sizeof szText,
                "first_frame_ms %.1f\ncomplete_ms %.1f\ncomplete_frame %lld\nframes %lld\n"
                "draws_per_frame %u\ntriangles_per_frame %u\nframe_ms %.4f\ncpu_ms_per_frame %.4f\n"
                "process_cpu_ms_per_frame %.4f\nsamples %d\npeak_rss_kb %ld\n",
                s.dFirstFrameMs, s.dCompleteMs, s.iCompleteFrame, s.iFrames, s.uLastDraws, s.uLastTriangles,
                iMeasured ? (s.dLastMs - s.dMeasureStartMs) / iMeasured : 0.0,
                iMeasured ? (s.dLastCpuMs - s.dMeasureStartCpuMs) / iMeasured : 0.0,
                iMeasured ? (s.dLastProcessCpuMs - s.dMeasureStartProcessCpuMs) / iMeasured : 0.0, s.iSamples,
                PeakResidentKb());
  WriteStatisticsFile(s.sPath, szText);
}

}  // namespace

bool FrameStatisticsOn() { return Statistics() != nullptr; }

void CountDraw(unsigned uTriangles) {
  SFrameStatistics* s = Statistics();
  if (!s) return;
  ++s->uDraws;
  s->uTriangles += uTriangles;
}

void NoteBackBufferSamples(int iSamples) {
  if (SFrameStatistics* s = Statistics()) s->iSamples = iSamples;
}

void CountTextureFirstUpload() {
  if (SFrameStatistics* s = Statistics()) s->bTextureUploaded = true;
}

void CountPresentedFrame() {
  SFrameStatistics* p = Statistics();
  if (!p) return;
  SFrameStatistics& s = *p;
  const double dNow = Milliseconds(CLOCK_BOOTTIME);
  const double dCpu = Milliseconds(CLOCK_THREAD_CPUTIME_ID);
  const double dProcessCpu = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
  s.uLastDraws = s.uDraws;
  s.uLastTriangles = s.uTriangles;
  s.uDraws = s.uTriangles = 0;
  if (s.iFrames++ == 0) {
    s.dFirstPresentMs = dNow;
    s.dFirstFrameMs = dNow - ProcessStartMs();
  }
  const bool bCompletes = s.bTextureUploaded || s.iCompleteFrame < 0;
  if (bCompletes) {
    s.bTextureUploaded = false;
    s.dCompleteMs = dNow - ProcessStartMs();
    s.iCompleteFrame = s.iFrames - 1;
  }
  if (s.iMeasuredFrames < 0 && dNow - s.dFirstPresentMs >= 2000) {
    s.iMeasuredFrames = 0;
    s.dMeasureStartMs = dNow;
    s.dMeasureStartCpuMs = dCpu;
    s.dMeasureStartProcessCpuMs = dProcessCpu;
  } else if (s.iMeasuredFrames >= 0) {
    ++s.iMeasuredFrames;
  }
  s.dLastMs = dNow;
  s.dLastCpuMs = dCpu;
  s.dLastProcessCpuMs = dProcessCpu;
  if (bCompletes || dNow - s.dLastWriteMs >= 1000) {
    s.dLastWriteMs = dNow;
    Write(s);
  }
}

}  // namespace TolvekPlatform
