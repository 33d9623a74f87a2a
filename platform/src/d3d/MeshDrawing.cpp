// Mesh drawing: the device copies of a mesh (vertex array, vertices, indices sorted by subset) and the
// drawing of its subsets.
#include "d3dx-core/CD3DXMesh.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QOpenGLFunctions_3_3_Core>

#include "d3d/CGLDevice9.h"
#include "d3d/EffectPassBinding.h"
#include "d3d/FixedFunctionProgram.h"
#include "d3d/FrameStatistics.h"
#include "d3d/GLDrawing.h"

namespace TolvekPlatform {

struct SMeshGpuBuffers {
  struct SSubset {
    DWORD dwAttribute;
    size_t uOffset;  // in bytes
    GLsizei nIndices;
  };
  GLuint uVertexArray = 0;
  GLuint uVertexBuffer = 0;
  GLuint uIndexBuffer = 0;
  std::vector<SSubset> subsets;  // by attribute, ascending
  // Whether the declaration has the two vertex colours (it changes only with an upload).
  bool bColor0 = false;
  bool bColor1 = false;

  const SSubset* Find(DWORD dwAttribute) const {
    auto it = std::lower_bound(subsets.begin(), subsets.end(), dwAttribute,
                               [](const SSubset& a, DWORD dw) { return a.dwAttribute < dw; });
    return it != subsets.end() && it->dwAttribute == dwAttribute ? &*it : nullptr;
  }
};

namespace {

// Copies vertices and indices to the device; the indices are regrouped by attribute so that a
// subset is one range, while the mesh's own face order stays as it is for picking.
void Upload(CD3DXMesh& mesh, SMeshGpuBuffers& gpu, QOpenGLFunctions_3_3_Core* gl) {
  if (!gpu.uVertexArray) {
    gl->glGenVertexArrays(1, &gpu.uVertexArray);
    gl->glGenBuffers(1, &gpu.uVertexBuffer);
    gl->glGenBuffers(1, &gpu.uIndexBuffer);
  }
  gl->glBindVertexArray(gpu.uVertexArray);
  gl->glBindBuffer(GL_ARRAY_BUFFER, gpu.uVertexBuffer);
  void* pVertices = nullptr;
  mesh.LockVertexBuffer(D3DLOCK_READONLY, &pVertices);
  gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(mesh.GetNumVertices()) * mesh.GetNumBytesPerVertex()),
                   pVertices, GL_STATIC_DRAW);
  mesh.UnlockVertexBuffer();
  for (GLuint i = 0; i < ATTRIB_COUNT; ++i) gl->glDisableVertexAttribArray(i);
  SetupVertexAttributes(gl, mesh.Declaration().data(), mesh.GetNumBytesPerVertex());

  const DWORD nFaces = mesh.GetNumFaces();
  std::vector<DWORD> aOrder(nFaces);
  for (DWORD f = 0; f < nFaces; ++f) aOrder[f] = f;
  std::stable_sort(aOrder.begin(), aOrder.end(),
                   [&](DWORD a, DWORD b) { return mesh.Attribute(a) < mesh.Attribute(b); });
  const size_t nIndexSize = mesh.Uses32BitIndices() ? 4 : 2;
  std::vector<uint8_t> aIndices(size_t(nFaces) * 3 * nIndexSize);
  gpu.subsets.clear();
  gpu.bColor0 = mesh.FindElement(D3DDECLUSAGE_COLOR, 0) != nullptr;
  gpu.bColor1 = mesh.FindElement(D3DDECLUSAGE_COLOR, 1) != nullptr;
  for (DWORD i = 0; i < nFaces; ++i) {
    const DWORD f = aOrder[i];
    // The faces come sorted by attribute: a new attribute opens the next subset.
    if (gpu.subsets.empty() || gpu.subsets.back().dwAttribute != mesh.Attribute(f))
      gpu.subsets.push_back({mesh.Attribute(f), size_t(i) * 3 * nIndexSize, 0});
    gpu.subsets.back().nIndices += 3;
    for (int c = 0; c < 3; ++c) {
      const DWORD v = mesh.Index(f, c);
      if (nIndexSize == 4) {
        std::memcpy(&aIndices[(size_t(i) * 3 + c) * 4], &v, 4);
      } else {
        const uint16_t w = uint16_t(v);
        std::memcpy(&aIndices[(size_t(i) * 3 + c) * 2], &w, 2);
      }
    }
  }
  gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.uIndexBuffer);
  gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(aIndices.size()), aIndices.data(), GL_STATIC_DRAW);
  gl->glBindVertexArray(0);
}

HRESULT DrawMeshSubset(CD3DXMesh& mesh, DWORD dwAttribId) {
  CGLDevice9& device = *static_cast<CGLDevice9*>(mesh.Device());
  if (!device.MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  QOpenGLFunctions_3_3_Core* gl = device.GL();
  if (!mesh.m_pGpu) mesh.m_pGpu = new SMeshGpuBuffers();
  if (mesh.m_bGpuStale.exchange(false)) Upload(mesh, *mesh.m_pGpu, gl);
  const SMeshGpuBuffers::SSubset* pSubset = mesh.m_pGpu->Find(dwAttribId);
  if (!pSubset) return D3D_OK;

  const D3DVERTEXELEMENT9* pDeclaration = mesh.Declaration().data();
  IEffectPass* pPass = ActiveEffectPass(&device);
  bool bOpaque = false;
  const bool bReady =
      pPass ? pPass->PrepareDraw(device, pDeclaration)
            : UseFixedFunctionProgram(device, mesh.m_pGpu->bColor0, mesh.m_pGpu->bColor1, &bOpaque);
  if (!bReady) return D3DERR_DRIVERINTERNALERROR;
  ApplyRasterState(device, bOpaque);
  gl->glBindVertexArray(mesh.m_pGpu->uVertexArray);
  SetDefaultVertexAttributes(gl, pDeclaration);
  gl->glDrawElements(GL_TRIANGLES, pSubset->nIndices,
                     mesh.Uses32BitIndices() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(pSubset->uOffset));
  CountDraw(static_cast<unsigned>(pSubset->nIndices / 3));
  gl->glBindVertexArray(0);
  return D3D_OK;
}

void ReleaseMeshGpuBuffers(CD3DXMesh& mesh) {
  SMeshGpuBuffers* pGpu = mesh.m_pGpu;
  mesh.m_pGpu = nullptr;
  if (!pGpu) return;
  CGLDevice9* pDevice = static_cast<CGLDevice9*>(mesh.Device());
  if (pDevice && pDevice->MakeContextCurrent()) {
    QOpenGLFunctions_3_3_Core* gl = pDevice->GL();
    gl->glDeleteVertexArrays(1, &pGpu->uVertexArray);
    gl->glDeleteBuffers(1, &pGpu->uVertexBuffer);
    gl->glDeleteBuffers(1, &pGpu->uIndexBuffer);
  }
  delete pGpu;
}

// Meshes on a device draw through this file from the moment the library is loaded.
struct SMeshDrawingRegistration {
  SMeshDrawingRegistration() { SetMeshDrawing(SMeshDrawing{&DrawMeshSubset, &ReleaseMeshGpuBuffers}); }
} g_MeshDrawingRegistration;

}  // namespace

}  // namespace TolvekPlatform
