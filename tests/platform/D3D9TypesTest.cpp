// Direct3D 9 and D3DX declarations: values and record layouts that files, set-ups and messages see.
#include "platform/D3D9Caps.h"
#include "platform/D3D9States.h"
#include "platform/D3D9Types.h"
#include "platform/D3DXTypes.h"

// Result codes shown by number in messages and compared by callers.
static_assert(D3DERR_OUTOFVIDEOMEMORY == HRESULT(0x8876017C), "out of video memory");
static_assert(D3DERR_DEVICELOST == HRESULT(0x88760868), "device lost");
static_assert(D3DERR_DEVICENOTRESET == HRESULT(0x88760869), "device not reset");
static_assert(D3DERR_INVALIDCALL == HRESULT(0x8876086C), "invalid call");
static_assert(FAILED(D3DXERR_INVALIDDATA), "D3DX errors are failures");

// Formats as DDS files and configuration texts store them.
static_assert(D3DFMT_DXT1 == 0x31545844 && D3DFMT_DXT5 == 0x35545844, "FourCC byte order");
static_assert(D3DFMT_A8R8G8B8 == 21 && D3DFMT_D24S8 == 75 && D3DFMT_INDEX32 == 102, "format numbers");

// Flags whose sums the framework spells out.
static_assert((D3DXMESH_MANAGED | D3DXMESH_DONOTCLIP) == 0x222, "mesh load options");
static_assert((D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE) == 0x50, "pure device");
static_assert((D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1) == 0x112, "position, normal, one texture");
static_assert(D3DTS_WORLDMATRIX(2) == 258, "blend world matrices follow the world matrix");

// Record layouts of the documented structures.
static_assert(sizeof(D3DCAPS9) == 304, "D3DCAPS9");
static_assert(sizeof(D3DMATERIAL9) == 68 && sizeof(D3DLIGHT9) == 104, "material and light");
static_assert(sizeof(D3DVIEWPORT9) == 24 && sizeof(D3DVERTEXELEMENT9) == 8, "viewport and vertex element");
static_assert(sizeof(D3DXMATRIX) == 64 && sizeof(D3DXVECTOR3) == 12 && sizeof(D3DXQUATERNION) == 16,
              "maths values");
static_assert(sizeof(D3DXBONECOMBINATION) == 5 * 4 + sizeof(void*) + (sizeof(void*) == 8 ? 4 : 0),
              "bone combination");
