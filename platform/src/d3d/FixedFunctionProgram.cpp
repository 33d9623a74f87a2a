// The fixed-function pipeline as one GLSL program: transforms with vertex blending, lights,
// materials, the first texture stage and the alpha test, driven by the device's state.
#include "d3d/FixedFunctionProgram.h"
#include "d3d/FixedFunctionShaders.h"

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

// The program's uniform locations, looked up once when it is built (a draw sets them all).
struct SLocations {
  GLint iWorld, iBlendWeights, iView, iProjection, iEye, iLighting, iSpecularEnable, iGlobalAmbient,
      iMaterial, iPower, iMaterialSource, iHasColor, iLightCount, iStage, iTextureFactor, iAlphaTest,
      iAlphaFunc, iAlphaRef, iTexture0, iTextureBound;
  struct SLight {
    GLint iType, iDiffuse, iSpecular, iAmbient, iPosition, iDirection, iAttenuation, iSpot;
  } aLights[kMaxLights];

  void LookUp(QOpenGLFunctions_3_3_Core* gl, GLuint uProgram) {
    auto at = [&](const std::string& sName) { return gl->glGetUniformLocation(uProgram, sName.c_str()); };
    iWorld = at("uWorld");
    iBlendWeights = at("uBlendWeights");
    iView = at("uView");
    iProjection = at("uProjection");
    iEye = at("uEye");
    iLighting = at("uLighting");
    iSpecularEnable = at("uSpecularEnable");
    iGlobalAmbient = at("uGlobalAmbient");
    iMaterial = at("uMaterial");
    iPower = at("uPower");
    iMaterialSource = at("uMaterialSource");
    iHasColor = at("uHasColor");
    iLightCount = at("uLightCount");
    iStage = at("uStage");
    iTextureFactor = at("uTextureFactor");
    iAlphaTest = at("uAlphaTest");
    iAlphaFunc = at("uAlphaFunc");
    iAlphaRef = at("uAlphaRef");
    iTexture0 = at("uTexture0");
    iTextureBound = at("uTextureBound");
    for (int n = 0; n < kMaxLights; ++n) {
      const std::string i = "[" + std::to_string(n) + "]";
      SLight& l = aLights[n];
      l.iType = at("uLightType" + i);
      l.iDiffuse = at("uLightDiffuse" + i);
      l.iSpecular = at("uLightSpecular" + i);
      l.iAmbient = at("uLightAmbient" + i);
      l.iPosition = at("uLightPosition" + i);
      l.iDirection = at("uLightDirection" + i);
      l.iAttenuation = at("uLightAttenuation" + i);
      l.iSpot = at("uLightSpot" + i);
    }
  }
};

struct SProgram {
  GLuint uProgram = 0;
  bool bFailed = false;
  SLocations at;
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
    } else {
      it->second.at.LookUp(gl, it->second.uProgram);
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
  gl->glUniformMatrix4fv(p->at.iWorld, 4, GL_TRUE, &s.aTransforms[D3DTS_WORLDMATRIX(0)].m[0][0]);
  gl->glUniform1i(p->at.iBlendWeights, iBlendWeights);
  gl->glUniformMatrix4fv(p->at.iView, 1, GL_TRUE, &s.aTransforms[D3DTS_VIEW].m[0][0]);
  gl->glUniformMatrix4fv(p->at.iProjection, 1, GL_TRUE, &s.aTransforms[D3DTS_PROJECTION].m[0][0]);
  D3DXMATRIX mViewInverse;
  D3DXMATRIX mView(&s.aTransforms[D3DTS_VIEW].m[0][0]);
  if (D3DXMatrixInverse(&mViewInverse, nullptr, &mView))
    gl->glUniform3f(p->at.iEye, mViewInverse._41, mViewInverse._42, mViewInverse._43);

  gl->glUniform1i(p->at.iLighting, rs[D3DRS_LIGHTING] ? 1 : 0);
  gl->glUniform1i(p->at.iSpecularEnable, rs[D3DRS_SPECULARENABLE] ? 1 : 0);
  SetColor(gl, p->at.iGlobalAmbient, rs[D3DRS_AMBIENT]);
  const D3DCOLORVALUE aMaterial[4] = {s.material.Diffuse, s.material.Ambient, s.material.Specular,
                                      s.material.Emissive};
  gl->glUniform4fv(p->at.iMaterial, 4, &aMaterial[0].r);
  gl->glUniform1f(p->at.iPower, s.material.Power);
  const GLint aiSources[4] = {rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0,
                              rs[D3DRS_COLORVERTEX] ? GLint(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0};
  gl->glUniform1iv(p->at.iMaterialSource, 4, aiSources);
  const GLint aiHasColor[2] = {bColor0 ? 1 : 0, bColor1 ? 1 : 0};
  gl->glUniform1iv(p->at.iHasColor, 2, aiHasColor);

  int nLights = 0;
  for (const auto& slot : s.lights) {
    if (!slot.second.bEnabled || nLights == kMaxLights) continue;
    const D3DLIGHT9& l = slot.second.light;
    const SLocations::SLight& at = p->at.aLights[nLights];
    gl->glUniform1i(at.iType, GLint(l.Type));
    SetColor(gl, at.iDiffuse, l.Diffuse);
    SetColor(gl, at.iSpecular, l.Specular);
    SetColor(gl, at.iAmbient, l.Ambient);
    gl->glUniform3f(at.iPosition, l.Position.x, l.Position.y, l.Position.z);
    gl->glUniform3f(at.iDirection, l.Direction.x, l.Direction.y, l.Direction.z);
    gl->glUniform4f(at.iAttenuation, l.Attenuation0, l.Attenuation1, l.Attenuation2,
                    l.Range > 0 ? l.Range : 1e30f);
    gl->glUniform3f(at.iSpot, std::cos(l.Theta / 2), std::cos(l.Phi / 2), l.Falloff);
    ++nLights;
  }
  gl->glUniform1i(p->at.iLightCount, nLights);

  const DWORD* ts = s.aStageStates[0];
  const GLint aiStage[6] = {GLint(ts[D3DTSS_COLOROP]),   GLint(ts[D3DTSS_COLORARG1]),
                            GLint(ts[D3DTSS_COLORARG2]), GLint(ts[D3DTSS_ALPHAOP]),
                            GLint(ts[D3DTSS_ALPHAARG1]), GLint(ts[D3DTSS_ALPHAARG2])};
  gl->glUniform1iv(p->at.iStage, 6, aiStage);
  SetColor(gl, p->at.iTextureFactor, rs[D3DRS_TEXTUREFACTOR]);
  gl->glUniform1i(p->at.iAlphaTest, rs[D3DRS_ALPHATESTENABLE] ? 1 : 0);
  gl->glUniform1i(p->at.iAlphaFunc, GLint(rs[D3DRS_ALPHAFUNC]));
  gl->glUniform1f(p->at.iAlphaRef, (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
  gl->glUniform1i(p->at.iTexture0, 0);
  gl->glUniform1i(p->at.iTextureBound, BindTexture(device, 0, device.Texture(0), 0) ? 1 : 0);
  return true;
}

}  // namespace TolvekPlatform
