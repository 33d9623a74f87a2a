// Helpers of the mesh entity tests: an application object for the configuration, X files written to a folder,
// small meshes.
#include "tests/support/EntityTestSupport.h"

#include <fstream>

#include "tests/support/TestSupport.h"

D3DXMATRIX TranslationMatrix(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

SXObject XSquare(const std::string& sName, float x0, float y0, float x1, float y1, float z,
                 const D3DCOLORVALUE& diffuse, const std::string& sTexture) {
  // The four corners go (x0,y0), (x0,y1), (x1,y1), (x1,y0), and they form one four-sided face.
  SXObject mesh = XMesh(
      sName, {D3DXVECTOR3(x0, y0, z), D3DXVECTOR3(x0, y1, z), D3DXVECTOR3(x1, y1, z), D3DXVECTOR3(x1, y0, z)},
      {{0, 1, 2, 3}});
  // A single normal, index 0 for all four corners of the face.
  mesh.Child(XMeshNormals({D3DXVECTOR3(0, 0, -1)}, {{0, 0, 0, 0}}));
  // Texture coordinates are given per vertex in the same order as the corners above.
  mesh.Child(
      XMeshTextureCoords({D3DXVECTOR2(0, 1), D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 0), D3DXVECTOR2(1, 1)}));
  // One material, and the only face uses material 0.
  mesh.Child(XMeshMaterialList(1, {0}).Child(
      XMaterial("", diffuse, 0.0f, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), sTexture)));
  return mesh;
}

SXObject XFrameWith(const std::string& sName, const D3DXMATRIX& m, SXObject content) {
  SXObject frame = XFrame(sName, m);
  frame.Child(std::move(content));
  return frame;
}

// Each test gets its own new temporary folder.
CEntityTest::CEntityTest() : m_sDir(MakeTempDir()) {}

CEntityTest::~CEntityTest() { delete m_pEntity; }

CXfileEntity& CEntityTest::Entity() {
  // Created on first use and deleted by the destructor, so it is constructed after m_App.
  if (!m_pEntity) m_pEntity = new CXfileEntity(4);
  return *m_pEntity;
}

std::string CEntityTest::WriteX(const std::string& sName, const std::vector<SXObject>& aTop,
                                EXFileForm eForm) {
  const std::string sPath = m_sDir + "/" + sName;
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before its path is returned.
  std::ofstream(sPath, std::ios::binary) << WriteXFile(aTop, eForm);
  return sPath;
}

HRESULT CEntityTest::Load(const std::string& sPath, int iRoomNo, int iRoomGroup, int iXFileIndex,
                          int iModuleIndex) {
  // Passes m_apDevices, which are null unless the test has filled them in.
  return Entity().LoadXFile(m_apDevices, sPath.c_str(), iRoomNo, iRoomGroup, iXFileIndex, iModuleIndex,
                            nullptr, nullptr, nullptr);
}

void CEntityTest::UpdateMatrices() {
  // Updates all 16 frame roots, each with a null parent matrix.
  for (int i = 0; i < 16; ++i) Entity().UpdateFrameMatrices(Entity().m_apFrameRoot[i], nullptr);
}
