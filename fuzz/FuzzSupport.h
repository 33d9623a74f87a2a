// Start-up and helpers shared by the fuzz targets: boxes answered, folders of their own, Qt, input files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Prepares the process once for a fuzz target: every box answered by its default button and
// recorded (never shown), a runtime folder and a work folder of its own (the work folder
// becomes the current folder), and the Qt application object on Qt's offscreen platform. A target
// without an LLVMFuzzerInitialize of its own gets one that calls this alone.
void FuzzStart();
// The work folder FuzzStart made current.
const std::string& FuzzFolder();
// A folder of its own in memory (/dev/shm where the system has one, else the temporary folder),
// removed when the process ends: for readers whose files are written synchronised to the disk.
std::string FuzzMemoryFolder();
// Writes the input's bytes into a file of the work folder (a path relative to it, or an absolute
// path), replacing it.
void FuzzWriteFile(const std::string& sName, const uint8_t* pData, size_t nSize);
// Forgets the boxes answered so far: over millions of inputs they would fill the memory.
void FuzzForgetBoxes();
