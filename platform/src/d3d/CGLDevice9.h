// CGLDevice9: a Direct3D 9 device as an OpenGL 3.3 core context on its window, with the device's state.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/D3D9.h"
#include "d3d/BackBufferStorage.h"

class QOpenGLContext;
class QOpenGLFunctions_3_3_Core;
class QWindow;

namespace TolvekPlatform {

class CDirect3D9;

// A light slot of the device: set by SetLight, switched by LightEnable.
struct SLightSlot {
  D3DLIGHT9 light;
  bool bEnabled = false;
};

// The pipeline state a device keeps, with Direct3D's defaults. Drawing reads it and turns it
// into OpenGL state and the fixed-function program's inputs.
struct SDeviceState {
  static const int kRenderStates = 256;
  static const int kTransforms = 512;  // D3DTS_WORLDMATRIX(255) is the last
  static const int kStages = 8;
  static const int kStageStates = 33;
  static const int kSamplers = 16;
  static const int kSamplerStates = 14;

  DWORD aRenderStates[kRenderStates];
  D3DMATRIX aTransforms[kTransforms];
  D3DVIEWPORT9 viewport;
  D3DMATERIAL9 material;
  std::map<DWORD, SLightSlot> lights;
  DWORD aStageStates[kStages][kStageStates];
  DWORD aSamplerStates[kSamplers][kSamplerStates];
  DWORD dwFVF = 0;

  // Every state as a newly created or reset device has it, for a back buffer of that size.
  void SetDefaults(bool bAutoDepthStencil, UINT uWidth, UINT uHeight);
};

// The device. The back buffer is a framebuffer object stored top row first: the context draws
// with the clip origin at the upper left and depth from 0 to 1 (glClipControl), so viewport,
// scissor and texture coordinates take Direct3D's values as they are, and front faces keep
// Direct3D's clockwise winding. Present blits the back buffer upright into the window.
class CGLDevice9 final : public IDirect3DDevice9 {
 public:
  static HRESULT Create(CDirect3D9* pD3D, UINT uAdapter, HWND hFocusWindow, DWORD dwBehaviorFlags,
                        D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice);

  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
  HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
  HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface9* pCursorBitmap) override;
  void SetCursorPosition(int X, int Y, DWORD Flags) override;
  BOOL ShowCursor(BOOL bShow) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const RGNDATA* pDirtyRegion) override;
  HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                        IDirect3DSurface9** ppBackBuffer) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
  HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
  HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
  HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
  HRESULT LightEnable(DWORD Index, BOOL bEnable) override;
  HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
  HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
  HRESULT SetFVF(DWORD FVF) override;
  HRESULT GetFVF(DWORD* pFVF) override;
  HRESULT EvictManagedResources() override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                 UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                 const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
  HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) override;
  BOOL GetSoftwareVertexProcessing() override;

  // For drawing: makes the device's context current on its window with the back buffer bound
  // for drawing, at its full size.
  bool MakeCurrent();
  // For the layer's other objects of this device (made or deleted, never drawn): the context
  // current, the back buffer bound but perhaps not sized yet.
  bool MakeContextCurrent();
  QOpenGLFunctions_3_3_Core* GL() const { return m_pGL; }
  const SDeviceState& State() const { return m_State; }
  IDirect3DBaseTexture9* Texture(DWORD uStage) const { return uStage < 16 ? m_apTextures[uStage] : nullptr; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_Params; }
  unsigned BackBufferFramebuffer() const { return m_uFramebuffer; }
  // True when the state changed since drawing last turned it into OpenGL state; a Clear also
  // sets it, as it changes the scissor and write masks.
  bool IsGLStateDirty() const { return m_bGLStateDirty; }
  void SetGLStateApplied() { m_bGLStateDirty = false; }

  // Test hooks (D3D9TestHooks.h). Devices lost together share one count of the tests that
  // still report D3DERR_DEVICELOST, as the devices of one display come back together.
  void Lose(std::shared_ptr<int> pLostTests);
  bool ReadBackBuffer(std::vector<uint32_t>& pixels, UINT& uWidth, UINT& uHeight);
  static int LiveDeviceCount();
  static void LoseAll(int iLostTests);

 private:
  CGLDevice9(CDirect3D9* pD3D, UINT uAdapter, HWND hFocusWindow, DWORD dwBehaviorFlags);
  ~CGLDevice9() override;

  HRESULT CreateContext();
  // Checks and completes the parameters, places a full-screen window on its monitor.
  HRESULT AdoptParameters(D3DPRESENT_PARAMETERS* pParams);
  HRESULT CreateBackBuffer();
  // Gives the back buffer its full size and clears it black, once after each CreateBackBuffer.
  bool SizeBackBuffer();
  // Gives a multisampled back buffer's resolve buffer its full size, once it is first needed:
  // Present resolves straight into the window when it can.
  bool SizeResolveBuffer();
  // The framebuffer that holds the frame with one sample a pixel: the back buffer itself, or its
  // resolve buffer with the samples resolved into it; 0 when that cannot be.
  unsigned SingleSampledFrame();
  void DestroyBackBuffer();
  void ReleaseTextures();

  std::atomic<ULONG> m_uRefCount{1};
  CDirect3D9* m_pD3D;
  UINT m_uAdapter;
  HWND m_hFocusWindow;
  DWORD m_dwBehaviorFlags;
  D3DPRESENT_PARAMETERS m_Params;
  QWindow* m_pWindow = nullptr;
  std::unique_ptr<QOpenGLContext> m_pContext;
  QOpenGLFunctions_3_3_Core* m_pGL = nullptr;
  unsigned m_uFramebuffer = 0;  // drawn into; multisampled when the parameters ask for it
  unsigned m_uColorBuffer = 0;
  unsigned m_uDepthBuffer = 0;
  unsigned m_uResolveFramebuffer = 0;  // single-sampled copy of a multisampled back buffer
  unsigned m_uResolveBuffer = 0;
  int m_iSamples = 0;
  bool m_bBackBufferSized = false;
  // The back buffer's full size, given beside the program's loading after each CreateBackBuffer.
  TolvekPlatform::CBackBufferStorage m_BackBufferStorage;
  bool m_bResolveBufferSized = false;
  bool m_bResolvesOnlyUpright = false;  // the driver refused to resolve into the window upside down
  bool m_bInScene = false;
  bool m_bGLStateDirty = true;
  bool m_bCursorShown = false;
  // While full screen the window covers its monitor; m_rcWindowed is where it was before.
  bool m_bCoversMonitor = false;
  RECT m_rcWindowed = {0, 0, 0, 0};
  POINT m_ptCursor = {0, 0};
  // Device loss: null while the device works; otherwise the number of TestCooperativeLevel
  // calls that still report D3DERR_DEVICELOST before D3DERR_DEVICENOTRESET.
  std::shared_ptr<int> m_pLostTests;
  SDeviceState m_State;
  BOOL m_bSoftwareVertexProcessing = FALSE;
  IDirect3DBaseTexture9* m_apTextures[16] = {};
};

}  // namespace TolvekPlatform
