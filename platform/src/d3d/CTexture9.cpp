// CTexture9: a 2D texture whose levels live in memory as 32-bit texels or DXT blocks, copied to its device's
// OpenGL texture for drawing.
#include "d3d/CTexture9.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include "d3d/CGLDevice9.h"
#include "d3d/FrameStatistics.h"
#include "d3dx-core/DDSReader.h"
#include "d3d/GLDrawing.h"
#include "d3d/PerContextObjects.h"
#include "platform/Win32Core.h"
#include "platform/D3D9TestHooks.h"

namespace {

std::atomic<bool> s_bAllowCompressedUpload{true};
std::atomic<bool> s_bAllowDriverDecodedUpload{true};
std::atomic<bool> s_bAllowDecodedTexelCopy{true};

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

uint64_t ReadU64(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
  return u;
}

// Whether texel t (0..15, rows from the top) of a DXT block has an alpha of 255. DXT1: not the
// transparent colour of the three-colour mode; DXT3: alpha 15; DXT5: an alpha of 255 taken as it
// stands (an end alpha, the 255 of the six-alpha mode, or between two ends of 255), never one
// interpolated between different alphas, whose rounding a decoder may do otherwise.
bool DXTTexelOpaque(D3DFORMAT eFormat, const uint8_t* pBlock, int t) {
  switch (eFormat) {
    case D3DFMT_DXT1: {
      const unsigned w0 = pBlock[0] | pBlock[1] << 8, w1 = pBlock[2] | pBlock[3] << 8;
      return w0 > w1 || (ReadU64(pBlock) >> (32 + 2 * t) & 3) != 3;
    }
    case D3DFMT_DXT3:
      return (ReadU64(pBlock) >> (4 * t) & 15) == 15;
    default: {
      const uint8_t a0 = pBlock[0], a1 = pBlock[1];
      const unsigned i = unsigned(ReadU64(pBlock) >> (16 + 3 * t) & 7);
      if (i == 0) return a0 == 255;
      if (i == 1) return a1 == 255;
      if (a0 > a1) return false;
      return i == 7 || (i < 6 && a0 == 255 && a1 == 255);
    }
  }
}

// Whether the current context takes DXT blocks as they stand.
bool ContextTakesDXTBlocks() {
  const QOpenGLContext* pContext = QOpenGLContext::currentContext();
  return s_bAllowCompressedUpload && pContext && pContext->hasExtension("GL_EXT_texture_compression_s3tc");
}

// Whether the current context's renderer decodes DXT blocks on the processor for every texel it
// samples (Mesa's software renderers): it samples 32-bit texels far faster.
bool ContextDecodesBlocksPerSample(QOpenGLFunctions_3_3_Core* gl) {
  if (!s_bAllowDriverDecodedUpload) return false;
  const char* szRenderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
  return szRenderer &&
         (std::strncmp(szRenderer, "llvmpipe", 8) == 0 || std::strncmp(szRenderer, "softpipe", 8) == 0);
}

// glCopyImageSubData (OpenGL 4.3, GL_ARB_copy_image).
using PFNCopyImageSubData = void(QOPENGLF_APIENTRYP)(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint,
                                                     GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei,
                                                     GLsizei);

// The program, vertex array and framebuffer of a context that draw DXT blocks, as its sampler
// decodes them, into the levels of a 32-bit texture, and the context's copy between textures
// (null where it has none); dropped with their context.
struct SBlockDecoding {
  GLuint uProgram = 0, uVertexArray = 0, uFramebuffer = 0;
  GLint iLevel = -1, iOffset = -1;
  PFNCopyImageSubData pfnCopyImageSubData = nullptr;
};
TolvekPlatform::TPerContextObjects<SBlockDecoding> g_BlockDecoding;

const char* const kDecodeVertexShader = R"(#version 330 core
void main() {
  // One triangle over the whole viewport.
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";
const char* const kDecodeFragmentShader = R"(#version 330 core
uniform sampler2D uBlocks;
uniform int uLevel;
uniform ivec2 uOffset;  // the texel of the target where the blocks' first texel goes
out vec4 oColor;
void main() { oColor = texelFetch(uBlocks, ivec2(gl_FragCoord.xy) - uOffset, uLevel); }
)";

SBlockDecoding* BlockDecodingOfCurrentContext(QOpenGLFunctions_3_3_Core* gl) {
  SBlockDecoding* pDecoding = g_BlockDecoding.OfCurrentContext([gl](SBlockDecoding& d) {
    std::string sLog;
    d.uProgram = TolvekPlatform::BuildProgram(gl, kDecodeVertexShader, kDecodeFragmentShader, sLog);
    if (!d.uProgram) {
      OutputDebugStringA(("Direct3D: the block decoding program failed: " + sLog + "\n").c_str());
      return;
    }
    d.iLevel = gl->glGetUniformLocation(d.uProgram, "uLevel");
    d.iOffset = gl->glGetUniformLocation(d.uProgram, "uOffset");
    gl->glGenVertexArrays(1, &d.uVertexArray);
    gl->glGenFramebuffers(1, &d.uFramebuffer);
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    if (pContext->hasExtension("GL_ARB_copy_image") || pContext->format().version() >= qMakePair(4, 3))
      d.pfnCopyImageSubData =
          reinterpret_cast<PFNCopyImageSubData>(pContext->getProcAddress("glCopyImageSubData"));
  });
  return pDecoding && pDecoding->uProgram ? pDecoding : nullptr;
}

// A rectangle of texels to decode: from level iSource of the blocks (their first texel at the
// rectangle's corner) into level iTarget of the target texture at (x, y).
struct SDecodedRect {
  GLint iSource, iTarget, x, y;
  GLsizei w, h;
};

// Draws the texels of uBlocks (DXT blocks) into the rectangles of the 32-bit texture uTarget, as the
// driver's sampler decodes them, and leaves the context's state as it found it. Where the context
// can copy between textures, each rectangle is drawn into a scratch texture and copied into the
// target: a texture that was ever drawn into makes Mesa's software renderer hand its binned frame to
// its drawing threads early, within every frame that samples it. The draws are queued like any
// other; the copies wait for them. False when the context cannot draw them.
bool DrawDecodedBlocks(QOpenGLFunctions_3_3_Core* gl, GLuint uBlocks, GLuint uTarget,
                       const std::vector<SDecodedRect>& aRects) {
  SBlockDecoding* d = BlockDecodingOfCurrentContext(gl);
  if (!d) return false;
  const PFNCopyImageSubData pfnCopy = s_bAllowDecodedTexelCopy ? d->pfnCopyImageSubData : nullptr;
  GLint iProgram = 0, iVertexArray = 0, iFramebuffer = 0, aiViewport[4] = {}, aiPolygonMode[2] = {};
  GLint iActiveTexture = 0, iTexture = 0;
  GLboolean abColorMask[4] = {};
  gl->glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
  gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &iVertexArray);
  gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &iFramebuffer);
  gl->glGetIntegerv(GL_VIEWPORT, aiViewport);
  gl->glGetIntegerv(GL_POLYGON_MODE, aiPolygonMode);
  gl->glGetBooleanv(GL_COLOR_WRITEMASK, abColorMask);
  gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &iActiveTexture);
  const GLenum aeCaps[] = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_STENCIL_TEST};
  GLboolean abEnabled[5];
  for (int i = 0; i < 5; ++i) {
    abEnabled[i] = gl->glIsEnabled(aeCaps[i]);
    gl->glDisable(aeCaps[i]);
  }
  gl->glActiveTexture(GL_TEXTURE0);
  gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &iTexture);

  std::vector<GLuint> aScratch(pfnCopy ? aRects.size() : 0);
  if (pfnCopy) {
    gl->glGenTextures(GLsizei(aScratch.size()), aScratch.data());
    for (size_t i = 0; i < aRects.size(); ++i) {
      gl->glBindTexture(GL_TEXTURE_2D, aScratch[i]);
      gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aRects[i].w, aRects[i].h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       nullptr);
      gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
  }
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->uFramebuffer);
  gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl->glUseProgram(d->uProgram);
  gl->glBindVertexArray(d->uVertexArray);
  bool bComplete = true;
  for (size_t i = 0; i < aRects.size() && bComplete; ++i) {
    const SDecodedRect& r = aRects[i];
    // Drawn where it goes, or at the corner of its scratch texture.
    const GLint x = pfnCopy ? 0 : r.x, y = pfnCopy ? 0 : r.y;
    gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               pfnCopy ? aScratch[i] : uTarget, pfnCopy ? 0 : r.iTarget);
    bComplete = gl->glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!bComplete) break;
    gl->glViewport(x, y, r.w, r.h);
    gl->glUniform1i(d->iLevel, r.iSource);
    gl->glUniform2i(d->iOffset, x, y);
    gl->glBindTexture(GL_TEXTURE_2D, uBlocks);
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  gl->glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  if (pfnCopy) {
    if (bComplete)
      for (size_t i = 0; i < aRects.size(); ++i)
        pfnCopy(aScratch[i], GL_TEXTURE_2D, 0, 0, 0, 0, uTarget, GL_TEXTURE_2D, aRects[i].iTarget,
                aRects[i].x, aRects[i].y, 0, aRects[i].w, aRects[i].h, 1);
    gl->glDeleteTextures(GLsizei(aScratch.size()), aScratch.data());
  }

  gl->glBindVertexArray(GLuint(iVertexArray));
  gl->glBindTexture(GL_TEXTURE_2D, GLuint(iTexture));
  gl->glActiveTexture(GLenum(iActiveTexture));
  gl->glUseProgram(GLuint(iProgram));
  gl->glColorMask(abColorMask[0], abColorMask[1], abColorMask[2], abColorMask[3]);
  gl->glPolygonMode(GL_FRONT_AND_BACK, GLenum(aiPolygonMode[0]));
  gl->glViewport(aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]);
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(iFramebuffer));
  for (int i = 0; i < 5; ++i)
    if (abEnabled[i]) gl->glEnable(aeCaps[i]);
  return bComplete;
}

// The blocks of one level of a DXT image and its size in texels.
struct SBlockLevel {
  const std::vector<uint8_t>* pBlocks;
  GLsizei w, h;
};

// A texture of DXT blocks with these levels from level 0 on, sampled texel by texel; it is left
// bound.
GLuint BlocksTexture(QOpenGLFunctions_3_3_Core* gl, D3DFORMAT eFormat,
                     const std::vector<SBlockLevel>& aLevels) {
  GLuint uBlocks = 0;
  gl->glGenTextures(1, &uBlocks);
  gl->glBindTexture(GL_TEXTURE_2D, uBlocks);
  for (size_t i = 0; i < aLevels.size(); ++i)
    gl->glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), CompressedGLFormat(eFormat), aLevels[i].w,
                               aLevels[i].h, 0, GLsizei(aLevels[i].pBlocks->size()),
                               aLevels[i].pBlocks->data());
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(aLevels.size()) - 1);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return uBlocks;
}

}  // namespace

void PlatformD3DAllowCompressedTextureUpload(bool bAllow) { s_bAllowCompressedUpload = bAllow; }

void PlatformD3DAllowDriverDecodedTextureUpload(bool bAllow) { s_bAllowDriverDecodedUpload = bAllow; }

void PlatformD3DAllowDecodedTexelCopy(bool bAllow) { s_bAllowDecodedTexelCopy = bAllow; }

void PlatformD3DKeepTexelsInDriver(IDirect3DBaseTexture9* pTexture) {
  if (TolvekPlatform::CTexture9* pOwn = TolvekPlatform::CTexture9::From(pTexture)) pOwn->KeepTexelsInDriver();
}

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
  p->m_aChanged.resize(uLevels);
  p->m_abLevelOpaque.assign(uLevels, false);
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
  if (!pLockedRect || Level >= m_aLevels.size() || !RestoreTexels()) return D3DERR_INVALIDCALL;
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
  if (!(Flags & D3DLOCK_READONLY)) MarkChanged(Level, pRect);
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
  if (IsCompressed() || !RestoreTexels()) return;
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
  MarkStale();
}

void CTexture9::MarkStale() {
  for (UINT i = 0; i < m_aLevels.size(); ++i) MarkChanged(i, nullptr);
}

void CTexture9::MarkChanged(UINT uLevel, const RECT* pRect) {
  // Changed texels go to the device from memory: released ones come back first.
  if (uLevel >= m_aLevels.size() || !RestoreTexels()) return;
  const SLevel& level = m_aLevels[uLevel];
  RECT rc = pRect ? *pRect : RECT{0, 0, LONG(level.uWidth), LONG(level.uHeight)};
  if (IsCompressed()) {
    // Blocks go up whole: the rectangle widens to block boundaries or the level's edge.
    rc.left &= ~LONG(3);
    rc.top &= ~LONG(3);
    rc.right = std::min(LONG(level.uWidth), (rc.right + 3) & ~LONG(3));
    rc.bottom = std::min(LONG(level.uHeight), (rc.bottom + 3) & ~LONG(3));
  }
  rc.left = std::max(LONG(0), rc.left);
  rc.top = std::max(LONG(0), rc.top);
  rc.right = std::min(LONG(level.uWidth), rc.right);
  rc.bottom = std::min(LONG(level.uHeight), rc.bottom);
  if (rc.left >= rc.right || rc.top >= rc.bottom) return;
  {
    std::lock_guard<std::mutex> lock(m_changedMutex);
    // Rectangles inside another add nothing, and those inside the new one go; past a few, they
    // become the one rectangle around them all.
    std::vector<RECT>& aRects = m_aChanged[uLevel];
    auto Inside = [](const RECT& a, const RECT& b) {
      return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
    };
    for (const RECT& r : aRects)
      if (Inside(rc, r)) return;
    aRects.erase(std::remove_if(aRects.begin(), aRects.end(), [&](const RECT& r) { return Inside(r, rc); }),
                 aRects.end());
    if (aRects.size() < kMaxChangedRects) {
      aRects.push_back(rc);
    } else {
      for (const RECT& r : aRects) {
        rc.left = std::min(rc.left, r.left);
        rc.top = std::min(rc.top, r.top);
        rc.right = std::max(rc.right, r.right);
        rc.bottom = std::max(rc.bottom, r.bottom);
      }
      aRects.assign(1, rc);
    }
  }
  m_bStale = true;
}

void CTexture9::SetSamplerParameter(QOpenGLFunctions_3_3_Core* gl, unsigned uParameter, int iValue) {
  const int iSlot = uParameter == GL_TEXTURE_MIN_FILTER   ? 0
                    : uParameter == GL_TEXTURE_MAG_FILTER ? 1
                    : uParameter == GL_TEXTURE_WRAP_S     ? 2
                    : uParameter == GL_TEXTURE_WRAP_T     ? 3
                                                          : -1;
  if (iSlot >= 0 && m_aiSampler[iSlot] == iValue) return;
  gl->glTexParameteri(GL_TEXTURE_2D, uParameter, iValue);
  if (iSlot >= 0) m_aiSampler[iSlot] = iValue;
}

unsigned CTexture9::GLTexture(QOpenGLFunctions_3_3_Core* gl) {
  const bool bNew = m_uName == 0;
  if (bNew) gl->glGenTextures(1, &m_uName);
  if (!m_bStale.exchange(false) && !bNew) return m_uName;
  std::vector<std::vector<RECT>> aChanged(m_aLevels.size());
  {
    std::lock_guard<std::mutex> lock(m_changedMutex);
    aChanged.swap(m_aChanged);
    m_aChanged.resize(m_aLevels.size());
  }
  gl->glBindTexture(GL_TEXTURE_2D, m_uName);
  gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  std::vector<uint8_t> aScratch;
  if (bNew) {
    CountTextureFirstUpload();
    // The first upload makes each level's storage with all its texels. DXT blocks go to OpenGL as
    // they stand where the context takes them, decoded by the driver itself where it would decode
    // them for every sample (the same texels, sampled faster); elsewhere each level is decoded
    // for the upload only. The choice is made once, with the storage.
    const bool bTakesBlocks = IsCompressed() && ContextTakesDXTBlocks();
    m_bDriverDecodes = bTakesBlocks && ContextDecodesBlocksPerSample(gl);
    m_bGLBlocks = bTakesBlocks && !m_bDriverDecodes;
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (size_t i = 0; i < m_aLevels.size(); ++i) {
      const SLevel& level = m_aLevels[i];
      const GLsizei w = GLsizei(level.uWidth), h = GLsizei(level.uHeight);
      const uint8_t* pTexels = level.aTexels.data();
      if (m_bDriverDecodes) {
        gl->glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      } else if (m_bGLBlocks) {
        gl->glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), CompressedGLFormat(m_eFormat), w, h, 0,
                                   GLsizei(level.aTexels.size()), pTexels);
      } else {
        if (IsCompressed()) {
          aScratch.resize(size_t(w) * size_t(h) * 4);
          DXTDecodeBlocks(m_eFormat, pTexels, level.uWidth, level.uHeight, aScratch.data(), true);
          pTexels = aScratch.data();
        }
        gl->glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pTexels);
      }
      aChanged[i].assign(1, RECT{0, 0, LONG(w), LONG(h)});
    }
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(m_aLevels.size()) - 1);
    if (m_bDriverDecodes) {
      std::vector<SBlockLevel> aBlockLevels;
      for (const SLevel& level : m_aLevels)
        aBlockLevels.push_back({&level.aTexels, GLsizei(level.uWidth), GLsizei(level.uHeight)});
      const GLuint uBlocks = BlocksTexture(gl, m_eFormat, aBlockLevels);
      gl->glBindTexture(GL_TEXTURE_2D, m_uName);
      std::vector<SDecodedRect> aRects;
      for (size_t i = 0; i < m_aLevels.size(); ++i)
        aRects.push_back(
            {GLint(i), GLint(i), 0, 0, GLsizei(m_aLevels[i].uWidth), GLsizei(m_aLevels[i].uHeight)});
      DrawDecodedBlocks(gl, uBlocks, m_uName, aRects);
      gl->glDeleteTextures(1, &uBlocks);
    }
    // Texels without alpha read as opaque whatever their fourth byte holds.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, HasAlpha() ? GL_ALPHA : GL_ONE);
  } else {
    // Later uploads send only the texels written since: the levels keep the storage made first.
    for (UINT i = 0; i < m_aLevels.size(); ++i)
      for (const RECT& rc : aChanged[i]) UploadRect(gl, i, rc, aScratch);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  // The opacity follows the texels sent: a level that was opaque stays so when its changed texels
  // are; one that was not is looked at whole again only when its changed texels are opaque.
  bool bOpaque = true;
  for (UINT i = 0; i < m_aLevels.size(); ++i) {
    if (!aChanged[i].empty()) {
      bool bChangedOpaque = true;
      for (const RECT& rc : aChanged[i]) bChangedOpaque = bChangedOpaque && RectOpaque(i, rc);
      const RECT whole{0, 0, LONG(m_aLevels[i].uWidth), LONG(m_aLevels[i].uHeight)};
      m_abLevelOpaque[i] = bChangedOpaque && (m_abLevelOpaque[i] || RectOpaque(i, whole));
    }
    bOpaque = bOpaque && m_abLevelOpaque[i];
  }
  m_bOpaque = bOpaque;
  if (m_bKeepInDriver) ReleaseTexels();
  return m_uName;
}

bool CTexture9::UploadNow() {
  CGLDevice9* pDevice = static_cast<CGLDevice9*>(m_pDevice);
  if (!pDevice || !pDevice->MakeContextCurrent()) return false;
  QOpenGLFunctions_3_3_Core* gl = pDevice->GL();
  GLint iTexture = 0;
  gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &iTexture);
  GLTexture(gl);
  gl->glBindTexture(GL_TEXTURE_2D, GLuint(iTexture));
  return true;
}

size_t CTexture9::TexelBytes() const {
  size_t n = 0;
  for (const SLevel& level : m_aLevels) n += level.aTexels.size();
  return n;
}

void CTexture9::ReleaseTexels() {
  // Nothing written waits for its upload here: GLTexture has just sent every change.
  for (SLevel& level : m_aLevels) std::vector<uint8_t>().swap(level.aTexels);
  m_bKeepInDriver = false;
  m_bTexelsReleased = true;
}

bool CTexture9::RestoreTexels() {
  if (!m_bTexelsReleased) return true;
  CGLDevice9* pDevice = static_cast<CGLDevice9*>(m_pDevice);
  if (!pDevice || !m_uName || !pDevice->MakeContextCurrent()) return false;
  QOpenGLFunctions_3_3_Core* gl = pDevice->GL();
  GLint iTexture = 0;
  gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &iTexture);
  gl->glBindTexture(GL_TEXTURE_2D, m_uName);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The device's copy holds the texels as they were sent: B, G, R, A bytes, the fourth as written
  // also for a format without alpha (its alpha is replaced only where it is sampled).
  for (UINT i = 0; i < m_aLevels.size(); ++i) {
    SLevel& level = m_aLevels[i];
    level.aTexels.resize(LevelBytes(level.uWidth, level.uHeight));
    gl->glGetTexImage(GL_TEXTURE_2D, GLint(i), GL_BGRA, GL_UNSIGNED_BYTE, level.aTexels.data());
  }
  gl->glBindTexture(GL_TEXTURE_2D, GLuint(iTexture));
  // Texels the processor reads or writes stay in memory from then on.
  m_bTexelsReleased = false;
  return true;
}

void CTexture9::UploadRect(QOpenGLFunctions_3_3_Core* gl, UINT uLevel, const RECT& rc,
                           std::vector<uint8_t>& aScratch) {
  const SLevel& level = m_aLevels[uLevel];
  const GLsizei w = GLsizei(rc.right - rc.left), h = GLsizei(rc.bottom - rc.top);
  if (m_bGLBlocks || m_bDriverDecodes) {
    // The rectangle's blocks, row after row of blocks.
    const size_t nBlock = DXTBlockBytes(m_eFormat), nLevelPitch = DXTLevelBytes(m_eFormat, level.uWidth, 1);
    const size_t nRowBytes = size_t((w + 3) / 4) * nBlock, nRows = size_t((h + 3) / 4);
    aScratch.resize(nRowBytes * nRows);
    for (size_t r = 0; r < nRows; ++r)
      std::memcpy(&aScratch[r * nRowBytes],
                  &level.aTexels[(size_t(rc.top / 4) + r) * nLevelPitch + size_t(rc.left / 4) * nBlock],
                  nRowBytes);
    if (m_bGLBlocks) {
      gl->glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(uLevel), rc.left, rc.top, w, h,
                                    CompressedGLFormat(m_eFormat), GLsizei(aScratch.size()), aScratch.data());
    } else {
      const GLuint uBlocks = BlocksTexture(gl, m_eFormat, {{&aScratch, w, h}});
      gl->glBindTexture(GL_TEXTURE_2D, m_uName);
      DrawDecodedBlocks(gl, uBlocks, m_uName, {{0, GLint(uLevel), GLint(rc.left), GLint(rc.top), w, h}});
      gl->glDeleteTextures(1, &uBlocks);
    }
    return;
  }
  const uint8_t* pTexels = level.aTexels.data();
  if (IsCompressed()) {
    aScratch.resize(size_t(level.uWidth) * level.uHeight * 4);
    DXTDecodeBlocks(m_eFormat, pTexels, level.uWidth, level.uHeight, aScratch.data(), true);
    pTexels = aScratch.data();
  }
  gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(level.uWidth));
  gl->glTexSubImage2D(GL_TEXTURE_2D, GLint(uLevel), rc.left, rc.top, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                      pTexels + (size_t(rc.top) * level.uWidth + size_t(rc.left)) * 4);
}

bool CTexture9::RectOpaque(UINT uLevel, const RECT& rc) const {
  if (!HasAlpha()) return true;
  const SLevel& level = m_aLevels[uLevel];
  if (!IsCompressed()) {
    for (LONG y = rc.top; y < rc.bottom; ++y) {
      const uint8_t* p = &level.aTexels[(size_t(y) * level.uWidth + size_t(rc.left)) * 4 + 3];
      for (LONG x = rc.left; x < rc.right; ++x, p += 4)
        if (*p != 255) return false;
    }
    return true;
  }
  // Blocks: only the texels inside the level count (a small level's blocks have unused texels).
  const size_t nBlock = DXTBlockBytes(m_eFormat), nPitch = DXTLevelBytes(m_eFormat, level.uWidth, 1);
  for (LONG by = rc.top / 4; by * 4 < rc.bottom; ++by)
    for (LONG bx = rc.left / 4; bx * 4 < rc.right; ++bx) {
      const uint8_t* b = &level.aTexels[size_t(by) * nPitch + size_t(bx) * nBlock];
      for (int t = 0; t < 16; ++t) {
        if (bx * 4 + t % 4 >= LONG(level.uWidth) || by * 4 + t / 4 >= LONG(level.uHeight)) continue;
        if (!DXTTexelOpaque(m_eFormat, b, t)) return false;
      }
    }
  return true;
}

}  // namespace TolvekPlatform
