// DDS reader: header checks, block decoding of DXT1/3/5, mask decoding of RGB, luminance and
// alpha formats, mip levels; and the encoding of texels into DXT blocks.
#include "d3dx-core/DDSReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/HugePages.h"

namespace TolvekPlatform {

namespace {

// The four magic bytes plus the 124-byte header, so the first mip level's data starts at byte 128.
const size_t kHeaderSize = 4 + 124;
const UINT kMaxDimension = kMaxTextureFileSide;

// Header flags and pixel-format flags.
const DWORD DDSD_MIPMAPCOUNT = 0x20000;
// Flag values as the DDS format defines them; Decode tests the pixel-format ones against the word
// at header offset 76.
const DWORD DDPF_ALPHAPIXELS = 0x1;
const DWORD DDPF_ALPHA = 0x2;
const DWORD DDPF_FOURCC = 0x4;
const DWORD DDPF_RGB = 0x40;
const DWORD DDPF_LUMINANCE = 0x20000;
// Either caps2 bit makes Decode reject the file.
const DWORD DDSCAPS2_CUBEMAP = 0x200;
const DWORD DDSCAPS2_VOLUME = 0x200000;

// A type of its own, so DDSDecodeMemory can turn the reader's own failures into an error string
// while other exceptions, apart from std::bad_alloc, pass through.
class CDDSError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Little-endian assembly byte by byte, independent of host byte order and pointer alignment.
DWORD ReadU32(const uint8_t* p) {
  return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// A pixel layout by bit masks.
struct SMaskFormat {
  D3DFORMAT eFormat;
  DWORD dwFlags;  // DDPF_RGB, DDPF_LUMINANCE or DDPF_ALPHA
  // Bits per texel; every table entry is a whole number of bytes, because DecodeMasked divides
  // this by 8.
  DWORD nBits;
  // Channel masks, zero for an absent channel; luminance formats keep the luminance mask in dwR.
  DWORD dwR, dwG, dwB, dwA;
};

// Decode takes the first entry whose flags, bit count and masks match the file; the X formats
// carry a zero alpha mask, which matches files that lack DDPF_ALPHAPIXELS.
const SMaskFormat kMaskFormats[] = {
    {D3DFMT_A8R8G8B8, DDPF_RGB, 32, 0xff0000, 0xff00, 0xff, 0xff000000},
    {D3DFMT_X8R8G8B8, DDPF_RGB, 32, 0xff0000, 0xff00, 0xff, 0},
    {D3DFMT_A8B8G8R8, DDPF_RGB, 32, 0xff, 0xff00, 0xff0000, 0xff000000},
    {D3DFMT_X8B8G8R8, DDPF_RGB, 32, 0xff, 0xff00, 0xff0000, 0},
    {D3DFMT_R8G8B8, DDPF_RGB, 24, 0xff0000, 0xff00, 0xff, 0},
    {D3DFMT_R5G6B5, DDPF_RGB, 16, 0xf800, 0x7e0, 0x1f, 0},
    {D3DFMT_A1R5G5B5, DDPF_RGB, 16, 0x7c00, 0x3e0, 0x1f, 0x8000},
    {D3DFMT_X1R5G5B5, DDPF_RGB, 16, 0x7c00, 0x3e0, 0x1f, 0},
    {D3DFMT_A4R4G4B4, DDPF_RGB, 16, 0xf00, 0xf0, 0xf, 0xf000},
    {D3DFMT_X4R4G4B4, DDPF_RGB, 16, 0xf00, 0xf0, 0xf, 0},
    {D3DFMT_L8, DDPF_LUMINANCE, 8, 0xff, 0, 0, 0},
    {D3DFMT_A8L8, DDPF_LUMINANCE, 16, 0xff, 0, 0, 0xff00},
};

// A channel of a texel by its mask, scaled to 0..255.
struct SChannel {
  DWORD dwMask = 0;
  // Position of the mask's lowest set bit.
  int nShift = 0;
  // Largest raw channel value: 0x7e0 gives shift 5 and max 63.
  DWORD dwMax = 0;

  // A zero mask returns early because the shift loop below would never find a set bit.
  explicit SChannel(DWORD dwChannelMask) : dwMask(dwChannelMask) {
    if (dwMask == 0) return;
    while (!((dwMask >> nShift) & 1)) ++nShift;
    dwMax = dwMask >> nShift;
  }

  // Rounds v · 255 / dwMax to the nearest value: a 6-bit value of 32 gives (8160 + 31) / 63 = 130,
  // and 63 gives 255. The product is widened to 64 bits before multiplying. Absent channels return
  // byDefault, which callers pass as 0 for colour and 255 for alpha.
  uint8_t Get(DWORD dwTexel, uint8_t byDefault) const {
    if (dwMask == 0) return byDefault;
    const DWORD v = (dwTexel & dwMask) >> nShift;
    return uint8_t((uint64_t(v) * 255 + dwMax / 2) / dwMax);
  }
};

struct SColor {
  uint8_t r, g, b, a;
};

// Copies each channel's top bits into its low bits, so 0 stays 0 and the maximum becomes 255: red
// 31 gives 248 | 7.
SColor Expand565(uint16_t w) {
  const uint8_t r = uint8_t((w >> 11) & 0x1f), g = uint8_t((w >> 5) & 0x3f), b = uint8_t(w & 0x1f);
  return {uint8_t((r << 3) | (r >> 2)), uint8_t((g << 2) | (g >> 4)), uint8_t((b << 3) | (b >> 2)), 255};
}

// Two thirds of a plus one third of b, rounded.
uint8_t Third(uint8_t a, uint8_t b) { return uint8_t((2 * a + b + 1) / 3); }

// The four colours of a colour block. In the three-colour mode of DXT1 (c0 <= c1) the last
// colour is transparent black; DXT3 and DXT5 always use four colours.
void BlockPalette(const uint8_t* p, bool bAllowThreeColors, SColor aPalette[4]) {
  // The mode is chosen on the raw 16-bit words, not on the expanded colours.
  const uint16_t w0 = uint16_t(p[0] | (p[1] << 8)), w1 = uint16_t(p[2] | (p[3] << 8));
  const SColor c0 = Expand565(w0), c1 = Expand565(w1);
  aPalette[0] = c0;
  aPalette[1] = c1;
  if (w0 > w1 || !bAllowThreeColors) {
    // With red ends of 255 and 0, the two blends are 170 and 85.
    aPalette[2] = {Third(c0.r, c1.r), Third(c0.g, c1.g), Third(c0.b, c1.b), 255};
    aPalette[3] = {Third(c1.r, c0.r), Third(c1.g, c0.g), Third(c1.b, c0.b), 255};
  } else {
    // The midpoint is rounded up: 255 and 0 give 128.
    aPalette[2] = {uint8_t((c0.r + c1.r + 1) / 2), uint8_t((c0.g + c1.g + 1) / 2),
                   uint8_t((c0.b + c1.b + 1) / 2), 255};
    aPalette[3] = {0, 0, 0, 0};
  }
}

// The eight alphas of a DXT5 alpha block.
void AlphaPalette(uint8_t a0, uint8_t a1, uint8_t aAlpha[8]) {
  // When a0 > a1 the block uses eight alphas, with six interpolants between the ends: with 255 and
  // 0, index 2 is (6·255 + 3) / 7 = 219. Otherwise there are four interpolants, and indices 6 and
  // 7 are fixed at 0 and 255.
  aAlpha[0] = a0;
  aAlpha[1] = a1;
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) aAlpha[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
  } else {
    for (int i = 1; i < 5; ++i) aAlpha[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
    aAlpha[6] = 0;
    aAlpha[7] = 255;
  }
}

void DecodeBlocks(D3DFORMAT eFormat, const uint8_t* pData, UINT uWidth, UINT uHeight, uint8_t* pOutTexels,
                  bool bBgra) {
  // Blocks cover the image in rows of ceil(width / 4); a 5 × 3 image has 2 × 1 blocks, and their
  // texels outside the image are skipped below.
  const UINT nBlocksX = (uWidth + 3) / 4, nBlocksY = (uHeight + 3) / 4;
  // DXT1 blocks hold colour only; DXT3 and DXT5 blocks carry 8 alpha bytes before the 8 colour
  // bytes.
  const size_t nBlockSize = eFormat == D3DFMT_DXT1 ? 8 : 16;
  for (UINT by = 0; by < nBlocksY; ++by) {
    for (UINT bx = 0; bx < nBlocksX; ++bx) {
      const uint8_t* pBlock = pData + (size_t(by) * nBlocksX + bx) * nBlockSize;
      const uint8_t* pColor = eFormat == D3DFMT_DXT1 ? pBlock : pBlock + 8;
      SColor aPalette[4];
      // The three-colour mode exists only in DXT1.
      BlockPalette(pColor, eFormat == D3DFMT_DXT1, aPalette);
      // Two bits per texel, with texel 0 in the lowest bits and texels in row-major order within
      // the block.
      const DWORD dwIndices = ReadU32(pColor + 4);
      uint8_t aAlpha[8];
      uint64_t qwAlphaBits = 0;
      if (eFormat == D3DFMT_DXT5) {
        AlphaPalette(pBlock[0], pBlock[1], aAlpha);
        // 48 bits of three-bit indices follow the two end alphas.
        for (int i = 0; i < 6; ++i) qwAlphaBits |= uint64_t(pBlock[2 + i]) << (8 * i);
      } else if (eFormat == D3DFMT_DXT3) {
        // Sixteen explicit four-bit alphas.
        for (int i = 0; i < 8; ++i) qwAlphaBits |= uint64_t(pBlock[i]) << (8 * i);
      }
      for (UINT ty = 0; ty < 4; ++ty) {
        for (UINT tx = 0; tx < 4; ++tx) {
          const UINT x = bx * 4 + tx, y = by * 4 + ty;
          if (x >= uWidth || y >= uHeight) continue;
          const UINT t = ty * 4 + tx;
          SColor c = aPalette[(dwIndices >> (2 * t)) & 3];
          if (eFormat == D3DFMT_DXT3) {
            const uint8_t a4 = uint8_t((qwAlphaBits >> (4 * t)) & 0xf);
            // Multiplying by 17 spreads 0..15 over 0..255 exactly, so 15 becomes 255.
            c.a = uint8_t(a4 * 17);
          } else if (eFormat == D3DFMT_DXT5) {
            c.a = aAlpha[(qwAlphaBits >> (3 * t)) & 7];
          }
          // Output is packed at four bytes per texel with a row stride of width × 4; bBgra swaps
          // red and blue, and DXT1 alpha comes from the palette.
          uint8_t* pOut = &pOutTexels[(size_t(y) * uWidth + x) * 4];
          pOut[0] = bBgra ? c.b : c.r;
          pOut[1] = c.g;
          pOut[2] = bBgra ? c.r : c.b;
          pOut[3] = c.a;
        }
      }
    }
  }
}

// Squared distance of two colours in R, G, B.
int Distance(const SColor& a, const SColor& b) {
  // Alpha is ignored, and ints keep negative differences correct before squaring.
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

uint16_t To565(const SColor& c) {
  // Rounds each channel to 5 or 6 bits: 255 gives 31 and 128 gives 16.
  return uint16_t(((c.r * 31 + 127) / 255) << 11 | ((c.g * 63 + 127) / 255) << 5 | ((c.b * 31 + 127) / 255));
}

// The end colours of a colour block in the order its mode needs: three colours and transparency
// need c0 <= c1, four colours c0 > c1 (or equal for one colour); and the palette they give.
void EndsAndPalette(uint16_t w0, uint16_t w1, bool bThreeColors, bool bTransparent, uint8_t aEnds[4],
                    SColor aPalette[4]) {
  // Swaps so that a transparent block stores c0 <= c1 and any other block stores c0 >= c1; equal
  // colours need no swap.
  if (bTransparent ? w0 > w1 : w0 < w1) std::swap(w0, w1);
  aEnds[0] = uint8_t(w0);
  aEnds[1] = uint8_t(w0 >> 8);
  aEnds[2] = uint8_t(w1);
  aEnds[3] = uint8_t(w1 >> 8);
  // aEnds has the layout of a block's first four bytes, so BlockPalette yields exactly the palette
  // a decoder will read back.
  BlockPalette(aEnds, bThreeColors, aPalette);
}

// Encodes sixteen texels (texel t at 4 y + x; bValid false outside the level) into a colour block:
// of every pair of the block's own colours as end colours, the pair whose palette lies nearest to
// the texels, each texel the nearest colour of that palette. With bThreeColors (DXT1) texels of
// alpha below 128 take the transparent colour.
void EncodeColourBlock(const SColor aTexels[16], const bool aValid[16], bool bThreeColors, uint8_t* pOut) {
  bool bTransparent = false;
  uint16_t aColours[16];
  int nColours = 0;
  bool aOpaque[16];
  for (int i = 0; i < 16; ++i) {
    // A texel counts as opaque if it lies in the image and, for DXT1, has an alpha of at least
    // 128; only opaque texels feed the candidate colours and the error.
    aOpaque[i] = aValid[i] && !(bThreeColors && aTexels[i].a < 128);
    bTransparent = bTransparent || (aValid[i] && !aOpaque[i]);
    const uint16_t w = To565(aTexels[i]);
    // Duplicates are dropped, so at most sixteen distinct 565 colours remain.
    if (aOpaque[i] && std::find(aColours, aColours + nColours, w) == aColours + nColours)
      aColours[nColours++] = w;
  }
  // A block with no opaque texel still needs end colours, and black serves.
  if (nColours == 0) aColours[nColours++] = 0;
  // The nearest palette colour of a texel, and its distance.
  auto Nearest = [&](const SColor& c, const SColor aPalette[4], int nPalette, int& iDistance) {
    int iBest = 0;
    iDistance = Distance(c, aPalette[0]);
    for (int k = 1; k < nPalette; ++k) {
      const int d = Distance(c, aPalette[k]);
      if (d < iDistance) {
        iDistance = d;
        iBest = k;
      }
    }
    return iBest;
  };
  uint8_t aEnds[4];
  SColor aPalette[4];
  int64_t iBestError = -1;
  uint16_t wBest0 = aColours[0], wBest1 = aColours[0];
  // Tries every pair, including a colour with itself, which is at most 136 pairs for sixteen
  // colours; it stops once a pair reproduces the texels exactly.
  for (int i = 0; i < nColours && iBestError != 0; ++i)
    for (int j = i; j < nColours && iBestError != 0; ++j) {
      EndsAndPalette(aColours[i], aColours[j], bThreeColors, bTransparent, aEnds, aPalette);
      // Index 3 is left out where it means transparent black: in DXT1 with equal ends
      // (three-colour mode), and whenever the block has transparent texels.
      const int nPalette = bThreeColors && aColours[i] == aColours[j] ? 3 : (bTransparent ? 3 : 4);
      int64_t iError = 0;
      for (int t = 0; t < 16; ++t) {
        int d = 0;
        // Transparent texels and texels outside the image add nothing to the error.
        if (aOpaque[t]) Nearest(aTexels[t], aPalette, nPalette, d);
        iError += d;
      }
      // A strict comparison keeps the earliest pair on ties.
      if (iBestError < 0 || iError < iBestError) {
        iBestError = iError;
        wBest0 = aColours[i];
        wBest1 = aColours[j];
      }
    }
  EndsAndPalette(wBest0, wBest1, bThreeColors, bTransparent, aEnds, aPalette);
  // The palette size is recomputed from the stored order, because in DXT1 c0 <= c1 means
  // three-colour mode.
  const int nPalette = bThreeColors && (aEnds[0] | aEnds[1] << 8) <= (aEnds[2] | aEnds[3] << 8) ? 3 : 4;
  DWORD dwIndices = 0;
  for (int t = 0; t < 16; ++t) {
    int d = 0;
    // Transparent texels take index 3, which is transparent black in three-colour mode; texels
    // outside the image take 0, which the decoder skips.
    const int iIndex = aOpaque[t] ? Nearest(aTexels[t], aPalette, nPalette, d) : (aValid[t] ? 3 : 0);
    dwIndices |= DWORD(iIndex) << (2 * t);
  }
  // The end colours come first, then the 32 index bits in little-endian order.
  std::memcpy(pOut, aEnds, 4);
  for (int i = 0; i < 4; ++i) pOut[4 + i] = uint8_t(dwIndices >> (8 * i));
}

// Encodes the alphas of sixteen texels into a DXT5 alpha block (end alphas the largest and the
// smallest) or a DXT3 one (four bits a texel).
void EncodeAlphaBlock(D3DFORMAT eFormat, const SColor aTexels[16], const bool aValid[16], uint8_t* pOut) {
  uint64_t qwBits = 0;
  if (eFormat == D3DFMT_DXT3) {
    // Every texel is quantised, including those outside the image, which the caller sets to 255;
    // alpha 128 becomes 8 and decodes as 136.
    for (int i = 0; i < 16; ++i) qwBits |= uint64_t((aTexels[i].a * 15 + 127) / 255) << (4 * i);
    for (int i = 0; i < 8; ++i) pOut[i] = uint8_t(qwBits >> (8 * i));
    return;
  }
  // The ends start inverted, so the first valid texel sets both.
  uint8_t a0 = 0, a1 = 255;
  for (int i = 0; i < 16; ++i)
    if (aValid[i]) {
      a0 = std::max(a0, aTexels[i].a);
      a1 = std::min(a1, aTexels[i].a);
    }
  // They are still inverted only when no texel was valid, and both ends then become 255.
  if (a0 < a1) a0 = a1 = 255;
  uint8_t aAlpha[8];
  AlphaPalette(a0, a1, aAlpha);
  for (int i = 0; i < 16; ++i) {
    int iBest = 0;
    // Equal ends give six-alpha mode with index 0 already exact, so the search is skipped;
    // otherwise ties keep the lower index. With ends of 255 and 0, alpha 219 picks index 2.
    for (int k = 1; k < 8 && a0 != a1; ++k)
      if (std::abs(aTexels[i].a - aAlpha[k]) < std::abs(aTexels[i].a - aAlpha[iBest])) iBest = k;
    qwBits |= uint64_t(iBest) << (3 * i);
  }
  // Two end alphas, then 48 index bits in little-endian order.
  pOut[0] = a0;
  pOut[1] = a1;
  for (int i = 0; i < 6; ++i) pOut[2 + i] = uint8_t(qwBits >> (8 * i));
}

// The byte of a texel that holds a channel whose mask is one whole byte; -1 for another mask.
int WholeByteOf(DWORD dwMask) {
  for (int i = 0; i < 4; ++i)
    if (dwMask == DWORD(0xff) << (8 * i)) return i;
  return -1;
}

void DecodeMasked(const SMaskFormat& format, const uint8_t* pData, SDDSLevel& level) {
  const SChannel r(format.dwR), g(format.dwG), b(format.dwB), a(format.dwA);
  const size_t nBytes = format.nBits / 8;
  const size_t nTexels = size_t(level.uWidth) * level.uHeight;
  const int iR = WholeByteOf(format.dwR), iG = WholeByteOf(format.dwG), iB = WholeByteOf(format.dwB);
  // Without an alpha mask, iA is set to nBytes only to pass the check below; that branch never
  // reads it.
  const int iA = format.dwA ? WholeByteOf(format.dwA) : int(nBytes);
  // Taken for RGB layouts whose channels are whole bytes, e.g. A8R8G8B8 with iR = 2, iG = 1, iB =
  // 0, iA = 3; 16-bit layouts such as R5G6B5 and the luminance formats use the generic loop. Both
  // paths write RGBA by index, so aRgba must already hold width × height × 4 bytes.
  if (format.dwFlags == DDPF_RGB && iR >= 0 && iG >= 0 && iB >= 0 && iA >= 0) {
    // Channels of whole bytes (the common 24- and 32-bit layouts) are the bytes themselves.
    uint8_t* pOut = level.aRgba.data();
    if (format.dwA) {
      for (size_t i = 0; i < nTexels; ++i, pData += nBytes, pOut += 4) {
        pOut[0] = pData[iR];
        pOut[1] = pData[iG];
        pOut[2] = pData[iB];
        pOut[3] = pData[iA];
      }
    } else {
      for (size_t i = 0; i < nTexels; ++i, pData += nBytes, pOut += 4) {
        pOut[0] = pData[iR];
        pOut[1] = pData[iG];
        pOut[2] = pData[iB];
        pOut[3] = 255;
      }
    }
    return;
  }
  for (size_t i = 0; i < nTexels; ++i) {
    DWORD dwTexel = 0;
    // Each texel is read little-endian from nBytes bytes.
    for (size_t k = 0; k < nBytes; ++k) dwTexel |= DWORD(pData[i * nBytes + k]) << (8 * k);
    uint8_t* pOut = &level.aRgba[i * 4];
    pOut[0] = r.Get(dwTexel, 0);
    // Luminance copies its single value into green and blue; alpha defaults to 255 when the format
    // has no alpha mask.
    pOut[1] = format.dwFlags == DDPF_LUMINANCE ? pOut[0] : g.Get(dwTexel, 0);
    pOut[2] = format.dwFlags == DDPF_LUMINANCE ? pOut[0] : b.Get(dwTexel, 0);
    pOut[3] = a.Get(dwTexel, 255);
  }
}

std::string FourCCText(DWORD dwFourCC) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const char c = char((dwFourCC >> (8 * i)) & 0xff);
    // Any unprintable byte falls back to the decimal value of the whole code.
    if (c < 32 || c > 126) return std::to_string(dwFourCC);
    s += c;
  }
  return "'" + s + "'";
}

std::string Hex(DWORD d) {
  char sz[16];
  std::snprintf(sz, sizeof(sz), "0x%X", d);
  return sz;
}

// Checks the magic and the header, picks the format, then walks the mip levels in file order; each
// failure throws CDDSError with a message naming the problem.
void Decode(const uint8_t* p, size_t nSize, SDDSImage& image, bool bKeepBlocks, UINT nDecodedLevels) {
  if (nSize < 4 || std::memcmp(p, "DDS ", 4) != 0)
    throw CDDSError("not a DDS file (it does not begin with \"DDS \")");
  if (nSize < kHeaderSize) {
    throw CDDSError("the file ends inside its header (" + std::to_string(nSize) + " of 128 bytes)");
  }
  const uint8_t* h = p + 4;
  // Offsets are relative to the header that follows the magic.
  const DWORD dwHeaderSize = ReadU32(h), dwFlags = ReadU32(h + 4);
  const UINT uHeight = ReadU32(h + 8), uWidth = ReadU32(h + 12);
  const DWORD dwMipCount = ReadU32(h + 24);
  const DWORD dwPfFlags = ReadU32(h + 76), dwFourCC = ReadU32(h + 80), dwBits = ReadU32(h + 84);
  const DWORD dwR = ReadU32(h + 88), dwG = ReadU32(h + 92), dwB = ReadU32(h + 96), dwA = ReadU32(h + 100);
  const DWORD dwCaps2 = ReadU32(h + 108);
  if (dwHeaderSize != 124)
    throw CDDSError("the header gives its size as " + std::to_string(dwHeaderSize) + " (124 expected)");
  if (uWidth == 0 || uHeight == 0 || uWidth > kMaxDimension || uHeight > kMaxDimension) {
    throw CDDSError("the image size " + std::to_string(uWidth) + " x " + std::to_string(uHeight) +
                    " is not usable");
  }
  if (dwCaps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) {
    throw CDDSError(std::string("cube maps and volume textures are not supported (") +
                    (dwCaps2 & DDSCAPS2_CUBEMAP ? "cube map" : "volume") + ")");
  }

  const SMaskFormat* pMaskFormat = nullptr;
  D3DFORMAT eFormat = D3DFMT_UNKNOWN;
  // For the DXT formats the D3DFORMAT value is the FourCC code itself, so the field is compared
  // and cast directly.
  if (dwPfFlags & DDPF_FOURCC) {
    if (dwFourCC != D3DFMT_DXT1 && dwFourCC != D3DFMT_DXT3 && dwFourCC != D3DFMT_DXT5) {
      throw CDDSError("the compressed format " + FourCCText(dwFourCC) +
                      " is not supported (DXT1, DXT3, DXT5 are)");
    }
    eFormat = D3DFORMAT(dwFourCC);
  } else {
    // Only the RGB, luminance and alpha bits choose a table row, and the alpha mask counts only
    // when DDPF_ALPHAPIXELS is set.
    const DWORD dwKind = dwPfFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA);
    const DWORD dwAlpha = (dwPfFlags & DDPF_ALPHAPIXELS) ? dwA : 0;
    for (const SMaskFormat& f : kMaskFormats) {
      // Luminance formats ignore the green and blue masks.
      if (f.dwFlags == dwKind && f.nBits == dwBits && f.dwR == dwR && f.dwA == dwAlpha &&
          (dwKind == DDPF_LUMINANCE || (f.dwG == dwG && f.dwB == dwB))) {
        pMaskFormat = &f;
        break;
      }
    }
    if (pMaskFormat == nullptr) {
      throw CDDSError("the pixel format (flags " + Hex(dwPfFlags) + ", " + std::to_string(dwBits) +
                      " bits, masks " + Hex(dwR) + " " + Hex(dwG) + " " + Hex(dwB) + " " + Hex(dwAlpha) +
                      ") is not supported");
    }
    eFormat = pMaskFormat->eFormat;
  }

  UINT nMaxLevels = 1;
  // One level per halving of the longer side down to 1, so 256 × 64 allows 9 levels.
  for (UINT uSize = uWidth > uHeight ? uWidth : uHeight; uSize > 1; uSize /= 2) ++nMaxLevels;
  // The mip count is used only when DDSD_MIPMAPCOUNT is set and the count is non-zero; otherwise
  // there is a single level.
  const UINT nLevels = (dwFlags & DDSD_MIPMAPCOUNT) && dwMipCount > 0 ? dwMipCount : 1;
  if (nLevels > nMaxLevels) {
    throw CDDSError("the header gives " + std::to_string(nLevels) + " mip levels, a " +
                    std::to_string(uWidth) + " x " + std::to_string(uHeight) + " image has at most " +
                    std::to_string(nMaxLevels));
  }

  image.eFormat = eFormat;
  image.uWidth = uWidth;
  image.uHeight = uHeight;
  image.aLevels.resize(nLevels);
  size_t nOffset = kHeaderSize;
  for (UINT i = 0; i < nLevels; ++i) {
    SDDSLevel& level = image.aLevels[i];
    // Each level halves both sides with a floor of 1, so level 7 of 256 × 64 is 2 × 1.
    level.uWidth = uWidth >> i ? uWidth >> i : 1;
    level.uHeight = uHeight >> i ? uHeight >> i : 1;
    // A DXT level is counted in whole blocks, so a 1 × 1 DXT1 level still takes 8 bytes.
    const size_t nBytes = pMaskFormat ? size_t(level.uWidth) * level.uHeight * (pMaskFormat->nBits / 8)
                                      : DXTLevelBytes(eFormat, level.uWidth, level.uHeight);
    // Compared with the bytes left rather than with nOffset + nBytes, so the sum cannot overflow;
    // nOffset never exceeds nSize because each earlier level passed this test.
    if (nBytes > nSize - nOffset) {
      throw CDDSError("byte " + std::to_string(nOffset) + ": the file ends inside mip level " +
                      std::to_string(i) + " (" + std::to_string(level.uWidth) + " x " +
                      std::to_string(level.uHeight) + ", " + std::to_string(nBytes) + " bytes needed, " +
                      std::to_string(nSize - nOffset) + " left)");
    }
    // Levels beyond nDecodedLevels are still sized and bounds-checked, so a truncated file fails
    // the same way.
    if (i >= nDecodedLevels) {
      // Not asked for: its size is checked, its data left empty.
    } else if (pMaskFormat) {
      PlatformAssignAdvised<uint8_t>(level.aRgba, size_t(level.uWidth) * level.uHeight * 4, 0);
      DecodeMasked(*pMaskFormat, p + nOffset, level);
    } else if (bKeepBlocks) {
      level.aBlocks.assign(p + nOffset, p + nOffset + nBytes);
    } else {
      PlatformAssignAdvised<uint8_t>(level.aRgba, size_t(level.uWidth) * level.uHeight * 4, 0);
      // Decoded as RGBA (bBgra false), the same order DecodeMasked writes.
      DecodeBlocks(eFormat, p + nOffset, level.uWidth, level.uHeight, level.aRgba.data(), false);
    }
    // Levels lie back to back after the header.
    nOffset += nBytes;
  }
}

}  // namespace

bool IsDXTFormat(D3DFORMAT eFormat) {
  return eFormat == D3DFMT_DXT1 || eFormat == D3DFMT_DXT3 || eFormat == D3DFMT_DXT5;
}

// Any format other than DXT1 gets 16 bytes.
size_t DXTBlockBytes(D3DFORMAT eFormat) { return eFormat == D3DFMT_DXT1 ? 8 : 16; }

size_t DXTLevelBytes(D3DFORMAT eFormat, UINT uWidth, UINT uHeight) {
  // A 10 × 10 DXT5 level is 3 × 3 blocks of 16 bytes, which is 144 bytes.
  return size_t((uWidth + 3) / 4) * ((uHeight + 3) / 4) * DXTBlockBytes(eFormat);
}

void DXTDecodeBlocks(D3DFORMAT eFormat, const uint8_t* pBlocks, UINT uWidth, UINT uHeight, uint8_t* pOut,
                     bool bBgra) {
  DecodeBlocks(eFormat, pBlocks, uWidth, uHeight, pOut, bBgra);
}

// Re-encodes only the blocks touching the rectangle [uLeft, uRight) × [uTop, uBottom), widened to
// block edges and clipped to the image: left 5 and right 9 give block columns 1 and 2, texels 4 to
// 11. Source texels are BGRA with a row stride of width × 4.
void DXTEncodeBlocks(D3DFORMAT eFormat, const uint8_t* pBgra, UINT uWidth, UINT uHeight, UINT uLeft,
                     UINT uTop, UINT uRight, UINT uBottom, uint8_t* pBlocks) {
  const UINT nBlocksX = (uWidth + 3) / 4;
  const size_t nBlockSize = DXTBlockBytes(eFormat);
  for (UINT by = uTop / 4; by < (std::min(uBottom, uHeight) + 3) / 4; ++by) {
    for (UINT bx = uLeft / 4; bx < (std::min(uRight, uWidth) + 3) / 4; ++bx) {
      SColor aTexels[16];
      bool aValid[16];
      for (UINT t = 0; t < 16; ++t) {
        const UINT x = bx * 4 + t % 4, y = by * 4 + t / 4;
        aValid[t] = x < uWidth && y < uHeight;
        const uint8_t* p = aValid[t] ? pBgra + (size_t(y) * uWidth + x) * 4 : nullptr;
        // Texels outside the image become opaque black and are marked invalid.
        aTexels[t] = p ? SColor{p[2], p[1], p[0], p[3]} : SColor{0, 0, 0, 255};
      }
      uint8_t* pBlock = pBlocks + (size_t(by) * nBlocksX + bx) * nBlockSize;
      // Alpha goes in the first 8 bytes of a DXT3 or DXT5 block and colour after it; DXT1 blocks
      // hold colour only.
      if (eFormat != D3DFMT_DXT1) EncodeAlphaBlock(eFormat, aTexels, aValid, pBlock);
      EncodeColourBlock(aTexels, aValid, eFormat == D3DFMT_DXT1,
                        eFormat == D3DFMT_DXT1 ? pBlock : pBlock + 8);
    }
  }
}

bool DDSDecodeMemory(const void* pData, size_t nSize, const std::string& sSourceName, SDDSImage& image,
                     std::string& sError, bool bKeepBlocks, UINT nDecodedLevels) {
  // Both outputs are reset first, so a failure never leaves data from an earlier call.
  image = SDDSImage();
  sError.clear();
  try {
    Decode(static_cast<const uint8_t*>(pData), nSize, image, bKeepBlocks, nDecodedLevels);
    return true;
  } catch (const CDDSError& e) {
    // The message is prefixed with sSourceName; other exception types propagate to the caller.
    sError = sSourceName + ": " + e.what();
  } catch (const std::bad_alloc&) {
    sError = sSourceName + ": not enough memory to decode the image";
  }
  // Levels filled before the failure are discarded, so callers see either a whole image or an
  // empty one.
  image = SDDSImage();
  return false;
}

}  // namespace TolvekPlatform
