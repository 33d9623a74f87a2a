// Console-screen texture helpers: loading a screen texture on one device and clipped rectangle copies between
// surfaces.
#include "scene/ScreenSurfaces.h"

#include <algorithm>
#include <cstdlib>

#include "framework/CD3DApplication.h"
#include "framework/GzipTwin.h"
#include "framework/MediaPath.h"
#include "scene/SharedTextures.h"

namespace {

bool LoadUncompressed() { return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bLoadUncompressedXFiles; }

// The surface's size; false without one.
bool SurfaceSize(IDirect3DSurface9* pSurface, LONG& w, LONG& h) {
  D3DSURFACE_DESC desc;
  if (!pSurface || FAILED(pSurface->GetDesc(&desc))) return false;
  w = LONG(desc.Width);
  h = LONG(desc.Height);
  return true;
}

}  // namespace

IDirect3DTexture9* LoadScreenTexture(IDirect3DDevice9* pDevice, const char* szFile, const char* szMediaDir) {
  if (!szFile || !szFile[0]) return nullptr;
  char szPath[MAX_PATH];
  if (FAILED(ResolveMediaPath(szPath, MAX_PATH, szFile, szMediaDir))) return nullptr;
  IDirect3DTexture9* pTexture = nullptr;
  void* pData = nullptr;
  DWORD dwSize = 0;
  HRESULT hr;
  if (!LoadUncompressed() && LoadGzipTwin(szPath, &pData, &dwSize)) {
    hr = D3DXCreateTextureFromFileInMemoryEx(pDevice, pData, dwSize, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                             D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                             D3DX_DEFAULT, 0, nullptr, nullptr, &pTexture);
    std::free(pData);
  } else {
    hr = D3DXCreateTextureFromFileExA(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_FROM_FILE,
                                      D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0, nullptr, nullptr,
                                      &pTexture);
  }
  return SUCCEEDED(hr) ? pTexture : nullptr;
}

IDirect3DTexture9* LoadSharedScreenTexture(IDirect3DDevice9* pDevice, const char* szFile,
                                           const char* szMediaDir) {
  if (!szFile || !szFile[0]) return nullptr;
  char szPath[MAX_PATH];
  if (FAILED(ResolveMediaPath(szPath, MAX_PATH, szFile, szMediaDir))) return nullptr;
  return AcquireSharedTexture(pDevice, std::string("screen:") + szPath,
                              [&] { return LoadScreenTexture(pDevice, szFile, szMediaDir); });
}

IDirect3DSurface9* ScreenSurface(IDirect3DTexture9* pTexture) {
  IDirect3DSurface9* pSurface = nullptr;
  if (pTexture && FAILED(pTexture->GetSurfaceLevel(0, &pSurface))) pSurface = nullptr;
  return pSurface;
}

bool CopyScreenRect(IDirect3DSurface9* pDest, const RECT& rcDest, IDirect3DSurface9* pSrc, const RECT& rcSrc,
                    DWORD dwFilter) {
  LONG dw, dh, sw, sh;
  if (!SurfaceSize(pDest, dw, dh) || !SurfaceSize(pSrc, sw, sh)) return false;
  RECT d = rcDest, s = rcSrc;
  if (d.left >= d.right || d.top >= d.bottom || s.left >= s.right || s.top >= s.bottom) return false;
  const LONG w = d.right - d.left, h = d.bottom - d.top;
  if (w == s.right - s.left && h == s.bottom - s.top) {
    // Texel for texel: cut both rectangles alike by whatever lies outside either surface.
    const LONG l = std::max({LONG(0), -d.left, -s.left}), t = std::max({LONG(0), -d.top, -s.top});
    const LONG r = std::min({w, dw - d.left, sw - s.left}), b = std::min({h, dh - d.top, sh - s.top});
    if (l >= r || t >= b) return false;
    d = RECT{d.left + l, d.top + t, d.left + r, d.top + b};
    s = RECT{s.left + l, s.top + t, s.left + r, s.top + b};
  } else {
    // A stretch: keep the destination on its surface and the matching part of the source.
    s = RECT{std::max(LONG(0), s.left), std::max(LONG(0), s.top), std::min(sw, s.right),
             std::min(sh, s.bottom)};
    if (s.left >= s.right || s.top >= s.bottom) return false;
    const RECT full = d;
    d = RECT{std::max(LONG(0), d.left), std::max(LONG(0), d.top), std::min(dw, d.right),
             std::min(dh, d.bottom)};
    if (d.left >= d.right || d.top >= d.bottom) return false;
    if (d.left != full.left || d.top != full.top || d.right != full.right || d.bottom != full.bottom) {
      const LONG ssw = s.right - s.left, ssh = s.bottom - s.top;
      RECT c{s.left + (d.left - full.left) * ssw / w, s.top + (d.top - full.top) * ssh / h,
             s.left + ((d.right - full.left) * ssw + w - 1) / w,
             s.top + ((d.bottom - full.top) * ssh + h - 1) / h};
      if (c.right <= c.left) c.right = c.left + 1;
      if (c.bottom <= c.top) c.bottom = c.top + 1;
      s = RECT{c.left, c.top, std::min(c.right, s.right), std::min(c.bottom, s.bottom)};
    }
  }
  return SUCCEEDED(D3DXLoadSurfaceFromSurface(pDest, nullptr, &d, pSrc, nullptr, &s, dwFilter, 0));
}
