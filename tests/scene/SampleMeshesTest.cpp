// Tests of the sample installation's meshes, as the build makes them: every file loads with its
// textures, and the frames the scene description drives carry their meshes first.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::string SampleFolder() { return TestRunDir() + "/Halcora"; }

const SMeshContainer* ContainerOf(CXfileEntity& entity, const char* szFrame) {
  D3DXFRAME* f = D3DXFrameFind(entity.m_apFrameRoot[0], szFrame);
  return f ? static_cast<const SMeshContainer*>(f->pMeshContainer) : nullptr;
}

class SampleMeshes : public CEntityTest {};

}  // namespace

TEST_F(SampleMeshes, EveryRoomLoadsWithItsTexturesAndTheFramesTheSceneDrives) {
  CScopedCurrentDir cwd(SampleFolder());
  for (const char* sz : {"SW_PumpRoom.x", "SW_CoolerRoom.x"})
    ASSERT_EQ(Load(SampleFolder() + "/" + sz), S_OK) << sz;
  EXPECT_TRUE(TakeRecordedBoxes().empty()) << "every texture is there";
  UpdateMatrices();

  // Joint frame -> the mesh it carries first (hand-wheels, gauge pointers); mesh frames of UV
  // objects and zoom boxes carry their mesh first as well, where the lookups by name find it.
  const struct {
    const char* szFrame;
    const char* szMesh;
  } rows[] = {{"V_SW_08", "V_SW_08_Wheel"},
              {"V_SW_29", "V_SW_29_Wheel"},
              {"G_SW_PUMP_PT_NEEDLE", "G_SW_PUMP_PT_NEEDLE_Pointer"},
              {"G_SW_COOLER_TT_NEEDLE", "G_SW_COOLER_TT_NEEDLE_Pointer"},
              {"L_PP1_RUN_Part", "L_PP1_RUN"},
              {"PB_PP2_START_Part", "PB_PP2_START"},
              {"Door_box01_Part", "Door_box01"},
              {"Coolers_box01_Part", "Coolers_box01"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.szFrame);
    const SMeshContainer* c = ContainerOf(Entity(), row.szFrame);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->Name, row.szMesh);
    EXPECT_NE(c->apTexture[0], nullptr);
  }
}

// Common X-file tools read the rooms too: numbers are separated by a comma and a blank, so that no
// "1,0" is taken for a number with a decimal comma.
TEST(SampleMeshFiles, CommonXFileToolsReadEveryRoom) {
  for (const char* sz : {"SW_PumpRoom.x", "SW_CoolerRoom.x"}) {
    const std::string sCommand = "assimp info '" + SampleFolder() + "/" + sz + "' > /dev/null 2>&1";
    EXPECT_EQ(0, std::system(sCommand.c_str())) << "assimp (package assimp-utils) refuses " << sz;
  }
}
