// Frame statistics: draws, triangles, frame times and the presenting thread's CPU time, off by default.
#pragma once

namespace TolvekPlatform {

// Whether the statistics are kept: TOLVEK_FRAME_STATS names the file they are written to.
bool FrameStatisticsOn();
// One draw call of the frame being built, with its triangles.
void CountDraw(unsigned uTriangles);
// The samples per pixel of the back buffer the frames are drawn into (0: not multisampled).
void NoteBackBufferSamples(int iSamples);
// A presented frame: closes the frame's counts, and every second rewrites the file.
void CountPresentedFrame();

}  // namespace TolvekPlatform
