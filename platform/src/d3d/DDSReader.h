// DDS reader: 2D textures in DXT1, DXT3, DXT5 and the uncompressed RGB, luminance and alpha
// formats, with their mip levels, decoded to RGBA8 images with the file's format kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/D3D9Types.h"

namespace TolvekPlatform {

// One mip level: rows from the top of the image down, four bytes per texel (R, G, B, A).
// Formats without alpha give A = 255; luminance gives R = G = B.
struct SDDSLevel {
  UINT uWidth;
  UINT uHeight;
  std::vector<uint8_t> aRgba;
};

struct SDDSImage {
  D3DFORMAT eFormat;  // the format the file stores, such as D3DFMT_DXT1 or D3DFMT_R5G6B5
  UINT uWidth;
  UINT uHeight;
  std::vector<SDDSLevel> aLevels;  // level 0 first, each half the size of the one before
};

// Decodes a DDS file held in memory. On failure returns false and explains in sError, naming
// sSourceName and, for damaged data, the byte offset.
TOLVEK_PLATFORM_EXPORT bool DDSDecodeMemory(const void* pData, size_t nSize, const std::string& sSourceName,
                                            SDDSImage& image, std::string& sError);
// Reads and decodes a file named the Windows way (through PlatformResolvePath).
TOLVEK_PLATFORM_EXPORT bool DDSLoad(const std::string& sPath, SDDSImage& image, std::string& sError);

}  // namespace TolvekPlatform
