// OpenGL drawing helpers shared by the layer's draw calls: the device's raster state, sampler
// states, vertex layouts from declarations and shader programs.
#include "d3d/GLDrawing.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include "d3d/CGLDevice9.h"
#include "d3d/CTexture9.h"

namespace TolvekPlatform {

namespace {

// Any blend factor without a case here, such as the both-source-alpha factors, falls back to
// GL_ONE, so it passes its operand through unscaled. The two blend-factor cases read the constant
// colour that ApplyRasterState loads from D3DRS_BLENDFACTOR.
GLenum BlendFactor(DWORD d) {
  switch (d) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
      return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

// D3DBLENDOP_ADD and any value without a case give GL_FUNC_ADD.
GLenum BlendEquation(DWORD d) {
  switch (d) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// An unknown compare value gives GL_ALWAYS, so the depth test then passes every fragment rather
// than rejecting them all.
GLenum CompareFunction(DWORD d) {
  switch (d) {
    case D3DCMP_NEVER:
      return GL_NEVER;
    case D3DCMP_LESS:
      return GL_LESS;
    case D3DCMP_EQUAL:
      return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
      return GL_LEQUAL;
    case D3DCMP_GREATER:
      return GL_GREATER;
    case D3DCMP_NOTEQUAL:
      return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

// D3DTADDRESS_WRAP reaches the default and so gets GL_REPEAT, as does any mode without a case
// here, such as mirror-once.
GLint AddressMode(DWORD d) {
  switch (d) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// Gives the fixed location of an element from its usage and usage index. Only index 0 gets one,
// and index 1 too for texture coordinates and colours; -1 makes both SetupVertexAttributes and
// SetDefaultVertexAttributes skip the element. Pretransformed positions share the position
// location.
int AttributeLocation(const D3DVERTEXELEMENT9& e) {
  switch (e.Usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT:
      return e.UsageIndex == 0 ? ATTRIB_POSITION : -1;
    case D3DDECLUSAGE_BLENDWEIGHT:
      return e.UsageIndex == 0 ? ATTRIB_BLENDWEIGHT : -1;
    case D3DDECLUSAGE_BLENDINDICES:
      return e.UsageIndex == 0 ? ATTRIB_BLENDINDICES : -1;
    case D3DDECLUSAGE_NORMAL:
      return e.UsageIndex == 0 ? ATTRIB_NORMAL : -1;
    case D3DDECLUSAGE_TEXCOORD:
      return e.UsageIndex == 0 ? ATTRIB_TEXCOORD0 : e.UsageIndex == 1 ? ATTRIB_TEXCOORD1 : -1;
    case D3DDECLUSAGE_COLOR:
      return e.UsageIndex == 0 ? ATTRIB_COLOR0 : e.UsageIndex == 1 ? ATTRIB_COLOR1 : -1;
    default:
      return -1;
  }
}

// Whether the blend states give the source unchanged when its alpha is 1: a source factor of
// one or source alpha, a destination factor of zero or one minus source alpha, added.
bool BlendKeepsOpaqueSource(const DWORD* rs) {
  auto keeps = [&](DWORD dwSource, DWORD dwDest) {
    return (dwSource == D3DBLEND_ONE || dwSource == D3DBLEND_SRCALPHA) &&
           (dwDest == D3DBLEND_ZERO || dwDest == D3DBLEND_INVSRCALPHA);
  };
  // The operation must be addition. Then, with source alpha 1, ONE or SRCALPHA scales the source
  // by 1, and ZERO or INVSRCALPHA scales the destination by 0, giving src*1 + dst*0 = src. With
  // separate alpha blending on, the alpha factors must pass the same test.
  if (rs[D3DRS_BLENDOP] != D3DBLENDOP_ADD || !keeps(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND])) return false;
  return !rs[D3DRS_SEPARATEALPHABLENDENABLE] || keeps(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA]);
}

}  // namespace

// Sets every piece of GL raster state from the device's render states on each call, whether or not
// it changed, and tells the device afterwards.
void ApplyRasterState(CGLDevice9& device, bool bOpaqueFragments) {
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  const DWORD* rs = device.State().aRenderStates;
  const D3DVIEWPORT9& vp = device.State().viewport;
  gl->glViewport(GLint(vp.X), GLint(vp.Y), GLsizei(vp.Width), GLsizei(vp.Height));
  gl->glDepthRange(vp.MinZ, vp.MaxZ);

  // Depth testing needs both ZENABLE and an automatic depth buffer. Without such a buffer the test
  // is turned off, but the depth write mask below still follows ZWRITEENABLE.
  if (rs[D3DRS_ZENABLE] != D3DZB_FALSE && device.PresentParameters().EnableAutoDepthStencil) {
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
  } else {
    gl->glDisable(GL_DEPTH_TEST);
  }
  gl->glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

  // An enabled blend is still skipped when every fragment is opaque and the factors keep the
  // source, because the blended result would equal the source anyway.
  if (rs[D3DRS_ALPHABLENDENABLE] && !(bOpaqueFragments && BlendKeepsOpaqueSource(rs))) {
    gl->glEnable(GL_BLEND);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE])
      gl->glBlendFuncSeparate(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]),
                              BlendFactor(rs[D3DRS_SRCBLENDALPHA]), BlendFactor(rs[D3DRS_DESTBLENDALPHA]));
    else
      gl->glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    gl->glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    // The factor is packed as ARGB: alpha in bits 24–31, red in 16–23, green in 8–15, blue in 0–7.
    // For example, 0x80FF0000 becomes (1, 0, 0, 0.502).
    const DWORD f = rs[D3DRS_BLENDFACTOR];
    gl->glBlendColor(((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f,
                     ((f >> 24) & 0xFF) / 255.0f);
  } else {
    gl->glDisable(GL_BLEND);
  }

  // The context keeps Direct3D's orientation on screen: D3DCULL_CCW culls the faces that run
  // counter-clockwise there, leaving the clockwise front faces.
  if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
    gl->glDisable(GL_CULL_FACE);
  } else {
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_BACK);
    // Back faces are always the ones culled; the cull mode only picks which winding counts as
    // front. D3DCULL_CW makes GL_CCW the front, so clockwise faces are removed.
    gl->glFrontFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CW : GL_CCW);
  }
  // Any fill mode other than wireframe or point is drawn solid.
  gl->glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                       : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                               : GL_FILL);
  // Only the scissor enable is set here; the rectangle itself is not touched by this function.
  if (rs[D3DRS_SCISSORTESTENABLE])
    gl->glEnable(GL_SCISSOR_TEST);
  else
    gl->glDisable(GL_SCISSOR_TEST);
  const DWORD w = rs[D3DRS_COLORWRITEENABLE];
  gl->glColorMask((w & D3DCOLORWRITEENABLE_RED) != 0, (w & D3DCOLORWRITEENABLE_GREEN) != 0,
                  (w & D3DCOLORWRITEENABLE_BLUE) != 0, (w & D3DCOLORWRITEENABLE_ALPHA) != 0);
  // Stencil testing is turned off on every call, whatever the stencil render states say.
  gl->glDisable(GL_STENCIL_TEST);
  device.SetGLStateApplied();
}

// Leaves GL_TEXTURE0 as the active unit on both return paths, so later texture calls act on unit 0
// and not on uUnit.
bool BindTexture(CGLDevice9& device, unsigned uUnit, IDirect3DBaseTexture9* pTexture, DWORD dwSampler) {
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  gl->glActiveTexture(GL_TEXTURE0 + uUnit);
  // A null texture, or one for which From yields no CTexture9, unbinds unit uUnit and reports that
  // nothing was bound.
  CTexture9* pOwn = pTexture ? CTexture9::From(pTexture) : nullptr;
  if (!pOwn) {
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    return false;
  }
  gl->glBindTexture(GL_TEXTURE_2D, pOwn->GLTexture(gl));
  // Indexed like the Direct3D sampler state types: 1–3 are address U, V, W and 5–7 are the mag,
  // min and mip filters. Slot 0 is unused, and slot 4, the border colour, is never read because
  // neither table uses border addressing.
  static const DWORD s_aLinearWrap[SDeviceState::kSamplerStates] = {
      0, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP,
      0, D3DTEXF_LINEAR,   D3DTEXF_LINEAR,   D3DTEXF_LINEAR};
  static const DWORD s_aLinearClamp[SDeviceState::kSamplerStates] = {
      0, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP,
      0, D3DTEXF_LINEAR,    D3DTEXF_LINEAR,    D3DTEXF_LINEAR};
  // A real sampler index outside the device's range falls back to sampler 0's states.
  const DWORD* ss = dwSampler == SAMPLER_LINEAR_WRAP ? s_aLinearWrap
                    : dwSampler == SAMPLER_LINEAR_CLAMP
                        ? s_aLinearClamp
                        : device.State().aSamplerStates[dwSampler < SDeviceState::kSamplers ? dwSampler : 0];
  // Mipmapped filtering needs more than one level and a mip filter other than NONE. Filters at or
  // above LINEAR count as linear. For example, min LINEAR with mip POINT on a 5-level texture
  // gives GL_LINEAR_MIPMAP_NEAREST, while the same states on a 1-level texture give GL_LINEAR.
  const bool bMip = pOwn->GetLevelCount() > 1 && ss[D3DSAMP_MIPFILTER] != D3DTEXF_NONE;
  const bool bLinearMin = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  const bool bLinearMip = ss[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR;
  GLint iMin = bLinearMin ? GL_LINEAR : GL_NEAREST;
  if (bMip)
    iMin = bLinearMin ? (bLinearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                      : (bLinearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  pOwn->SetSamplerParameter(gl, GL_TEXTURE_MIN_FILTER, iMin);
  pOwn->SetSamplerParameter(gl, GL_TEXTURE_MAG_FILTER,
                            ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  // Only U and V are applied, since the texture is bound as GL_TEXTURE_2D; ADDRESSW is ignored.
  pOwn->SetSamplerParameter(gl, GL_TEXTURE_WRAP_S, AddressMode(ss[D3DSAMP_ADDRESSU]));
  pOwn->SetSamplerParameter(gl, GL_TEXTURE_WRAP_T, AddressMode(ss[D3DSAMP_ADDRESSV]));
  // The border colour is read only by the border address mode. The driver takes each setting of
  // it as a change of the texture (it revalidates its samplers on the next draw), so it is set
  // only where it can show.
  if (ss[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER || ss[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER) {
    // The border colour is ARGB, unpacked the same way as the blend factor.
    const DWORD c = ss[D3DSAMP_BORDERCOLOR];
    const float afBorder[4] = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                               ((c >> 24) & 0xFF) / 255.0f};
    gl->glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afBorder);
  }
  gl->glActiveTexture(GL_TEXTURE0);
  return true;
}

// Walks the elements up to the end marker, whose stream is 0xFF. Only stream 0 is used, and each
// offset is a byte offset into the buffer already bound to GL_ARRAY_BUFFER. The caller must
// therefore bind the vertex array and its buffer first, as Upload does.
void SetupVertexAttributes(QOpenGLFunctions_3_3_Core* gl, const D3DVERTEXELEMENT9* pDeclaration,
                           DWORD dwStride) {
  for (const D3DVERTEXELEMENT9* e = pDeclaration; e->Stream != 0xFF; ++e) {
    const int iLocation = AttributeLocation(*e);
    if (iLocation < 0 || e->Stream != 0) continue;
    const void* pOffset = reinterpret_cast<const void*>(uintptr_t(e->Offset));
    gl->glEnableVertexAttribArray(GLuint(iLocation));
    switch (e->Type) {
      case D3DDECLTYPE_FLOAT1:
      case D3DDECLTYPE_FLOAT2:
      case D3DDECLTYPE_FLOAT3:
      case D3DDECLTYPE_FLOAT4:
        // FLOAT1 to FLOAT4 are consecutive type values, so the component count is Type - FLOAT1 +
        // 1; FLOAT3, for example, gives 3.
        gl->glVertexAttribPointer(GLuint(iLocation), e->Type - D3DDECLTYPE_FLOAT1 + 1, GL_FLOAT, GL_FALSE,
                                  GLsizei(dwStride), pOffset);
        break;
      case D3DDECLTYPE_D3DCOLOR:
        // Bytes B, G, R, A read as (R, G, B, A) from 0 to 1, as Direct3D's shaders see them.
        gl->glVertexAttribPointer(GLuint(iLocation), GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(dwStride),
                                  pOffset);
        break;
      // Not normalised: bytes 0–255 reach the shader as floats 0.0–255.0, as blend indices need.
      case D3DDECLTYPE_UBYTE4:
        gl->glVertexAttribPointer(GLuint(iLocation), 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(dwStride),
                                  pOffset);
        break;
      case D3DDECLTYPE_UBYTE4N:
        gl->glVertexAttribPointer(GLuint(iLocation), 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(dwStride),
                                  pOffset);
        break;
      // Shorts are passed unnormalised, keeping their integer values as floats.
      case D3DDECLTYPE_SHORT2:
      case D3DDECLTYPE_SHORT4:
        gl->glVertexAttribPointer(GLuint(iLocation), e->Type == D3DDECLTYPE_SHORT2 ? 2 : 4, GL_SHORT,
                                  GL_FALSE, GLsizei(dwStride), pOffset);
        break;
      default:
        // An element type with no case leaves its location disabled, so the shader reads that
        // attribute's constant value instead.
        gl->glDisableVertexAttribArray(GLuint(iLocation));
        break;
    }
  }
}

// Constant attribute values belong to the context and not to the vertex array, so they must be set
// before each draw, after the vertex array is bound. They are only read where that location's
// array is disabled.
void SetDefaultVertexAttributes(QOpenGLFunctions_3_3_Core*, const D3DVERTEXELEMENT9* pDeclaration) {
  // Constant attribute values are among the functions Qt's core profile class leaves out.
  QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
  // Uses the same presence rule as SetupVertexAttributes: a location gets a constant only when no
  // stream 0 element maps to it.
  bool abPresent[ATTRIB_COUNT] = {};
  for (const D3DVERTEXELEMENT9* e = pDeclaration; e->Stream != 0xFF; ++e) {
    const int iLocation = AttributeLocation(*e);
    if (iLocation >= 0 && e->Stream == 0) abPresent[iLocation] = true;
  }
  if (!abPresent[ATTRIB_BLENDWEIGHT]) gl->glVertexAttrib4f(ATTRIB_BLENDWEIGHT, 0, 0, 0, 0);
  // Slots 0, 1, 2, 3 as a Direct3D colour (decoded with .zyxw * 255).
  if (!abPresent[ATTRIB_BLENDINDICES])
    gl->glVertexAttrib4f(ATTRIB_BLENDINDICES, 2 / 255.0f, 1 / 255.0f, 0, 3 / 255.0f);
  if (!abPresent[ATTRIB_NORMAL]) gl->glVertexAttrib4f(ATTRIB_NORMAL, 0, 0, 0, 0);
  // Missing texture coordinates become (0, 0, 0, 1), a missing colour 0 becomes opaque white, and
  // a missing colour 1 becomes all zeros.
  if (!abPresent[ATTRIB_TEXCOORD0]) gl->glVertexAttrib4f(ATTRIB_TEXCOORD0, 0, 0, 0, 1);
  if (!abPresent[ATTRIB_TEXCOORD1]) gl->glVertexAttrib4f(ATTRIB_TEXCOORD1, 0, 0, 0, 1);
  if (!abPresent[ATTRIB_COLOR0]) gl->glVertexAttrib4f(ATTRIB_COLOR0, 1, 1, 1, 1);
  if (!abPresent[ATTRIB_COLOR1]) gl->glVertexAttrib4f(ATTRIB_COLOR1, 0, 0, 0, 0);
}

// On failure the shader is deleted and its log, cut to 4095 characters, is appended to sLog. The
// return value is therefore either 0 or a live shader the caller must delete.
unsigned CompileShader(QOpenGLFunctions_3_3_Core* gl, bool bFragment, const std::string& sSource,
                       std::string& sLog) {
  GLuint uShader = gl->glCreateShader(bFragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
  const char* psz = sSource.c_str();
  gl->glShaderSource(uShader, 1, &psz, nullptr);
  gl->glCompileShader(uShader);
  GLint iOk = 0;
  gl->glGetShaderiv(uShader, GL_COMPILE_STATUS, &iOk);
  if (!iOk) {
    char sz[4096] = {};
    gl->glGetShaderInfoLog(uShader, sizeof(sz) - 1, nullptr, sz);
    sLog += std::string(bFragment ? "fragment shader: " : "vertex shader: ") + sz;
    gl->glDeleteShader(uShader);
    return 0;
  }
  return uShader;
}

unsigned BuildProgram(QOpenGLFunctions_3_3_Core* gl, const std::string& sVertex, const std::string& sFragment,
                      std::string& sLog) {
  // Both sources are compiled even if the first one fails, so sLog collects the errors of both at
  // once.
  const GLuint uVertex = CompileShader(gl, false, sVertex, sLog);
  const GLuint uFragment = CompileShader(gl, true, sFragment, sLog);
  if (!uVertex || !uFragment) {
    if (uVertex) gl->glDeleteShader(uVertex);
    if (uFragment) gl->glDeleteShader(uFragment);
    return 0;
  }
  const GLuint uProgram = gl->glCreateProgram();
  gl->glAttachShader(uProgram, uVertex);
  gl->glAttachShader(uProgram, uFragment);
  static const char* const aszNames[ATTRIB_COUNT] = {"aPosition", "aBlendWeight", "aBlendIndices",
                                                     "aNormal",   "aTexCoord0",   "aColor0",
                                                     "aColor1",   "aTexCoord1"};
  // Attribute locations take effect only at link time, so they are bound before glLinkProgram. The
  // name order must match EVertexAttribute; for example, location 5 is "aColor0".
  for (GLuint i = 0; i < ATTRIB_COUNT; ++i) gl->glBindAttribLocation(uProgram, i, aszNames[i]);
  gl->glLinkProgram(uProgram);
  // Deleting after the link only marks the shaders; they are freed with the program once it is
  // deleted.
  gl->glDeleteShader(uVertex);
  gl->glDeleteShader(uFragment);
  GLint iOk = 0;
  gl->glGetProgramiv(uProgram, GL_LINK_STATUS, &iOk);
  // A failed link deletes the program, so a 0 return leaves no GL objects behind.
  if (!iOk) {
    char sz[4096] = {};
    gl->glGetProgramInfoLog(uProgram, sizeof(sz) - 1, nullptr, sz);
    sLog += std::string("link: ") + sz;
    gl->glDeleteProgram(uProgram);
    return 0;
  }
  return uProgram;
}

}  // namespace TolvekPlatform
