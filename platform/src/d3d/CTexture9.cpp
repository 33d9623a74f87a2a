// CTexture9: a 2D texture whose levels live in memory as 32-bit texels or DXT blocks, copied to its device's
// OpenGL texture for drawing.
#include "d3d/CTexture9.h"

#include <algorithm>
#include <new>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include "d3d/CGLDevice9.h"
#include "d3d/DDSReader.h"
#include "platform/D3D9TestHooks.h"

namespace {

std::atomic<bool> s_bAllowCompressedUpload{true};

// The OpenGL format of a DXT format's blocks (GL_EXT_texture_compression_s3tc). DXT1 keeps its
// one-bit alpha, as its decoded texels do.
GLenum CompressedGLFormat(D3DFORMAT eFormat) {
  switch (eFormat) {
    case D3DFMT_DXT1:
      return 0x83F1;  // GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
    case D3DFMT_DXT3:
      return 0x83F2;  // GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
    default:
      return 0x83F3;  // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT
  }
}

// Whether the current context takes DXT blocks as they stand.
bool ContextTakesDXTBlocks() {
  const QOpenGLContext* pContext = QOpenGLContext::currentContext();
  return s_bAllowCompressedUpload && pContext && pContext->hasExtension("GL_EXT_texture_compression_s3tc");
}

}  // namespace

void PlatformD3DAllowCompressedTextureUpload(bool bAllow) { s_bAllowCompressedUpload = bAllow; }

namespace TolvekPlatform {

HRESULT CTexture9::Create(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, UINT uLevels, DWORD dwUsage,
                          D3DFORMAT eFormat, D3DPOOL ePool, CTexture9** ppTexture, bool bZeroTexels) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (uWidth == 0 || uHeight == 0 || uWidth > 16384 || uHeight > 16384) return D3DERR_INVALIDCALL;
  const UINT uFull = FullChainLevels(uWidth, uHeight);
  if (uLevels == 0 || uLevels == D3DX_DEFAULT || uLevels > uFull) uLevels = uFull;

  CTexture9* p = new (std::nothrow) CTexture9();
  if (!p) return E_OUTOFMEMORY;
  p->m_eFormat = IsDXTFormat(eFormat) || eFormat == D3DFMT_X8R8G8B8 ? eFormat : D3DFMT_A8R8G8B8;
  try {
    for (UINT i = 0, w = uWidth, h = uHeight; i < uLevels;
         ++i, w = std::max(1u, w / 2), h = std::max(1u, h / 2))
      p->m_aLevels.push_back(SLevel{w, h, std::vector<uint8_t>(bZeroTexels ? p->LevelBytes(w, h) : 0, 0)});
  } catch (const std::bad_alloc&) {
    p->Release();
    return E_OUTOFMEMORY;
  }
  p->m_pDevice = pDevice;
  if (pDevice) pDevice->AddRef();
  p->m_dwUsage = dwUsage;
  p->m_ePool = ePool;
  *ppTexture = p;
  return D3D_OK;
}

UINT CTexture9::FullChainLevels(UINT uWidth, UINT uHeight) {
  UINT uFull = 1;
  for (UINT w = uWidth, h = uHeight; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    ++uFull;
  return uFull;
}

CTexture9* CTexture9::From(IDirect3DBaseTexture9* pTexture) { return dynamic_cast<CTexture9*>(pTexture); }

CTexture9::~CTexture9() {
  if (m_uName && m_pDevice) {
    CGLDevice9* pDevice = static_cast<CGLDevice9*>(m_pDevice);
    if (pDevice->MakeContextCurrent()) pDevice->GL()->glDeleteTextures(1, &m_uName);
  }
  SafeRelease(m_pDevice);
}

HRESULT CTexture9::GetDevice(IDirect3DDevice9** ppDevice) {
  if (!ppDevice || !m_pDevice) return D3DERR_INVALIDCALL;
  m_pDevice->AddRef();
  *ppDevice = m_pDevice;
  return D3D_OK;
}

HRESULT CTexture9::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  if (!pDesc || Level >= m_aLevels.size()) return D3DERR_INVALIDCALL;
  pDesc->Format = m_eFormat;
  pDesc->Type = D3DRTYPE_SURFACE;
  pDesc->Usage = m_dwUsage;
  pDesc->Pool = m_ePool;
  pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
  pDesc->MultiSampleQuality = 0;
  pDesc->Width = m_aLevels[Level].uWidth;
  pDesc->Height = m_aLevels[Level].uHeight;
  return D3D_OK;
}

size_t CTexture9::LevelBytes(UINT uWidth, UINT uHeight) const {
  return IsCompressed() ? DXTLevelBytes(m_eFormat, uWidth, uHeight) : size_t(uWidth) * uHeight * 4;
}

HRESULT CTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
  if (!pLockedRect || Level >= m_aLevels.size()) return D3DERR_INVALIDCALL;
  SLevel& level = m_aLevels[Level];
  const bool bBlocks = IsCompressed();
  // A row of 4 x 4 blocks in a DXT format, a row of texels otherwise.
  const size_t nPitch = bBlocks ? DXTLevelBytes(m_eFormat, level.uWidth, 1) : size_t(level.uWidth) * 4;
  size_t nOffset = 0;
  if (pRect) {
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > LONG(level.uWidth) ||
        pRect->bottom > LONG(level.uHeight) || pRect->left >= pRect->right || pRect->top >= pRect->bottom)
      return D3DERR_INVALIDCALL;
    if (bBlocks) {
      // Blocks are locked whole: the rectangle lies on block boundaries or ends at the level's edge.
      auto OnEdge = [](LONG l, UINT uSize) { return l % 4 == 0 || l == LONG(uSize); };
      if (pRect->left % 4 || pRect->top % 4 || !OnEdge(pRect->right, level.uWidth) ||
          !OnEdge(pRect->bottom, level.uHeight))
        return D3DERR_INVALIDCALL;
      nOffset = size_t(pRect->top / 4) * nPitch + size_t(pRect->left / 4) * DXTBlockBytes(m_eFormat);
    } else {
      nOffset = size_t(pRect->top) * nPitch + size_t(pRect->left) * 4;
    }
  }
  pLockedRect->Pitch = INT(nPitch);
  pLockedRect->pBits = level.aTexels.data() + nOffset;
  if (!(Flags & D3DLOCK_READONLY)) m_bStale = true;
  return D3D_OK;
}

HRESULT CTexture9::UnlockRect(UINT Level) { return Level < m_aLevels.size() ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT CTexture9::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) {
  if (!ppSurfaceLevel) return D3DERR_INVALIDCALL;
  *ppSurfaceLevel = nullptr;
  if (Level >= m_aLevels.size()) return D3DERR_INVALIDCALL;
  CTextureSurface9* pSurface = new (std::nothrow) CTextureSurface9(this, Level);
  if (!pSurface) return E_OUTOFMEMORY;
  *ppSurfaceLevel = pSurface;
  return D3D_OK;
}

CTextureSurface9::CTextureSurface9(CTexture9* pTexture, UINT uLevel)
    : m_pTexture(pTexture), m_uLevel(uLevel) {
  m_pTexture->AddRef();
}

CTextureSurface9::~CTextureSurface9() { m_pTexture->Release(); }

void CTexture9::GenerateMipLevels() {
  if (IsCompressed()) return;
  for (size_t i = 1; i < m_aLevels.size(); ++i) {
    const SLevel& src = m_aLevels[i - 1];
    SLevel& dst = m_aLevels[i];
    for (UINT y = 0; y < dst.uHeight; ++y)
      for (UINT x = 0; x < dst.uWidth; ++x)
        for (int c = 0; c < 4; ++c) {
          unsigned uSum = 0;
          for (UINT dy = 0; dy < 2; ++dy)
            for (UINT dx = 0; dx < 2; ++dx) {
              const UINT sx = std::min(src.uWidth - 1, x * 2 + dx),
                         sy = std::min(src.uHeight - 1, y * 2 + dy);
              uSum += src.aTexels[(size_t(sy) * src.uWidth + sx) * 4 + c];
            }
          dst.aTexels[(size_t(y) * dst.uWidth + x) * 4 + c] = uint8_t((uSum + 2) / 4);
        }
  }
  m_bStale = true;
}

unsigned CTexture9::GLTexture(QOpenGLFunctions_3_3_Core* gl) {
  bool bNew = false;
  if (!m_uName) {
    gl->glGenTextures(1, &m_uName);
    m_bStale = true;
    bNew = true;
  }
  if (m_bStale.exchange(false)) {
    gl->glBindTexture(GL_TEXTURE_2D, m_uName);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // DXT blocks go to OpenGL as they stand where the context takes them; elsewhere each level is
    // decoded for the upload only.
    // The choice is made once, with the storage.
    if (bNew) m_bGLBlocks = IsCompressed() && ContextTakesDXTBlocks();
    const bool bBlocks = m_bGLBlocks;
    std::vector<uint8_t> aDecoded;
    // The levels keep their sizes: written texels go into the storage made on the first upload.
    for (size_t i = 0; i < m_aLevels.size(); ++i) {
      const SLevel& level = m_aLevels[i];
      const GLsizei w = GLsizei(level.uWidth), h = GLsizei(level.uHeight);
      if (bBlocks) {
        const GLenum eFormat = CompressedGLFormat(m_eFormat);
        const GLsizei nBytes = GLsizei(level.aTexels.size());
        if (bNew)
          gl->glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), eFormat, w, h, 0, nBytes, level.aTexels.data());
        else
          gl->glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, 0, w, h, eFormat, nBytes,
                                        level.aTexels.data());
        continue;
      }
      const uint8_t* pTexels = level.aTexels.data();
      if (IsCompressed()) {
        aDecoded.resize(size_t(w) * size_t(h) * 4);
        DXTDecodeBlocks(m_eFormat, pTexels, level.uWidth, level.uHeight, aDecoded.data(), true);
        pTexels = aDecoded.data();
      }
      if (bNew)
        gl->glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pTexels);
      else
        gl->glTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pTexels);
    }
    if (bNew) {
      gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
      gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(m_aLevels.size()) - 1);
      // Texels without alpha read as opaque whatever their fourth byte holds.
      gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, HasAlpha() ? GL_ALPHA : GL_ONE);
    }
  }
  return m_uName;
}

}  // namespace TolvekPlatform
