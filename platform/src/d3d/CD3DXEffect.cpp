// CD3DXEffect: an effect of GLSL programs with techniques, passes, render states and named parameters.
#include "d3d/CD3DXEffect.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include <QOpenGLFunctions_3_3_Core>

#include "platform/PathResolution.h"
#include "platform/Win32Core.h"
#include "d3dx-core/CD3DXBuffer.h"
#include "d3d/CGLDevice9.h"
#include "d3d/GLDrawing.h"
#include "posix/RegularFileReading.h"

namespace TolvekPlatform {

namespace {

// The sampler name that PrepareDraw binds to texture unit 0 with the device's own stage-0 texture
// instead of an effect texture.
const char* const kStageSampler = "g_tStage0";

// Any type beginning with "sampler" counts, such as sampler2D.
bool IsSampler(const std::string& sType) { return sType.compare(0, 7, "sampler") == 0; }
bool IsIntegral(const std::string& sType) { return sType == "int" || sType == "bool"; }

}  // namespace

// The floats one element of a parameter holds: a mat4 has 16, a float, int or bool 1, a sampler 0,
// since its texture is kept apart; other types count as 1.
int CD3DXEffect::SParameter::Components() const {
  if (sType == "vec2") return 2;
  if (sType == "vec3") return 3;
  if (sType == "vec4") return 4;
  if (sType == "mat4") return 16;
  if (sType == "mat3") return 9;
  return IsSampler(sType) ? 0 : 1;
}

HRESULT CD3DXEffect::Create(IDirect3DDevice9* pDevice, const SEffectFile& file, CD3DXEffect** ppEffect,
                            std::string& sError) {
  *ppEffect = nullptr;
  CGLDevice9* pGLDevice = static_cast<CGLDevice9*>(pDevice);
  if (!pGLDevice || !pGLDevice->MakeContextCurrent()) {
    sError = "the device cannot draw";
    return E_FAIL;
  }
  QOpenGLFunctions_3_3_Core* gl = pGLDevice->GL();
  // The effect takes a device reference that its destructor gives back.
  CD3DXEffect* p = new (std::nothrow) CD3DXEffect();
  if (!p) return E_OUTOFMEMORY;
  p->m_pDevice = pDevice;
  pDevice->AddRef();
  for (const SEffectParameterDecl& d : file.aParameters) {
    SParameter parameter;
    parameter.sName = d.sName;
    parameter.sType = d.sType;
    // Arrays count at least one element, and values start at 0: a mat4 array of 4 holds 64 floats.
    parameter.nArray = std::max(1, d.nArray);
    parameter.afValues.assign(size_t(parameter.Components()) * size_t(parameter.nArray), 0.0f);
    p->m_aParameters.push_back(parameter);
  }
  // Each program is compiled once here, so that an effect that does not compile is refused with
  // its reason; a pass links its program when it first draws, as most passes of a scene effect
  // never do and a linked program holds its driver's memory.
  p->m_sHead = "#version 330 core\n" + file.sCommon;
  // The program texts are kept by name for LinkPass to build from later.
  p->m_vertexPrograms = file.vertexPrograms;
  p->m_fragmentPrograms = file.fragmentPrograms;
  std::map<std::string, std::string> compileLogs[2];  // vertex, fragment: name -> log, empty when it compiles
  // Compiles each program once by name and remembers its log, so a program several passes share is
  // compiled and reported once; the shader object is deleted at once, as only its log is wanted.
  auto CompileLog = [&](bool bFragment, const std::string& sName) -> const std::string& {
    std::map<std::string, std::string>& logs = compileLogs[bFragment ? 1 : 0];
    auto it = logs.find(sName);
    if (it != logs.end()) return it->second;
    std::string sLog;
    const std::string& sProgram = (bFragment ? file.fragmentPrograms : file.vertexPrograms).at(sName);
    if (const unsigned uShader = CompileShader(gl, bFragment, p->m_sHead + sProgram, sLog))
      gl->glDeleteShader(uShader);
    return logs[sName] = sLog;
  };
  for (const SEffectTechniqueDecl& t : file.aTechniques) {
    STechnique technique;
    technique.sName = t.sName;
    for (const SEffectPassDecl& d : t.aPasses) {
      SPass pass;
      pass.sName = d.sName;
      pass.sVertex = d.sVertex;
      pass.sFragment = d.sFragment;
      pass.aStates = d.aStates;
      // An empty joined log means both programs compiled.
      const std::string sLog = CompileLog(false, d.sVertex) + CompileLog(true, d.sFragment);
      if (!sLog.empty()) {
        sError = "technique " + t.sName + ", pass " + d.sName + ": " + sLog;
        // The half-made effect is released rather than returned; its destructor gives back the
        // device reference taken above.
        p->Release();
        return E_FAIL;
      }
      technique.aPasses.push_back(pass);
    }
    p->m_aTechniques.push_back(technique);
  }
  // The first technique is current until SetTechnique; the techniques are filled only here, so
  // this pointer and the name handles stay valid for the effect's life.
  p->m_pTechnique = &p->m_aTechniques.front();
  *ppEffect = p;
  return D3D_OK;
}

CD3DXEffect::~CD3DXEffect() {
  // The device must not keep pointing at an effect that is going away.
  if (ActiveEffectPass(m_pDevice) == this) SetActiveEffectPass(m_pDevice, nullptr);
  for (SParameter& p : m_aParameters) SafeRelease(p.pTexture);
  CGLDevice9* pDevice = static_cast<CGLDevice9*>(m_pDevice);
  // Programs are deleted only with the device's context current; the device is released last, as
  // the steps above use it.
  if (pDevice && pDevice->MakeContextCurrent())
    for (STechnique& t : m_aTechniques)
      for (SPass& p : t.aPasses)
        if (p.uProgram) pDevice->GL()->glDeleteProgram(p.uProgram);
  SafeRelease(m_pDevice);
}

// The caller gets a reference of its own and must release it.
HRESULT CD3DXEffect::GetDevice(IDirect3DDevice9** ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  m_pDevice->AddRef();
  *ppDevice = m_pDevice;
  return D3D_OK;
}

// A D3DXHANDLE is a parameter's own name pointer, as GetParameterByName gives out; the pointer is
// compared first, and a plain name text matches by value.
CD3DXEffect::SParameter* CD3DXEffect::Find(D3DXHANDLE h) {
  if (!h) return nullptr;
  for (SParameter& p : m_aParameters)
    if (p.sName.c_str() == h || p.sName == h) return &p;
  return nullptr;
}

CD3DXEffect::STechnique* CD3DXEffect::FindTechnique(D3DXHANDLE h) {
  if (!h) return nullptr;
  for (STechnique& t : m_aTechniques)
    if (t.sName.c_str() == h || t.sName == h) return &t;
  return nullptr;
}

D3DXHANDLE CD3DXEffect::GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) {
  // Only top-level parameters are found; a parent handle finds nothing.
  if (hParent) return nullptr;
  SParameter* p = Find(pName);
  return p ? p->sName.c_str() : nullptr;
}

D3DXHANDLE CD3DXEffect::GetTechniqueByName(LPCSTR pName) {
  STechnique* t = FindTechnique(pName);
  return t ? t->sName.c_str() : nullptr;
}

D3DXHANDLE CD3DXEffect::GetTechnique(UINT Index) {
  return Index < m_aTechniques.size() ? m_aTechniques[Index].sName.c_str() : nullptr;
}

HRESULT CD3DXEffect::SetTechnique(D3DXHANDLE hTechnique) {
  STechnique* t = FindTechnique(hTechnique);
  // The technique cannot change between Begin and End.
  if (!t || m_bBegun) return D3DERR_INVALIDCALL;
  m_pTechnique = t;
  return D3D_OK;
}

D3DXHANDLE CD3DXEffect::GetCurrentTechnique() { return m_pTechnique->sName.c_str(); }

bool CD3DXEffect::LinkPass(const STechnique& technique, SPass& pass, QOpenGLFunctions_3_3_Core* gl) {
  // A built program is reused, and a failed link is not tried again, so its log is written once
  // rather than at each draw.
  if (pass.uProgram) return true;
  if (pass.bLinkFailed) return false;
  std::string sLog;
  pass.uProgram = BuildProgram(gl, m_sHead + m_vertexPrograms.at(pass.sVertex),
                               m_sHead + m_fragmentPrograms.at(pass.sFragment), sLog);
  if (pass.uProgram) return true;
  pass.bLinkFailed = true;
  OutputDebugStringA(
      ("Direct3D: effect technique " + technique.sName + ", pass " + pass.sName + ": " + sLog + "\n")
          .c_str());
  return false;
}

HRESULT CD3DXEffect::ValidateTechnique(D3DXHANDLE hTechnique) {
  STechnique* t = FindTechnique(hTechnique);
  if (!t) return D3DERR_INVALIDCALL;
  // A technique is valid when the programs of all its passes link.
  CGLDevice9* pDevice = static_cast<CGLDevice9*>(m_pDevice);
  if (!pDevice->MakeContextCurrent()) return D3DERR_INVALIDCALL;
  // Linking here also keeps each program, so the first draw of a validated technique does not
  // link.
  for (SPass& pass : t->aPasses)
    if (!LinkPass(*t, pass, pDevice->GL())) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT CD3DXEffect::Begin(UINT* pPasses, DWORD Flags) {
  if (m_bBegun) return D3DERR_INVALIDCALL;
  m_bBegun = true;
  // Unless D3DXFX_DONOTSAVESTATE is given, each state that any pass of the technique sets is read
  // before any pass runs; a state two passes set is saved twice, with the same value.
  m_bRestoreStates = !(Flags & D3DXFX_DONOTSAVESTATE);
  m_aSavedStates.clear();
  if (m_bRestoreStates)
    for (const SPass& pass : m_pTechnique->aPasses)
      for (const auto& state : pass.aStates) {
        DWORD dw = 0;
        m_pDevice->GetRenderState(state.first, &dw);
        m_aSavedStates.emplace_back(state.first, dw);
      }
  if (pPasses) *pPasses = UINT(m_pTechnique->aPasses.size());
  return D3D_OK;
}

HRESULT CD3DXEffect::BeginPass(UINT Pass) {
  // One pass at a time, and only between Begin and End.
  if (!m_bBegun || m_iPass >= 0 || Pass >= m_pTechnique->aPasses.size()) return D3DERR_INVALIDCALL;
  m_iPass = int(Pass);
  for (const auto& state : m_pTechnique->aPasses[Pass].aStates)
    m_pDevice->SetRenderState(state.first, state.second);
  // Marks this effect as the device's active pass; EndPass and the destructor clear the mark.
  SetActiveEffectPass(m_pDevice, this);
  return D3D_OK;
}

HRESULT CD3DXEffect::EndPass() {
  if (m_iPass < 0) return D3DERR_INVALIDCALL;
  m_iPass = -1;
  SetActiveEffectPass(m_pDevice, nullptr);
  return D3D_OK;
}

HRESULT CD3DXEffect::End() {
  if (!m_bBegun) return D3DERR_INVALIDCALL;
  // A pass still open is ended first.
  if (m_iPass >= 0) EndPass();
  // Later saves of a state are older than earlier ones only when passes share it; put the
  // first saved value back.
  for (auto it = m_aSavedStates.rbegin(); it != m_aSavedStates.rend(); ++it)
    m_pDevice->SetRenderState(it->first, it->second);
  m_aSavedStates.clear();
  m_bBegun = false;
  return D3D_OK;
}

HRESULT CD3DXEffect::SetValues(D3DXHANDLE h, const float* pf, int nCount) {
  SParameter* p = Find(h);
  if (!p || IsSampler(p->sType)) return D3DERR_INVALIDCALL;
  // A wider value keeps its first components, a narrower one leaves the rest 0.
  for (int c = 0; c < p->Components(); ++c) {
    const float f = c < nCount ? pf[c] : 0.0f;
    p->afValues[size_t(c)] = IsIntegral(p->sType) ? float(int(f)) : f;
  }
  return D3D_OK;
}

HRESULT CD3DXEffect::GetValues(D3DXHANDLE h, float* pf, int nCount) {
  SParameter* p = Find(h);
  // Samplers hold no floats, so value calls on them fail.
  if (!p || IsSampler(p->sType)) return D3DERR_INVALIDCALL;
  // Reads straight from the stored floats and pads with 0 past their end, so it can also read
  // further elements of an array.
  for (int i = 0; i < nCount; ++i) pf[i] = size_t(i) < p->afValues.size() ? p->afValues[size_t(i)] : 0.0f;
  return D3D_OK;
}

HRESULT CD3DXEffect::SetBool(D3DXHANDLE h, BOOL b) {
  // Bools are stored as 1.0 or 0.0.
  const float f = b ? 1.0f : 0.0f;
  return SetValues(h, &f, 1);
}

HRESULT CD3DXEffect::SetInt(D3DXHANDLE h, INT n) {
  const float f = float(n);
  return SetValues(h, &f, 1);
}

HRESULT CD3DXEffect::SetFloat(D3DXHANDLE h, FLOAT f) { return SetValues(h, &f, 1); }

HRESULT CD3DXEffect::SetVector(D3DXHANDLE h, const D3DXVECTOR4* pVector) {
  if (!pVector) return D3DERR_INVALIDCALL;
  return SetValues(h, &pVector->x, 4);
}

HRESULT CD3DXEffect::SetMatrix(D3DXHANDLE h, const D3DXMATRIX* pMatrix) {
  if (!pMatrix) return D3DERR_INVALIDCALL;
  return SetValues(h, &pMatrix->m[0][0], 16);
}

HRESULT CD3DXEffect::SetMatrixArray(D3DXHANDLE h, const D3DXMATRIX* pMatrix, UINT Count) {
  // A null array is accepted only with a count of 0.
  if (!pMatrix && Count) return D3DERR_INVALIDCALL;
  SParameter* p = Find(h);
  if (!p || p->sType != "mat4") return D3DERR_INVALIDCALL;
  // Matrices beyond the array's length are ignored; each one is copied as its 16 floats in row
  // order.
  const UINT n = std::min(Count, UINT(p->nArray));
  for (UINT e = 0; e < n; ++e)
    std::memcpy(&p->afValues[size_t(e) * 16], &pMatrix[e].m[0][0], 16 * sizeof(float));
  return D3D_OK;
}

HRESULT CD3DXEffect::SetValue(D3DXHANDLE h, LPCVOID pData, UINT Bytes) {
  if (!pData && Bytes) return D3DERR_INVALIDCALL;
  SParameter* p = Find(h);
  if (!p || IsSampler(p->sType)) return D3DERR_INVALIDCALL;
  // The data is read in 4-byte units and any remainder is dropped: 10 bytes give 2 values. Units
  // of int and bool parameters are read as integers and converted; others are copied as floats bit
  // for bit.
  const size_t n = std::min(size_t(Bytes / 4), p->afValues.size());
  for (size_t i = 0; i < n; ++i) {
    if (IsIntegral(p->sType)) {
      int32_t iValue;
      std::memcpy(&iValue, static_cast<const char*>(pData) + i * 4, 4);
      p->afValues[i] = float(iValue);
    } else {
      std::memcpy(&p->afValues[i], static_cast<const char*>(pData) + i * 4, 4);
    }
  }
  return D3D_OK;
}

HRESULT CD3DXEffect::SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* pTexture) {
  SParameter* p = Find(h);
  if (!p || !IsSampler(p->sType)) return D3DERR_INVALIDCALL;
  // AddRef comes before the old texture's release so that setting the same texture again cannot
  // free it.
  if (pTexture) pTexture->AddRef();
  SafeRelease(p->pTexture);
  p->pTexture = pTexture;
  return D3D_OK;
}

HRESULT CD3DXEffect::GetBool(D3DXHANDLE h, BOOL* pb) {
  float f = 0;
  if (!pb) return D3DERR_INVALIDCALL;
  // A failed lookup leaves f at 0, so the output is then FALSE alongside the error.
  HRESULT hr = GetValues(h, &f, 1);
  *pb = f != 0.0f;
  return hr;
}

HRESULT CD3DXEffect::GetInt(D3DXHANDLE h, INT* pn) {
  float f = 0;
  if (!pn) return D3DERR_INVALIDCALL;
  // The stored float is cut toward zero.
  HRESULT hr = GetValues(h, &f, 1);
  *pn = INT(f);
  return hr;
}

HRESULT CD3DXEffect::GetFloat(D3DXHANDLE h, FLOAT* pf) {
  return pf ? GetValues(h, pf, 1) : D3DERR_INVALIDCALL;
}

HRESULT CD3DXEffect::GetVector(D3DXHANDLE h, D3DXVECTOR4* pVector) {
  return pVector ? GetValues(h, &pVector->x, 4) : D3DERR_INVALIDCALL;
}

HRESULT CD3DXEffect::GetMatrix(D3DXHANDLE h, D3DXMATRIX* pMatrix) {
  return pMatrix ? GetValues(h, &pMatrix->m[0][0], 16) : D3DERR_INVALIDCALL;
}

bool CD3DXEffect::PrepareDraw(CGLDevice9& device, const D3DVERTEXELEMENT9*) {
  if (m_iPass < 0) return false;
  SPass& pass = m_pTechnique->aPasses[size_t(m_iPass)];
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  // The pass's program is linked on its first draw.
  if (!LinkPass(*m_pTechnique, pass, gl)) return false;
  gl->glUseProgram(pass.uProgram);
  // Uniform locations are cached per pass and name, including -1 for names the program lacks, so
  // each is asked of the driver once.
  auto Location = [&](const std::string& sName) {
    auto it = pass.locations.find(sName);
    if (it != pass.locations.end()) return it->second;
    return pass.locations[sName] = gl->glGetUniformLocation(pass.uProgram, sName.c_str());
  };
  // Effect textures take units from 1 upward in parameter order; unit 0 stays with the device's
  // stage-0 texture.
  unsigned uUnit = 1;
  for (SParameter& p : m_aParameters) {
    const GLint iLocation = Location(p.sName);
    // Parameters the program does not use are skipped.
    if (iLocation < 0) continue;
    const GLsizei n = GLsizei(p.nArray);
    const float* pf = p.afValues.data();
    if (IsSampler(p.sType)) {
      if (p.sName == kStageSampler) {
        gl->glUniform1i(iLocation, 0);
        BindTexture(device, 0, device.Texture(0), 0);
      } else {
        gl->glUniform1i(iLocation, GLint(uUnit));
        BindTexture(device, uUnit, p.pTexture, SAMPLER_LINEAR_WRAP);
        ++uUnit;
      }
    } else if (IsIntegral(p.sType)) {
      // Integer uniforms are sent as GLint values converted from the stored floats.
      std::vector<GLint> ai(p.afValues.begin(), p.afValues.end());
      gl->glUniform1iv(iLocation, n, ai.data());
    } else if (p.sType == "float") {
      gl->glUniform1fv(iLocation, n, pf);
    } else if (p.sType == "vec2") {
      gl->glUniform2fv(iLocation, n, pf);
    } else if (p.sType == "vec3") {
      gl->glUniform3fv(iLocation, n, pf);
    } else if (p.sType == "vec4") {
      gl->glUniform4fv(iLocation, n, pf);
    } else if (p.sType == "mat4") {
      // Direct3D's row order, transposed for OpenGL, so that programs compute v * M.
      gl->glUniformMatrix4fv(iLocation, n, GL_TRUE, pf);
    }
  }
  return true;
}

}  // namespace TolvekPlatform

using TolvekPlatform::CD3DXEffect;

extern "C" {

// The effect of an effect file's text; its errors in ppCompilationErrors.
static HRESULT CreateEffectFromText(IDirect3DDevice9* pDevice, const std::string& sText,
                                    LPD3DXEFFECT* ppEffect, LPD3DXBUFFER* ppCompilationErrors) {
  // The error buffer is cleared first and the effect pointer once it is known to exist, so a
  // failure leaves neither holding an earlier value.
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  if (!ppEffect) return D3DERR_INVALIDCALL;
  *ppEffect = nullptr;
  if (!pDevice) return D3DERR_INVALIDCALL;
  std::string sError;
  TolvekPlatform::SEffectFile file;
  CD3DXEffect* pEffect = nullptr;
  HRESULT hr = E_FAIL;
  // Parsing errors and compile errors take the same path, each leaving its reason in sError.
  if (TolvekPlatform::ParseEffectFile(sText, file, sError))
    hr = CD3DXEffect::Create(pDevice, file, &pEffect, sError);
  if (FAILED(hr)) {
    OutputDebugStringA(("D3DX: effect: " + sError + "\n").c_str());
    // The reason is copied with its terminating zero into a new buffer when the caller asked for
    // one.
    if (ppCompilationErrors && SUCCEEDED(D3DXCreateBuffer(DWORD(sError.size() + 1), ppCompilationErrors)))
      std::memcpy((*ppCompilationErrors)->GetBufferPointer(), sError.c_str(), sError.size() + 1);
    return hr;
  }
  *ppEffect = pEffect;
  return D3D_OK;
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD Flags, ID3DXEffectPool* pPool,
                                  LPD3DXEFFECT* ppEffect, LPD3DXBUFFER* ppCompilationErrors) {
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  if (ppEffect) *ppEffect = nullptr;
  if (!pSrcFile) return D3DERR_INVALIDCALL;
  // The programs' texts go to OpenGL with lengths of its int type; a folder, a device or a pipe
  // named as the effect file has no text.
  std::vector<char> aText;
  if (!TolvekPlatform::ReadRegularFile(PlatformResolvePath(pSrcFile),
                                       uint64_t(std::numeric_limits<int>::max()), aText)) {
    const std::string sError = std::string(pSrcFile) + ": the file cannot be opened";
    OutputDebugStringA(("D3DX: effect: " + sError + "\n").c_str());
    if (ppCompilationErrors && SUCCEEDED(D3DXCreateBuffer(DWORD(sError.size() + 1), ppCompilationErrors)))
      std::memcpy((*ppCompilationErrors)->GetBufferPointer(), sError.c_str(), sError.size() + 1);
    return E_FAIL;
  }
  // The file's bytes become the effect text as they are, with no change of encoding.
  return CreateEffectFromText(pDevice, std::string(aText.begin(), aText.end()), ppEffect,
                              ppCompilationErrors);
}

}  // extern "C"
