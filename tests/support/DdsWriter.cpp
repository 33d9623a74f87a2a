// Writer of DDS files for tests of textures: any header, or a whole uncompressed 32-bit file; DXT blocks.
#include "tests/support/DdsWriter.h"

namespace {

void Put32(std::string& s, uint32_t d) {
  for (int i = 0; i < 4; ++i) s += char((d >> (8 * i)) & 0xff);
}

}  // namespace

std::string MakeDdsHeader(uint32_t uWidth, uint32_t uHeight, uint32_t nMips, const SDdsPixelFormat& pf,
                          uint32_t dwCaps2) {
  std::string s = "DDS ";
  Put32(s, 124);
  Put32(s, 0x1007 | (nMips ? 0x20000 : 0));  // caps, height, width, pixel format, mip count
  Put32(s, uHeight);
  Put32(s, uWidth);
  Put32(s, 0);  // pitch or linear size
  Put32(s, 0);  // depth
  Put32(s, nMips);
  for (int i = 0; i < 11; ++i) Put32(s, 0);
  Put32(s, 32);
  Put32(s, pf.dwFlags);
  s += pf.szFourCC ? std::string(pf.szFourCC, 4) : std::string(4, '\0');
  Put32(s, pf.nBits);
  Put32(s, pf.dwR);
  Put32(s, pf.dwG);
  Put32(s, pf.dwB);
  Put32(s, pf.dwA);
  Put32(s, 0x1000 | (nMips > 1 ? 0x400008 : 0));  // texture, and complex with mip levels
  Put32(s, dwCaps2);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  return s;
}

std::string MakeArgbDds(uint32_t uWidth, uint32_t uHeight, const std::vector<uint32_t>& texels) {
  std::string s = MakeDdsHeader(uWidth, uHeight, 0, kDdsArgb);
  for (uint32_t texel : texels) Put32(s, texel);
  return s;
}

std::string MakeDxtColourBlock(uint16_t wColour0, uint16_t wColour1, uint32_t dwIndices) {
  std::string s;
  Put32(s, uint32_t(wColour0) | (uint32_t(wColour1) << 16));
  Put32(s, dwIndices);
  return s;
}
