// The fixed-function pipeline as one GLSL program: transforms with vertex blending, lights,
// materials, the first texture stage and the alpha test, driven by the device's state.
#include "d3d/FixedFunctionProgram.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include "platform/D3DXMath.h"
#include "platform/Win32Core.h"
#include "d3d/CGLDevice9.h"
#include "d3d/GLDrawing.h"

namespace TolvekPlatform {

namespace {

const int kMaxLights = 8;

const char* const kVertexShader = R"(#version 330 core
in vec4 aPosition;
in vec4 aBlendWeight;
in vec3 aNormal;
in vec2 aTexCoord0;
in vec4 aColor0;
in vec4 aColor1;

// Direct3D's row-vector matrices: a point is v * M.
uniform mat4 uWorld[4];
uniform int uBlendWeights;  // D3DRS_VERTEXBLEND: weights in the vertex, one matrix more
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uEye;

uniform bool uLighting;
uniform bool uSpecularEnable;
uniform vec4 uGlobalAmbient;
uniform vec4 uMaterial[4];     // diffuse, ambient, specular, emissive
uniform float uPower;
uniform int uMaterialSource[4];  // 0 material, 1 vertex colour 1, 2 vertex colour 2
uniform bool uHasColor[2];
uniform int uLightCount;
uniform int uLightType[8];       // 1 point, 2 spot, 3 directional
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightAttenuation[8];  // a0, a1, a2, range
uniform vec3 uLightSpot[8];         // cos(theta / 2), cos(phi / 2), falloff

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord0;

vec4 MaterialColor(int i) {
  if (uMaterialSource[i] == 1 && uHasColor[0]) return aColor0;
  if (uMaterialSource[i] == 2 && uHasColor[1]) return aColor1;
  return uMaterial[i];
}

void main() {
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec3 position = vec3(0.0);
  vec3 normal = vec3(0.0);
  float rest = 1.0;
  for (int i = 0; i < uBlendWeights; ++i) {
    float w = aBlendWeight[i];
    position += (p * uWorld[i]).xyz * w;
    normal += (aNormal * mat3(uWorld[i])) * w;
    rest -= w;
  }
  position += (p * uWorld[uBlendWeights]).xyz * rest;
  normal += (aNormal * mat3(uWorld[uBlendWeights])) * rest;
  gl_Position = vec4(position, 1.0) * uView * uProjection;
  vTexCoord0 = aTexCoord0;

  if (!uLighting) {
    vDiffuse = uHasColor[0] ? aColor0 : vec4(1.0);
    vSpecular = uHasColor[1] ? aColor1 : vec4(0.0);
    return;
  }
  vec4 mDiffuse = MaterialColor(0), mAmbient = MaterialColor(1), mSpecular = MaterialColor(2);
  vec4 mEmissive = MaterialColor(3);
  vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0);
  vec3 toEye = normalize(uEye - position);
  vec3 ambient = uGlobalAmbient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float attenuation = 1.0;
    if (uLightType[i] == 3) {
      l = -normalize(uLightDirection[i]);
    } else {
      vec3 d = uLightPosition[i] - position;
      float dist = length(d);
      if (dist > uLightAttenuation[i].w) continue;
      l = d / max(dist, 1e-6);
      float a = uLightAttenuation[i].x + uLightAttenuation[i].y * dist + uLightAttenuation[i].z * dist * dist;
      attenuation = a > 0.0 ? 1.0 / a : 1.0;
      if (uLightType[i] == 2) {
        float rho = dot(-l, normalize(uLightDirection[i]));
        if (rho <= uLightSpot[i].y) attenuation = 0.0;
        else if (rho < uLightSpot[i].x)
          attenuation *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
      }
    }
    ambient += uLightAmbient[i].rgb * attenuation;
    float nl = max(dot(n, l), 0.0);
    diffuse += uLightDiffuse[i].rgb * nl * attenuation;
    if (uSpecularEnable && nl > 0.0 && uPower > 0.0)
      specular += uLightSpecular[i].rgb * pow(max(dot(n, normalize(toEye + l)), 0.0), uPower) * attenuation;
  }
  vDiffuse = vec4(clamp(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuse, 0.0, 1.0), mDiffuse.a);
  vSpecular = vec4(clamp(mSpecular.rgb * specular, 0.0, 1.0), 0.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord0;

uniform sampler2D uTexture0;
uniform bool uTextureBound;
uniform int uStage[6];  // colour op, arg 1, arg 2, alpha op, arg 1, arg 2
uniform vec4 uTextureFactor;
uniform bool uSpecularEnable;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;

out vec4 oColor;

vec4 Argument(int a, vec4 texel) {
  vec4 v;
  int select = a & 15;
  if (select == 0) v = vDiffuse;
  else if (select == 2) v = texel;
  else if (select == 3) v = uTextureFactor;
  else if (select == 4) v = vSpecular;
  else v = vDiffuse;  // current: the diffuse colour at the first stage
  if ((a & 16) != 0) v = 1.0 - v;
  if ((a & 32) != 0) v = vec4(v.a);
  return v;
}

vec4 Operation(int op, vec4 a, vec4 b) {
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 4) return a * b;
  if (op == 5) return a * b * 2.0;
  if (op == 6) return a * b * 4.0;
  if (op == 7) return a + b;
  if (op == 8) return a + b - 0.5;
  if (op == 10) return a - b;
  return a;
}

bool Passes(float a) {
  if (uAlphaFunc == 1) return false;
  if (uAlphaFunc == 2) return a < uAlphaRef;
  if (uAlphaFunc == 3) return abs(a - uAlphaRef) < 0.5 / 255.0;
  if (uAlphaFunc == 4) return a <= uAlphaRef;
  if (uAlphaFunc == 5) return a > uAlphaRef;
  if (uAlphaFunc == 6) return abs(a - uAlphaRef) >= 0.5 / 255.0;
  if (uAlphaFunc == 7) return a >= uAlphaRef;
  return true;
}

void main() {
  // A stage without a texture reads white, as the fixed-function pipeline does.
  vec4 texel = uTextureBound ? texture(uTexture0, vTexCoord0) : vec4(1.0);
  vec4 color = vDiffuse;
  if (uStage[0] != 1) color.rgb = Operation(uStage[0], Argument(uStage[1], texel), Argument(uStage[2], texel)).rgb;
  if (uStage[0] != 1 && uStage[3] != 1)
    color.a = Operation(uStage[3], Argument(uStage[4], texel), Argument(uStage[5], texel)).a;
  if (uSpecularEnable) color.rgb += vSpecular.rgb;
  color = clamp(color, 0.0, 1.0);
  if (uAlphaTest && !Passes(color.a)) discard;
  oColor = color;
}
)";

struct SProgram {
  GLuint uProgram = 0;
  bool bFailed = false;
  std::map<std::string, GLint> locations;
  GLint Location(QOpenGLFunctions_3_3_Core* gl, const char* szName) {
    auto it = locations.find(szName);
    if (it != locations.end()) return it->second;
    return locations[szName] = gl->glGetUniformLocation(uProgram, szName);
  }
};

// One program per OpenGL context, dropped with its context.
std::mutex g_ProgramsMutex;
std::map<QOpenGLContext*, SProgram> g_Programs;

SProgram* ProgramOfCurrentContext(QOpenGLFunctions_3_3_Core* gl) {
  QOpenGLContext* pContext = QOpenGLContext::currentContext();
  if (!pContext) return nullptr;
  std::lock_guard<std::mutex> lock(g_ProgramsMutex);
  auto it = g_Programs.find(pContext);
  if (it == g_Programs.end()) {
    it = g_Programs.emplace(pContext, SProgram()).first;
    QObject::connect(pContext, &QOpenGLContext::aboutToBeDestroyed, [pContext] {
      std::lock_guard<std::mutex> lock(g_ProgramsMutex);
      g_Programs.erase(pContext);
    });
    std::string sLog;
    it->second.uProgram = BuildProgram(gl, kVertexShader, kFragmentShader, sLog);
    if (!it->second.uProgram) {
      it->second.bFailed = true;
      OutputDebugStringA(("Direct3D: the fixed-function program failed: " + sLog + "\n").c_str());
    }
  }
  return it->second.bFailed ? nullptr : &it->second;
}

void SetColor(QOpenGLFunctions_3_3_Core* gl, GLint iLocation, const D3DCOLORVALUE& c) {
  gl->glUniform4f(iLocation, c.r, c.g, c.b, c.a);
}

void SetColor(QOpenGLFunctions_3_3_Core* gl, GLint iLocation, DWORD c) {
  gl->glUniform4f(iLocation, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                  ((c >> 24) & 0xFF) / 255.0f);
}

}  // namespace

bool UseFixedFunctionProgram(CGLDevice9& device, bool bColor0, bool bColor1) {
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  SProgram* p = ProgramOfCurrentContext(gl);
  if (!p) return false;
  const SDeviceState& s = device.State();
  const DWORD* rs = s.aRenderStates;
  gl->glUseProgram(p->uProgram);

  // Matrices go up in Direct3D's row order (transposed for OpenGL), so that shaders compute v * M.
  int iBlendWeights = 0;
  if (rs[D3DRS_VERTEXBLEND] >= D3DVBF_1WEIGHTS && rs[D3DRS_VERTEXBLEND] <= D3DVBF_3WEIGHTS)
    iBlendWeights = int(rs[D3DRS_VERTEXBLEND]);
  gl->glUniformMatrix4fv(p->Location(gl, "uWorld"), 4, GL_TRUE, &s.aTransforms[D3DTS_WORLDMATRIX(0)].m[0][0]);
  gl->glUniform1i(p->Location(gl, "uBlendWeights"), iBlendWeights);
  gl->glUniformMatrix4fv(p->Location(gl, "uView"), 1, GL_TRUE, &s.aTransforms[D3DTS_VIEW].m[0][0]);
  gl->glUniformMatrix4fv(p->Location(gl, "uProjection"), 1, GL_TRUE,
                         &s.aTransforms[D3DTS_PROJECTION].m[0][0]);
  D3DXMATRIX mViewInverse;
  D3DXMATRIX mView(&s.aTransforms[D3DTS_VIEW].m[0][0]);
  if (D3DXMatrixInverse(&mViewInverse, nullptr, &mView))
    gl->glUniform3f(p->Location(gl, "uEye"), mViewInverse._41, mViewInverse._42, mViewInverse._43);

  gl->glUniform1i(p->Location(gl, "uLighting"), rs[D3DRS_LIGHTING] ? 1 : 0);
  gl->glUniform1i(p->Location(gl, "uSpecularEnable"), rs[D3DRS_SPECULARENABLE] ? 1 : 0);
  SetColor(gl, p->Location(gl, "uGlobalAmbient"), rs[D3DRS_AMBIENT]);
  const D3DCOLORVALUE aMaterial[4] = {s.material.Diffuse, s.material.Ambient, s.material.Specular,
                                      s.material.Emissive};
  gl->glUniform4fv(p->Location(gl, "uMaterial"), 4, &aMaterial[0].r);
  gl->glUniform1f(p->Location(gl, "uPower"), s.material.Power);
  const GLint aiSources[4] = {rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0};
  gl->glUniform1iv(p->Location(gl, "uMaterialSource"), 4, aiSources);
  const GLint aiHasColor[2] = {bColor0 ? 1 : 0, bColor1 ? 1 : 0};
  gl->glUniform1iv(p->Location(gl, "uHasColor"), 2, aiHasColor);

  int nLights = 0;
  for (const auto& slot : s.lights) {
    if (!slot.second.bEnabled || nLights == kMaxLights) continue;
    const D3DLIGHT9& l = slot.second.light;
    const std::string i = "[" + std::to_string(nLights) + "]";
    gl->glUniform1i(p->Location(gl, ("uLightType" + i).c_str()), GLint(l.Type));
    SetColor(gl, p->Location(gl, ("uLightDiffuse" + i).c_str()), l.Diffuse);
    SetColor(gl, p->Location(gl, ("uLightSpecular" + i).c_str()), l.Specular);
    SetColor(gl, p->Location(gl, ("uLightAmbient" + i).c_str()), l.Ambient);
    gl->glUniform3f(p->Location(gl, ("uLightPosition" + i).c_str()), l.Position.x, l.Position.y,
                    l.Position.z);
    gl->glUniform3f(p->Location(gl, ("uLightDirection" + i).c_str()), l.Direction.x, l.Direction.y,
                    l.Direction.z);
    gl->glUniform4f(p->Location(gl, ("uLightAttenuation" + i).c_str()), l.Attenuation0, l.Attenuation1,
                    l.Attenuation2, l.Range > 0 ? l.Range : 1e30f);
    gl->glUniform3f(p->Location(gl, ("uLightSpot" + i).c_str()), std::cos(l.Theta / 2), std::cos(l.Phi / 2),
                    l.Falloff);
    ++nLights;
  }
  gl->glUniform1i(p->Location(gl, "uLightCount"), nLights);

  const DWORD* ts = s.aStageStates[0];
  const GLint aiStage[6] = {GLint(ts[D3DTSS_COLOROP]),   GLint(ts[D3DTSS_COLORARG1]),
                            GLint(ts[D3DTSS_COLORARG2]), GLint(ts[D3DTSS_ALPHAOP]),
                            GLint(ts[D3DTSS_ALPHAARG1]), GLint(ts[D3DTSS_ALPHAARG2])};
  gl->glUniform1iv(p->Location(gl, "uStage"), 6, aiStage);
  SetColor(gl, p->Location(gl, "uTextureFactor"), rs[D3DRS_TEXTUREFACTOR]);
  gl->glUniform1i(p->Location(gl, "uAlphaTest"), rs[D3DRS_ALPHATESTENABLE] ? 1 : 0);
  gl->glUniform1i(p->Location(gl, "uAlphaFunc"), GLint(rs[D3DRS_ALPHAFUNC]));
  gl->glUniform1f(p->Location(gl, "uAlphaRef"), (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
  gl->glUniform1i(p->Location(gl, "uTexture0"), 0);
  gl->glUniform1i(p->Location(gl, "uTextureBound"), BindTexture(device, 0, device.Texture(0), 0) ? 1 : 0);
  return true;
}

}  // namespace TolvekPlatform
