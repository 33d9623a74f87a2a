// Hooks through which tests steer and observe the Direct3D layer: device loss, pixels shown, texture
// upload, meshes built in code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3DXMesh.h"

// Makes a device (null: every device that exists) lost, as when another program took the
// display: Present fails with D3DERR_DEVICELOST, and TestCooperativeLevel reports
// D3DERR_DEVICELOST for the next iLostTests calls, then D3DERR_DEVICENOTRESET until Reset
// (which fails while the device still reports D3DERR_DEVICELOST). Devices lost together share
// the count, as the devices of one display come back together.
TOLVEK_PLATFORM_EXPORT void PlatformD3DLoseDevice(IDirect3DDevice9* pDevice, int iLostTests);

// The device's back buffer as it stands (after Present: the image presented), as 0xAARRGGBB
// values row by row from the top left, at back-buffer size. False when it cannot be read.
TOLVEK_PLATFORM_EXPORT bool PlatformD3DReadPresentedImage(IDirect3DDevice9* pDevice,
                                                          std::vector<uint32_t>& pixels, UINT& uWidth,
                                                          UINT& uHeight);

// What the display shows of a window's client area, as 0xAARRGGBB values row by row from the
// top left. False when the window does not exist or cannot be read.
TOLVEK_PLATFORM_EXPORT bool PlatformGrabWindowPixels(HWND hWnd, std::vector<uint32_t>& pixels, int& iWidth,
                                                     int& iHeight);

// Number of devices that exist now (created and not yet freed).
TOLVEK_PLATFORM_EXPORT int PlatformD3DLiveDeviceCount();

// Whether textures in the DXT formats go to OpenGL as blocks when the context offers S3TC
// compression (true, the default), or are decoded at upload as on a context without it.
// Applies to textures uploaded from then on.
TOLVEK_PLATFORM_EXPORT void PlatformD3DAllowCompressedTextureUpload(bool bAllow);

// Whether textures in the DXT formats go to a software renderer that takes S3TC blocks (Mesa's
// llvmpipe or softpipe, which decode the blocks for every sample) as 32-bit texels that the
// renderer itself decodes from the blocks (true, the default), or as blocks. Applies to textures
// uploaded from then on.
TOLVEK_PLATFORM_EXPORT void PlatformD3DAllowDriverDecodedTextureUpload(bool bAllow);

// Whether the texels a software renderer decodes are drawn into scratch textures and copied into
// the texture where the context can copy between textures (true, the default), or drawn into the
// texture itself.
TOLVEK_PLATFORM_EXPORT void PlatformD3DAllowDecodedTexelCopy(bool bAllow);

// Whether a texture's texels all had an alpha of 255 at its last upload for drawing (always for a
// format without alpha), so that drawing it may leave out blending; false before its first draw.
TOLVEK_PLATFORM_EXPORT bool PlatformD3DTextureIsOpaque(IDirect3DBaseTexture9* pTexture);

// Bytes of texels a texture holds in memory (beside the driver's copy), over all its levels.
TOLVEK_PLATFORM_EXPORT size_t PlatformD3DTextureTexelBytes(IDirect3DBaseTexture9* pTexture);

// A mesh of zeroed vertices, indices and attributes in the vertex format of an FVF code, for tests
// that build their meshes in code (the program's meshes come from X files). pDevice may be null for a
// mesh that is only read on the CPU.
TOLVEK_PLATFORM_EXPORT HRESULT PlatformD3DCreateMeshFVF(DWORD nFaces, DWORD nVertices, DWORD dwOptions,
                                                        DWORD dwFVF, IDirect3DDevice9* pDevice,
                                                        ID3DXMesh** ppMesh);
