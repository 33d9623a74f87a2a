// Vertex formats: FVF codes, vertex declarations and their sizes.
#pragma once

#include "platform/D3D9States.h"
#include "platform/D3DXTypes.h"

extern "C" {

// The declaration of an FVF code, ending with D3DDECL_END().
HRESULT D3DXDeclaratorFromFVF(DWORD FVF, D3DVERTEXELEMENT9 pDeclarator[MAX_FVF_DECL_SIZE]);
// The FVF code of a declaration; D3DERR_INVALIDCALL when no code describes it.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* pDeclarator, DWORD* pFVF);
// Bytes of one vertex of that stream.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* pDecl, DWORD Stream);

}  // extern "C"

namespace TolvekPlatform {

// Bytes of one vertex element of a D3DDECLTYPE; 0 for a type that is not one.
UINT DeclTypeSize(DWORD dwType);

}  // namespace TolvekPlatform
