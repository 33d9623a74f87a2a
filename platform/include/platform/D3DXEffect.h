// D3DX effects over GLSL: techniques of passes (a vertex and a fragment program with render
// states) and named parameters, loaded from the project's own effect files.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXMesh.h"
#include "platform/D3DXTypes.h"

struct ID3DXEffectPool;
struct ID3DXInclude;

typedef struct _D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
} D3DXMACRO;

// An effect of one device. Handles are names: a handle handed out for a parameter or technique
// is its name, and a name may be passed wherever a handle is asked for. Parameters keep their
// values across passes and frames and reach the programs when a subset is drawn inside a pass.
//
// The effect file is GLSL in sections, each opened by a line starting with "@":
//   @common                  declarations put in front of every program (parameters are the
//                            "uniform" declarations of the file)
//   @vertex <name>           a vertex program's main()
//   @fragment <name>         a fragment program's main()
//   @technique <name>
//   @pass <name> vertex=<name> fragment=<name> [<render state>=<value> ...]
// Lines before the first section are comments. Render states take Direct3D's names without
// "D3DRS_" (AlphaBlendEnable=TRUE, SrcBlend=SRCALPHA, DestBlend=ONE, ZWriteEnable=FALSE,
// CullMode=NONE, ...). Vertex inputs are aPosition, aBlendWeight, aBlendIndices (a Direct3D
// colour: indices are ivec4(aBlendIndices.zyxw * 255.001953)), aNormal, aTexCoord0, aColor0.
// Matrices are Direct3D's row-vector matrices: a point is v * M. The sampler "g_tStage0" reads
// the device's stage-0 texture with its sampler states; other samplers read the texture
// parameter of their name, filtered linearly and wrapped.
struct TOLVEK_PLATFORM_EXPORT ID3DXEffect : public IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
  // Null when there is no such parameter (hParent must be null).
  virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParent, LPCSTR pName) = 0;
  virtual D3DXHANDLE GetTechniqueByName(LPCSTR pName) = 0;
  virtual D3DXHANDLE GetTechnique(UINT Index) = 0;
  virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;
  virtual D3DXHANDLE GetCurrentTechnique() = 0;
  virtual HRESULT ValidateTechnique(D3DXHANDLE hTechnique) = 0;

  // Begin gives the number of passes of the current technique. Without
  // D3DXFX_DONOTSAVESTATE, End puts back the render states the passes changed.
  virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;
  virtual HRESULT BeginPass(UINT Pass) = 0;
  virtual HRESULT CommitChanges() = 0;
  virtual HRESULT EndPass() = 0;
  virtual HRESULT End() = 0;

  // Values are converted to the parameter's type (a vector to fewer components, an int to a
  // float and back). D3DERR_INVALIDCALL for an unknown parameter.
  virtual HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) = 0;
  virtual HRESULT SetInt(D3DXHANDLE hParameter, INT n) = 0;
  virtual HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) = 0;
  virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
  virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
  virtual HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) = 0;
  // Raw values: Bytes / 4 numbers (float, or int for integral types) into the parameter's
  // elements in order, as far as they go.
  virtual HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) = 0;
  virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;
  virtual HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) = 0;
  virtual HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) = 0;
  virtual HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) = 0;
  virtual HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) = 0;
  virtual HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) = 0;

  // The programs survive a device reset; both only return D3D_OK.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;

extern "C" {

// Loads and builds the effect file pSrcFile (named the Windows way) on the device. A file that
// is missing or does not build gives E_FAIL, with the reason in *ppCompilationErrors (text)
// when asked for. Defines, include handler, flags and pool are not used.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* pDevice, LPCSTR pSrcFile,
                                                         const D3DXMACRO* pDefines, ID3DXInclude* pInclude,
                                                         DWORD Flags, ID3DXEffectPool* pPool,
                                                         LPD3DXEFFECT* ppEffect,
                                                         LPD3DXBUFFER* ppCompilationErrors);

}  // extern "C"

#define D3DXCreateEffectFromFile D3DXCreateEffectFromFileA
