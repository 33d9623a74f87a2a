// CD3DXSprite: screen-space textured rectangles queued between Begin and End and drawn in one batch per
// texture.
#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/D3D9Texture.h"
#include "platform/D3DXSprite.h"
#include "platform/Win32Core.h"
#include "d3d/CGLDevice9.h"
#include "d3d/FrameStatistics.h"
#include "d3d/GLDrawing.h"
#include "d3d/PerContextObjects.h"
#include "d3dx-core/RefCounted.h"

namespace TolvekPlatform {

namespace {

// Turns viewport pixels into clip space; with a viewport 800 wide and 600 high, x 400 becomes 0
// and y 0 becomes 1, the top edge.
const char* const kVertexShader = R"(#version 330 core
in vec3 aPosition;
in vec2 aTexCoord0;
in vec4 aColor0;
uniform vec4 uViewport;  // x, y, width, height in back-buffer pixels
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  // Viewport pixels to Direct3D's clip space: x to the right, y downwards, depth as given.
  gl_Position = vec4(aPosition.x / uViewport.z * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.w * 2.0, aPosition.z, 1.0);
  vTexCoord = aTexCoord0;
  vColor = aColor0;
}
)";

// With the alpha test on, texels that end up fully transparent are discarded, so they write
// neither colour nor depth.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTest;
out vec4 oColor;
void main() {
  vec4 color = texture(uTexture, vTexCoord) * vColor;
  if (uAlphaTest != 0 && color.a <= 0.0) discard;
  oColor = color;
}
)";

// A corner of a queued rectangle: position, texture coordinates, colour (B, G, R, A bytes).
struct SSpriteVertex {
  // Must match the attribute pointers set up in ObjectsOfCurrentContext, which use these members'
  // offsetof values and a 24-byte stride.
  float x, y, z;
  float u, v;
  DWORD dwColor;
};

// The program and buffers of one OpenGL context, dropped with the context.
struct SContextObjects {
  GLuint uProgram = 0;
  GLuint uVertexArray = 0;
  GLuint uVertexBuffer = 0;
  // These stay -1 until looked up, and OpenGL ignores uniform calls made with location -1.
  GLint iViewport = -1;
  GLint iTexture = -1;
  GLint iAlphaTest = -1;
  // Marks a context whose program failed; ObjectsOfCurrentContext then returns null for it.
  bool bFailed = false;
};
TPerContextObjects<SContextObjects> g_Objects;

// On first use in the current context, builds the program, looks up its uniforms and records the
// vertex layout in a vertex array, so DrawQueue only has to bind it; returns null when no objects
// exist or the program failed.
SContextObjects* ObjectsOfCurrentContext(QOpenGLFunctions_3_3_Core* gl) {
  SContextObjects* pObjects = g_Objects.OfCurrentContext([gl](SContextObjects& o) {
    std::string sLog;
    o.uProgram = BuildProgram(gl, kVertexShader, kFragmentShader, sLog);
    if (!o.uProgram) {
      o.bFailed = true;
      OutputDebugStringA(("Direct3D: the sprite program failed: " + sLog + "\n").c_str());
    } else {
      o.iViewport = gl->glGetUniformLocation(o.uProgram, "uViewport");
      o.iTexture = gl->glGetUniformLocation(o.uProgram, "uTexture");
      o.iAlphaTest = gl->glGetUniformLocation(o.uProgram, "uAlphaTest");
      gl->glGenVertexArrays(1, &o.uVertexArray);
      gl->glGenBuffers(1, &o.uVertexBuffer);
      gl->glBindVertexArray(o.uVertexArray);
      gl->glBindBuffer(GL_ARRAY_BUFFER, o.uVertexBuffer);
      gl->glEnableVertexAttribArray(ATTRIB_POSITION);
      gl->glVertexAttribPointer(ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(SSpriteVertex), nullptr);
      gl->glEnableVertexAttribArray(ATTRIB_TEXCOORD0);
      gl->glVertexAttribPointer(ATTRIB_TEXCOORD0, 2, GL_FLOAT, GL_FALSE, sizeof(SSpriteVertex),
                                reinterpret_cast<const void*>(offsetof(SSpriteVertex, u)));
      gl->glEnableVertexAttribArray(ATTRIB_COLOR0);
      // GL_BGRA as the size reads the four D3DCOLOR bytes in their stored order and scales them to
      // the 0 to 1 range.
      gl->glVertexAttribPointer(ATTRIB_COLOR0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SSpriteVertex),
                                reinterpret_cast<const void*>(offsetof(SSpriteVertex, dwColor)));
      // Unbinds the vertex array so vertex setup done later by other code cannot change it.
      gl->glBindVertexArray(0);
    }
  });
  return pObjects && !pObjects->bFailed ? pObjects : nullptr;
}

// Each Draw transforms its four corners on the CPU by m_mTransform and holds a texture reference
// until the queue is drawn or cleared.
class CD3DXSprite final : public TRefCounted<ID3DXSprite> {
 public:
  explicit CD3DXSprite(IDirect3DDevice9* pDevice) : m_pDevice(pDevice) {
    m_pDevice->AddRef();
    D3DXMatrixIdentity(&m_mTransform);
  }

  HRESULT GetDevice(IDirect3DDevice9** ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *ppDevice = m_pDevice;
    return D3D_OK;
  }
  HRESULT GetTransform(D3DXMATRIX* pTransform) override {
    if (!pTransform) return D3DERR_INVALIDCALL;
    *pTransform = m_mTransform;
    return D3D_OK;
  }
  HRESULT SetTransform(const D3DXMATRIX* pTransform) override {
    if (!pTransform) return D3DERR_INVALIDCALL;
    m_mTransform = *pTransform;
    return D3D_OK;
  }

  // A nested Begin, or a Begin while the device is lost, is refused; Flags are kept for
  // DrawQueue's blending and sorting.
  HRESULT Begin(DWORD Flags) override {
    if (m_bInBegin || m_bLost) return D3DERR_INVALIDCALL;
    m_bInBegin = true;
    m_dwFlags = Flags;
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
               const D3DXVECTOR3* pPosition, D3DCOLOR Color) override {
    if (!m_bInBegin || !pTexture) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    // The size of level 0 is needed to turn the pixel rectangle into 0 to 1 texture coordinates,
    // so a zero-sized texture is refused.
    if (FAILED(pTexture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
      return D3DERR_INVALIDCALL;
    const RECT rc = pSrcRect ? *pSrcRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
    const D3DXVECTOR3 vCenter = pCenter ? *pCenter : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 vPosition = pPosition ? *pPosition : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const float fWidth = float(rc.right - rc.left), fHeight = float(rc.bottom - rc.top);

    SQueued item;
    item.pTexture = pTexture;
    pTexture->AddRef();
    // Bit 0 of i picks left or right and bit 1 picks top or bottom, giving SQueued's corner order;
    // rc (16, 0, 32, 16) in a texture 64 wide gives u from 0.25 to 0.5.
    const float afX[2] = {0.0f, fWidth}, afY[2] = {0.0f, fHeight};
    const float afU[2] = {float(rc.left) / desc.Width, float(rc.right) / desc.Width};
    const float afV[2] = {float(rc.top) / desc.Height, float(rc.bottom) / desc.Height};
    for (int i = 0; i < 4; ++i) {
      const int ix = i & 1, iy = i >> 1;
      // Corners are taken relative to the center, moved to the position, then transformed; a
      // 32-wide rectangle with center x 16 placed at x 100 spans 84 to 116.
      D3DXVECTOR3 vCorner(afX[ix] - vCenter.x + vPosition.x, afY[iy] - vCenter.y + vPosition.y,
                          vPosition.z - vCenter.z);
      D3DXVECTOR3 vScreen;
      D3DXVec3TransformCoord(&vScreen, &vCorner, &m_mTransform);
      item.aCorners[i] = {vScreen.x, vScreen.y, vScreen.z, afU[ix], afV[iy], Color};
    }
    m_aQueue.push_back(item);
    return D3D_OK;
  }

  // Flush draws and empties the queue, and the sprite stays begun.
  HRESULT Flush() override {
    if (!m_bInBegin) return D3DERR_INVALIDCALL;
    return DrawQueue();
  }

  HRESULT End() override {
    if (!m_bInBegin) return D3DERR_INVALIDCALL;
    const HRESULT hr = DrawQueue();
    // The sprite leaves the begun state even when drawing failed.
    m_bInBegin = false;
    return hr;
  }

  // Queued rectangles are dropped without drawing, and Begin then fails until OnResetDevice.
  HRESULT OnLostDevice() override {
    ClearQueue();
    m_bInBegin = false;
    m_bLost = true;
    return D3D_OK;
  }
  HRESULT OnResetDevice() override {
    m_bLost = false;
    return D3D_OK;
  }

 private:
  struct SQueued {
    IDirect3DTexture9* pTexture = nullptr;
    SSpriteVertex aCorners[4];  // top left, top right, bottom left, bottom right
  };

  ~CD3DXSprite() override {
    ClearQueue();
    m_pDevice->Release();
  }

  // Releases once the reference that Draw took for each queued texture.
  void ClearQueue() {
    for (SQueued& item : m_aQueue) item.pTexture->Release();
    m_aQueue.clear();
  }

  // The queue is emptied in every case; with no GL device, no current context or no context
  // objects, nothing is drawn and D3DERR_DRIVERINTERNALERROR is returned.
  HRESULT DrawQueue() {
    if (m_aQueue.empty()) return D3D_OK;
    // Sorting by pointer groups rectangles with the same texture into runs, and stable sorting
    // keeps their order within a run; without the flag, runs form only where consecutive Draw
    // calls share a texture.
    if (m_dwFlags & D3DXSPRITE_SORT_TEXTURE)
      std::stable_sort(m_aQueue.begin(), m_aQueue.end(),
                       [](const SQueued& a, const SQueued& b) { return a.pTexture < b.pTexture; });
    CGLDevice9* pGLDevice = dynamic_cast<CGLDevice9*>(m_pDevice);
    HRESULT hr = D3D_OK;
    SContextObjects* pObjects = nullptr;
    // The context objects belong to the current context, so MakeCurrent must come first.
    if (!pGLDevice || !pGLDevice->MakeCurrent() || !(pObjects = ObjectsOfCurrentContext(pGLDevice->GL()))) {
      hr = D3DERR_DRIVERINTERNALERROR;
    } else {
      CGLDevice9& device = *pGLDevice;
      QOpenGLFunctions_3_3_Core* gl = device.GL();
      // The device's depth states, viewport, scissor and write masks hold; the sprite draws both
      // faces, filled, blended by alpha only when asked.
      ApplyRasterState(device);
      gl->glDisable(GL_CULL_FACE);
      gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      const bool bAlpha = (m_dwFlags & D3DXSPRITE_ALPHABLEND) != 0;
      if (bAlpha) {
        gl->glEnable(GL_BLEND);
        gl->glBlendEquation(GL_FUNC_ADD);
        gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        gl->glDisable(GL_BLEND);
      }
      const D3DVIEWPORT9& vp = device.State().viewport;
      gl->glUseProgram(pObjects->uProgram);
      // The shader divides by the viewport's width and height, so positions match the device's
      // current viewport.
      gl->glUniform4f(pObjects->iViewport, float(vp.X), float(vp.Y), float(vp.Width), float(vp.Height));
      gl->glUniform1i(pObjects->iTexture, 0);
      // The alpha test is on exactly when blending is.
      gl->glUniform1i(pObjects->iAlphaTest, bAlpha ? 1 : 0);
      gl->glBindVertexArray(pObjects->uVertexArray);
      gl->glBindBuffer(GL_ARRAY_BUFFER, pObjects->uVertexBuffer);

      // One draw per run of rectangles with the same texture, two triangles each.
      for (size_t i = 0; i < m_aQueue.size();) {
        size_t j = i;
        std::vector<SSpriteVertex> aVertices;
        while (j < m_aQueue.size() && m_aQueue[j].pTexture == m_aQueue[i].pTexture) {
          const SSpriteVertex* c = m_aQueue[j].aCorners;
          // Two triangles for each rectangle, (top left, top right, bottom left) and (bottom left,
          // top right, bottom right), giving six vertices.
          aVertices.insert(aVertices.end(), {c[0], c[1], c[2], c[2], c[1], c[3]});
          ++j;
        }
        BindTexture(device, 0, m_aQueue[i].pTexture, SAMPLER_LINEAR_CLAMP);
        // The buffer's contents are replaced for each run.
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(aVertices.size() * sizeof(SSpriteVertex)),
                         aVertices.data(), GL_STREAM_DRAW);
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(aVertices.size()));
        // Counts triangles: a run of 3 rectangles gives 18 vertices, which is 6 triangles.
        CountDraw(static_cast<unsigned>(aVertices.size() / 3));
        i = j;
      }
      // Leaves no vertex array or program bound for the device's own drawing.
      gl->glBindVertexArray(0);
      gl->glUseProgram(0);
    }
    ClearQueue();
    return hr;
  }

  IDirect3DDevice9* m_pDevice;
  // Applied to the corners when Draw is called, so a change affects only later Draw calls.
  D3DXMATRIX m_mTransform;
  DWORD m_dwFlags = 0;
  bool m_bInBegin = false;
  bool m_bLost = false;
  std::vector<SQueued> m_aQueue;
};

}  // namespace

}  // namespace TolvekPlatform

extern "C" HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite) {
  if (!pDevice || !ppSprite) return D3DERR_INVALIDCALL;
  *ppSprite = new TolvekPlatform::CD3DXSprite(pDevice);
  return D3D_OK;
}
