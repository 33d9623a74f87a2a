// Tests of the sample installation's meshes, as the build makes them: every file loads with its
// textures, the frames the scene description drives carry their meshes first, the hand-wheels answer
// the pointer at their hubs, and common X-file tools read the rooms.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

std::string SampleFolder() { return TestRunDir() + "/Halcora"; }

const SMeshContainer* ContainerOf(CXfileEntity& entity, const char* szFrame) {
  D3DXFRAME* f = FindFrame(entity.m_apFrameRoot[0], szFrame);
  return f ? static_cast<const SMeshContainer*>(f->pMeshContainer) : nullptr;
}

class SampleMeshes : public CEntityTest {};

// The frames below pFrame (itself included) whose first mesh is a hand-wheel ("..._Wheel").
void CollectWheelJoints(D3DXFRAME* pFrame, std::vector<SMeshFrame*>& joints) {
  for (; pFrame; pFrame = pFrame->pFrameSibling) {
    const D3DXMESHCONTAINER* c = pFrame->pMeshContainer;
    const size_t n = c && c->Name ? std::strlen(c->Name) : 0;
    if (n > 6 && std::strcmp(c->Name + n - 6, "_Wheel") == 0)
      joints.push_back(static_cast<SMeshFrame*>(pFrame));
    CollectWheelJoints(pFrame->pFrameFirstChild, joints);
  }
}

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

// Every hand-wheel of the sample answers the pointer at the middle of its hub, seen down its spindle,
// wherever its thread has taken it: at rest (shut) and raised by the thread's travel (open: 4 cm, as
// the scene description's thread length and angles make it). The valve's spindle, which stays, ends
// inside the hub: it never shows through the hub's face and takes the click.
TEST_F(SampleMeshes, HandWheelsAnswerAtTheirHubsWhereverTheirThreadTakesThem) {
  CScopedCurrentDir cwd(SampleFolder());
  const char* aszRooms[] = {"SW_PumpRoom.x", "SW_CoolerRoom.x"};
  for (int r = 0; r < 2; ++r) ASSERT_EQ(Load(SampleFolder() + "/" + aszRooms[r], r), S_OK) << aszRooms[r];
  UpdateMatrices();
  std::vector<SMeshFrame*> joints;
  CollectWheelJoints(Entity().m_apFrameRoot[0], joints);
  ASSERT_GE(joints.size(), 8u);

  const D3DVIEWPORT9 viewport = {0, 0, 100, 100, 0.0f, 1.0f};
  D3DXMATRIX mProjection;
  D3DXMatrixPerspectiveFovLH(&mProjection, float(D3DX_PI) / 4, 1.0f, 0.01f, 10.0f);
  for (SMeshFrame* pJoint : joints) {
    const std::string sWheel = pJoint->pMeshContainer->Name;
    const D3DXMATRIX mRest = pJoint->TransformationMatrix;
    for (float fRaise : {0.0f, 0.04f}) {
      SCOPED_TRACE(sWheel + " raised by " + std::to_string(fRaise));
      // The joint's own Y axis is the spindle.
      pJoint->TransformationMatrix = mRest;
      pJoint->TransformationMatrix._41 += fRaise * mRest._21;
      pJoint->TransformationMatrix._42 += fRaise * mRest._22;
      pJoint->TransformationMatrix._43 += fRaise * mRest._23;
      UpdateMatrices();
      const D3DXMATRIX& m = pJoint->mCombined;
      const D3DXVECTOR3 vHub(m._41, m._42, m._43);
      D3DXVECTOR3 vSpindle(m._21, m._22, m._23);
      D3DXVec3Normalize(&vSpindle, &vSpindle);
      const D3DXVECTOR3 vEye = vHub + vSpindle * 0.25f;
      const D3DXVECTOR3 vUpHint = std::fabs(vSpindle.x) < 0.9f ? D3DXVECTOR3(1, 0, 0) : D3DXVECTOR3(0, 0, 1);
      D3DXMATRIX mView;
      D3DXMatrixLookAtLH(&mView, &vEye, &vHub, &vUpHint);
      float u = 0, v = 0;
      DWORD dwFace = 0;
      int iJoint = 0, iFile = 0, iModule = 0;
      char szMesh[PICK_NAME_LENGTH] = "", szBones[PICK_JOINT_NAMES_LENGTH] = "";
      Entity().Pick(&viewport, nullptr, 50, 50, &mProjection, &mView, false, pJoint->iRoomNo,
                    pJoint->iRoomGroup, &u, &v, &dwFace, &iJoint, szMesh, szBones, &iFile, &iModule);
      EXPECT_EQ(std::string(szMesh), sWheel);
    }
    pJoint->TransformationMatrix = mRest;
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
