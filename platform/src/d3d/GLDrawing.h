// OpenGL drawing helpers shared by the layer's draw calls: the device's raster state, sampler
// states, vertex layouts from declarations and shader programs.
#pragma once

#include <string>
#include <vector>

#include "platform/D3D9.h"

class QOpenGLFunctions_3_3_Core;

namespace TolvekPlatform {

class CGLDevice9;

// Vertex attribute locations of every program of the layer, by declaration usage.
enum EVertexAttribute {
  ATTRIB_POSITION = 0,
  ATTRIB_BLENDWEIGHT = 1,
  ATTRIB_BLENDINDICES = 2,
  ATTRIB_NORMAL = 3,
  ATTRIB_TEXCOORD0 = 4,
  ATTRIB_COLOR0 = 5,
  ATTRIB_COLOR1 = 6,
  ATTRIB_TEXCOORD1 = 7,
  ATTRIB_COUNT = 8
};

// Depth, blending, culling, fill mode, scissor and colour writes from the device's render
// states, and the viewport. bOpaqueFragments: every fragment drawn has an alpha of 1, so that a
// blend by source alpha (or one that takes the source as it is) leaves the source alone and is
// not done.
void ApplyRasterState(CGLDevice9& device, bool bOpaqueFragments = false);

// Binds the texture of the layer (null: none) to the unit with the filters and address modes of
// that sampler's states, or linear filtering with wrapping (SAMPLER_LINEAR_WRAP) or clamping
// (SAMPLER_LINEAR_CLAMP). Filters and address modes the texture holds already are not set again.
// Returns false when nothing was bound.
const DWORD SAMPLER_LINEAR_WRAP = 0xFFFFFFFF;
// Linear filtering, the edge texels repeated beyond the texture's edges (as sprites are drawn).
const DWORD SAMPLER_LINEAR_CLAMP = 0xFFFFFFFE;
bool BindTexture(CGLDevice9& device, unsigned uUnit, IDirect3DBaseTexture9* pTexture, DWORD dwSampler);

// Points the vertex attributes of the bound vertex array at a buffer of vertices of that
// declaration; attributes the declaration lacks get constant values (blend indices 0, 1, 2, 3
// as a Direct3D colour, so that a mesh without indices blends its slots in order).
void SetupVertexAttributes(QOpenGLFunctions_3_3_Core* gl, const D3DVERTEXELEMENT9* pDeclaration,
                           DWORD dwStride);
void SetDefaultVertexAttributes(QOpenGLFunctions_3_3_Core* gl, const D3DVERTEXELEMENT9* pDeclaration);

// Compiles a vertex or a fragment shader. 0 on failure, with the compiler's log added to sLog
// after "vertex shader: " or "fragment shader: ".
unsigned CompileShader(QOpenGLFunctions_3_3_Core* gl, bool bFragment, const std::string& sSource,
                       std::string& sLog);

// Compiles and links a program from vertex and fragment sources with the layer's attribute
// locations. 0 on failure, with the compiler's log in sLog.
unsigned BuildProgram(QOpenGLFunctions_3_3_Core* gl, const std::string& sVertex, const std::string& sFragment,
                      std::string& sLog);

}  // namespace TolvekPlatform
