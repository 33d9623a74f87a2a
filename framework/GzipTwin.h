// Gzip twins of asset files: the compressed companion "<asset>.GZ", made when needed and inflated into
// memory.
#pragma once

#include "platform/Windows.h"

// Makes or refreshes the twin of szAssetPath when the asset exists and the twin is missing or
// its modification time (to the second) differs from the asset's, then inflates the twin into
// a block from malloc that the caller frees. Both outputs are cleared first; true only when the
// whole twin was inflated (then *ppData and *pdwSize hold the asset's bytes). On false the
// caller reads the plain asset.
bool LoadGzipTwin(const char* szAssetPath, void** ppData, DWORD* pdwSize);

// Writes szTargetPath as one gzip member (deflate level 1) of szSourcePath, with the source's
// name and modification time in its header and the source's file times, the header's time and
// the twin's own in the same whole second. The data goes to a temporary file beside the target
// that replaces the target only when complete, so a reader never sees a half-written twin. 0 on
// success, -1 for a file that fails to open, read or write, else the code of zlib's
// initialisation.
int GzipCompressFile(const char* szSourcePath, const char* szTargetPath);

// Inflates the gzip or zlib stream of szPath into a new block from malloc (up to 1 MiB longer
// than *pdwSize): every member of a gzip file, one after the other; what follows the last member
// (or a zlib stream) is ignored. Sets *pdwSize to 0 first. 0 on success; -1 when the file fails
// to open or read; -3 for damaged or truncated data (a member cut short included) or a stream
// that needs a dictionary; -4 when zlib runs out of memory; another non-zero zlib code when
// inflate cannot start.
int GzipInflateToMemory(const char* szPath, void** ppData, DWORD* pdwSize);
