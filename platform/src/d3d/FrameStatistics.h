// Frame statistics: draws, triangles, frame times, CPU time and the start's milestones, off by default.
#pragma once

namespace TolvekPlatform {

// Whether the statistics are kept: TOLVEK_FRAME_STATS names the file they are written to.
bool FrameStatisticsOn();
// One draw call of the frame being built, with its triangles.
void CountDraw(unsigned uTriangles);
// The samples per pixel of the back buffer the frames are drawn into (0: not multisampled).
void NoteBackBufferSamples(int iSamples);
// A texture's texels given to OpenGL for the first time (its storage made).
void CountTextureFirstUpload();
// A presented frame: closes the frame's counts, and rewrites the file every second and at each frame
// that completes the view.
void CountPresentedFrame();

}  // namespace TolvekPlatform
