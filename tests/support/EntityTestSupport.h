// Helpers of the mesh entity tests: an application object for the configuration, X files written to a folder,
// small meshes.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/CD3DApplication.h"
#include "scene/CXfileEntity.h"
#include "tests/support/XFileWriter.h"

D3DXMATRIX TranslationMatrix(float x, float y, float z);

// A square from (x0, y0) to (x1, y1) at depth z, facing -z (clockwise seen from the camera),
// texture (0, 0) at its top left; one material (diffuse colour, texture file when given).
SXObject XSquare(const std::string& sName, float x0, float y0, float x1, float y1, float z,
                 const D3DCOLORVALUE& diffuse = {1, 1, 1, 1}, const std::string& sTexture = std::string());

// A frame holding one object.
SXObject XFrameWith(const std::string& sName, const D3DXMATRIX& m, SXObject content);

// An entity with the configuration of its own application object, loading X files written to a
// temporary folder. The entity's devices stay null (meshes live on the CPU only) unless a test
// gives it devices.
class CEntityTest : public ::testing::Test {
 protected:
  CEntityTest();
  ~CEntityTest() override;

  CXfileEntity& Entity();
  // Writes the file into the test's folder and returns its full path.
  std::string WriteX(const std::string& sName, const std::vector<SXObject>& aTop,
                     EXFileForm eForm = EXFileForm::Text);
  HRESULT Load(const std::string& sPath, int iRoomNo = 1, int iRoomGroup = 0, int iXFileIndex = 0,
               int iModuleIndex = 0);
  // Combined matrices of every monitor (no world matrix).
  void UpdateMatrices();

  CD3DApplication m_App;
  std::string m_sDir;
  IDirect3DDevice9* m_apDevices[16] = {};

 private:
  CXfileEntity* m_pEntity = nullptr;
};
