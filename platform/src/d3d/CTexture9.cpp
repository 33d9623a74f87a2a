// CTexture9: a 2D texture whose levels live in memory as 32-bit texels, copied to its device's OpenGL texture
// for drawing.
#include "d3d/CTexture9.h"

#include <algorithm>
#include <new>

#include <QOpenGLFunctions_3_3_Core>

#include "d3d/CGLDevice9.h"

namespace TolvekPlatform {

HRESULT CTexture9::Create(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, UINT uLevels, DWORD dwUsage,
                          D3DFORMAT eFormat, D3DPOOL ePool, CTexture9** ppTexture, bool bZeroTexels) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (uWidth == 0 || uHeight == 0 || uWidth > 16384 || uHeight > 16384) return D3DERR_INVALIDCALL;
  UINT uFull = 1;
  for (UINT w = uWidth, h = uHeight; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    ++uFull;
  if (uLevels == 0 || uLevels == D3DX_DEFAULT || uLevels > uFull) uLevels = uFull;

  CTexture9* p = new (std::nothrow) CTexture9();
  if (!p) return E_OUTOFMEMORY;
  try {
    for (UINT i = 0, w = uWidth, h = uHeight; i < uLevels;
         ++i, w = std::max(1u, w / 2), h = std::max(1u, h / 2))
      p->m_aLevels.push_back(SLevel{w, h, std::vector<uint8_t>(bZeroTexels ? size_t(w) * h * 4 : 0, 0)});
  } catch (const std::bad_alloc&) {
    p->Release();
    return E_OUTOFMEMORY;
  }
  p->m_pDevice = pDevice;
  if (pDevice) pDevice->AddRef();
  p->m_eFormat = eFormat == D3DFMT_X8R8G8B8 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
  p->m_dwUsage = dwUsage;
  p->m_ePool = ePool;
  *ppTexture = p;
  return D3D_OK;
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

HRESULT CTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
  if (!pLockedRect || Level >= m_aLevels.size()) return D3DERR_INVALIDCALL;
  SLevel& level = m_aLevels[Level];
  size_t nOffset = 0;
  if (pRect) {
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > LONG(level.uWidth) ||
        pRect->bottom > LONG(level.uHeight) || pRect->left >= pRect->right || pRect->top >= pRect->bottom)
      return D3DERR_INVALIDCALL;
    nOffset = (size_t(pRect->top) * level.uWidth + size_t(pRect->left)) * 4;
  }
  pLockedRect->Pitch = INT(level.uWidth * 4);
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
    // The levels keep their sizes: written texels go into the storage made on the first upload.
    for (size_t i = 0; i < m_aLevels.size(); ++i) {
      const SLevel& level = m_aLevels[i];
      if (bNew)
        gl->glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, GLsizei(level.uWidth), GLsizei(level.uHeight), 0,
                         GL_BGRA, GL_UNSIGNED_BYTE, level.aTexels.data());
      else
        gl->glTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, 0, GLsizei(level.uWidth), GLsizei(level.uHeight),
                            GL_BGRA, GL_UNSIGNED_BYTE, level.aTexels.data());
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
