// Texture creation from image files and memory: DDS through the layer's reader (DXT files kept as blocks
// where the caller keeps the file's format), other images through Qt.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/D3D9Texture.h"
#include "platform/HugePages.h"
#include "platform/PathResolution.h"
#include "platform/Win32Core.h"
#include "d3d/CTexture9.h"
#include "posix/RegularFileReading.h"
#include "d3dx-core/DDSReader.h"

using namespace TolvekPlatform;

namespace {

// A decoded image: levels of B, G, R, A texels, level 0 first; or of a DXT file's blocks, as they
// stand in the file, when eBlocks names their format.
struct SImage {
  std::vector<CTexture9::SLevel> aLevels;
  bool bAlpha = true;
  D3DFORMAT eBlocks = D3DFMT_UNKNOWN;
  D3DXIMAGE_INFO info{};
};

// A picture decoded through Qt takes four bytes a texel, and a small compressed file can claim
// gigabytes: beside the longest side of a DDS file, the picture may hold at most this many texels
// (8192 x 8192, 256 MB decoded).
constexpr uint64_t kMaxPictureTexels = uint64_t(8192) * 8192;

// The largest texture file read: a DDS file of the longest sides the reader takes, four bytes a
// texel, with its smaller levels (together less than a third of the first) and its header.
constexpr uint64_t kMaxTextureFileBytes =
    uint64_t(kMaxTextureFileSide) * kMaxTextureFileSide * 4 * 4 / 3 + 4096;

// The formats of Qt's decoders that texture files come in: BMP, JPEG, PNG and the portable pixmaps.
bool IsTextureFileFormat(const QByteArray& format) {
  for (const char* sz : {"bmp", "jpeg", "jpg", "png", "ppm", "pgm", "pbm"})
    if (format == sz) return true;
  return false;
}

bool IsDDS(const void* pData, size_t nSize) { return nSize >= 4 && std::memcmp(pData, "DDS ", 4) == 0; }

D3DXIMAGE_FILEFORMAT FileFormat(const void* pData, size_t nSize) {
  const unsigned char* p = static_cast<const unsigned char*>(pData);
  if (nSize >= 2 && p[0] == 'B' && p[1] == 'M') return D3DXIFF_BMP;
  if (nSize >= 4 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return D3DXIFF_PNG;
  if (nSize >= 2 && p[0] == 0xFF && p[1] == 0xD8) return D3DXIFF_JPG;
  return D3DXIFF_TGA;
}

bool FormatHasAlpha(D3DFORMAT e) {
  switch (e) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_L8:
    case D3DFMT_DXT1:
      return false;  // DXT1's one-bit alpha is kept in the texels all the same
    default:
      return true;
  }
}

// With bKeepBlocks a DXT file's levels keep their blocks. Of a DDS file's levels only the first
// nDecodedLevels are decoded; the others are listed with their sizes and no texels.
bool Decode(const void* pData, size_t nSize, const std::string& sName, bool bKeepBlocks, UINT nDecodedLevels,
            SImage& image, std::string& sError) {
  if (IsDDS(pData, nSize)) {
    SDDSImage dds;
    if (!DDSDecodeMemory(pData, nSize, sName, dds, sError, bKeepBlocks, nDecodedLevels)) return false;
    if (IsDXTFormat(dds.eFormat) && bKeepBlocks) image.eBlocks = dds.eFormat;
    for (SDDSLevel& level : dds.aLevels) {
      if (image.eBlocks != D3DFMT_UNKNOWN) {
        image.aLevels.push_back(CTexture9::SLevel{level.uWidth, level.uHeight, std::move(level.aBlocks)});
        continue;
      }
      CTexture9::SLevel out{level.uWidth, level.uHeight, std::move(level.aRgba)};
      for (size_t i = 0; i + 3 < out.aTexels.size(); i += 4) std::swap(out.aTexels[i], out.aTexels[i + 2]);
      image.aLevels.push_back(std::move(out));
    }
    image.bAlpha = FormatHasAlpha(dds.eFormat) || dds.eFormat == D3DFMT_DXT1;
    image.info = D3DXIMAGE_INFO{dds.uWidth,  dds.uHeight,      1,          UINT(dds.aLevels.size()),
                                dds.eFormat, D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    return !image.aLevels.empty();
  }
  if (nSize > size_t(std::numeric_limits<int>::max())) {
    sError = sName + ": the file is too large for a picture";
    return false;
  }
  // The size the picture's header gives is checked before anything is decoded.
  QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(pData), int(nSize));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The picture formats a texture file can be: other decoders (a GIF's frames may decode far larger
  // than its header says) are not asked.
  if (!IsTextureFileFormat(reader.format())) {
    sError = sName + ": not an image the texture loader knows";
    return false;
  }
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    sError = sName + ": not an image the texture loader knows";
    return false;
  }
  const uint64_t uTexels = uint64_t(size.width()) * uint64_t(size.height());
  if (UINT(size.width()) > kMaxTextureFileSide || UINT(size.height()) > kMaxTextureFileSide ||
      uTexels > kMaxPictureTexels) {
    sError = sName + ": the picture size " + std::to_string(size.width()) + " x " +
             std::to_string(size.height()) + " is not usable (at most " +
             std::to_string(kMaxTextureFileSide) + " on a side and " + std::to_string(kMaxPictureTexels) +
             " texels)";
    return false;
  }
  QImage decoded;
  if (!reader.read(&decoded)) {
    sError = sName + ": not an image the texture loader knows";
    return false;
  }
  if (decoded.size() != size) {
    sError = sName + ": the picture is damaged (its texels are not of the size its header gives)";
    return false;
  }
  image.bAlpha = decoded.hasAlphaChannel();
  QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  CTexture9::SLevel level{UINT(argb.width()), UINT(argb.height()), {}};
  PlatformAssignAdvised<uint8_t>(level.aTexels, size_t(level.uWidth) * level.uHeight * 4);
  // Format_ARGB32 holds 0xAARRGGBB words: B, G, R, A in memory on this little-endian system.
  for (UINT y = 0; y < level.uHeight; ++y)
    std::memcpy(&level.aTexels[size_t(y) * level.uWidth * 4], argb.constScanLine(int(y)),
                size_t(level.uWidth) * 4);
  image.aLevels.push_back(std::move(level));
  image.info = D3DXIMAGE_INFO{
      UINT(argb.width()), UINT(argb.height()),     1, 1, image.bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
      D3DRTYPE_TEXTURE,   FileFormat(pData, nSize)};
  return true;
}

// Decodes the levels of an image kept as DXT blocks to B, G, R, A texels.
void DecodeBlocks(SImage& image) {
  if (image.eBlocks == D3DFMT_UNKNOWN) return;
  for (CTexture9::SLevel& level : image.aLevels) {
    if (level.aTexels.empty()) continue;  // a level that was not decoded
    std::vector<uint8_t> aTexels;
    PlatformAssignAdvised<uint8_t>(aTexels, size_t(level.uWidth) * level.uHeight * 4);
    DXTDecodeBlocks(image.eBlocks, level.aTexels.data(), level.uWidth, level.uHeight, aTexels.data(), true);
    level.aTexels = std::move(aTexels);
  }
  image.eBlocks = D3DFMT_UNKNOWN;
}

// Resizes level 0 to the requested size (smooth scaling) and drops the other levels.
void Resize(SImage& image, UINT uWidth, UINT uHeight) {
  CTexture9::SLevel& src = image.aLevels.front();
  if (src.uWidth == uWidth && src.uHeight == uHeight) return;
  QImage in(src.aTexels.data(), int(src.uWidth), int(src.uHeight), int(src.uWidth * 4),
            QImage::Format_ARGB32);
  QImage out = in.scaled(int(uWidth), int(uHeight), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32);
  CTexture9::SLevel level{uWidth, uHeight, std::vector<uint8_t>(size_t(uWidth) * uHeight * 4)};
  for (UINT y = 0; y < uHeight; ++y)
    std::memcpy(&level.aTexels[size_t(y) * uWidth * 4], out.constScanLine(int(y)), size_t(uWidth) * 4);
  image.aLevels.assign(1, std::move(level));
}

// A texture of the image's DXT blocks as they stand: the file's levels, as many as asked for and
// the file has.
HRESULT CreateFromBlocks(IDirect3DDevice9* pDevice, SImage& image, UINT nLevels, DWORD dwUsage, D3DPOOL ePool,
                         IDirect3DTexture9** ppTexture) {
  const CTexture9::SLevel& top = image.aLevels.front();
  CTexture9* pTexture = nullptr;
  HRESULT hr = CTexture9::Create(pDevice, top.uWidth, top.uHeight, nLevels, dwUsage, image.eBlocks, ePool,
                                 &pTexture, false);
  if (FAILED(hr)) return hr;
  for (UINT i = 0; i < pTexture->GetLevelCount(); ++i)
    pTexture->Level(i).aTexels = std::move(image.aLevels[i].aTexels);
  *ppTexture = pTexture;
  return D3D_OK;
}

HRESULT CreateFromMemory(IDirect3DDevice9* pDevice, const void* pData, size_t nSize, const std::string& sName,
                         UINT uWidth, UINT uHeight, UINT uMipLevels, DWORD dwUsage, D3DFORMAT eFormat,
                         D3DPOOL ePool, D3DCOLOR colorKey, D3DXIMAGE_INFO* pSrcInfo,
                         IDirect3DTexture9** ppTexture) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (!pData || nSize == 0) return D3DXERR_INVALIDDATA;
  SImage image;
  std::string sError;
  // A DXT file stays in its blocks where the caller keeps the file's format (or asks for that format).
  const bool bFileFormat = eFormat == D3DFMT_UNKNOWN || eFormat == D3DFMT_FROM_FILE;
  // A texture of a given number of levels takes no more of the file's levels than that (a console
  // screen's texture takes level 0 of a file of eleven): the others are not decoded.
  const bool bLevelsGiven = uMipLevels != 0 && uMipLevels != D3DX_DEFAULT && uMipLevels != D3DX_FROM_FILE;
  if (!Decode(pData, nSize, sName, bFileFormat || IsDXTFormat(eFormat), bLevelsGiven ? uMipLevels : UINT(-1),
              image, sError)) {
    OutputDebugStringA(("D3DX: " + sError + "\n").c_str());
    return D3DXERR_INVALIDDATA;
  }
  if (pSrcInfo) *pSrcInfo = image.info;

  const UINT uImageWidth = image.aLevels.front().uWidth, uImageHeight = image.aLevels.front().uHeight;
  auto Keep = [](UINT u) {
    return u == 0 || u == D3DX_DEFAULT || u == D3DX_DEFAULT_NONPOW2 || u == D3DX_FROM_FILE;
  };
  const UINT uW = Keep(uWidth) ? uImageWidth : uWidth, uH = Keep(uHeight) ? uImageHeight : uHeight;
  const UINT nFileLevels = UINT(image.aLevels.size());
  // The file's own levels stand as they are: levels are made from level 0 only for a file that has
  // none (or for an image of another size).
  const UINT nChain = CTexture9::FullChainLevels(uW, uH);
  UINT nLevels = uMipLevels == 0 || uMipLevels == D3DX_DEFAULT ? nChain
                 : uMipLevels == D3DX_FROM_FILE                ? nFileLevels
                                                               : std::min(uMipLevels, nChain);
  const bool bSameSize = uW == uImageWidth && uH == uImageHeight;
  if (bSameSize && nFileLevels > 1) nLevels = std::min(nLevels, nFileLevels);
  if (image.eBlocks != D3DFMT_UNKNOWN) {
    // Blocks are kept when nothing asks for texels: the file's size, no colour key, no levels to make.
    const bool bKeep =
        bSameSize && colorKey == 0 && (bFileFormat || eFormat == image.eBlocks) && nLevels <= nFileLevels;
    if (bKeep) return CreateFromBlocks(pDevice, image, nLevels, dwUsage, ePool, ppTexture);
    DecodeBlocks(image);
  }
  Resize(image, uW, uH);

  CTexture9* pTexture = nullptr;
  HRESULT hr = CTexture9::Create(pDevice, uW, uH, nLevels, dwUsage,
                                 image.bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, ePool, &pTexture, false);
  if (FAILED(hr)) return hr;

  // The file's own levels, or levels filtered down from level 0.
  const bool bOwnLevels = image.aLevels.size() >= nLevels;
  for (UINT i = 0; i < nLevels; ++i) {
    CTexture9::SLevel& level = pTexture->Level(i);
    if (i >= image.aLevels.size()) {
      level.aTexels.resize(size_t(level.uWidth) * level.uHeight * 4);
      continue;
    }
    if (colorKey)
      for (size_t t = 0; t + 3 < image.aLevels[i].aTexels.size(); t += 4) {
        uint8_t* p = &image.aLevels[i].aTexels[t];
        const D3DCOLOR c = D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
        if (c == colorKey) p[0] = p[1] = p[2] = p[3] = 0;
      }
    level.aTexels = std::move(image.aLevels[i].aTexels);
    // A file's level of another size than the chain's (a broken file) still gives whole texels.
    level.aTexels.resize(size_t(level.uWidth) * level.uHeight * 4);
  }
  if (!bOwnLevels) pTexture->GenerateMipLevels();
  *ppTexture = pTexture;
  return D3D_OK;
}

}  // namespace

extern "C" {

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, LPDIRECT3DTEXTURE9* ppTexture) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  CTexture9* pTexture = nullptr;
  HRESULT hr = CTexture9::Create(pDevice, Width, Height, MipLevels, Usage, Format, Pool, &pTexture);
  *ppTexture = pTexture;
  return hr;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, LPCVOID pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, LPDIRECT3DTEXTURE9* ppTexture) {
  return CreateFromMemory(pDevice, pSrcData, SrcDataSize, "texture in memory", Width, Height, MipLevels,
                          Usage, Format, Pool, ColorKey, pSrcInfo, ppTexture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                     DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                     LPDIRECT3DTEXTURE9* ppTexture) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (!pSrcFile) return D3DERR_INVALIDCALL;
  std::vector<char> aBytes;
  if (!ReadRegularFile(PlatformResolvePath(pSrcFile), kMaxTextureFileBytes, aBytes))
    return D3DXERR_INVALIDDATA;
  return CreateFromMemory(pDevice, aBytes.data(), aBytes.size(), pSrcFile, Width, Height, MipLevels, Usage,
                          Format, Pool, ColorKey, pSrcInfo, ppTexture);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                   LPDIRECT3DTEXTURE9* ppTexture) {
  return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                      nullptr, ppTexture);
}

}  // extern "C"
