// Writer of DDS files for tests of textures: any header, or a whole uncompressed 32-bit file; DXT blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pixel format of a DDS header: flags, four-character code (null for none), bits and masks.
struct SDdsPixelFormat {
  uint32_t dwFlags;
  const char* szFourCC;
  uint32_t nBits, dwR, dwG, dwB, dwA;
};

const uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40, DDPF_LUMINANCE = 0x20000;
// 32 bits per texel, alpha, red, green, blue from the highest byte down (D3DCOLOR).
const SDdsPixelFormat kDdsArgb = {
    DDPF_RGB | DDPF_ALPHAPIXELS, nullptr, 32, 0xff0000, 0xff00, 0xff, 0xff000000};

// DXT1 and DXT5 blocks (four-character codes).
const SDdsPixelFormat kDdsDxt1 = {DDPF_FOURCC, "DXT1", 0, 0, 0, 0, 0};
const SDdsPixelFormat kDdsDxt5 = {DDPF_FOURCC, "DXT5", 0, 0, 0, 0, 0};

// "DDS " and the 124-byte header; a mip count of 0 leaves out the mip-count flag.
std::string MakeDdsHeader(uint32_t uWidth, uint32_t uHeight, uint32_t nMips, const SDdsPixelFormat& pf,
                          uint32_t dwCaps2 = 0);

// A whole DDS file of uWidth x uHeight 32-bit texels (D3DCOLOR values, row by row from the top)
// and no mip levels.
std::string MakeArgbDds(uint32_t uWidth, uint32_t uHeight, const std::vector<uint32_t>& texels);

// One DXT colour block: two RGB565 end colours and sixteen 2-bit indices, texel (x, y) at bit
// 2 x (4 y + x). A DXT5 block is eight bytes of alpha before it.
std::string MakeDxtColourBlock(uint16_t wColour0, uint16_t wColour1, uint32_t dwIndices);
