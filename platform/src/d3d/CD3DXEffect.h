// CD3DXEffect: an effect of GLSL programs with techniques, passes, render states and named parameters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/D3DXEffect.h"
#include "d3dx-core/EffectFile.h"
#include "d3d/EffectPassBinding.h"
#include "d3dx-core/RefCounted.h"

class QOpenGLFunctions_3_3_Core;

namespace TolvekPlatform {

class CD3DXEffect final : public TRefCounted<ID3DXEffect>, public IEffectPass {
 public:
  // Compiles the programs on the device's context (each pass links its own when it first draws);
  // E_FAIL with the reason in sError.
  static HRESULT Create(IDirect3DDevice9* pDevice, const SEffectFile& file, CD3DXEffect** ppEffect,
                        std::string& sError);

  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override;
  D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) override;
  D3DXHANDLE GetTechniqueByName(LPCSTR pName) override;
  D3DXHANDLE GetTechnique(UINT Index) override;
  HRESULT SetTechnique(D3DXHANDLE hTechnique) override;
  D3DXHANDLE GetCurrentTechnique() override;
  HRESULT ValidateTechnique(D3DXHANDLE hTechnique) override;
  HRESULT Begin(UINT* pPasses, DWORD Flags) override;
  HRESULT BeginPass(UINT Pass) override;
  HRESULT CommitChanges() override { return D3D_OK; }
  HRESULT EndPass() override;
  HRESULT End() override;
  HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) override;
  HRESULT SetInt(D3DXHANDLE hParameter, INT n) override;
  HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) override;
  HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override;
  HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override;
  HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) override;
  HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) override;
  HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override;
  HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) override;
  HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) override;
  HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) override;
  HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) override;
  HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) override;
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }

  bool PrepareDraw(CGLDevice9& device, const D3DVERTEXELEMENT9* pDeclaration) override;

 private:
  CD3DXEffect() = default;
  ~CD3DXEffect() override;

  struct SParameter {
    std::string sName;
    std::string sType;
    int nArray = 1;
    std::vector<float> afValues;  // components of every element (16 per matrix)
    IDirect3DBaseTexture9* pTexture = nullptr;
    int Components() const;
  };
  struct SPass {
    std::string sName;
    std::string sVertex, sFragment;  // program names
    unsigned uProgram = 0;           // 0 until the pass first draws
    bool bLinkFailed = false;
    std::map<std::string, int> locations;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> aStates;
  };
  struct STechnique {
    std::string sName;
    std::vector<SPass> aPasses;
  };

  // Links the pass's program once, when it first draws or its technique is validated; false
  // (and the reason in the debugger output, once) when the programs do not link.
  bool LinkPass(const STechnique& technique, SPass& pass, QOpenGLFunctions_3_3_Core* gl);
  SParameter* Find(D3DXHANDLE h);
  STechnique* FindTechnique(D3DXHANDLE h);
  HRESULT SetValues(D3DXHANDLE h, const float* pf, int nCount);
  HRESULT GetValues(D3DXHANDLE h, float* pf, int nCount);

  IDirect3DDevice9* m_pDevice = nullptr;
  std::string m_sHead;  // version line and common section, before each program
  std::map<std::string, std::string> m_vertexPrograms, m_fragmentPrograms;
  std::vector<SParameter> m_aParameters;
  std::vector<STechnique> m_aTechniques;
  STechnique* m_pTechnique = nullptr;
  int m_iPass = -1;
  bool m_bBegun = false;
  bool m_bRestoreStates = false;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> m_aSavedStates;
};

}  // namespace TolvekPlatform
