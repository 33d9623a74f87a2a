// CGLDevice9::DrawIndexedPrimitiveUP: primitives from indices and vertices in memory through the
// fixed-function program.
#include <QOpenGLFunctions_3_3_Core>

#include "platform/D3DXMesh.h"
#include "d3d/CGLDevice9.h"
#include "d3d/FrameStatistics.h"
#include "d3d/FixedFunctionProgram.h"
#include "d3d/GLDrawing.h"
#include "d3d/PerContextObjects.h"
#include "d3dx-core/VertexFormat.h"

namespace TolvekPlatform {

namespace {

// The vertex array and its two buffers of one OpenGL context, dropped with the context.
struct SStreamObjects {
  GLuint uVertexArray = 0;
  GLuint uVertexBuffer = 0;
  GLuint uIndexBuffer = 0;
};
// Each OpenGL context keeps its own vertex array and buffers, because vertex array objects are not
// shared between contexts.
TPerContextObjects<SStreamObjects> g_Streams;

// Gets the current context's streams; the lambda generates the three OpenGL names for them. A null
// result makes the draw fail with D3DERR_DRIVERINTERNALERROR.
SStreamObjects* StreamsOfCurrentContext(QOpenGLFunctions_3_3_Core* gl) {
  return g_Streams.OfCurrentContext([gl](SStreamObjects& s) {
    gl->glGenVertexArrays(1, &s.uVertexArray);
    gl->glGenBuffers(1, &s.uVertexBuffer);
    gl->glGenBuffers(1, &s.uIndexBuffer);
  });
}

// The OpenGL primitive and its number of indices; false for a type that is not drawn.
bool PrimitiveOf(D3DPRIMITIVETYPE eType, UINT uCount, GLenum& eMode, GLsizei& nIndices) {
  // The index count follows from the primitive count. For example, a strip of 5 triangles needs 7
  // indices, and a strip of 3 lines needs 4.
  switch (eType) {
    case D3DPT_POINTLIST:
      eMode = GL_POINTS;
      nIndices = GLsizei(uCount);
      return true;
    case D3DPT_LINELIST:
      eMode = GL_LINES;
      nIndices = GLsizei(uCount * 2);
      return true;
    case D3DPT_LINESTRIP:
      eMode = GL_LINE_STRIP;
      nIndices = GLsizei(uCount + 1);
      return true;
    case D3DPT_TRIANGLELIST:
      eMode = GL_TRIANGLES;
      nIndices = GLsizei(uCount * 3);
      return true;
    case D3DPT_TRIANGLESTRIP:
      eMode = GL_TRIANGLE_STRIP;
      nIndices = GLsizei(uCount + 2);
      return true;
    case D3DPT_TRIANGLEFAN:
      eMode = GL_TRIANGLE_FAN;
      nIndices = GLsizei(uCount + 2);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Uploads both arrays into stream buffers on every call, then draws them with the fixed-function
// program for the device's FVF. Only stream zero is read.
HRESULT CGLDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                           UINT NumVertices, UINT PrimitiveCount, const void* pIndexData,
                                           D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                           UINT VertexStreamZeroStride) {
  GLenum eMode = GL_TRIANGLES;
  GLsizei nIndices = 0;
  // Arguments are checked before the zero-count shortcut, so a bad call with no primitives still
  // fails.
  if (!pIndexData || !pVertexStreamZeroData || VertexStreamZeroStride == 0 ||
      (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32) ||
      !PrimitiveOf(PrimitiveType, PrimitiveCount, eMode, nIndices))
    return D3DERR_INVALIDCALL;
  if (PrimitiveCount == 0) return D3D_OK;
  D3DVERTEXELEMENT9 aDeclaration[MAX_FVF_DECL_SIZE];
  const DWORD dwFVF = State().dwFVF;
  // The device's current FVF describes the vertex layout and also chooses the diffuse and specular
  // colour paths of the program.
  if (FAILED(D3DXDeclaratorFromFVF(dwFVF, aDeclaration))) return D3DERR_INVALIDCALL;
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  QOpenGLFunctions_3_3_Core* gl = GL();
  SStreamObjects* pStreams = StreamsOfCurrentContext(gl);
  bool bOpaque = false;
  if (!pStreams || !UseFixedFunctionProgram(*this, (dwFVF & D3DFVF_DIFFUSE) != 0,
                                            (dwFVF & D3DFVF_SPECULAR) != 0, &bOpaque))
    return D3DERR_DRIVERINTERNALERROR;
  // The raster state can take advantage of bOpaque, which tells whether every fragment's alpha is
  // 1.
  ApplyRasterState(*this, bOpaque);

  const size_t uIndexSize = IndexDataFormat == D3DFMT_INDEX16 ? 2 : 4;
  gl->glBindVertexArray(pStreams->uVertexArray);
  gl->glBindBuffer(GL_ARRAY_BUFFER, pStreams->uVertexBuffer);
  // Indices go to glDrawElements unchanged, so the buffer must hold vertices from 0 up to
  // MinVertexIndex + NumVertices. For example, 10 + 20 vertices with a stride of 32 gives 960
  // bytes.
  gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(MinVertexIndex + NumVertices) * VertexStreamZeroStride),
                   pVertexStreamZeroData, GL_STREAM_DRAW);
  // Attributes enabled by an earlier draw with another FVF are switched off before this
  // declaration enables its own.
  for (GLuint i = 0; i < ATTRIB_COUNT; ++i) gl->glDisableVertexAttribArray(i);
  SetupVertexAttributes(gl, aDeclaration, VertexStreamZeroStride);
  SetDefaultVertexAttributes(gl, aDeclaration);
  gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pStreams->uIndexBuffer);
  gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(size_t(nIndices) * uIndexSize), pIndexData,
                   GL_STREAM_DRAW);
  gl->glDrawElements(eMode, nIndices, uIndexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
  // Only triangle primitives are counted; points and lines count as 0.
  CountDraw(eMode == GL_TRIANGLES || eMode == GL_TRIANGLE_STRIP || eMode == GL_TRIANGLE_FAN ? PrimitiveCount
                                                                                            : 0);
  // Unbinding keeps later buffer bindings from altering this vertex array's state.
  gl->glBindVertexArray(0);
  return D3D_OK;
}

}  // namespace TolvekPlatform
