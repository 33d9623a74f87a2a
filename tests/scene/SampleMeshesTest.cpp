// Tests of the sample installation's meshes: every file loads with its textures, frames and bones.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::string SampleFolder() {
  const std::filesystem::path tests = std::filesystem::path(TestDataDir()).parent_path().parent_path();
  return (tests.parent_path() / "data" / "install" / "Halcora").string();
}

const SMeshContainer* ContainerOf(CXfileEntity& entity, const char* szFrame) {
  D3DXFRAME* f = D3DXFrameFind(entity.m_apFrameRoot[0], szFrame);
  return f ? static_cast<const SMeshContainer*>(f->pMeshContainer) : nullptr;
}

class SampleMeshes : public CEntityTest {};

}  // namespace

TEST_F(SampleMeshes, EveryFileLoadsWithItsTexturesFramesAndBones) {
  CScopedCurrentDir cwd(SampleFolder());
  m_App.m_HostConfig.bLoadUncompressedXFiles = true;  // no gzip twins written into the source tree
  for (const char* sz : {"EngineRoom.x", "ValveWheel.x", "PressureGauge.x", "FlexHose.x"})
    ASSERT_EQ(Load(SampleFolder() + "/" + sz), S_OK) << sz;
  EXPECT_TRUE(TakeRecordedBoxes().empty()) << "every texture is there";
  UpdateMatrices();
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);

  const SMeshContainer* pFloor = ContainerOf(Entity(), "EngineRoom");
  ASSERT_NE(pFloor, nullptr);
  EXPECT_STREQ(pFloor->Name, "EngineRoom_Floor");
  EXPECT_NE(pFloor->apTexture[0], nullptr);
  const SMeshContainer* pWheel = ContainerOf(Entity(), "Valve01_Joint");
  ASSERT_NE(pWheel, nullptr);
  EXPECT_STREQ(pWheel->Name, "Valve01_Wheel");
  EXPECT_NE(pWheel->apTexture[0], nullptr);
  const SMeshContainer* pNeedle = ContainerOf(Entity(), "Gauge01_Needle");
  ASSERT_NE(pNeedle, nullptr);
  EXPECT_STREQ(pNeedle->Name, "Gauge01_NeedleMesh");
  const SMeshContainer* pHose = ContainerOf(Entity(), "FlexHose");
  ASSERT_NE(pHose, nullptr);
  ASSERT_NE(pHose->pSkinInfo, nullptr);
  EXPECT_EQ(pHose->pSkinInfo->GetNumBones(), 3u);
  EXPECT_EQ(pHose->nMaxInfluences, 2u);
  EXPECT_EQ(Entity().m_pAnimController, nullptr)
      << "only the first file's controller is kept; the room has none";
}
