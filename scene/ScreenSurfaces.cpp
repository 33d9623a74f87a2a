// Console-screen texture helpers: loading a screen texture on one device and clipped rectangle copies between
// surfaces.
#include "scene/ScreenSurfaces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/CD3DApplication.h"
#include "framework/GzipTwin.h"
#include "framework/MediaPath.h"
#include "scene/SharedTextures.h"

namespace {

// True only when the framework application exists and its host configuration asks for uncompressed
// files; with no application object the gzip twin is tried first.
bool LoadUncompressed() { return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bLoadUncompressedXFiles; }

// The surface's size; false without one.
bool SurfaceSize(IDirect3DSurface9* pSurface, LONG& w, LONG& h) {
  D3DSURFACE_DESC desc;
  // A null surface or a failed GetDesc gives false and leaves w and h as they were.
  if (!pSurface || FAILED(pSurface->GetDesc(&desc))) return false;
  w = LONG(desc.Width);
  h = LONG(desc.Height);
  return true;
}

}  // namespace

IDirect3DTexture9* LoadScreenTexture(IDirect3DDevice9* pDevice, const char* szFile, const char* szMediaDir) {
  // A null or empty name gives null before any media-path search.
  if (!szFile || !szFile[0]) return nullptr;
  char szPath[MAX_PATH];
  if (FAILED(ResolveMediaPath(szPath, MAX_PATH, szFile, szMediaDir))) return nullptr;
  IDirect3DTexture9* pTexture = nullptr;
  void* pData = nullptr;
  DWORD dwSize = 0;
  HRESULT hr;
  // When the gzip twin cannot be loaded, the resolved path is read directly instead. The twin's
  // buffer is freed once the texture is made, whether or not creation succeeded.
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
  // On any failure the result is null, whatever pTexture holds.
  return SUCCEEDED(hr) ? pTexture : nullptr;
}

IDirect3DTexture9* LoadSharedScreenTexture(IDirect3DDevice9* pDevice, const char* szFile,
                                           const char* szMediaDir) {
  if (!szFile || !szFile[0]) return nullptr;
  char szPath[MAX_PATH];
  if (FAILED(ResolveMediaPath(szPath, MAX_PATH, szFile, szMediaDir))) return nullptr;
  // The key is "screen:" plus the resolved path, so two names that resolve to one file share one
  // texture on a device. The by-reference lambda runs only while AcquireSharedTexture is still
  // executing, and only when no user holds the texture.
  return AcquireSharedTexture(pDevice, std::string("screen:") + szPath,
                              [&] { return LoadScreenTexture(pDevice, szFile, szMediaDir); });
}

IDirect3DSurface9* ScreenSurface(IDirect3DTexture9* pTexture) {
  IDirect3DSurface9* pSurface = nullptr;
  // GetSurfaceLevel adds a reference that the caller must release; a failure gives null.
  if (pTexture && FAILED(pTexture->GetSurfaceLevel(0, &pSurface))) pSurface = nullptr;
  return pSurface;
}

RECT ScreenRect(int64_t iLeft, int64_t iTop, int64_t iRight, int64_t iBottom) {
  // Clamps each coordinate to the limit, e.g. 5000000000 becomes 1073741824, so every value fits a
  // LONG.
  auto Fit = [](int64_t i) {
    return LONG(std::min<int64_t>(std::max<int64_t>(i, -kScreenRectLimit), kScreenRectLimit));
  };
  return RECT{Fit(iLeft), Fit(iTop), Fit(iRight), Fit(iBottom)};
}

bool CopyScreenRect(IDirect3DSurface9* pDest, const RECT& rcDest, IDirect3DSurface9* pSrc, const RECT& rcSrc,
                    DWORD dwFilter) {
  LONG dwl, dhl, swl, shl;
  if (!SurfaceSize(pDest, dwl, dhl) || !SurfaceSize(pSrc, swl, shl)) return false;
  // Worked out in 64 bits: the rectangles may reach anywhere in the range of LONG, and their sizes
  // and the stretch's products beyond it.
  using I = int64_t;
  const I dw = dwl, dh = dhl, sw = swl, sh = shl;
  I dl = rcDest.left, dt = rcDest.top, dr = rcDest.right, db = rcDest.bottom;
  I sl = rcSrc.left, st = rcSrc.top, sr = rcSrc.right, sb = rcSrc.bottom;
  // Empty or inverted rectangles end the copy here with false.
  if (dl >= dr || dt >= db || sl >= sr || st >= sb) return false;
  const I w = dr - dl, h = db - dt;
  if (w == sr - sl && h == sb - st) {
    // Texel for texel: cut both rectangles alike by whatever lies outside either surface.
    const I l = std::max({I(0), -dl, -sl}), t = std::max({I(0), -dt, -st});
    // Example: dl=-3, sl=2, w=10, dw=100, sw=8 gives l=3 and r=min(10,103,6)=6, so the destination
    // becomes 0..3 and the source 5..8.
    const I r = std::min({w, dw - dl, sw - sl}), b = std::min({h, dh - dt, sh - st});
    if (l >= r || t >= b) return false;
    sl += l, st += t, sr = sl + (r - l), sb = st + (b - t);
    dr = dl + r, db = dt + b, dl += l, dt += t;
  } else {
    // A stretch: keep the destination on its surface and the matching part of the source.
    sl = std::max(I(0), sl), st = std::max(I(0), st), sr = std::min(sw, sr), sb = std::min(sh, sb);
    if (sl >= sr || st >= sb) return false;
    // Keeps the full destination rectangle so that its clipped edges can be mapped back into the
    // source.
    const I fl = dl, ft = dt, fr = dr, fb = db;
    dl = std::max(I(0), dl), dt = std::max(I(0), dt), dr = std::min(dw, dr), db = std::min(dh, db);
    if (dl >= dr || dt >= db) return false;
    if (dl != fl || dt != ft || dr != fr || db != fb) {
      const I ssw = sr - sl, ssh = sb - st;
      // Left and top round down and right and bottom round up. Example: destination -10..10 (w=20)
      // over source 0..40 clips to 0..10, which maps to source 20..40.
      I cl = sl + (dl - fl) * ssw / w, ct = st + (dt - ft) * ssh / h;
      I cr = sl + ((dr - fl) * ssw + w - 1) / w, cb = st + ((db - ft) * ssh + h - 1) / h;
      // A clipped destination that maps into less than one source texel still takes one texel.
      if (cr <= cl) cr = cl + 1;
      if (cb <= ct) cb = ct + 1;
      sr = std::min(cr, sr), sb = std::min(cb, sb), sl = cl, st = ct;
    }
  }
  // Both rectangles now lie on their surfaces.
  const RECT d{LONG(dl), LONG(dt), LONG(dr), LONG(db)}, s{LONG(sl), LONG(st), LONG(sr), LONG(sb)};
  // No palettes and a color key of 0; D3DX stretches with dwFilter when the sizes differ.
  return SUCCEEDED(D3DXLoadSurfaceFromSurface(pDest, nullptr, &d, pSrc, nullptr, &s, dwFilter, 0));
}
