// The fixed-function pipeline as GLSL programs: transforms with vertex blending, lights,
// materials, the first texture stage and the alpha test, driven by the device's state.
#include "d3d/FixedFunctionProgram.h"
#include "d3d/FixedFunctionShaders.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include <QOpenGLFunctions_3_3_Core>

#include "platform/D3DXMath.h"
#include "platform/Win32Core.h"
#include "d3d/CGLDevice9.h"
#include "d3d/CTexture9.h"
#include "d3d/GLDrawing.h"
#include "d3d/PerContextObjects.h"

namespace TolvekPlatform {

namespace {

const int kMaxLights = 8;

// The last values a program received for one uniform: a program keeps its uniforms while other
// programs are in use, so a value is sent again only when it differs from what this program has.
template <int N>
struct TSent {
  float af[N];
  bool bSent = false;

  bool Changed(const float* p, int n = N) {
    if (bSent && std::memcmp(af, p, sizeof(float) * size_t(n)) == 0) return false;
    std::memcpy(af, p, sizeof(float) * size_t(n));
    bSent = true;
    return true;
  }
};

// A uniform's location (looked up once when the program is built; -1 when the program's state
// leaves it unused) and the values it holds.
template <int N>
struct TUniform {
  GLint iLocation = -1;
  TSent<N> sent;

  bool NeedsSending(const float* p, int n = N) { return iLocation >= 0 && sent.Changed(p, n); }
};

struct SUniforms {
  TUniform<64> world;  // up to four matrices
  TUniform<16> view, projection;
  TUniform<3> eye;
  TSent<16> eyeView;  // the view matrix the eye was computed from
  TUniform<4> globalAmbient, textureFactor;
  TUniform<16> material;
  TUniform<1> power, alphaRef;
  struct SLight {
    TUniform<4> diffuse, specular, ambient, attenuation;
    TUniform<3> position, direction, spot;
  } aLights[kMaxLights];

  void LookUp(QOpenGLFunctions_3_3_Core* gl, GLuint uProgram) {
    auto at = [&](const std::string& sName) { return gl->glGetUniformLocation(uProgram, sName.c_str()); };
    world.iLocation = at("uWorld");
    view.iLocation = at("uView");
    projection.iLocation = at("uProjection");
    eye.iLocation = at("uEye");
    globalAmbient.iLocation = at("uGlobalAmbient");
    material.iLocation = at("uMaterial");
    power.iLocation = at("uPower");
    textureFactor.iLocation = at("uTextureFactor");
    alphaRef.iLocation = at("uAlphaRef");
    for (int n = 0; n < kMaxLights; ++n) {
      const std::string i = "[" + std::to_string(n) + "]";
      SLight& l = aLights[n];
      l.diffuse.iLocation = at("uLightDiffuse" + i);
      l.specular.iLocation = at("uLightSpecular" + i);
      l.ambient.iLocation = at("uLightAmbient" + i);
      l.position.iLocation = at("uLightPosition" + i);
      l.direction.iLocation = at("uLightDirection" + i);
      l.attenuation.iLocation = at("uLightAttenuation" + i);
      l.spot.iLocation = at("uLightSpot" + i);
    }
  }
};

struct SProgram {
  GLuint uProgram = 0;
  bool bFailed = false;
  SUniforms u;
};

// The programs of one OpenGL context, one for each variant of the state drawn with; dropped with
// their context. A context's programs are only used while it is current.
TPerContextObjects<std::map<SFixedFunctionVariant, SProgram>> g_Programs;

SProgram* ProgramOfCurrentContext(QOpenGLFunctions_3_3_Core* gl, const SFixedFunctionVariant& variant) {
  std::map<SFixedFunctionVariant, SProgram>* pPrograms =
      g_Programs.OfCurrentContext([](std::map<SFixedFunctionVariant, SProgram>&) {});
  if (!pPrograms) return nullptr;
  auto it = pPrograms->find(variant);
  if (it == pPrograms->end()) {
    it = pPrograms->emplace(variant, SProgram()).first;
    SProgram& p = it->second;
    std::string sLog;
    p.uProgram =
        BuildProgram(gl, FixedFunctionVertexShader(variant), FixedFunctionFragmentShader(variant), sLog);
    if (!p.uProgram) {
      p.bFailed = true;
      OutputDebugStringA(("Direct3D: the fixed-function program failed: " + sLog + "\n").c_str());
    } else {
      p.u.LookUp(gl, p.uProgram);
      gl->glUseProgram(p.uProgram);
      gl->glUniform1i(gl->glGetUniformLocation(p.uProgram, "uTexture0"), 0);
    }
  }
  return it->second.bFailed ? nullptr : &it->second;
}

void Color(DWORD c, float* p) {
  p[0] = ((c >> 16) & 0xFF) / 255.0f;
  p[1] = ((c >> 8) & 0xFF) / 255.0f;
  p[2] = (c & 0xFF) / 255.0f;
  p[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// The enabled lights in the order the device keeps them, at most kMaxLights.
int EnabledLights(const SDeviceState& s, const D3DLIGHT9* apLights[kMaxLights]) {
  int n = 0;
  for (const auto& slot : s.lights)
    if (slot.second.bEnabled && n < kMaxLights) apLights[n++] = &slot.second.light;
  return n;
}

// Whether stage 0 reads an alpha of 1 from the texture: a format without alpha, or texels all opaque
// that no transparent border colour is mixed with.
bool TexelsReadOpaque(const CTexture9& texture, const DWORD* ss) {
  if (!texture.HasAlpha()) return true;
  const bool bBorder =
      ss[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER || ss[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER;
  return texture.IsOpaque() && (!bBorder || ss[D3DSAMP_BORDERCOLOR] >> 24 == 0xFF);
}

// Whether a fragment alpha (before its clamp to 0..1) is at least 1 for every fragment the
// variant draws; false where it cannot be told from the state (vertex colours, texel alpha).
struct SAlphaOne {
  const SFixedFunctionVariant& v;
  const SDeviceState& s;
  bool bTexelsOpaque;

  bool Diffuse() const {
    if (!v.iLighting) return !v.aiHasColor[0];
    return v.aiMaterialSource[0] == 0 && s.material.Diffuse.a >= 1.0f;
  }
  bool Argument(int a) const {
    if (a & 16) return false;  // a complement
    switch (a & 15) {
      case D3DTA_TEXTURE:
        return !v.iTextureBound || bTexelsOpaque;
      case D3DTA_TFACTOR:
        return (s.aRenderStates[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
      case D3DTA_SPECULAR:
        return false;
      default:
        return Diffuse();
    }
  }
  bool Fragment() const {
    if (v.aiStage[0] == D3DTOP_DISABLE || v.aiStage[3] == D3DTOP_DISABLE) return Diffuse();
    switch (v.aiStage[3]) {
      case D3DTOP_SELECTARG1:
        return Argument(v.aiStage[4]);
      case D3DTOP_SELECTARG2:
        return Argument(v.aiStage[5]);
      case D3DTOP_MODULATE:
      case D3DTOP_MODULATE2X:
      case D3DTOP_MODULATE4X:
      case D3DTOP_ADD:
        return Argument(v.aiStage[4]) && Argument(v.aiStage[5]);
      default:
        return false;
    }
  }
};

}  // namespace

SFixedFunctionVariant FixedFunctionVariant(const SDeviceState& s, bool bColor0, bool bColor1, bool bTexture) {
  const DWORD* rs = s.aRenderStates;
  SFixedFunctionVariant v;
  if (rs[D3DRS_VERTEXBLEND] >= D3DVBF_1WEIGHTS && rs[D3DRS_VERTEXBLEND] <= D3DVBF_3WEIGHTS)
    v.iBlendWeights = int(rs[D3DRS_VERTEXBLEND]);
  v.iLighting = rs[D3DRS_LIGHTING] ? 1 : 0;
  v.iSpecularEnable = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
  v.aiHasColor[0] = bColor0 ? 1 : 0;
  v.aiHasColor[1] = bColor1 ? 1 : 0;
  if (v.iLighting) {
    // A vertex colour the vertices lack takes the material's colour.
    const D3DRENDERSTATETYPE aeSources[4] = {D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE,
                                             D3DRS_SPECULARMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE};
    for (int i = 0; i < 4; ++i) {
      const DWORD dwSource = rs[D3DRS_COLORVERTEX] ? rs[aeSources[i]] : 0;
      v.aiMaterialSource[i] = (dwSource == 1 && bColor0) || (dwSource == 2 && bColor1) ? int(dwSource) : 0;
    }
    const D3DLIGHT9* apLights[kMaxLights];
    v.iLightCount = EnabledLights(s, apLights);
    for (int i = 0; i < v.iLightCount; ++i) {
      v.aiLightType[i] = int(apLights[i]->Type);
      // A black specular colour adds nothing to the highlight: its term is left out.
      const D3DCOLORVALUE& c = apLights[i]->Specular;
      if (v.iSpecularEnable && (c.r != 0.0f || c.g != 0.0f || c.b != 0.0f)) v.iLightSpecular |= 1 << i;
    }
  }
  const DWORD* ts = s.aStageStates[0];
  v.aiStage[0] = int(ts[D3DTSS_COLOROP]);
  if (v.aiStage[0] != D3DTOP_DISABLE) {
    v.aiStage[1] = int(ts[D3DTSS_COLORARG1]);
    v.aiStage[2] = int(ts[D3DTSS_COLORARG2]);
    v.aiStage[3] = int(ts[D3DTSS_ALPHAOP]);
    if (v.aiStage[3] != D3DTOP_DISABLE) {
      v.aiStage[4] = int(ts[D3DTSS_ALPHAARG1]);
      v.aiStage[5] = int(ts[D3DTSS_ALPHAARG2]);
    }
  }
  v.iTextureBound = bTexture ? 1 : 0;
  if (rs[D3DRS_ALPHATESTENABLE]) {
    v.iAlphaTest = 1;
    v.iAlphaFunc = int(rs[D3DRS_ALPHAFUNC]);
  }
  return v;
}

bool UseFixedFunctionProgram(CGLDevice9& device, bool bColor0, bool bColor1, bool* pbOpaque) {
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  const SDeviceState& s = device.State();
  const DWORD* rs = s.aRenderStates;
  const bool bTexture = BindTexture(device, 0, device.Texture(0), 0);
  const SFixedFunctionVariant variant = FixedFunctionVariant(s, bColor0, bColor1, bTexture);
  SProgram* p = ProgramOfCurrentContext(gl, variant);
  if (!p) return false;
  if (pbOpaque) {
    CTexture9* pTexture = bTexture ? CTexture9::From(device.Texture(0)) : nullptr;
    *pbOpaque =
        SAlphaOne{variant, s, pTexture && TexelsReadOpaque(*pTexture, s.aSamplerStates[0])}.Fragment();
  }
  gl->glUseProgram(p->uProgram);
  SUniforms& u = p->u;

  // Matrices go up in Direct3D's row order (transposed for OpenGL), so that shaders compute v * M.
  const float* pfWorld = &s.aTransforms[D3DTS_WORLDMATRIX(0)].m[0][0];
  const int nWorld = variant.iBlendWeights + 1;
  if (u.world.NeedsSending(pfWorld, 16 * nWorld))
    gl->glUniformMatrix4fv(u.world.iLocation, nWorld, GL_TRUE, pfWorld);
  const float* pfView = &s.aTransforms[D3DTS_VIEW].m[0][0];
  if (u.view.NeedsSending(pfView)) gl->glUniformMatrix4fv(u.view.iLocation, 1, GL_TRUE, pfView);
  const float* pfProjection = &s.aTransforms[D3DTS_PROJECTION].m[0][0];
  if (u.projection.NeedsSending(pfProjection))
    gl->glUniformMatrix4fv(u.projection.iLocation, 1, GL_TRUE, pfProjection);
  D3DXMATRIX mViewInverse;
  D3DXMATRIX mView(pfView);
  if (u.eye.iLocation >= 0 && u.eyeView.Changed(pfView) &&
      D3DXMatrixInverse(&mViewInverse, nullptr, &mView)) {
    const float afEye[3] = {mViewInverse._41, mViewInverse._42, mViewInverse._43};
    if (u.eye.NeedsSending(afEye)) gl->glUniform3fv(u.eye.iLocation, 1, afEye);
  }

  float af[16];
  Color(rs[D3DRS_AMBIENT], af);
  if (u.globalAmbient.NeedsSending(af)) gl->glUniform4fv(u.globalAmbient.iLocation, 1, af);
  const D3DCOLORVALUE aMaterial[4] = {s.material.Diffuse, s.material.Ambient, s.material.Specular,
                                      s.material.Emissive};
  if (u.material.NeedsSending(&aMaterial[0].r)) gl->glUniform4fv(u.material.iLocation, 4, &aMaterial[0].r);
  if (u.power.NeedsSending(&s.material.Power)) gl->glUniform1f(u.power.iLocation, s.material.Power);

  const D3DLIGHT9* apLights[kMaxLights];
  const int nLights = variant.iLighting ? EnabledLights(s, apLights) : 0;
  for (int n = 0; n < nLights; ++n) {
    const D3DLIGHT9& l = *apLights[n];
    SUniforms::SLight& at = u.aLights[n];
    if (at.diffuse.NeedsSending(&l.Diffuse.r)) gl->glUniform4fv(at.diffuse.iLocation, 1, &l.Diffuse.r);
    if (at.specular.NeedsSending(&l.Specular.r)) gl->glUniform4fv(at.specular.iLocation, 1, &l.Specular.r);
    if (at.ambient.NeedsSending(&l.Ambient.r)) gl->glUniform4fv(at.ambient.iLocation, 1, &l.Ambient.r);
    if (at.position.NeedsSending(&l.Position.x)) gl->glUniform3fv(at.position.iLocation, 1, &l.Position.x);
    if (at.direction.NeedsSending(&l.Direction.x))
      gl->glUniform3fv(at.direction.iLocation, 1, &l.Direction.x);
    const float afAttenuation[4] = {l.Attenuation0, l.Attenuation1, l.Attenuation2,
                                    l.Range > 0 ? l.Range : 1e30f};
    if (at.attenuation.NeedsSending(afAttenuation))
      gl->glUniform4fv(at.attenuation.iLocation, 1, afAttenuation);
    if (at.spot.iLocation >= 0) {
      const float afSpot[3] = {std::cos(l.Theta / 2), std::cos(l.Phi / 2), l.Falloff};
      if (at.spot.NeedsSending(afSpot)) gl->glUniform3fv(at.spot.iLocation, 1, afSpot);
    }
  }

  Color(rs[D3DRS_TEXTUREFACTOR], af);
  if (u.textureFactor.NeedsSending(af)) gl->glUniform4fv(u.textureFactor.iLocation, 1, af);
  const float fAlphaRef = (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f;
  if (u.alphaRef.NeedsSending(&fAlphaRef)) gl->glUniform1f(u.alphaRef.iLocation, fAlphaRef);
  return true;
}

}  // namespace TolvekPlatform
