// DDS reader: tiny files built in code, decoded texels against hand-computed values.
#include <gtest/gtest.h>

#include "d3dx-core/DDSReader.h"
#include "tests/support/DdsWriter.h"

using namespace TolvekPlatform;

namespace {

// Each int is narrowed to a char, so tests can write byte values 0 to 255 directly.
std::string Bytes(std::initializer_list<int> aBytes) {
  std::string s;
  for (int b : aBytes) s += char(b);
  return s;
}

// FourCC formats carry no bit count or masks, so those fields are zero.
const SDdsPixelFormat kDxt1 = {DDPF_FOURCC, "DXT1", 0, 0, 0, 0, 0};
const SDdsPixelFormat kDxt3 = {DDPF_FOURCC, "DXT3", 0, 0, 0, 0, 0};
const SDdsPixelFormat kDxt5 = {DDPF_FOURCC, "DXT5", 0, 0, 0, 0, 0};

// A failed decode records a test failure and still returns the empty image, so the caller's checks
// go on.
SDDSImage Decode(const std::string& sFile) {
  SDDSImage image;
  std::string sError;
  EXPECT_TRUE(DDSDecodeMemory(sFile.data(), sFile.size(), "test.dds", image, sError)) << sError;
  return image;
}

// Levels hold 4 bytes of R, G, B, A per texel, row by row from the top; at() throws rather than
// reading past the level.
std::vector<int> Texel(const SDDSLevel& level, UINT x, UINT y) {
  const uint8_t* p = &level.aRgba.at((size_t(y) * level.uWidth + x) * 4);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(DDSReader, UncompressedFormatsDecodeByMasks) {
  struct SCase {
    const char* szName;
    SDdsPixelFormat pf;
    D3DFORMAT eFormat;
    std::string sTexels;  // two texels
    std::vector<int> aFirst, aSecond;
  };
  // Each file is a 2 x 1 image without mips. Multi-byte texels are little-endian, so the A4R4G4B4
  // bytes 0x34 0x12 make 0x1234: alpha 1, red 2, green 3 and blue 4, each widened times 17 to 17,
  // 34, 51 and 68. A format with no alpha mask decodes with alpha 255.
  const SCase aCases[] = {
      {"A8R8G8B8",
       kDdsArgb,
       D3DFMT_A8R8G8B8,
       Bytes({0x10, 0x20, 0x30, 0x40, 0, 0, 0xff, 0xff}),
       {0x30, 0x20, 0x10, 0x40},
       {255, 0, 0, 255}},
      {"X8R8G8B8",
       {DDPF_RGB, nullptr, 32, 0xff0000, 0xff00, 0xff, 0},
       D3DFMT_X8R8G8B8,
       Bytes({0x10, 0x20, 0x30, 0x00, 1, 2, 3, 4}),
       {0x30, 0x20, 0x10, 255},
       {3, 2, 1, 255}},
      {"A8B8G8R8",
       {DDPF_RGB | DDPF_ALPHAPIXELS, nullptr, 32, 0xff, 0xff00, 0xff0000, 0xff000000},
       D3DFMT_A8B8G8R8,
       Bytes({0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}),
       {0x10, 0x20, 0x30, 0x40},
       {1, 2, 3, 4}},
      {"R8G8B8",
       {DDPF_RGB, nullptr, 24, 0xff0000, 0xff00, 0xff, 0},
       D3DFMT_R8G8B8,
       Bytes({0x10, 0x20, 0x30, 7, 8, 9}),
       {0x30, 0x20, 0x10, 255},
       {9, 8, 7, 255}},
      // 0xF800 pure red; 0x8410 has red 16 of 31 (132), green 32 of 63 (130), blue 16 of 31.
      {"R5G6B5",
       {DDPF_RGB, nullptr, 16, 0xf800, 0x7e0, 0x1f, 0},
       D3DFMT_R5G6B5,
       Bytes({0x00, 0xf8, 0x10, 0x84}),
       {255, 0, 0, 255},
       {132, 130, 132, 255}},
      {"A1R5G5B5",
       {DDPF_RGB | DDPF_ALPHAPIXELS, nullptr, 16, 0x7c00, 0x3e0, 0x1f, 0x8000},
       D3DFMT_A1R5G5B5,
       Bytes({0x00, 0xfc, 0xe0, 0x03}),
       {255, 0, 0, 255},
       {0, 255, 0, 0}},
      {"A4R4G4B4",
       {DDPF_RGB | DDPF_ALPHAPIXELS, nullptr, 16, 0xf00, 0xf0, 0xf, 0xf000},
       D3DFMT_A4R4G4B4,
       Bytes({0x34, 0x12, 0xf0, 0x0f}),
       {34, 51, 68, 17},
       {255, 255, 0, 0}},
      {"L8",
       {DDPF_LUMINANCE, nullptr, 8, 0xff, 0, 0, 0},
       D3DFMT_L8,
       Bytes({0x80, 0xff}),
       {128, 128, 128, 255},
       {255, 255, 255, 255}},
      {"A8L8",
       {DDPF_LUMINANCE | DDPF_ALPHAPIXELS, nullptr, 16, 0xff, 0, 0, 0xff00},
       D3DFMT_A8L8,
       Bytes({0x40, 0x80, 0x00, 0xff}),
       {64, 64, 64, 128},
       {0, 0, 0, 255}},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    const SDDSImage image = Decode(MakeDdsHeader(2, 1, 0, c.pf) + c.sTexels);
    EXPECT_EQ(c.eFormat, image.eFormat);
    // A mip count of 0 still yields the single top level.
    ASSERT_EQ(1u, image.aLevels.size());
    EXPECT_EQ(c.aFirst, Texel(image.aLevels[0], 0, 0));
    EXPECT_EQ(c.aSecond, Texel(image.aLevels[0], 1, 0));
  }
}

// The file holds B, G, R, A, so the bytes 0, 0, 255, 255 are red.
TEST(DDSReader, FirstRowIsTheTopOfTheImage) {
  // 1 x 2: red on the first row of the file, blue on the second.
  const SDDSImage image = Decode(MakeDdsHeader(1, 2, 0, kDdsArgb) + Bytes({0, 0, 255, 255, 255, 0, 0, 255}));
  EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), Texel(image.aLevels[0], 0, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), Texel(image.aLevels[0], 0, 1));
}

// A DXT1 block is two 16-bit colours and then 2-bit indices, texel 0 in the lowest bits. 0xE4 is
// 11 10 01 00, so texels 0 to 3 take indices 0, 1, 2 and 3. With white over black, index 2 is (2 *
// 255 + 0) / 3 = 170 and index 3 is (255 + 2 * 0) / 3 = 85.
TEST(DDSReader, Dxt1BlocksInFourAndThreeColourModes) {
  // Block 0: c0 white > c1 black, texels 0..3 take indices 0, 1, 2, 3.
  // Block 1: c0 black <= c1 white, texels 0..3 take indices 0, 1, 2, 3 (3 = transparent).
  // A 5 x 3 image needs two blocks side by side; texel (4, 2) is texel 8 of block 1 (index 0).
  const std::string sBlocks = Bytes({0xff, 0xff, 0x00, 0x00, 0xe4, 0x00, 0x00, 0x00,  //
                                     0x00, 0x00, 0xff, 0xff, 0xe4, 0x00, 0x00, 0x00});
  // Width 5 needs two 4-wide blocks and height 3 one block row, so 16 bytes cover the level.
  const SDDSImage image = Decode(MakeDdsHeader(5, 3, 0, kDxt1) + sBlocks);
  EXPECT_EQ(D3DFMT_DXT1, image.eFormat);
  const SDDSLevel& level = image.aLevels.at(0);
  EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), Texel(level, 0, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(level, 1, 0));
  EXPECT_EQ((std::vector<int>{170, 170, 170, 255}), Texel(level, 2, 0));
  EXPECT_EQ((std::vector<int>{85, 85, 85, 255}), Texel(level, 3, 0));
  // Column 4 begins block 1, whose index 0 is its c0, black.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(level, 4, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(level, 4, 2));
  // Three-colour mode: index 2 is the midpoint, index 3 transparent black.
  const SDDSImage image3 = Decode(MakeDdsHeader(4, 4, 0, kDxt1) + sBlocks.substr(8));
  EXPECT_EQ((std::vector<int>{128, 128, 128, 255}), Texel(image3.aLevels[0], 2, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Texel(image3.aLevels[0], 3, 0));
}

// A DXT3 block is 64 bits of 4-bit alpha followed by a colour block. 0x8F gives texel 0 the nibble
// F (255) and texel 1 the nibble 8, widened to 8 * 17 = 136; texel 3's colour index 3 is (0 + 2 *
// 255) / 3 = 170.
TEST(DDSReader, Dxt3AndDxt5Alpha) {
  // DXT3: alpha nibbles F, 8, 0 for texels 0..2; the colour block always has four colours,
  // so index 3 with c0 <= c1 is two thirds white, not transparent.
  const std::string sDxt3 = Bytes({0x8f, 0x00, 0, 0, 0, 0, 0, 0,  //
                                   0x00, 0x00, 0xff, 0xff, 0xc0, 0x00, 0x00, 0x00});
  const SDDSImage dxt3 = Decode(MakeDdsHeader(4, 4, 0, kDxt3) + sDxt3);
  EXPECT_EQ(D3DFMT_DXT3, dxt3.eFormat);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), Texel(dxt3.aLevels[0], 0, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 136}), Texel(dxt3.aLevels[0], 1, 0));
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Texel(dxt3.aLevels[0], 2, 0));
  EXPECT_EQ((std::vector<int>{170, 170, 170, 0}), Texel(dxt3.aLevels[0], 3, 0));

  // DXT5 with a0 = 255 > a1 = 0: texels 0..3 take alpha indices 0, 1, 2, 7 (bits 0x0E88).
  const std::string sColour = Bytes({0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0});
  const SDDSImage dxt5 =
      Decode(MakeDdsHeader(4, 4, 0, kDxt5) + Bytes({255, 0, 0x88, 0x0e, 0, 0, 0, 0}) + sColour);
  EXPECT_EQ(D3DFMT_DXT5, dxt5.eFormat);
  EXPECT_EQ(255, Texel(dxt5.aLevels[0], 0, 0)[3]);
  EXPECT_EQ(0, Texel(dxt5.aLevels[0], 1, 0)[3]);
  EXPECT_EQ(219, Texel(dxt5.aLevels[0], 2, 0)[3]);  // (6 * 255 + 0) / 7
  EXPECT_EQ(36, Texel(dxt5.aLevels[0], 3, 0)[3]);   // (255 + 6 * 0) / 7
  // a0 = 0 <= a1 = 255: six alphas, then 0 and 255.
  const SDDSImage dxt5b =
      Decode(MakeDdsHeader(4, 4, 0, kDxt5) + Bytes({0, 255, 0x88, 0x0e, 0, 0, 0, 0}) + sColour);
  EXPECT_EQ(51, Texel(dxt5b.aLevels[0], 2, 0)[3]);  // (4 * 0 + 255) / 5
  EXPECT_EQ(255, Texel(dxt5b.aLevels[0], 3, 0)[3]);
  // Index 7 in the six-alpha mode is 255, and the colour block stays plain white.
  EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), Texel(dxt5b.aLevels[0], 3, 0));
}

TEST(DDSReader, MipLevelsFollowEachOther) {
  // 4 x 2, 2 x 1, 1 x 1: each level filled with its own grey.
  std::string sFile = MakeDdsHeader(4, 2, 3, kDdsArgb);
  // Level sizes run 4 x 2, 2 x 1, 1 x 1, so the texel count goes 8, 2, 1; each level's grey is 10
  // times its number plus one.
  for (int nLevel = 0, nTexels = 8; nLevel < 3; ++nLevel, nTexels = nTexels == 8 ? 2 : 1) {
    for (int i = 0; i < nTexels; ++i)
      sFile += Bytes({10 * (nLevel + 1), 10 * (nLevel + 1), 10 * (nLevel + 1), 255});
  }
  const SDDSImage image = Decode(sFile);
  EXPECT_EQ(4u, image.uWidth);
  EXPECT_EQ(2u, image.uHeight);
  ASSERT_EQ(3u, image.aLevels.size());
  EXPECT_EQ(2u, image.aLevels[1].uWidth);
  EXPECT_EQ(1u, image.aLevels[1].uHeight);
  EXPECT_EQ(1u, image.aLevels[2].uWidth);
  EXPECT_EQ(20, Texel(image.aLevels[1], 1, 0)[0]);
  EXPECT_EQ(30, Texel(image.aLevels[2], 0, 0)[0]);

  // Without the mip-count flag the count field is ignored.
  std::string sNoFlag = MakeDdsHeader(4, 2, 0, kDdsArgb);
  // The offset skips the 4-byte magic and reaches the mip count field 24 bytes into the header,
  // whose flags were written for no mips.
  sNoFlag[4 + 24] = 3;
  EXPECT_EQ(1u, Decode(sNoFlag + sFile.substr(128)).aLevels.size());

  // A DXT1 chain down to 1 x 1 still takes whole 8-byte blocks per level.
  const SDDSImage dxt = Decode(MakeDdsHeader(8, 8, 4, kDxt1) + std::string(8 * 4 + 8 + 8 + 8, '\0'));
  EXPECT_EQ(4u, dxt.aLevels.size());
}

TEST(DDSReader, DamagedOrUnsupportedFilesFailWithAReason) {
  // A 4 x 4 ARGB level needs 64 bytes; only 60 follow the 128-byte header.
  std::string sTruncatedLevel = MakeDdsHeader(4, 4, 0, kDdsArgb) + std::string(60, '\0');
  std::string sBadHeaderSize = MakeDdsHeader(4, 4, 0, kDdsArgb) + std::string(64, '\0');
  // Byte 4 is the header's size field, just after the magic.
  sBadHeaderSize[4] = 100;
  struct SCase {
    const char* szName;
    std::string sFile;
    const char* szExpected;
  };
  // Each case is matched by a fragment of its message; a 4 x 4 image has at most the three levels
  // 4, 2 and 1.
  const SCase aCases[] = {
      {"not DDS", "PNG pretending", "not a DDS file"},
      {"short header", MakeDdsHeader(4, 4, 0, kDdsArgb).substr(0, 60), "ends inside its header"},
      {"header size", sBadHeaderSize, "gives its size as 100"},
      {"zero width", MakeDdsHeader(0, 4, 0, kDdsArgb), "4 is not usable"},
      {"cube map", MakeDdsHeader(4, 4, 0, kDdsArgb, 0x200) + std::string(64 * 6, '\0'), "cube map"},
      {"DXT2", MakeDdsHeader(4, 4, 0, {DDPF_FOURCC, "DXT2", 0, 0, 0, 0, 0}) + std::string(16, '\0'),
       "'DXT2' is not supported"},
      {"DX10", MakeDdsHeader(4, 4, 0, {DDPF_FOURCC, "DX10", 0, 0, 0, 0, 0}) + std::string(100, '\0'),
       "'DX10' is not supported"},
      {"unknown masks",
       MakeDdsHeader(1, 1, 0, {DDPF_RGB, nullptr, 32, 0x3ff, 0xffc00, 0x3ff00000, 0}) + std::string(4, '\0'),
       "masks 0x3FF 0xFFC00 0x3FF00000 0x0) is not supported"},
      {"too many mip levels", MakeDdsHeader(4, 4, 4, kDdsArgb) + std::string(100, '\0'),
       "4 mip levels, a 4 x 4 image has at most 3"},
      {"truncated level", sTruncatedLevel,
       "byte 128: the file ends inside mip level 0 (4 x 4, 64 bytes needed, 60 left)"},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    SDDSImage image;
    std::string sError;
    EXPECT_FALSE(DDSDecodeMemory(c.sFile.data(), c.sFile.size(), "bad.dds", image, sError));
    EXPECT_EQ(0u, image.aLevels.size());
    // Every error starts with the file name given to the decoder, then a colon.
    EXPECT_EQ(0u, sError.find("bad.dds: ")) << sError;
    EXPECT_NE(std::string::npos, sError.find(c.szExpected)) << sError;
  }

  // A mipmapped DXT5 file cut anywhere fails.
  const std::string sFull = MakeDdsHeader(8, 8, 4, kDxt5) + std::string(16 * 4 + 16 * 3, '\x5a');
  Decode(sFull);
  for (size_t n = 0; n < sFull.size(); ++n) {
    SDDSImage image;
    std::string sError;
    ASSERT_FALSE(DDSDecodeMemory(sFull.data(), n, "cut.dds", image, sError)) << n;
  }
}

// Each texel stores B = x & 0xFF, G = y & 0xFF, R = x >> 8 and A = size >> 9 (2 for the top level,
// 1 for the next), so (1023, 0x234) reads back as R 3, G 0x34, B 0xFF, A 2.
TEST(DDSReader, LargeLevelsDecodeWholeAndOnlyTheLevelsAskedForAreDecoded) {
  // 1024 x 1024 (4 MB of texels, the size whose memory is taken in huge pages) and its 512 x 512
  // level; each texel's bytes tell where it lies.
  std::string sFile = MakeDdsHeader(1024, 1024, 2, kDdsArgb);
  for (UINT uSize : {1024u, 512u})
    for (UINT y = 0; y < uSize; ++y)
      for (UINT x = 0; x < uSize; ++x)
        sFile += Bytes({int(x & 0xff), int(y & 0xff), int(x >> 8), int(uSize >> 9)});
  // UINT(-1) asks for every level; 1 asks for the top level only.
  for (UINT nAsked : {UINT(-1), 1u}) {
    SCOPED_TRACE(nAsked);
    SDDSImage image;
    std::string sError;
    ASSERT_TRUE(DDSDecodeMemory(sFile.data(), sFile.size(), "big.dds", image, sError, false, nAsked))
        << sError;
    // Levels not decoded are still listed with their sizes, but their texel arrays stay empty.
    ASSERT_EQ(2u, image.aLevels.size()) << "every level is listed";
    const SDDSLevel& top = image.aLevels[0];
    ASSERT_EQ(size_t(1024) * 1024 * 4, top.aRgba.size());
    // B, G, R, A in the file: R = x >> 8, G = y, B = x, A = 2 (level 0).
    EXPECT_EQ((std::vector<int>{0, 0, 0, 2}), Texel(top, 0, 0));
    EXPECT_EQ((std::vector<int>{3, 0x34, 0xff, 2}), Texel(top, 1023, 0x234));
    EXPECT_EQ((std::vector<int>{3, 0xff, 0xff, 2}), Texel(top, 1023, 1023));
    const SDDSLevel& next = image.aLevels[1];
    EXPECT_EQ(512u, next.uWidth);
    EXPECT_EQ(512u, next.uHeight);
    if (nAsked == 1) {
      EXPECT_TRUE(next.aRgba.empty());
    } else {
      EXPECT_EQ((std::vector<int>{1, 0xff, 0xff, 1}), Texel(next, 511, 511));
    }
    // A file cut inside the level not decoded is damaged all the same.
    EXPECT_FALSE(DDSDecodeMemory(sFile.data(), sFile.size() - 1, "big.dds", image, sError, false, nAsked));
    EXPECT_NE(std::string::npos, sError.find("ends inside mip level 1")) << sError;
  }
}
