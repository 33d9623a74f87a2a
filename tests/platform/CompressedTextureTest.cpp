// Textures read from DXT files: kept as their blocks, locked by whole blocks, decoded where texels are asked
// for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/D3D9Texture.h"
#include "tests/support/DdsWriter.h"

namespace {

// A texture from a DDS file in memory, without a device (its levels stay on the CPU).
IDirect3DTexture9* Load(const std::string& sFile, D3DFORMAT eFormat, UINT uMipLevels = D3DX_DEFAULT,
                        UINT uWidth = D3DX_DEFAULT, D3DXIMAGE_INFO* pInfo = nullptr) {
  // Loads with no device, the given width, the default height, the given level count, no usage,
  // the asked format, the managed pool, default filters and no colour key. A failure leaves
  // pTexture null, which the callers assert against.
  IDirect3DTexture9* pTexture = nullptr;
  EXPECT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(
                        nullptr, sFile.data(), UINT(sFile.size()), uWidth, D3DX_DEFAULT, uMipLevels, 0,
                        eFormat, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, pInfo, nullptr, &pTexture));
  return pTexture;
}

// An 8 x 8 DXT1 texture whose 4 x 4 blocks show, in each quadrant of the block, colour index
// 0 (red), 1 (blue), 2 and 3 (the two mixes), with nLevelsInFile of its four levels.
const uint32_t kQuadrantIndices = 0xFAFA5050;  // rows 0-1: 0 0 1 1, rows 2-3: 2 2 3 3
// Level 0 of the 8 x 8 image takes four blocks and each smaller level takes one, all of them the
// same block. A file that declares 0 levels still gets level 0's four blocks through max, so 4
// levels give 4 + 1 + 1 + 1 = 7 blocks.
std::string QuadrantDxt1(uint32_t nLevelsInFile) {
  std::string s = MakeDdsHeader(8, 8, nLevelsInFile, kDdsDxt1);
  const std::string sBlock = MakeDxtColourBlock(0xF800, 0x001F, kQuadrantIndices);
  for (uint32_t i = 0, nBlocks = 4; i < std::max(1u, nLevelsInFile); ++i, nBlocks = 1)
    for (uint32_t b = 0; b < nBlocks; ++b) s += sBlock;
  return s;
}

// Locks the whole level read-only and reads four bytes at y times the pitch plus four bytes per
// texel, so it fits 32-bit levels only; a failed lock gives 0.
D3DCOLOR TexelAt(IDirect3DTexture9* pTexture, UINT uLevel, int x, int y) {
  D3DLOCKED_RECT locked;
  if (FAILED(pTexture->LockRect(uLevel, &locked, nullptr, D3DLOCK_READONLY))) return 0;
  D3DCOLOR c;
  std::memcpy(&c, static_cast<const BYTE*>(locked.pBits) + size_t(y) * locked.Pitch + size_t(x) * 4, 4);
  pTexture->UnlockRect(uLevel);
  return c;
}

// Red and blue are the block's two endpoint colours.
const D3DCOLOR kRed = D3DCOLOR_ARGB(255, 255, 0, 0), kBlue = D3DCOLOR_ARGB(255, 0, 0, 255);
// The mixes follow the DXT1 two-thirds rule: index 2 is 2/3 red and 1/3 blue, so 255 × 2/3 = 170
// and 255 / 3 = 85. Index 3 is the reverse.
const D3DCOLOR kRedBlue = D3DCOLOR_ARGB(255, 170, 0, 85), kBlueRed = D3DCOLOR_ARGB(255, 85, 0, 170);

}  // namespace

// Both formats must come back with their blocks untouched; DXT1 has 8 bytes per 4 x 4 block and
// DXT5 has 16.
TEST(CompressedTexture, DxtFilesKeepTheirBlocksAndLevels) {
  struct SCase {
    const SDdsPixelFormat& pf;
    D3DFORMAT eFormat;
    size_t nBlockBytes;
  };
  for (const SCase& c : {SCase{kDdsDxt1, D3DFMT_DXT1, 8}, SCase{kDdsDxt5, D3DFMT_DXT5, 16}}) {
    SCOPED_TRACE(c.pf.szFourCC);
    // 8 x 8 down to 1 x 1: 4 + 1 + 1 + 1 blocks, each byte numbered.
    std::string sBlocks;
    // Each byte differs from its neighbours (i × 7 + 1), so a byte taken from the wrong place
    // shows up.
    for (size_t i = 0; i < 7 * c.nBlockBytes; ++i) sBlocks += char(i * 7 + 1);
    const std::string sFile = MakeDdsHeader(8, 8, 4, c.pf) + sBlocks;
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* pTexture = Load(sFile, D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, &info);
    ASSERT_NE(nullptr, pTexture);
    EXPECT_EQ(c.eFormat, info.Format);
    // There are four levels, 8, 4, 2 and 1 texels wide.
    ASSERT_EQ(4u, pTexture->GetLevelCount());

    size_t nOffset = 0;
    for (UINT uLevel = 0, uSize = 8; uLevel < 4; ++uLevel, uSize /= 2) {
      D3DSURFACE_DESC desc;
      ASSERT_EQ(D3D_OK, pTexture->GetLevelDesc(uLevel, &desc));
      EXPECT_EQ(c.eFormat, desc.Format);
      EXPECT_EQ(uSize, desc.Width);
      EXPECT_EQ(uSize, desc.Height);
      IDirect3DSurface9* pSurface = nullptr;
      // A level's surface must report the same compressed format as the level's description.
      ASSERT_EQ(D3D_OK, pTexture->GetSurfaceLevel(uLevel, &pSurface));
      ASSERT_EQ(D3D_OK, pSurface->GetDesc(&desc));
      EXPECT_EQ(c.eFormat, desc.Format);
      pSurface->Release();

      // The pitch is one row of blocks; the bytes are the file's.
      const UINT nBlocksAcross = (uSize + 3) / 4;
      D3DLOCKED_RECT locked;
      ASSERT_EQ(D3D_OK, pTexture->LockRect(uLevel, &locked, nullptr, D3DLOCK_READONLY));
      // The pitch is the bytes in one row of blocks: DXT1 level 0 gives 2 × 8 = 16, and DXT5 gives
      // 2 × 16 = 32.
      EXPECT_EQ(INT(nBlocksAcross * c.nBlockBytes), locked.Pitch) << "level " << uLevel;
      const size_t nBytes = nBlocksAcross * nBlocksAcross * c.nBlockBytes;
      // The DDS header takes 128 bytes before the data, and the levels follow one another, so DXT1
      // level 1 starts at 128 + 32.
      EXPECT_EQ(sFile.substr(128 + nOffset, nBytes),
                std::string(static_cast<const char*>(locked.pBits), nBytes))
          << "level " << uLevel;
      pTexture->UnlockRect(uLevel);
      // Moves past this level's bytes; for DXT1 the levels take 32, 8, 8 and 8.
      nOffset += nBytes;
    }

    // A rectangle locks the block at its top left; it lies on block boundaries or ends at the edge.
    D3DLOCKED_RECT whole, part;
    ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &whole, nullptr, D3DLOCK_READONLY));
    const RECT rcLowerRight{4, 4, 8, 8};
    ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &part, &rcLowerRight, 0));
    // The lower right rectangle starts at block column 1, row 1, so its pointer lies one pitch
    // plus one block past the pointer for the whole level.
    EXPECT_EQ(static_cast<BYTE*>(whole.pBits) + whole.Pitch + c.nBlockBytes, part.pBits);
    EXPECT_EQ(whole.Pitch, part.Pitch);
    const RECT rcEdge{0, 0, 2, 2};
    // Level 2 is 2 x 2, so a rectangle ending at 2 ends at the edge and is allowed even though 2
    // is not a multiple of 4.
    EXPECT_EQ(D3D_OK, pTexture->LockRect(2, &part, &rcEdge, 0)) << "the whole 2 x 2 level";
    // Each rectangle has one side that is off a block boundary and not at the 8 x 8 edge: left 1,
    // top 2, right 3, bottom 6.
    for (const RECT& rc : {RECT{1, 0, 4, 4}, RECT{0, 2, 4, 4}, RECT{0, 0, 3, 4}, RECT{0, 0, 4, 6}})
      EXPECT_EQ(D3DERR_INVALIDCALL, pTexture->LockRect(0, &part, &rc, 0))
          << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    pTexture->Release();
  }
}

// Whether the loaded texture stays DXT1 or is decoded to 32 bits, and how many levels it gets,
// depends on the asked format, the level count and the size.
TEST(CompressedTexture, TexelsAreDecodedWhereTheyAreAskedFor) {
  struct SCase {
    const char* szWhat;
    uint32_t nLevelsInFile;
    D3DFORMAT eAsked;
    UINT uMipLevels, uWidth;
    D3DFORMAT eExpected;
    UINT nExpectedLevels;
  };
  // The file's own format keeps DXT1, and asking for 32 bits decodes. A file that declares 0
  // levels gets a full chain of 4 decoded levels, unless one level is asked for. A file with 2
  // levels keeps 2, asking for 2 of 4 gives 2, and width 4 instead of 8 gives one decoded level.
  const SCase aCases[] = {
      {"the file's format", 4, D3DFMT_FROM_FILE, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_DXT1, 4},
      {"32 bits asked for", 4, D3DFMT_A8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 4},
      {"levels asked of a file with none", 0, D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, 4},
      {"one level of a file with none", 0, D3DFMT_UNKNOWN, 1, D3DX_DEFAULT, D3DFMT_DXT1, 1},
      {"a part chain stays as the file has it", 2, D3DFMT_UNKNOWN, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_DXT1,
       2},
      {"fewer levels than the file's", 4, D3DFMT_UNKNOWN, 2, D3DX_DEFAULT, D3DFMT_DXT1, 2},
      {"another size", 4, D3DFMT_UNKNOWN, 1, 4, D3DFMT_A8R8G8B8, 1},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    IDirect3DTexture9* pTexture = Load(QuadrantDxt1(c.nLevelsInFile), c.eAsked, c.uMipLevels, c.uWidth);
    ASSERT_NE(nullptr, pTexture);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(D3D_OK, pTexture->GetLevelDesc(0, &desc));
    EXPECT_EQ(c.eExpected, desc.Format);
    EXPECT_EQ(c.nExpectedLevels, pTexture->GetLevelCount());
    // Texel checks run only where level 0 is 32-bit and 8 wide.
    if (desc.Format == D3DFMT_A8R8G8B8 && desc.Width == 8) {
      // (1,1) lies in rows 0-1, columns 0-1 of its block, which is index 0, red. (7,0) is column
      // 3, row 0 of the right block, which is index 1, blue.
      EXPECT_EQ(kRed, TexelAt(pTexture, 0, 1, 1));
      EXPECT_EQ(kBlue, TexelAt(pTexture, 0, 7, 0));
      // (4,3) is column 0, row 3 of its block, which is index 2; (6,7) is column 2, row 3, which
      // is index 3.
      EXPECT_EQ(kRedBlue, TexelAt(pTexture, 0, 4, 3));
      EXPECT_EQ(kBlueRed, TexelAt(pTexture, 0, 6, 7));
      // Level 1 is 4 x 4, so it holds one block whose top left is index 0.
      EXPECT_EQ(kRed, TexelAt(pTexture, 1, 0, 0)) << "level 1: one block, red at its top left";
    }
    pTexture->Release();
  }
}

// An uncompressed file keeps its own second level, even though it differs from level 0, instead of
// a level made by filtering.
TEST(CompressedTexture, AFilesOwnLevelsStandAsTheyAre) {
  // A 4 x 4 file with two of its three levels: green, then red. The full chain asked for gives the
  // file's two levels, none made from level 0.
  std::string sFile = MakeDdsHeader(4, 4, 2, kDdsArgb);
  // Level 0 holds 16 texels of 4 bytes, and level 1 holds four texels for 2 x 2; the 1 x 1 level
  // is not in the file.
  for (int i = 0; i < 16; ++i) sFile += std::string("\x00\xff\x00\xff", 4);
  for (int i = 0; i < 4; ++i) sFile += std::string("\x00\x00\xff\xff", 4);
  IDirect3DTexture9* pTexture = Load(sFile, D3DFMT_UNKNOWN);
  ASSERT_NE(nullptr, pTexture);
  // The texture has two levels, not the three a 4 x 4 chain would have, and level 1 reads red
  // rather than a filtered green.
  EXPECT_EQ(2u, pTexture->GetLevelCount());
  EXPECT_EQ(kRed, TexelAt(pTexture, 1, 1, 1));
  pTexture->Release();
}

TEST(CompressedTexture, FewerLevelsAskedTakeTheFilesFirstLevels) {
  // A 4 x 4 file with its three levels: green, red, blue. Asked for fewer levels, the texture takes
  // the file's first ones as they stand (in its format or decoded to texels, from an uncompressed
  // file and from DXT blocks); the source's information still tells of the file's three levels.
  std::string sArgb = MakeDdsHeader(4, 4, 3, kDdsArgb);
  for (int i = 0; i < 16; ++i) sArgb += std::string("\x00\xff\x00\xff", 4);
  for (int i = 0; i < 4; ++i) sArgb += std::string("\x00\x00\xff\xff", 4);
  // Level 2 is the single 1 x 1 texel.
  sArgb += std::string("\xff\x00\x00\xff", 4);
  std::string sDxt = MakeDdsHeader(4, 4, 3, kDdsDxt1);
  // With both endpoints equal and all indices 0, each block is one solid colour.
  for (uint16_t uColour : {0x07E0, 0xF800, 0x001F}) sDxt += MakeDxtColourBlock(uColour, uColour, 0);
  const D3DCOLOR kGreen = D3DCOLOR_ARGB(255, 0, 255, 0), kBlueLevel = D3DCOLOR_ARGB(255, 0, 0, 255);
  const struct {
    const char* szName;
    const std::string& sFile;
    D3DFORMAT eFormat;
    UINT uLevels;
  } aCases[] = {{"uncompressed, one level", sArgb, D3DFMT_UNKNOWN, 1},
                {"uncompressed, two levels", sArgb, D3DFMT_A8R8G8B8, 2},
                {"DXT1 kept, one level", sDxt, D3DFMT_UNKNOWN, 1},
                {"DXT1 decoded, two levels", sDxt, D3DFMT_A8R8G8B8, 2}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.szName);
    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* pTexture = Load(c.sFile, c.eFormat, c.uLevels, D3DX_DEFAULT, &info);
    ASSERT_NE(nullptr, pTexture);
    EXPECT_EQ(c.uLevels, pTexture->GetLevelCount());
    // The image information reports the file's three levels, whatever count was asked for.
    EXPECT_EQ(3u, info.MipLevels);
    // Only the DXT file loaded in its own format keeps its blocks, so there the raw bytes are
    // compared; every other case compares texels.
    const bool bBlocks = &c.sFile == &sDxt && c.eFormat == D3DFMT_UNKNOWN;
    auto Level = [&](IDirect3DTexture9* p, UINT uLevel) {  // a level's first texel, or block's bytes
      // Level 0 is read at (3,3) and the other levels at (0,0); both lie inside every solid-colour
      // level.
      if (!bBlocks) return std::to_string(TexelAt(p, uLevel, uLevel == 0 ? 3 : 0, uLevel == 0 ? 3 : 0));
      D3DLOCKED_RECT locked;
      if (FAILED(p->LockRect(uLevel, &locked, nullptr, D3DLOCK_READONLY))) return std::string();
      // Eight bytes make one DXT1 block, and each level here is one block.
      const std::string sBytes(static_cast<const char*>(locked.pBits), 8);
      p->UnlockRect(uLevel);
      return sBytes;
    };
    auto Expected = [&](UINT uLevel, D3DCOLOR colour) {
      // Level n's block sits at 128 + 8n in the file, since each of the three levels is one block.
      return bBlocks ? sDxt.substr(128 + 8 * uLevel, 8) : std::to_string(colour);
    };
    EXPECT_EQ(Expected(0, kGreen), Level(pTexture, 0));
    if (c.uLevels > 1) {
      EXPECT_EQ(Expected(1, kRed), Level(pTexture, 1));
    }
    pTexture->Release();
    // A second load of all three levels checks the last level, which is blue.
    pTexture = Load(c.sFile, c.eFormat, 3);
    ASSERT_NE(nullptr, pTexture);
    EXPECT_EQ(Expected(2, kBlueLevel), Level(pTexture, 2));
    pTexture->Release();

    // A file that ends inside a level the texture does not take is damaged all the same.
    const std::string sCut = c.sFile.substr(0, c.sFile.size() - 1);
    pTexture = nullptr;
    EXPECT_EQ(D3DXERR_INVALIDDATA,
              D3DXCreateTextureFromFileInMemoryEx(
                  nullptr, sCut.data(), UINT(sCut.size()), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, c.eFormat,
                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pTexture));
    EXPECT_EQ(nullptr, pTexture);
  }
}

// Copies between a DXT surface and a 32-bit surface: reading decodes the DXT texels, and writing
// re-encodes only the DXT blocks that the rectangle touches.
TEST(CompressedTexture, SurfaceCopiesDecodeADxtSourceAndEncodeADxtTarget) {
  IDirect3DTexture9* pDxt = Load(QuadrantDxt1(4), D3DFMT_UNKNOWN);
  IDirect3DTexture9* pTexels = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexels));
  IDirect3DSurface9 *pDxtSurface = nullptr, *pTexelSurface = nullptr;
  ASSERT_EQ(D3D_OK, pDxt->GetSurfaceLevel(0, &pDxtSurface));
  ASSERT_EQ(D3D_OK, pTexels->GetSurfaceLevel(0, &pTexelSurface));

  // The lower half of the DXT level onto the upper half of the 32-bit one, texel for texel.
  const RECT rcLower{0, 4, 8, 8}, rcUpper{0, 0, 8, 4};
  // Rows 4-7 of the DXT level land on rows 0-3 of the 32-bit level, with no filtering.
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pTexelSurface, nullptr, &rcUpper, pDxtSurface, nullptr,
                                               &rcLower, D3DX_FILTER_NONE, 0));
  // (0,0) comes from source (0,4), index 0, red; (3,1) comes from (3,5), column 3 row 1, blue;
  // (5,2) comes from column 1 row 2, index 2; (7,3) comes from column 3 row 3, index 3.
  EXPECT_EQ(kRed, TexelAt(pTexels, 0, 0, 0));
  EXPECT_EQ(kBlue, TexelAt(pTexels, 0, 3, 1));
  EXPECT_EQ(kRedBlue, TexelAt(pTexels, 0, 5, 2));
  EXPECT_EQ(kBlueRed, TexelAt(pTexels, 0, 7, 3));
  // Rows 4-7 of the new texture were never written and read 0.
  EXPECT_EQ(0u, TexelAt(pTexels, 0, 0, 4)) << "the lower half is untouched";

  // Green texels onto the upper right block of the DXT level: that block alone is encoded again.
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, pTexels->LockRect(0, &locked, nullptr, 0));
  // The 64 texels cover the whole 8 x 8 level.
  for (int i = 0; i < 64; ++i) static_cast<D3DCOLOR*>(locked.pBits)[i] = D3DCOLOR_ARGB(255, 0, 255, 0);
  pTexels->UnlockRect(0);
  // The first 32 bytes after the header are level 0's four blocks in row order: upper left, upper
  // right, lower left, lower right.
  const std::string sBefore = std::string(QuadrantDxt1(4), 128, 32);
  const RECT rcUpperRight{4, 0, 8, 4};
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pDxtSurface, nullptr, &rcUpperRight, pTexelSurface, nullptr,
                                               &rcUpperRight, D3DX_FILTER_NONE, 0));
  ASSERT_EQ(D3D_OK, pDxt->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
  const std::string sAfter(static_cast<const char*>(locked.pBits), 32);
  pDxt->UnlockRect(0);
  // Bytes 0-7 (the upper left block) and 16-31 (the lower blocks) must be unchanged, so only bytes
  // 8-15 were encoded again.
  EXPECT_EQ(sBefore.substr(0, 8), sAfter.substr(0, 8));
  EXPECT_EQ(sBefore.substr(16), sAfter.substr(16));
  // Decoding the whole level again shows green at (6,1) in the rewritten block, and red still at
  // (0,0).
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pTexelSurface, nullptr, nullptr, pDxtSurface, nullptr, nullptr,
                                               D3DX_FILTER_NONE, 0));
  EXPECT_EQ(D3DCOLOR_ARGB(255, 0, 255, 0), TexelAt(pTexels, 0, 6, 1));
  EXPECT_EQ(kRed, TexelAt(pTexels, 0, 0, 0));

  // Filling a DXT texture through a per-texel callback is refused.
  EXPECT_EQ(D3DERR_INVALIDCALL,
            D3DXFillTexture(
                pDxt, [](D3DXVECTOR4*, const D3DXVECTOR2*, const D3DXVECTOR2*, void*) {}, nullptr));
  pDxtSurface->Release();
  pTexelSurface->Release();
  pDxt->Release();
  pTexels->Release();
}

TEST(CompressedTexture, DecodedBlocksEncodeBackToThemselves) {
  // Colours and alphas that a block holds come back as the same block: DXT1 with and without
  // its transparent colour, DXT5 with eight alphas.
  std::string sAlpha = {char(200), char(40)};
  uint64_t qwAlphaIndices = 0;
  // Texel t takes alpha index t mod 8, so each of the eight alphas is used twice, in 16 × 3 = 48
  // bits.
  for (int t = 0; t < 16; ++t) qwAlphaIndices |= uint64_t(t % 8) << (3 * t);
  // The 48 bits are written as six bytes, lowest byte first.
  for (int i = 0; i < 6; ++i) sAlpha += char(qwAlphaIndices >> (8 * i));
  struct SCase {
    const char* szWhat;
    const SDdsPixelFormat& pf;
    std::string sBlock;
  };
  const SCase aCases[] = {
      {"DXT1, four colours", kDdsDxt1, MakeDxtColourBlock(0xF800, 0x001F, kQuadrantIndices)},
      {"DXT1, three colours and transparent", kDdsDxt1, MakeDxtColourBlock(0x001F, 0xF800, 0xFAFA5050)},
      {"DXT5", kDdsDxt5, sAlpha + MakeDxtColourBlock(0x07E0, 0x0010, 0x1B1B1B1B)},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    // A 4 x 4 file holds one block, and loading one level keeps it in its own format.
    const std::string sFile = MakeDdsHeader(4, 4, 0, c.pf) + c.sBlock;
    IDirect3DTexture9* pDxt = Load(sFile, D3DFMT_UNKNOWN, 1);
    IDirect3DTexture9* pTexels = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexels));
    IDirect3DSurface9 *pDxtSurface = nullptr, *pTexelSurface = nullptr;
    pDxt->GetSurfaceLevel(0, &pDxtSurface);
    pTexels->GetSurfaceLevel(0, &pTexelSurface);
    ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pTexelSurface, nullptr, nullptr, pDxtSurface, nullptr,
                                                 nullptr, D3DX_FILTER_NONE, 0));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, pDxt->LockRect(0, &locked, nullptr, 0));
    // Zeroing the block first makes sure the final bytes come from encoding and not from what was
    // already there.
    std::memset(locked.pBits, 0, c.sBlock.size());
    pDxt->UnlockRect(0);
    ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pDxtSurface, nullptr, nullptr, pTexelSurface, nullptr,
                                                 nullptr, D3DX_FILTER_NONE, 0));
    ASSERT_EQ(D3D_OK, pDxt->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
    // The encoded block must equal the file's block byte for byte.
    EXPECT_EQ(c.sBlock, std::string(static_cast<const char*>(locked.pBits), c.sBlock.size()));
    pDxt->UnlockRect(0);
    pDxtSurface->Release();
    pTexelSurface->Release();
    pDxt->Release();
    pTexels->Release();
  }
}
