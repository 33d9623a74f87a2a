// CTexture9: a 2D texture whose levels live in memory as 32-bit texels or DXT blocks, copied to its device's
// OpenGL texture for drawing.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/D3D9Texture.h"
#include "d3dx-core/RefCounted.h"

class QOpenGLFunctions_3_3_Core;

namespace TolvekPlatform {

// The surface of one level of a CTexture9; it holds a reference to its texture.
class CTextureSurface9;

class CTexture9 final : public TRefCounted<IDirect3DTexture9> {
 public:
  // Levels 0 or D3DX_DEFAULT: the full chain. The device may be null for a texture that is
  // never drawn (tests of loaders). D3DFMT_DXT1, D3DFMT_DXT3 and D3DFMT_DXT5 keep 4 x 4 blocks;
  // D3DFMT_X8R8G8B8 keeps 32-bit texels without alpha; every other format is D3DFMT_A8R8G8B8.
  // Without bZeroTexels the levels' texels are left empty, for a caller that fills every level
  // at its size at once (a loader) instead of writing over zeros.
  static HRESULT Create(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, UINT uLevels, DWORD dwUsage,
                        D3DFORMAT eFormat, D3DPOOL ePool, CTexture9** ppTexture, bool bZeroTexels = true);
  static CTexture9* From(IDirect3DBaseTexture9* pTexture);
  // Levels of a full chain from uWidth x uHeight down to 1 x 1.
  static UINT FullChainLevels(UINT uWidth, UINT uHeight);

  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return DWORD(m_aLevels.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;
  HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;

  struct SLevel {
    UINT uWidth;
    UINT uHeight;
    // B, G, R, A per texel, rows from the top; in a DXT format the rows of 4 x 4 blocks from the top
    std::vector<uint8_t> aTexels;
  };
  // The level's texels, read back from the driver first where they were kept only there.
  SLevel& Level(UINT uLevel) {
    RestoreTexels();
    return m_aLevels[uLevel];
  }
  D3DFORMAT Format() const { return m_eFormat; }
  bool IsCompressed() const { return m_eFormat != D3DFMT_A8R8G8B8 && m_eFormat != D3DFMT_X8R8G8B8; }
  // Bytes of a level's texels or blocks in this texture's format.
  size_t LevelBytes(UINT uWidth, UINT uHeight) const;
  // Recomputes levels 1 and up from level 0 (2 x 2 box filter); 32-bit texels only.
  void GenerateMipLevels();
  bool HasAlpha() const { return m_eFormat != D3DFMT_X8R8G8B8; }
  // Every level's texels go to the device's copy again before the next draw.
  void MarkStale();
  // The texels of pRect (the whole level for null) of a level were written: they go to the device's
  // copy before the next draw. A DXT rectangle widens to the blocks it touches.
  void MarkChanged(UINT uLevel, const RECT* pRect);
  // Every texel of every level has an alpha of 255 (always for a format without alpha), as of the
  // last upload to the device's copy; false before the first.
  bool IsOpaque() const { return m_bOpaque; }

  // After its next upload the texture keeps its texels only in the device's copy, until the processor
  // reads or writes them again (32-bit texels only).
  void KeepTexelsInDriver() { m_bKeepInDriver = !IsCompressed(); }
  // Bytes of texels held in memory over all levels.
  size_t TexelBytes() const;

  // The OpenGL texture of the device's copy. Texels written since the last upload go first: each
  // level's changed rectangles (a few apart, or the one around them all). The device's context must be
  // current.
  unsigned GLTexture(QOpenGLFunctions_3_3_Core* gl);
  // Sends the texels written since the last upload (all of them the first time) to the device's copy
  // now, outside any draw, and leaves the context's bound texture as it was. False when the device's
  // context cannot be made current; the texels then go with the first draw that samples them.
  bool UploadNow();
  // Sets a filter or address mode of the OpenGL texture, which is bound (GL_TEXTURE_MIN_FILTER,
  // GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S or GL_TEXTURE_WRAP_T), unless it holds that value
  // already: most draws use the sampler states of the draw before them.
  void SetSamplerParameter(QOpenGLFunctions_3_3_Core* gl, unsigned uParameter, int iValue);

 private:
  CTexture9() = default;
  ~CTexture9() override;

  IDirect3DDevice9* m_pDevice = nullptr;
  D3DFORMAT m_eFormat = D3DFMT_A8R8G8B8;
  DWORD m_dwUsage = 0;
  D3DPOOL m_ePool = D3DPOOL_MANAGED;
  std::vector<SLevel> m_aLevels;
  // Uploads the rectangle of a level to the bound OpenGL texture; aScratch holds decoded texels or
  // the rectangle's blocks on the way.
  void UploadRect(QOpenGLFunctions_3_3_Core* gl, UINT uLevel, const RECT& rc, std::vector<uint8_t>& aScratch);
  // Whether the level's texels in rc all have an alpha of 255.
  bool RectOpaque(UINT uLevel, const RECT& rc) const;
  // Frees the levels' texels once they are all in the device's copy.
  void ReleaseTexels();
  // Reads released texels back from the device's copy; false when they cannot be read (no device).
  bool RestoreTexels();

  unsigned m_uName = 0;
  // The values SetSamplerParameter last set on m_uName (min, mag, wrap s, wrap t); 0: none yet.
  int m_aiSampler[4] = {0, 0, 0, 0};
  bool m_bGLBlocks = false;       // the OpenGL texture holds DXT blocks (else decoded texels)
  bool m_bDriverDecodes = false;  // DXT blocks go to the OpenGL texture as the driver decodes them
  // Set after a change is recorded, so that a draw that finds it clear need not take the lock.
  std::atomic<bool> m_bStale{true};
  std::mutex m_changedMutex;
  // Per level, rectangles that together hold every texel written since the last upload.
  static constexpr size_t kMaxChangedRects = 8;
  std::vector<std::vector<RECT>> m_aChanged;
  // Kept by the uploads: per level, whether its texels are all opaque; and all levels together.
  std::vector<bool> m_abLevelOpaque;
  bool m_bOpaque = false;
  bool m_bKeepInDriver = false;    // release the texels after the next upload
  bool m_bTexelsReleased = false;  // the levels' texels are only in the device's copy
};

class CTextureSurface9 final : public TRefCounted<IDirect3DSurface9> {
 public:
  CTextureSurface9(CTexture9* pTexture, UINT uLevel);
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override { return m_pTexture->GetDevice(ppDevice); }
  HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override { return m_pTexture->GetLevelDesc(m_uLevel, pDesc); }
  CTexture9* Texture() const { return m_pTexture; }
  CTexture9::SLevel& Level() const { return m_pTexture->Level(m_uLevel); }
  UINT LevelIndex() const { return m_uLevel; }
  static CTextureSurface9* From(IDirect3DSurface9* pSurface) {
    return dynamic_cast<CTextureSurface9*>(pSurface);
  }

 private:
  ~CTextureSurface9() override;
  CTexture9* m_pTexture;
  UINT m_uLevel;
};

}  // namespace TolvekPlatform
