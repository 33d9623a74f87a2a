// Direct3D value utilities: materials and lights from a few values, and printable format names.
#pragma once

#include "platform/D3D9Types.h"

// Zeroes the material, then sets diffuse and ambient to (r, g, b, a). Returns pMaterial.
D3DMATERIAL9* MakeMaterial(D3DMATERIAL9* pMaterial, float r, float g, float b, float a);

// Zeroes the light, then sets its type, a grey diffuse and specular colour (alpha 0), the
// position (x, y, z), the normalised direction towards (x, y, z) less a millionth on each axis
// (non-zero for a light at the origin) and a range of 1000. Returns pLight.
D3DLIGHT9* MakeLight(D3DLIGHT9* pLight, D3DLIGHTTYPE type, float x, float y, float z, float fDiffuse,
                     float fSpecular);

// The format's name as Direct3D declares it ("D3DFMT_X8R8G8B8"), without "D3DFMT_" when
// bWithPrefix is false; "Unknown format" for any value not named.
const char* FormatName(D3DFORMAT format, bool bWithPrefix);
