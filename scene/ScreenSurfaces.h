// Console-screen texture helpers: loading a screen texture on one device and clipped rectangle copies between
// surfaces.
#pragma once

#include <cstdint>

#include "platform/D3D9Texture.h"

// Loads a console-screen texture (palette, panel, window or font image) for one device: the
// name is resolved by the media-path search (szMediaDir null: no media folder), the bytes come
// from the file's gzip twin unless the configuration asks for uncompressed files, and the
// texture keeps the image's size, one level, in the managed pool. Null on failure.
IDirect3DTexture9* LoadScreenTexture(IDirect3DDevice9* pDevice, const char* szFile, const char* szMediaDir);

// LoadScreenTexture's texture of a file that the screens only read from (a font, a palette),
// shared by every user of that file on the device: given back with ReleaseSharedTexture.
IDirect3DTexture9* LoadSharedScreenTexture(IDirect3DDevice9* pDevice, const char* szFile,
                                           const char* szMediaDir);

// Level 0 of a texture as a surface (the caller releases it); null without texture.
IDirect3DSurface9* ScreenSurface(IDirect3DTexture9* pTexture);

// A rectangle from coordinates worked out in 64 bits, each kept within +-kScreenRectLimit: far beyond
// any surface, so that the copy clips it as it would the exact one.
constexpr int64_t kScreenRectLimit = int64_t(1) << 30;
RECT ScreenRect(int64_t iLeft, int64_t iTop, int64_t iRight, int64_t iBottom);

// Copies rcSrc of pSrc to rcDest of pDest with the filter (D3DX_FILTER_NONE or
// D3DX_FILTER_POINT). Empty or inverted rectangles copy nothing. Both rectangles are clipped to
// their surfaces first: an equal-size copy keeps source and destination texel for texel, a
// stretch keeps the part of the destination that lies on its surface and takes the matching
// part of the source. False when nothing was copied.
bool CopyScreenRect(IDirect3DSurface9* pDest, const RECT& rcDest, IDirect3DSurface9* pSrc, const RECT& rcSrc,
                    DWORD dwFilter);
