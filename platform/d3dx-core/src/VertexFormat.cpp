// Vertex formats: FVF codes, vertex declarations and their sizes.
#include "d3dx-core/VertexFormat.h"

#include <cstring>

#include "platform/D3DXMesh.h"

namespace {

const D3DVERTEXELEMENT9 kEnd = D3DDECL_END();

// Each texture set has two format bits starting at bit 16, so set 1 uses bits 18 and 19. The zero
// pattern falls to the default and means two floats.
UINT TexCoordFloats(DWORD dwFVF, UINT uIndex) {
  switch ((dwFVF >> (uIndex * 2 + 16)) & 3) {
    case D3DFVF_TEXTUREFORMAT1:
      return 1;
    case D3DFVF_TEXTUREFORMAT3:
      return 3;
    case D3DFVF_TEXTUREFORMAT4:
      return 4;
    default:
      return 2;
  }
}

// Only the stream value marks the end, matching D3DDECL_END.
bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF; }

}  // namespace

namespace TolvekPlatform {

// Byte size of one element type; an unknown type gives 0 and adds nothing to offsets or vertex
// size.
UINT DeclTypeSize(DWORD dwType) {
  switch (dwType) {
    case D3DDECLTYPE_FLOAT1:
      return 4;
    case D3DDECLTYPE_FLOAT2:
      return 8;
    case D3DDECLTYPE_FLOAT3:
      return 12;
    case D3DDECLTYPE_FLOAT4:
      return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
      return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
      return 8;
    default:
      return 0;
  }
}

}  // namespace TolvekPlatform

using TolvekPlatform::DeclTypeSize;

extern "C" {

// Elements all use stream 0 and are packed in FVF order: position, weights, indices, normal, point
// size, diffuse, specular, texture sets. For XYZ|NORMAL|TEX1 the normal sits at 12, the texture
// coordinates at 24, and a vertex takes 32 bytes.
HRESULT D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]) {
  if (!pDeclarator) return D3DERR_INVALIDCALL;
  int n = 0;
  WORD wOffset = 0;
  auto Add = [&](BYTE type, BYTE usage, BYTE usageIndex) {
    pDeclarator[n++] = D3DVERTEXELEMENT9{0, wOffset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
    wOffset = WORD(wOffset + DeclTypeSize(type));
  };
  const DWORD dwPosition = FVF & D3DFVF_POSITION_MASK;
  switch (dwPosition) {
    case 0:
      break;
    case D3DFVF_XYZRHW:
      Add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
      break;
    case D3DFVF_XYZW:
      Add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
      break;
    default: {
      Add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
      if (dwPosition == D3DFVF_XYZ) break;
      const int nBetas = int(dwPosition - 4) / 2;  // XYZB1 = 1 ... XYZB5 = 5
      // When the last beta holds indices it is not a weight: XYZB4 with LASTBETA_UBYTE4 gives
      // FLOAT3 weights plus UBYTE4 indices.
      const bool bLastIndices = (FVF & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
      const int nWeights = bLastIndices ? nBetas - 1 : nBetas;
      // Only XYZB5 without index betas reaches five weights; the call returns before any
      // terminator is written.
      if (nWeights > 4) return D3DERR_INVALIDCALL;
      // FLOAT1 through FLOAT4 are consecutive types, so adding the count minus one picks the
      // matching width.
      if (nWeights > 0) Add(BYTE(D3DDECLTYPE_FLOAT1 + nWeights - 1), D3DDECLUSAGE_BLENDWEIGHT, 0);
      if (bLastIndices)
        Add((FVF & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR,
            D3DDECLUSAGE_BLENDINDICES, 0);
      break;
    }
  }
  if (FVF & D3DFVF_NORMAL) Add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
  if (FVF & D3DFVF_PSIZE) Add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
  if (FVF & D3DFVF_DIFFUSE) Add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
  if (FVF & D3DFVF_SPECULAR) Add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
  const UINT nTex = (FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (UINT i = 0; i < nTex; ++i)
    Add(BYTE(D3DDECLTYPE_FLOAT1 + TexCoordFloats(FVF, i) - 1), D3DDECLUSAGE_TEXCOORD, BYTE(i));
  // The caller's array must have room for MAX_FVF_DECL_SIZE elements, terminator included.
  pDeclarator[n] = kEnd;
  return D3D_OK;
}

HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* pDeclarator, DWORD* pFVF) {
  if (!pDeclarator || !pFVF) return D3DERR_INVALIDCALL;
  *pFVF = 0;
  // Rebuild the declaration each candidate FVF would have and accept only an exact match.
  DWORD dwFVF = 0;
  int nWeights = 0;
  DWORD dwLastBeta = 0;
  UINT nTex = 0;
  for (const D3DVERTEXELEMENT9* e = pDeclarator; !IsEnd(*e); ++e) {
    switch (e->Usage) {
      case D3DDECLUSAGE_POSITION:
        // Any position type other than FLOAT4 maps to XYZ; a wrong type shows up in the final
        // comparison.
        dwFVF |= e->Type == D3DDECLTYPE_FLOAT4 ? D3DFVF_XYZW : D3DFVF_XYZ;
        break;
      case D3DDECLUSAGE_POSITIONT:
        dwFVF |= D3DFVF_XYZRHW;
        break;
      case D3DDECLUSAGE_BLENDWEIGHT:
        nWeights = e->Type - D3DDECLTYPE_FLOAT1 + 1;
        break;
      case D3DDECLUSAGE_BLENDINDICES:
        dwLastBeta = e->Type == D3DDECLTYPE_UBYTE4 ? D3DFVF_LASTBETA_UBYTE4 : D3DFVF_LASTBETA_D3DCOLOR;
        break;
      case D3DDECLUSAGE_NORMAL:
        dwFVF |= D3DFVF_NORMAL;
        break;
      case D3DDECLUSAGE_PSIZE:
        dwFVF |= D3DFVF_PSIZE;
        break;
      case D3DDECLUSAGE_COLOR:
        // Any nonzero usage index counts as specular.
        dwFVF |= e->UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR;
        break;
      case D3DDECLUSAGE_TEXCOORD: {
        const UINT nFloats = e->Type - D3DDECLTYPE_FLOAT1 + 1;
        // Two-float sets add no bits, since their size code is zero; they count only toward nTex.
        if (nFloats == 1) dwFVF |= D3DFVF_TEXCOORDSIZE1(e->UsageIndex);
        if (nFloats == 3) dwFVF |= D3DFVF_TEXCOORDSIZE3(e->UsageIndex);
        if (nFloats == 4) dwFVF |= D3DFVF_TEXCOORDSIZE4(e->UsageIndex);
        // Gaps or out-of-order texture sets are counted here and caught by the final comparison.
        ++nTex;
        break;
      }
      default:
        return D3DERR_INVALIDCALL;
    }
  }
  const int nBetas = nWeights + (dwLastBeta ? 1 : 0);
  if (nBetas > 0) {
    if ((dwFVF & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || nBetas > 5) return D3DERR_INVALIDCALL;
    // Builds the XYZB code from the beta count: two betas give 8, which is XYZB2.
    dwFVF = (dwFVF & ~DWORD(D3DFVF_POSITION_MASK)) | DWORD(4 + 2 * nBetas) | dwLastBeta;
  }
  dwFVF |= nTex << D3DFVF_TEXCOUNT_SHIFT;

  D3DVERTEXELEMENT9 aCheck[MAX_FVF_DECL_SIZE];
  if (D3DXDeclaratorFromFVF(dwFVF, aCheck) != D3D_OK) return D3DERR_INVALIDCALL;
  // Compares element by element through the terminator, so any difference in stream, offset,
  // method, order or element count is rejected.
  for (UINT i = 0;; ++i) {
    if (std::memcmp(&aCheck[i], &pDeclarator[i], sizeof(D3DVERTEXELEMENT9)) != 0) return D3DERR_INVALIDCALL;
    if (IsEnd(aCheck[i])) break;
  }
  *pFVF = dwFVF;
  return D3D_OK;
}

// The size is the farthest element end in that stream, not a sum. A FLOAT3 at 0 and a FLOAT2 at 24
// give 32, with the gap counted.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDecl, DWORD Stream) {
  if (!pDecl) return 0;
  UINT uSize = 0;
  for (const D3DVERTEXELEMENT9* e = pDecl; !IsEnd(*e); ++e)
    if (e->Stream == Stream && e->Offset + DeclTypeSize(e->Type) > uSize)
      uSize = e->Offset + DeclTypeSize(e->Type);
  return uSize;
}

}  // extern "C"
