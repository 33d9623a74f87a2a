// CGLDevice9: a Direct3D 9 device as an OpenGL 3.3 core context on its window, with the device's state.
#include "d3d/CGLDevice9.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/Win32Core.h"
#include "platform/Win32Window.h"
#include "d3d/CDirect3D9.h"
#include "d3d/FrameStatistics.h"
#include "qt/GdiDeviceContext.h"
#include "qt/NativeWindow.h"

namespace TolvekPlatform {

namespace {

// OpenGL 4.5 / ARB_clip_control values.
const GLenum kUpperLeft = 0x8CA2;
const GLenum kZeroToOne = 0x935F;
typedef void (*PFNCLIPCONTROL)(GLenum origin, GLenum depth);

// A function-local static is built on first use, so it exists before any device registers
// regardless of static initialisation order. It guards LiveDevices.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Holds each device from its constructor to the start of its destructor. LoseAll and
// LiveDeviceCount walk it under RegistryMutex.
std::vector<CGLDevice9*>& LiveDevices() {
  static std::vector<CGLDevice9*> v;
  return v;
}

// Float render states are stored as their bit pattern in a DWORD; for example 1.0f becomes
// 0x3F800000. memcpy copies the bits without aliasing the types.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof(d));
  return d;
}

D3DMATRIX Identity() {
  D3DMATRIX m;
  std::memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The entry of a state table for a state type (and stage or sampler), or null when an index
// lies outside the table.
template <class T, size_t N>
T* StateEntry(T (&aTable)[N], int iType) {
  // A negative or too-large index gives null, which StoreState and LoadState turn into
  // D3DERR_INVALIDCALL, so a bad state type never touches memory.
  return iType >= 0 && size_t(iType) < N ? &aTable[iType] : nullptr;
}
template <class T, size_t N, size_t M>
T* StateEntry(T (&aTable)[N][M], DWORD dwIndex, int iType) {
  // Stage or sampler first, then type; either index out of range gives null.
  return dwIndex < N ? StateEntry(aTable[dwIndex], iType) : nullptr;
}

// Stores a state value into its entry and marks the OpenGL state stale.
template <class T>
HRESULT StoreState(T* pEntry, const T* pValue, bool& bGLStateDirty) {
  if (!pEntry || !pValue) return D3DERR_INVALIDCALL;
  *pEntry = *pValue;
  // Marks the state dirty on every store, even when the value is unchanged.
  bGLStateDirty = true;
  return D3D_OK;
}

// Reads a state value from its entry.
template <class T>
HRESULT LoadState(const T* pEntry, T* pValue) {
  if (!pEntry || !pValue) return D3DERR_INVALIDCALL;
  *pValue = *pEntry;
  return D3D_OK;
}

// Row-major product: r[i][j] is row i of a times column j of b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float f = 0.0f;
      for (int k = 0; k < 4; ++k) f += a.m[i][k] * b.m[k][j];
      r.m[i][j] = f;
    }
  return r;
}

// A light that was enabled before it was set: white, directional, along +z.
D3DLIGHT9 DefaultLight() {
  // Ambient, specular, position, range and attenuation all stay zero from the memset, and the
  // diffuse alpha is 0.
  D3DLIGHT9 light;
  std::memset(&light, 0, sizeof(light));
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

// Every format other than R5G6B5 is stored as RGBA8, A8R8G8B8 and X8R8G8B8 alike.
GLenum ColorBufferFormat(D3DFORMAT format) { return format == D3DFMT_R5G6B5 ? GL_RGB565 : GL_RGBA8; }

// D24X8, and any other format, falls to plain 24-bit depth. Only D24S8 gets stencil, which decides
// the framebuffer attachment point.
GLenum DepthBufferFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
      return GL_DEPTH_COMPONENT16;
    case D3DFMT_D24S8:
      return GL_DEPTH24_STENCIL8;
    case D3DFMT_D32:
      return GL_DEPTH_COMPONENT32;
    default:
      return GL_DEPTH_COMPONENT24;
  }
}

// The back buffer as a surface: it describes the buffer; the device draws into it.
class CBackBufferSurface final : public IDirect3DSurface9 {
 public:
  // The surface holds a device reference for its whole life, so the device outlives every
  // back-buffer surface handed out.
  CBackBufferSurface(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC& desc)
      : m_pDevice(pDevice), m_Desc(desc) {
    m_pDevice->AddRef();
  }
  ULONG AddRef() override { return ++m_uRefCount; }
  ULONG Release() override {
    const ULONG uLeft = --m_uRefCount;
    if (uLeft == 0) delete this;
    return uLeft;
  }
  // The caller gets a reference of its own to release.
  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
    return D3D_OK;
  }
  HRESULT GetDesc(D3DSURFACE_DESC* pDesc) override {
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = m_Desc;
    return D3D_OK;
  }

 private:
  ~CBackBufferSurface() override { m_pDevice->Release(); }
  std::atomic<ULONG> m_uRefCount{1};
  IDirect3DDevice9* m_pDevice;
  D3DSURFACE_DESC m_Desc;
};

}  // namespace

// The tables are zeroed first, so every state not listed starts at 0. Z testing follows whether
// there is an automatic depth buffer, and the viewport covers the whole back buffer with depth 0
// to 1. Stage 0 modulates its texture with the current colour and takes alpha from the texture,
// while later stages are disabled. Each stage reads the texture coordinates of its own index.
// Create and Reset call this only after the back buffer exists.
void SDeviceState::SetDefaults(bool bAutoDepthStencil, UINT uWidth, UINT uHeight) {
  std::memset(aRenderStates, 0, sizeof(aRenderStates));
  DWORD* rs = aRenderStates;
  rs[D3DRS_ZENABLE] = bAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGSTART] = FloatBits(0.0f);
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  // The low four bits enable the red, green, blue and alpha writes.
  rs[D3DRS_COLORWRITEENABLE] = 0x0000000F;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

  for (D3DMATRIX& m : aTransforms) m = Identity();
  viewport = {0, 0, uWidth, uHeight, 0.0f, 1.0f};
  std::memset(&material, 0, sizeof(material));
  lights.clear();

  std::memset(aStageStates, 0, sizeof(aStageStates));
  for (int i = 0; i < kStages; ++i) {
    DWORD* ts = aStageStates[i];
    ts[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(i);
    ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  std::memset(aSamplerStates, 0, sizeof(aSamplerStates));
  for (auto& ss : aSamplerStates) {
    ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DSAMP_MAXANISOTROPY] = 1;
  }
  dwFVF = 0;
}

CGLDevice9::CGLDevice9(CDirect3D9* pD3D, UINT uAdapter, HWND hFocusWindow, DWORD dwBehaviorFlags)
    : m_pD3D(pD3D), m_uAdapter(uAdapter), m_hFocusWindow(hFocusWindow), m_dwBehaviorFlags(dwBehaviorFlags) {
  // The parameters stay zero until AdoptParameters fills them.
  std::memset(&m_Params, 0, sizeof(m_Params));
  // The Direct3D object is kept alive for as long as the device; the destructor releases it last.
  m_pD3D->AddRef();
  std::lock_guard<std::mutex> lock(RegistryMutex());
  LiveDevices().push_back(this);
}

// Unregistering comes first, so LoseAll cannot reach a device being torn down. The storage thread
// is finished before GL objects go, and the back buffer is deleted only if the context can be made
// current on the window. The Direct3D object is released last because the device reads its
// adapters until then.
CGLDevice9::~CGLDevice9() {
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& v = LiveDevices();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  ReleaseTextures();
  m_BackBufferStorage.Finish();
  if (m_pContext && m_pWindow && m_pContext->makeCurrent(m_pWindow)) DestroyBackBuffer();
  if (m_pContext) m_pContext->doneCurrent();
  m_pContext.reset();
  m_pD3D->Release();
}

// The three steps run in order and stop at the first failure. Release then deletes the partly
// built device, and its destructor frees what exists, leaving ppDevice as the caller set it.
// Default state is set only once the parameters, context and back buffer all exist.
HRESULT CGLDevice9::Create(CDirect3D9* pD3D, UINT uAdapter, HWND hFocusWindow, DWORD dwBehaviorFlags,
                           D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice) {
  CGLDevice9* pDevice = new CGLDevice9(pD3D, uAdapter, hFocusWindow, dwBehaviorFlags);
  HRESULT hr = pDevice->AdoptParameters(pParams);
  if (SUCCEEDED(hr)) hr = pDevice->CreateContext();
  if (SUCCEEDED(hr)) hr = pDevice->CreateBackBuffer();
  if (FAILED(hr)) {
    pDevice->Release();
    return hr;
  }
  pDevice->m_State.SetDefaults(pDevice->m_Params.EnableAutoDepthStencil != FALSE,
                               pDevice->m_Params.BackBufferWidth, pDevice->m_Params.BackBufferHeight);
  *ppDevice = pDevice;
  return D3D_OK;
}

// Works on a copy and writes m_Params, m_pWindow and the caller's structure only once every check
// passes. The caller then sees the filled-in count, size and format, while a failing call changes
// neither.
HRESULT CGLDevice9::AdoptParameters(D3DPRESENT_PARAMETERS* pParams) {
  if (!pParams) return D3DERR_INVALIDCALL;
  D3DPRESENT_PARAMETERS params = *pParams;
  if (!params.hDeviceWindow) params.hDeviceWindow = m_hFocusWindow;
  QWindow* pWindow = NativeWindowOf(params.hDeviceWindow);
  if (!pWindow) {
    OutputDebugStringA("Direct3D: the device window is not a window of this program.\n");
    return D3DERR_INVALIDCALL;
  }
  const SAdapter* pAdapter = m_pD3D->Adapter(m_uAdapter);
  // A count of 0 means 1 and more than 3 is refused; the swap effect must lie between DISCARD and
  // COPY.
  if (params.BackBufferCount == 0) params.BackBufferCount = 1;
  if (params.BackBufferCount > 3 || params.SwapEffect < D3DSWAPEFFECT_DISCARD ||
      params.SwapEffect > D3DSWAPEFFECT_COPY)
    return D3DERR_INVALIDCALL;
  if (params.Windowed) {
    if (params.BackBufferFormat == D3DFMT_UNKNOWN && pAdapter)
      params.BackBufferFormat = pAdapter->DesktopFormat;
    // A zero windowed size takes the client area, with each side at least 1.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
      RECT rc = {0, 0, 0, 0};
      GetClientRect(params.hDeviceWindow, &rc);
      if (params.BackBufferWidth == 0)
        params.BackBufferWidth = static_cast<UINT>(std::max<LONG>(1, rc.right - rc.left));
      if (params.BackBufferHeight == 0)
        params.BackBufferHeight = static_cast<UINT>(std::max<LONG>(1, rc.bottom - rc.top));
    }
    // Windowed, the back buffer must go with the desktop's format: on an X8R8G8B8 desktop either
    // X8R8G8B8 or A8R8G8B8, on a 16-bit desktop only R5G6B5. An unknown adapter also fails here.
    if (!pAdapter || !IsBackBufferFormatOf(pAdapter->DesktopFormat, params.BackBufferFormat))
      return D3DERR_NOTAVAILABLE;
  } else {
    // Full screen needs an explicit size and accepts any back-buffer format of either display
    // format.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
    if (!IsBackBufferFormatOf(D3DFMT_X8R8G8B8, params.BackBufferFormat) &&
        !IsBackBufferFormatOf(D3DFMT_R5G6B5, params.BackBufferFormat))
      return D3DERR_NOTAVAILABLE;
  }
  if (params.EnableAutoDepthStencil && !IsDepthStencilFormat(params.AutoDepthStencilFormat))
    return D3DERR_NOTAVAILABLE;
  // Example: NONE has one level, so only quality 0 passes, and NONMASKABLE allows 0 and 1. A type
  // with no levels, such as 8 samples, still passes with quality 0 because of the max with 1.
  if (params.MultiSampleQuality >= std::max<DWORD>(1, MultisampleQualityLevels(params.MultiSampleType)))
    return D3DERR_INVALIDCALL;
  if (!params.Windowed && pAdapter) {
    // Full screen: the window covers its adapter's monitor; the back buffer is scaled to it.
    // Where the window was is kept for the way back.
    if (!m_bCoversMonitor) GetWindowRect(params.hDeviceWindow, &m_rcWindowed);
    m_bCoversMonitor = true;
    const RECT& rc = pAdapter->rcMonitor;
    SetWindowPos(params.hDeviceWindow, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_SHOWWINDOW);
  } else if (params.Windowed && m_bCoversMonitor) {
    m_bCoversMonitor = false;
    const RECT& rc = m_rcWindowed;
    SetWindowPos(params.hDeviceWindow, HWND_NOTOPMOST, rc.left, rc.top, rc.right - rc.left,
                 rc.bottom - rc.top, SWP_SHOWWINDOW);
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
      RECT rcClient = {0, 0, 0, 0};
      GetClientRect(params.hDeviceWindow, &rcClient);
      if (params.BackBufferWidth == 0)
        params.BackBufferWidth = static_cast<UINT>(std::max<LONG>(1, rcClient.right));
      if (params.BackBufferHeight == 0)
        params.BackBufferHeight = static_cast<UINT>(std::max<LONG>(1, rcClient.bottom));
    }
  }
  m_Params = params;
  m_pWindow = pWindow;
  *pParams = params;
  return D3D_OK;
}

// The native window is created if needed before a context can use it. A 3.3 core context is asked
// for in the window's own surface format. The context is kept only once every check below has
// passed; on an early return the local pointer destroys it.
HRESULT CGLDevice9::CreateContext() {
  if (!m_pWindow->handle()) m_pWindow->create();
  auto pContext = std::make_unique<QOpenGLContext>();
  QSurfaceFormat format = m_pWindow->format();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  pContext->setFormat(format);
  if (!pContext->create() || !pContext->makeCurrent(m_pWindow)) {
    OutputDebugStringA("Direct3D: no OpenGL context could be made on the device window.\n");
    return D3DERR_NOTAVAILABLE;
  }
  const QSurfaceFormat got = pContext->format();
  // Example: a 4.1 context gives 41 and passes and 3.2 gives 32 and fails; a compatibility profile
  // fails at any version.
  if (got.majorVersion() * 10 + got.minorVersion() < 33 || got.profile() != QSurfaceFormat::CoreProfile) {
    OutputDebugStringA("Direct3D: the system offers no OpenGL 3.3 core profile.\n");
    return D3DERR_NOTAVAILABLE;
  }
  m_pGL = pContext->versionFunctions<QOpenGLFunctions_3_3_Core>();
  if (!m_pGL || !m_pGL->initializeOpenGLFunctions()) return D3DERR_NOTAVAILABLE;
  // Direct3D's window origin and depth range; without them nothing would be drawn the right way.
  auto clipControl = reinterpret_cast<PFNCLIPCONTROL>(pContext->getProcAddress("glClipControl"));
  if (!clipControl) {
    OutputDebugStringA("Direct3D: the OpenGL driver lacks glClipControl (OpenGL 4.5 or ARB_clip_control).\n");
    return D3DERR_NOTAVAILABLE;
  }
  // The upper-left origin makes row 0 the top row, as in Direct3D, and the 0-to-1 depth range
  // matches the viewport's MinZ and MaxZ.
  clipControl(kUpperLeft, kZeroToOne);
  m_pContext = std::move(pContext);
  return D3D_OK;
}

HRESULT CGLDevice9::CreateBackBuffer() {
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  // Example: 4 samples on a driver whose maximum is 8 stays 4, while NONMASKABLE at quality 0 on a
  // driver with no multisampling becomes 0. Any count below 2 means a single-sampled buffer.
  m_iSamples = MultisampleSamples(m_Params.MultiSampleType, m_Params.MultiSampleQuality);
  GLint iMaxSamples = 0;
  gl->glGetIntegerv(GL_MAX_SAMPLES, &iMaxSamples);
  m_iSamples = std::min(m_iSamples, static_cast<int>(iMaxSamples));
  if (m_iSamples < 2) m_iSamples = 0;
  NoteBackBufferSamples(m_iSamples);
  GLint iMaxSize = 0;
  // The size is only checked against this limit at the end; the buffers themselves are made at
  // 1x1.
  gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &iMaxSize);

  // The buffers are made with their formats and samples now, so that a combination the driver
  // cannot draw into fails here; they take their full size only when first drawn into or shown
  // (SizeBackBuffer), as a window often changes its size once more while the program loads.
  gl->glGenFramebuffers(1, &m_uFramebuffer);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  gl->glGenRenderbuffers(1, &m_uColorBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uColorBuffer);
  gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_iSamples,
                                       ColorBufferFormat(m_Params.BackBufferFormat), 1, 1);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColorBuffer);
  if (m_Params.EnableAutoDepthStencil) {
    gl->glGenRenderbuffers(1, &m_uDepthBuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthBuffer);
    const GLenum depthFormat = DepthBufferFormat(m_Params.AutoDepthStencilFormat);
    gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_iSamples, depthFormat, 1, 1);
    gl->glFramebufferRenderbuffer(
        GL_FRAMEBUFFER,
        depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
        GL_RENDERBUFFER, m_uDepthBuffer);
  }
  bool bComplete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A resolve framebuffer exists only when the back buffer is multisampled, since a single-sampled
  // back buffer can be read and blitted directly.
  if (bComplete && m_iSamples > 0) {
    gl->glGenFramebuffers(1, &m_uResolveFramebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uResolveFramebuffer);
    gl->glGenRenderbuffers(1, &m_uResolveBuffer);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uResolveBuffer);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, ColorBufferFormat(m_Params.BackBufferFormat), 1, 1);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uResolveBuffer);
    bComplete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // The back buffer's framebuffer is left bound; MakeContextCurrent binds it again before every
  // use.
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  // Any failure deletes every object made so far, so the device holds no half-built back buffer.
  if (!bComplete || m_Params.BackBufferWidth > static_cast<UINT>(iMaxSize) ||
      m_Params.BackBufferHeight > static_cast<UINT>(iMaxSize)) {
    OutputDebugStringA("Direct3D: the back buffer could not be created.\n");
    DestroyBackBuffer();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  // The next MakeCurrent calls SizeBackBuffer, which gives the buffers their full size before the
  // first draw.
  m_bBackBufferSized = false;
  m_bGLStateDirty = true;
  // The driver fills a buffer's memory when it takes its size (tens of milliseconds for each ten
  // megabytes of a 4-sample buffer, more on a busy machine): a thread of its own gives it the size
  // now, while the program loads, instead of the first frame. A window that changes its size once
  // more resets the device, which makes the buffers anew.
  gl->glFlush();  // the buffers as made here are seen by the other thread's context
  // With no depth buffer, both the name and the format passed are 0.
  m_BackBufferStorage.Begin(
      m_pContext.get(), m_uColorBuffer, ColorBufferFormat(m_Params.BackBufferFormat), m_uDepthBuffer,
      m_uDepthBuffer ? DepthBufferFormat(m_Params.AutoDepthStencilFormat) : 0, m_iSamples,
      static_cast<int>(m_Params.BackBufferWidth), static_cast<int>(m_Params.BackBufferHeight));
  return D3D_OK;
}

// Runs once per back buffer; it is skipped after a success until CreateBackBuffer resets the flag.
bool CGLDevice9::SizeBackBuffer() {
  if (m_bBackBufferSized) return true;
  // The device is about to draw in its window: what showed the window's GDI picture (a context
  // with a texture of the window's size, and the picture when nothing waits to be shown) goes
  // before the back buffer takes its memory, not only at the first Present.
  ReleaseWindowPictureShowing(m_Params.hDeviceWindow);
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  const GLsizei w = static_cast<GLsizei>(m_Params.BackBufferWidth);
  const GLsizei h = static_cast<GLsizei>(m_Params.BackBufferHeight);
  // Stale errors are drained so the check below reflects only the sizing calls.
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  if (m_BackBufferStorage.Finish()) {
    // Sized on the other thread: attached again, so that this context sees the new storage.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColorBuffer);
    if (m_uDepthBuffer)
      gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                    DepthBufferFormat(m_Params.AutoDepthStencilFormat) == GL_DEPTH24_STENCIL8
                                        ? GL_DEPTH_STENCIL_ATTACHMENT
                                        : GL_DEPTH_ATTACHMENT,
                                    GL_RENDERBUFFER, m_uDepthBuffer);
  } else {
    // Storage was not given on the other thread, so the buffers take their full size here on this
    // context.
    gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uColorBuffer);
    gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_iSamples,
                                         ColorBufferFormat(m_Params.BackBufferFormat), w, h);
    if (m_uDepthBuffer) {
      gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthBuffer);
      gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_iSamples,
                                           DepthBufferFormat(m_Params.AutoDepthStencilFormat), w, h);
    }
    gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  }
  if (gl->glGetError() != GL_NO_ERROR) {
    OutputDebugStringA("Direct3D: the back buffer could not take the window's size.\n");
    return false;
  }
  // A new back buffer starts black, as the window shows it before the first frame.
  gl->glDisable(GL_SCISSOR_TEST);
  gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl->glDepthMask(GL_TRUE);
  gl->glStencilMask(0xFF);
  gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl->glClearDepth(1.0);
  gl->glClearStencil(0);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  m_bGLStateDirty = true;
  m_bBackBufferSized = true;
  // The resolve buffer must follow the new size before it is used again.
  m_bResolveBufferSized = false;
  return true;
}

// A single-sampled back buffer is itself the frame. Otherwise its samples are blitted into the
// resolve buffer with rows in the same order, and 0 means the resolve buffer could not be sized.
unsigned CGLDevice9::SingleSampledFrame() {
  if (m_iSamples == 0) return m_uFramebuffer;
  if (!SizeResolveBuffer()) return 0;
  const GLint w = static_cast<GLint>(m_Params.BackBufferWidth);
  const GLint h = static_cast<GLint>(m_Params.BackBufferHeight);
  m_pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uFramebuffer);
  m_pGL->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uResolveFramebuffer);
  m_pGL->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return m_uResolveFramebuffer;
}

// Sized lazily at most once per back buffer; a device without a resolve buffer (single-sampled)
// always gets false.
bool CGLDevice9::SizeResolveBuffer() {
  if (m_bResolveBufferSized) return true;
  if (!m_uResolveBuffer) return false;
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  gl->glBindRenderbuffer(GL_RENDERBUFFER, m_uResolveBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, ColorBufferFormat(m_Params.BackBufferFormat),
                            static_cast<GLsizei>(m_Params.BackBufferWidth),
                            static_cast<GLsizei>(m_Params.BackBufferHeight));
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  m_bResolveBufferSized = gl->glGetError() == GL_NO_ERROR;
  if (!m_bResolveBufferSized)
    OutputDebugStringA("Direct3D: the resolve buffer could not take the window's size.\n");
  return m_bResolveBufferSized;
}

void CGLDevice9::DestroyBackBuffer() {
  // The storage thread is waited on first so it is not working on buffers about to be deleted.
  m_BackBufferStorage.Finish();
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  // Without GL functions, as when CreateContext failed early, there is nothing to delete.
  if (!gl) return;
  // Binds the window's framebuffer so none of the deleted objects stays bound.
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_pContext ? m_pContext->defaultFramebufferObject() : 0);
  // Names are zeroed after deletion, so a second call does nothing and CreateBackBuffer starts
  // from empty names.
  for (unsigned* p : {&m_uFramebuffer, &m_uResolveFramebuffer})
    if (*p) gl->glDeleteFramebuffers(1, p), *p = 0;
  for (unsigned* p : {&m_uColorBuffer, &m_uDepthBuffer, &m_uResolveBuffer})
    if (*p) gl->glDeleteRenderbuffers(1, p), *p = 0;
}

void CGLDevice9::ReleaseTextures() {
  // Each slot drops its reference and is set to null.
  for (IDirect3DBaseTexture9*& p : m_apTextures) {
    if (p) p->Release();
    p = nullptr;
  }
}

bool CGLDevice9::MakeContextCurrent() {
  if (!m_pContext || !m_pWindow) return false;
  // Each draw asks for it: already current on this thread on the window, the context is not made
  // current again.
  const bool bCurrent =
      QOpenGLContext::currentContext() == m_pContext.get() && m_pContext->surface() == m_pWindow;
  if (!bCurrent && !m_pContext->makeCurrent(m_pWindow)) return false;
  // The back buffer is bound on every call, so drawing never lands in the window's own
  // framebuffer.
  m_pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  return true;
}

// SizeBackBuffer runs only once the context is current, thanks to the short-circuit.
bool CGLDevice9::MakeCurrent() { return MakeContextCurrent() && SizeBackBuffer(); }

ULONG CGLDevice9::AddRef() { return ++m_uRefCount; }

ULONG CGLDevice9::Release() {
  const ULONG uLeft = --m_uRefCount;
  if (uLeft == 0) delete this;
  return uLeft;
}

// Without a lost counter the device is fine. A LoseAll counter is shared by every device it
// reached, so calls on any of them count the same number down. Example: after LoseAll(2) the first
// two calls across those devices give DEVICELOST, and later calls give DEVICENOTRESET until Reset
// clears the counter.
HRESULT CGLDevice9::TestCooperativeLevel() {
  if (!m_pLostTests) return D3D_OK;
  if (*m_pLostTests > 0) {
    --*m_pLostTests;
    return D3DERR_DEVICELOST;
  }
  return D3DERR_DEVICENOTRESET;
}

HRESULT CGLDevice9::GetDirect3D(IDirect3D9** ppD3D9) {
  if (!ppD3D9) return D3DERR_INVALIDCALL;
  m_pD3D->AddRef();
  *ppD3D9 = m_pD3D;
  return D3D_OK;
}

HRESULT CGLDevice9::GetDeviceCaps(D3DCAPS9* pCaps) {
  if (!pCaps) return D3DERR_INVALIDCALL;
  *pCaps = HardwareCaps(m_uAdapter);
  return D3D_OK;
}

// Full screen reports the back buffer's size and its display format, so A8R8G8B8 reports X8R8G8B8.
HRESULT CGLDevice9::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) {
  if (iSwapChain != 0 || !pMode) return D3DERR_INVALIDCALL;
  HRESULT hr = m_pD3D->GetAdapterDisplayMode(m_uAdapter, pMode);
  if (SUCCEEDED(hr) && !m_Params.Windowed) {
    pMode->Width = m_Params.BackBufferWidth;
    pMode->Height = m_Params.BackBufferHeight;
    pMode->Format = m_Params.BackBufferFormat == D3DFMT_R5G6B5 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
  }
  return hr;
}

// The bitmap is only checked for null; the cursor shown stays the window's arrow.
HRESULT CGLDevice9::SetCursorProperties(UINT, UINT, IDirect3DSurface9* pCursorBitmap) {
  return pCursorBitmap ? D3D_OK : D3DERR_INVALIDCALL;
}

void CGLDevice9::SetCursorPosition(int X, int Y, DWORD) { m_ptCursor = {X, Y}; }

BOOL CGLDevice9::ShowCursor(BOOL bShow) {
  const BOOL bWasShown = m_bCursorShown ? TRUE : FALSE;
  m_bCursorShown = bShow != FALSE;
  // The device cursor is the window's own arrow.
  if (m_pWindow) m_pWindow->setCursor(m_bCursorShown ? Qt::ArrowCursor : Qt::BlankCursor);
  // Returns the previous visibility, as ShowCursor does.
  return bWasShown;
}

HRESULT CGLDevice9::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
  // A device still counting down its lost tests cannot be reset, and neither can one inside a
  // scene.
  if (m_pLostTests && *m_pLostTests > 0) return D3DERR_DEVICELOST;
  if (m_bInScene) return D3DERR_INVALIDCALL;
  const D3DPRESENT_PARAMETERS previous = m_Params;
  QWindow* pPreviousWindow = m_pWindow;
  HRESULT hr = AdoptParameters(pPresentationParameters);
  if (FAILED(hr)) return hr;
  if (m_pWindow != pPreviousWindow) {
    // A device keeps its window.
    m_Params = previous;
    m_pWindow = pPreviousWindow;
    return D3DERR_INVALIDCALL;
  }
  // The context must be current on the window before the old GL objects can be deleted.
  if (!m_pContext->makeCurrent(m_pWindow)) return D3DERR_DRIVERINTERNALERROR;
  DestroyBackBuffer();
  hr = CreateBackBuffer();
  // A failing rebuild leaves the new parameters adopted, no back buffer and the lost state as it
  // was.
  if (FAILED(hr)) return hr;
  ReleaseTextures();
  m_State.SetDefaults(m_Params.EnableAutoDepthStencil != FALSE, m_Params.BackBufferWidth,
                      m_Params.BackBufferHeight);
  // Dropping the counter ends the lost state, so Present and drawing work again.
  m_pLostTests.reset();
  return D3D_OK;
}

HRESULT CGLDevice9::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  // While the counter is set, the frame is refused even after the countdown has reached zero.
  if (m_pLostTests) return D3DERR_DEVICELOST;
  if (m_bInScene) return D3DERR_INVALIDCALL;
  // A window that is hidden or minimised shows nothing; the frame counts as presented.
  if (!m_pWindow->isExposed()) return D3D_OK;
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  const GLint w = static_cast<GLint>(m_Params.BackBufferWidth);
  const GLint h = static_cast<GLint>(m_Params.BackBufferHeight);
  gl->glDisable(GL_SCISSOR_TEST);
  gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Device pixels: an 800x600 window at a ratio of 1.5 is 1200x900.
  const qreal dRatio = m_pWindow->devicePixelRatio();
  const GLint iWindowWidth = static_cast<GLint>(m_pWindow->width() * dRatio);
  const GLint iWindowHeight = static_cast<GLint>(m_pWindow->height() * dRatio);
  const bool bSameSize = iWindowWidth == w && iWindowHeight == h;
  const GLuint uWindowFramebuffer = m_pContext->defaultFramebufferObject();
  // The back buffer holds its top row first; the window's framebuffer its bottom row. Samples
  // are resolved straight into the window when it has the back buffer's size and the driver
  // resolves upside down (OpenGL itself does not promise it); otherwise through the resolve
  // buffer, which then takes its size.
  bool bShown = false;
  if (m_iSamples > 0 && bSameSize && !m_bResolvesOnlyUpright) {
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uFramebuffer);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, uWindowFramebuffer);
    // Destination rows run from h down to 0, which turns the top-first back buffer into the
    // window's bottom-first framebuffer.
    gl->glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bShown = gl->glGetError() == GL_NO_ERROR;
    // Once a driver refuses the flipped resolve, every later frame goes through the resolve
    // buffer.
    m_bResolvesOnlyUpright = !bShown;
  }
  if (!bShown) {
    const GLuint uSource = SingleSampledFrame();
    if (!uSource) return D3DERR_DRIVERINTERNALERROR;
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, uSource);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, uWindowFramebuffer);
    // Flips and scales to the window; linear filtering is used only when the sizes differ.
    gl->glBlitFramebuffer(0, 0, w, h, 0, iWindowHeight, iWindowWidth, 0, GL_COLOR_BUFFER_BIT,
                          bSameSize ? GL_NEAREST : GL_LINEAR);
  }
  m_pContext->swapBuffers(m_pWindow);
  // The back buffer is bound again for drawing, and the state is marked dirty because scissor and
  // colour mask changed.
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  m_bGLStateDirty = true;
  ReleaseWindowPictureShowing(m_Params.hDeviceWindow);
  CountPresentedFrame();
  return D3D_OK;
}

HRESULT CGLDevice9::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE,
                                  IDirect3DSurface9** ppBackBuffer) {
  // Nulled first, so every failing return leaves no surface.
  if (!ppBackBuffer) return D3DERR_INVALIDCALL;
  *ppBackBuffer = nullptr;
  if (iSwapChain != 0 || iBackBuffer >= m_Params.BackBufferCount) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  desc.Format = m_Params.BackBufferFormat;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.MultiSampleType = m_Params.MultiSampleType;
  desc.MultiSampleQuality = m_Params.MultiSampleQuality;
  desc.Width = m_Params.BackBufferWidth;
  desc.Height = m_Params.BackBufferHeight;
  *ppBackBuffer = new CBackBufferSurface(this, desc);
  return D3D_OK;
}

HRESULT CGLDevice9::BeginScene() {
  // Scenes do not nest; Present and Reset are refused while one is open.
  if (m_bInScene) return D3DERR_INVALIDCALL;
  m_bInScene = true;
  return D3D_OK;
}

HRESULT CGLDevice9::EndScene() {
  if (!m_bInScene) return D3DERR_INVALIDCALL;
  m_bInScene = false;
  return D3D_OK;
}

HRESULT CGLDevice9::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                          DWORD Stencil) {
  // Checks come before the lost test, so an invalid call fails even on a lost device.
  if ((Count > 0 && !pRects) || (Flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) == 0)
    return D3DERR_INVALIDCALL;
  const bool bDepth = m_Params.EnableAutoDepthStencil != FALSE;
  // Only D24S8 has stencil, so clearing stencil with any other depth format is an invalid call.
  const bool bStencil = bDepth && m_Params.AutoDepthStencilFormat == D3DFMT_D24S8;
  if (((Flags & D3DCLEAR_ZBUFFER) && !bDepth) || ((Flags & D3DCLEAR_STENCIL) && !bStencil))
    return D3DERR_INVALIDCALL;
  if (m_pLostTests) return D3D_OK;  // a lost device ignores drawing
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  GLbitfield mask = 0;
  if (Flags & D3DCLEAR_TARGET) {
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // D3DCOLOR is ARGB: 0xFF804000 clears to red 128/255, green 64/255, blue 0 and alpha 1.
    gl->glClearColor(((Color >> 16) & 0xFF) / 255.0f, ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                     ((Color >> 24) & 0xFF) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (Flags & D3DCLEAR_ZBUFFER) {
    gl->glDepthMask(GL_TRUE);
    // Depth is clamped to 0 to 1, and stencil keeps only its low 8 bits.
    gl->glClearDepth(std::min(1.0f, std::max(0.0f, Z)));
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (Flags & D3DCLEAR_STENCIL) {
    gl->glStencilMask(0xFF);
    gl->glClearStencil(static_cast<GLint>(Stencil & 0xFF));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // Only the viewport is cleared, or the parts of the rectangles that lie within it.
  const D3DVIEWPORT9& vp = m_State.viewport;
  const LONG vpLeft = static_cast<LONG>(vp.X), vpTop = static_cast<LONG>(vp.Y);
  const LONG vpRight = static_cast<LONG>(vp.X + vp.Width), vpBottom = static_cast<LONG>(vp.Y + vp.Height);
  std::vector<D3DRECT> aRects;
  if (Count == 0)
    aRects.push_back({vpLeft, vpTop, vpRight, vpBottom});
  else
    aRects.assign(pRects, pRects + Count);
  gl->glEnable(GL_SCISSOR_TEST);
  for (const D3DRECT& r : aRects) {
    // Example: with a 640x480 viewport at the origin, the rectangle (600, 400, 700, 500) clears
    // 40x80 pixels at (600, 400); a rectangle wholly outside the viewport clears nothing.
    const LONG x1 = std::max(r.x1, vpLeft), y1 = std::max(r.y1, vpTop);
    const LONG x2 = std::min(r.x2, vpRight), y2 = std::min(r.y2, vpBottom);
    if (x2 <= x1 || y2 <= y1) continue;
    gl->glScissor(x1, y1, x2 - x1, y2 - y1);  // rows count from the top, as the back buffer is stored
    gl->glClear(mask);
  }
  gl->glDisable(GL_SCISSOR_TEST);
  // Masks, clear values and the scissor changed, so the OpenGL state is marked dirty.
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
  return StoreState(StateEntry(m_State.aTransforms, State), pMatrix, m_bGLStateDirty);
}

HRESULT CGLDevice9::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  return LoadState(StateEntry(m_State.aTransforms, State), pMatrix);
}

HRESULT CGLDevice9::MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
  D3DMATRIX* pEntry = StateEntry(m_State.aTransforms, State);
  // Both are checked before the product is formed, so a bad type or a null matrix leaves the
  // stored transform untouched.
  if (!pMatrix || !pEntry) return D3DERR_INVALIDCALL;
  // The new matrix applies first: M = pMatrix * current, as Direct3D multiplies.
  const D3DMATRIX product = Multiply(*pMatrix, *pEntry);
  return StoreState(pEntry, &product, m_bGLStateDirty);
}

HRESULT CGLDevice9::SetViewport(const D3DVIEWPORT9* pViewport) {
  // The viewport must fit in the back buffer: with an 800x600 buffer, X 100 with Width 700 passes
  // and Width 701 fails. A zero width or height, or depths outside 0 to 1, are refused.
  if (!pViewport || pViewport->Width == 0 || pViewport->Height == 0 ||
      pViewport->X + pViewport->Width > m_Params.BackBufferWidth ||
      pViewport->Y + pViewport->Height > m_Params.BackBufferHeight || pViewport->MinZ < 0.0f ||
      pViewport->MaxZ > 1.0f)
    return D3DERR_INVALIDCALL;
  m_State.viewport = *pViewport;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetViewport(D3DVIEWPORT9* pViewport) {
  if (!pViewport) return D3DERR_INVALIDCALL;
  *pViewport = m_State.viewport;
  return D3D_OK;
}

HRESULT CGLDevice9::SetMaterial(const D3DMATERIAL9* pMaterial) {
  if (!pMaterial) return D3DERR_INVALIDCALL;
  m_State.material = *pMaterial;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetMaterial(D3DMATERIAL9* pMaterial) {
  if (!pMaterial) return D3DERR_INVALIDCALL;
  *pMaterial = m_State.material;
  return D3D_OK;
}

HRESULT CGLDevice9::SetLight(DWORD Index, const D3DLIGHT9* pLight) {
  // Only point, spot and directional lights are accepted. Setting an existing index keeps its
  // enabled flag.
  if (!pLight || pLight->Type < D3DLIGHT_POINT || pLight->Type > D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  m_State.lights[Index].light = *pLight;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetLight(DWORD Index, D3DLIGHT9* pLight) {
  auto it = m_State.lights.find(Index);
  // An index never set nor enabled is an invalid call.
  if (!pLight || it == m_State.lights.end()) return D3DERR_INVALIDCALL;
  *pLight = it->second.light;
  return D3D_OK;
}

HRESULT CGLDevice9::LightEnable(DWORD Index, BOOL bEnable) {
  auto it = m_State.lights.find(Index);
  // Enabling or disabling an index never set creates it with DefaultLight, so GetLight then
  // succeeds for it.
  if (it == m_State.lights.end()) it = m_State.lights.emplace(Index, SLightSlot{DefaultLight(), false}).first;
  it->second.bEnabled = bEnable != FALSE;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetLightEnable(DWORD Index, BOOL* pEnable) {
  auto it = m_State.lights.find(Index);
  if (!pEnable || it == m_State.lights.end()) return D3DERR_INVALIDCALL;
  *pEnable = it->second.bEnabled ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT CGLDevice9::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  // The value is stored raw; an out-of-range state type is an invalid call.
  return StoreState(StateEntry(m_State.aRenderStates, State), &Value, m_bGLStateDirty);
}

HRESULT CGLDevice9::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  return LoadState(StateEntry(m_State.aRenderStates, State), pValue);
}

HRESULT CGLDevice9::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
  // The device has 16 texture slots.
  if (Stage >= 16) return D3DERR_INVALIDCALL;
  // The new texture is referenced before the old one is released, so setting the same texture
  // again never drops its last reference.
  if (pTexture) pTexture->AddRef();
  if (m_apTextures[Stage]) m_apTextures[Stage]->Release();
  m_apTextures[Stage] = pTexture;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) {
  if (Stage >= 16 || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = m_apTextures[Stage];
  // The caller owns the reference returned; an empty slot returns null with D3D_OK.
  if (*ppTexture) (*ppTexture)->AddRef();
  return D3D_OK;
}

HRESULT CGLDevice9::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  // Indexed by stage and then type; either index out of range is an invalid call.
  return StoreState(StateEntry(m_State.aStageStates, Stage, Type), &Value, m_bGLStateDirty);
}

HRESULT CGLDevice9::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
  return LoadState(StateEntry(m_State.aStageStates, Stage, Type), pValue);
}

HRESULT CGLDevice9::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  return StoreState(StateEntry(m_State.aSamplerStates, Sampler, Type), &Value, m_bGLStateDirty);
}

HRESULT CGLDevice9::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) {
  return LoadState(StateEntry(m_State.aSamplerStates, Sampler, Type), pValue);
}

HRESULT CGLDevice9::SetFVF(DWORD FVF) {
  // Any FVF value is accepted and stored as given.
  m_State.dwFVF = FVF;
  m_bGLStateDirty = true;
  return D3D_OK;
}

HRESULT CGLDevice9::GetFVF(DWORD* pFVF) {
  if (!pFVF) return D3DERR_INVALIDCALL;
  *pFVF = m_State.dwFVF;
  return D3D_OK;
}

HRESULT CGLDevice9::EvictManagedResources() { return D3D_OK; }

HRESULT CGLDevice9::SetVertexShader(IDirect3DVertexShader9* pShader) {
  // Only null shaders are accepted, leaving the fixed-function pipeline.
  return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT CGLDevice9::SetPixelShader(IDirect3DPixelShader9* pShader) {
  return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT CGLDevice9::SetSoftwareVertexProcessing(BOOL bSoftware) {
  // The value is stored as strictly TRUE or FALSE.
  m_bSoftwareVertexProcessing = bSoftware ? TRUE : FALSE;
  return D3D_OK;
}

BOOL CGLDevice9::GetSoftwareVertexProcessing() { return m_bSoftwareVertexProcessing; }

// Every device reached by one LoseAll shares the same counter.
void CGLDevice9::Lose(std::shared_ptr<int> pLostTests) { m_pLostTests = std::move(pLostTests); }

// Resolves first when multisampled, then reads 32 bits per pixel, top row first as the back buffer
// stores it. BGRA with 8_8_8_8_REV puts each pixel in a uint32_t as 0xAARRGGBB, the D3DCOLOR
// layout.
bool CGLDevice9::ReadBackBuffer(std::vector<uint32_t>& pixels, UINT& uWidth, UINT& uHeight) {
  if (!MakeCurrent()) return false;
  QOpenGLFunctions_3_3_Core* gl = m_pGL;
  uWidth = m_Params.BackBufferWidth;
  uHeight = m_Params.BackBufferHeight;
  const GLint w = static_cast<GLint>(uWidth), h = static_cast<GLint>(uHeight);
  const GLuint uSource = SingleSampledFrame();
  if (!uSource) return false;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, uSource);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl->glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  gl->glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
  // Formats without alpha read as opaque.
  if (m_Params.BackBufferFormat != D3DFMT_A8R8G8B8)
    for (uint32_t& p : pixels) p |= 0xFF000000u;
  return true;
}

int CGLDevice9::LiveDeviceCount() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return static_cast<int>(LiveDevices().size());
}

void CGLDevice9::LoseAll(int iLostTests) {
  // One counter is shared by every device, and a negative count becomes 0, so those devices report
  // DEVICENOTRESET at once. Devices created after this call are not lost.
  auto pShared = std::make_shared<int>(std::max(0, iLostTests));
  std::lock_guard<std::mutex> lock(RegistryMutex());
  for (CGLDevice9* p : LiveDevices()) p->Lose(pShared);
}

}  // namespace TolvekPlatform
