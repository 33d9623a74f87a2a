// DDS reader: 2D textures in DXT1, DXT3, DXT5 and the uncompressed RGB, luminance and alpha
// formats, with their mip levels, decoded to RGBA8 images with the file's format kept, or with a
// DXT file's blocks kept as they stand; and the decoding and encoding of DXT blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/D3D9Types.h"

namespace TolvekPlatform {

// The longest side of a texture read from a file, DDS or picture.
constexpr UINT kMaxTextureFileSide = 16384;

// One mip level: rows from the top of the image down, four bytes per texel (R, G, B, A).
// Formats without alpha give A = 255; luminance gives R = G = B. A DXT level read with its blocks
// kept has aBlocks (the file's 4 x 4 blocks, rows of blocks from the top) and no aRgba.
struct SDDSLevel {
  UINT uWidth;
  UINT uHeight;
  std::vector<uint8_t> aRgba;
  std::vector<uint8_t> aBlocks;
};

struct SDDSImage {
  D3DFORMAT eFormat;  // the format the file stores, such as D3DFMT_DXT1 or D3DFMT_R5G6B5
  UINT uWidth;
  UINT uHeight;
  std::vector<SDDSLevel> aLevels;  // level 0 first, each half the size of the one before
};

// Decodes a DDS file held in memory. On failure returns false and explains in sError, naming
// sSourceName and, for damaged data, the byte offset. With bKeepBlocks the levels of a DXT file
// keep their blocks instead of being decoded. Only the first nDecodedLevels levels are decoded (or
// keep their blocks); the levels after them are checked against the file's size as well and listed
// with their sizes, their data left empty.
bool DDSDecodeMemory(const void* pData, size_t nSize, const std::string& sSourceName, SDDSImage& image,
                     std::string& sError, bool bKeepBlocks = false, UINT nDecodedLevels = UINT(-1));

// True for D3DFMT_DXT1, D3DFMT_DXT3 and D3DFMT_DXT5, the block formats the layer keeps.
bool IsDXTFormat(D3DFORMAT eFormat);
// Bytes of one 4 x 4 block of a DXT format: 8 for DXT1, 16 for DXT3 and DXT5.
size_t DXTBlockBytes(D3DFORMAT eFormat);
// Bytes of the blocks of a uWidth x uHeight level of a DXT format (partial blocks count whole).
size_t DXTLevelBytes(D3DFORMAT eFormat, UINT uWidth, UINT uHeight);
// Decodes the blocks of a uWidth x uHeight level of a DXT format into pOut, uWidth x 4 bytes a row
// from the top: B, G, R, A per texel with bBgra (a texture's texels), else R, G, B, A.
void DXTDecodeBlocks(D3DFORMAT eFormat, const uint8_t* pBlocks, UINT uWidth, UINT uHeight, uint8_t* pOut,
                     bool bBgra);

// Encodes the blocks of a DXT level in pBlocks that hold any texel of the rectangle [uLeft, uRight) x
// [uTop, uBottom) from pBgra, the whole uWidth x uHeight level's texels as DXTDecodeBlocks gives them
// (B, G, R, A); the level's other blocks are left as they are.
void DXTEncodeBlocks(D3DFORMAT eFormat, const uint8_t* pBgra, UINT uWidth, UINT uHeight, UINT uLeft,
                     UINT uTop, UINT uRight, UINT uBottom, uint8_t* pBlocks);

}  // namespace TolvekPlatform
