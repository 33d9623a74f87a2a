// Tests of picking: the mesh under the cursor with its filters and tie-break, no-hit values, bounded names,
// mesh boxes.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "scene/CRoom.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"

namespace {

// A skinned square whose four corners follow bones A (two corners), B and C.
SXObject XSkinnedSquare(const std::string& sName, float x0, float y0, float x1, float y1, float z,
                        const std::string& sBoneA = "A", const std::string& sBoneB = "B",
                        const std::string& sBoneC = "C") {
  // Vertices 0 and 1 follow bone A, vertex 2 follows B and vertex 3 follows C, each with weight 1
  // and an identity offset.
  SXObject mesh = XSquare(sName, x0, y0, x1, y1, z);
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  mesh.Child(XSkinMeshHeader(1, 3, 3));
  mesh.Child(XSkinWeights(sBoneA, {0, 1}, {1, 1}, mIdentity));
  mesh.Child(XSkinWeights(sBoneB, {2}, {1}, mIdentity));
  mesh.Child(XSkinWeights(sBoneC, {3}, {1}, mIdentity));
  return mesh;
}

// A is the parent of B and C, and all three sit at the origin, so skinning with identity offsets
// leaves the square where the file put it.
SXObject XBones(const std::string& sA = "A", const std::string& sB = "B", const std::string& sC = "C") {
  SXObject a = XFrame(sA, TranslationMatrix(0, 0, 0));
  a.Child(XFrame(sB, TranslationMatrix(0, 0, 0)));
  a.Child(XFrame(sC, TranslationMatrix(0, 0, 0)));
  return a;
}

// The -1 and 77 defaults are sentinels that show whether Pick wrote each output.
struct SPickResult {
  std::string sMesh, sBones;
  float u = -1, v = -1;
  DWORD dwFace = 77;
  int iJoint = 77, iFile = 77, iModule = 77;
};

// The view looks along +z; pixel (50 + 50 x, 50 - 50 y) of a 100 x 100 viewport sees (x, y).
class CXfileEntityPick : public CEntityTest {
 protected:
  // Truncation picks the pixel: x = 0.75 gives 87 and y = 0.75 gives 12 (from 12.5). An
  // orthographic 2 x 2 projection maps -1..1 onto the viewport.
  SPickResult PickAt(float x, float y, int iRoomNo, int iRoomGroup = 0) {
    const D3DVIEWPORT9 viewport = {0, 0, 100, 100, 0.0f, 1.0f};
    D3DXMATRIX mProjection, mView;
    mProjection = OrthoProjection(2, 2, 0.1f, 100);
    D3DXMatrixIdentity(&mView);
    SPickResult r;
    // Both name buffers start as "previous" so a test can see whether Pick overwrote or cleared
    // them. Their sizes are 100 and 1024.
    char szMesh[100] = "previous", szBones[1024] = "previous";
    Entity().Pick(&viewport, nullptr, int(50 + 50 * x), int(50 - 50 * y), &mProjection, &mView, false,
                  iRoomNo, iRoomGroup, &r.u, &r.v, &r.dwFace, &r.iJoint, szMesh, szBones, &r.iFile,
                  &r.iModule);
    r.sMesh = szMesh;
    r.sBones = szBones;
    return r;
  }

  // Three files: room 1 group 0 (two files) and room 2 group 1.
  void LoadScene() {
    // Depth is the last XSquare argument. The valve sits behind the door wall, the hatch box in
    // front of the lamp, the panel box in front of the gauge, TieA and TieB coincide, and the knob
    // is in front of the skinned pipe.
    const std::string sFirst = WriteX(
        "one.x",
        {XFrameWith("Valve", TranslationMatrix(0, 0, 0), XSquare("Valve", -0.5f, -0.5f, 0.5f, 0.5f, 5)),
         XFrameWith("Wall", TranslationMatrix(0, 0, 0), XSquare("Door_WALL", -1, -1, 1, 1, 3)),
         XFrameWith("Hatch", TranslationMatrix(0, 0, 0), XSquare("Hatch_box01", 0.6f, 0.6f, 0.9f, 0.9f, 2)),
         XFrameWith("Lamp", TranslationMatrix(0, 0, 0), XSquare("Lamp", 0.5f, 0.5f, 1, 1, 6)),
         XFrameWith("Panel", TranslationMatrix(0, 0, 0), XSquare("Panel_box7", -0.9f, 0.6f, -0.6f, 0.9f, 2)),
         XFrameWith("Gauge", TranslationMatrix(0, 0, 0), XSquare("Gauge", -1, 0.5f, -0.5f, 1, 6)),
         XFrameWith("TieA", TranslationMatrix(0, 0, 0), XSquare("TieA", 0.1f, -0.9f, 0.4f, -0.6f, 7)),
         XFrameWith("TieB", TranslationMatrix(0, 0, 0), XSquare("TieB", 0.1f, -0.9f, 0.4f, -0.6f, 7)),
         XBones(),
         XFrameWith("Skin", TranslationMatrix(0, 0, 0),
                    XSkinnedSquare("Pipe", 0.6f, -0.95f, 0.95f, -0.6f, 8)),
         XFrameWith("Knob", TranslationMatrix(0, 0, 0), XSquare("Knob", 0.6f, -0.95f, 0.75f, -0.6f, 2)),
         // A mesh without a name in front of the next file's lever.
         XFrameWith("Nameless", TranslationMatrix(0, 0, 0), XSquare("", -1, -1, 0, 0, 1))});
    // one.x is room 1, group 0, file 0, module 0. two.x is room 1, group 0, file 1, module 2.
    // three.x is room 2, group 1, file 2, module 0.
    ASSERT_EQ(Load(sFirst, 1, 0, 0, 0), S_OK);
    ASSERT_EQ(Load(WriteX("two.x", {XFrameWith("Lever", TranslationMatrix(0, 0, 0),
                                               XSquare("Lever", -0.9f, -0.9f, -0.1f, -0.1f, 4))}),
                   1, 0, 1, 2),
              S_OK);
    ASSERT_EQ(Load(WriteX("three.x", {XFrameWith("Far", TranslationMatrix(0, 0, 0),
                                                 XSquare("Faraway", -0.95f, 0.05f, -0.6f, 0.3f, 1))}),
                   2, 1, 2, 0),
              S_OK);
    // Combined matrices are updated before the ray test. The bone pointers are then set up with
    // monitor 0's root passed as both arguments.
    UpdateMatrices();
    ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);
  }
};

struct SPickCase {
  const char* szWhat;
  float x, y;
  int iRoomNo, iRoomGroup;
  const char* szMesh;
};

class CXfileEntityPickTable : public CXfileEntityPick, public ::testing::WithParamInterface<SPickCase> {};

// gtest prints each case by its description instead of its bytes.
void PrintTo(const SPickCase& c, std::ostream* os) { *os << c.szWhat; }

}  // namespace

TEST_P(CXfileEntityPickTable, TheRayFindsTheMeshAUserExpects) {
  LoadScene();
  // A case with room -1 is judged against these current-room values.
  g_iCurrentRoom = 1;
  g_iCurrentRoomGroup = 0;
  EXPECT_EQ(PickAt(GetParam().x, GetParam().y, GetParam().iRoomNo, GetParam().iRoomGroup).sMesh,
            GetParam().szMesh);
}

// At (0.2, 0.2) the wall at z = 3 is nearer but ignored. At (0.75, 0.75) the hatch box counts only
// for room -1. At (-0.75, 0.75) the numbered Panel_box7 gives way to the gauge. Faraway is matched
// by group 1 even with room 5. At (0, 0.95) only the wall lies under the cursor.
INSTANTIATE_TEST_SUITE_P(
    Scene, CXfileEntityPickTable,
    ::testing::Values(SPickCase{"AWallDoesNotHideTheValve", 0.2f, 0.2f, 1, 0, "Valve"},
                      SPickCase{"APickBoxCountsForTheCurrentRoom", 0.75f, 0.75f, -1, 0, "Hatch_box01"},
                      SPickCase{"APickBoxIsSkippedForAGivenRoom", 0.75f, 0.75f, 1, 0, "Lamp"},
                      SPickCase{"ANumberedBoxIsNeverReported", -0.75f, 0.75f, -1, 0, "Gauge"},
                      SPickCase{"AtEqualDistanceTheFirstFoundStays", 0.25f, -0.75f, 1, 0, "TieA"},
                      SPickCase{"AnUnnamedMeshDoesNotEndTheSearch", -0.3f, -0.3f, 1, 0, "Lever"},
                      SPickCase{"OtherRoomsAreNotTested", -0.8f, 0.2f, 1, 0, ""},
                      SPickCase{"ARoomGroupMatches", -0.8f, 0.2f, 5, 1, "Faraway"},
                      SPickCase{"NothingUnderTheCursor", 0.0f, 0.95f, 1, 0, ""}),
    [](const ::testing::TestParamInfo<SPickCase>& info) { return std::string(info.param.szWhat); });

TEST_F(CXfileEntityPick, PickBoxesFollowTheBoxNameWhichKeepsAtMost51Characters) {
  LoadScene();
  g_iCurrentRoom = 1;
  g_iCurrentRoomGroup = 0;
  // The box name decides which meshes act as pick boxes. Under _box02, Hatch_box01 is passed over
  // and the lamp behind it is found.
  Entity().SetBoxName("_box02");
  EXPECT_EQ(PickAt(0.75f, 0.75f, -1, 0).sMesh, "Lamp");
  Entity().SetBoxName("_box01");
  EXPECT_EQ(PickAt(0.75f, 0.75f, -1, 0).sMesh, "Hatch_box01");
  // Sixty characters come back as 51.
  Entity().SetBoxName(std::string(60, 'x').c_str());
  EXPECT_EQ(Entity().GetBoxName(), std::string(51, 'x'));
}

TEST_F(CXfileEntityPick, AHitReportsFaceCoordinatesFrameNumbersAndBones) {
  LoadScene();
  // The valve's first triangle (bottom left, top left, top right).
  SPickResult r = PickAt(-0.2f, 0.0f, 1);
  EXPECT_EQ(r.sMesh, "Valve");
  EXPECT_EQ(r.dwFace, 0u);
  // Hit = v0 + u (v1 - v0) + v (v2 - v0): (-0.2, 0) = (-0.5, -0.5) + u (0, 1) + v (1, 1).
  EXPECT_NEAR(r.v, 0.3f, 1e-4f);
  EXPECT_NEAR(r.u, 0.2f, 1e-4f);
  // The valve came from one.x, loaded as file 0 and module 0.
  EXPECT_EQ(r.iFile, 0);
  EXPECT_EQ(r.iModule, 0);
  EXPECT_EQ(r.sBones, "previous") << "a plain mesh leaves the bone names as they were";

  // The nameless square at z = 1 covers this point, yet the lever from two.x is reported with
  // two.x's file and module numbers.
  r = PickAt(-0.3f, -0.3f, 1);
  EXPECT_EQ(r.sMesh, "Lever");
  EXPECT_EQ(r.iFile, 1);
  EXPECT_EQ(r.iModule, 2);

  // The bones of a skinned hit are written as one space-separated list.
  r = PickAt(0.9f, -0.8f, 1);
  EXPECT_EQ(r.sMesh, "Pipe");
  EXPECT_EQ(r.sBones, "A B C");
  // The knob at z = 2 is nearer than the pipe at z = 8. The bone list written for the pipe, which
  // was tested first, stays in the buffer.
  r = PickAt(0.65f, -0.8f, 1);
  EXPECT_EQ(r.sMesh, "Knob") << "nearer, found after the skinned pipe";
  EXPECT_EQ(r.sBones, "A B C");

  // A miss clears both names, sets u, v and the face to 0, and sets joint, file and module to -1.
  r = PickAt(0.0f, 0.95f, 1);
  EXPECT_EQ(r.sMesh, "");
  EXPECT_EQ(r.sBones, "");
  EXPECT_EQ(r.u, 0.0f);
  EXPECT_EQ(r.v, 0.0f);
  EXPECT_EQ(r.dwFace, 0u);
  EXPECT_EQ(r.iJoint, -1);
  EXPECT_EQ(r.iFile, -1);
  EXPECT_EQ(r.iModule, -1);
}

TEST_F(CXfileEntityPick, PickingMarksNumberedBoxesWhichAreThenNotDrawn) {
  LoadScene();
  const SMeshFrame* pPanel = static_cast<const SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Panel"));
  const SMeshFrame* pValve = static_cast<const SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Valve"));
  EXPECT_FALSE(pPanel->bNumberedBox);
  // The centre pick does not hit the panel, yet the panel is marked while the valve, which has no
  // numbered box name, is not.
  PickAt(0, 0, 1);
  EXPECT_TRUE(pPanel->bNumberedBox);
  EXPECT_FALSE(pValve->bNumberedBox);
}

TEST_F(CXfileEntityPick, LongNamesAreCutToTheCallersBuffers) {
  // The mesh name of 150 characters exceeds its 100-byte buffer. Three bone names of 401
  // characters each, plus separators, exceed 1024 bytes.
  const std::string sLongMesh(150, 'm'), sBone(400, 'b');
  ASSERT_EQ(Load(WriteX("long.x", {XBones(sBone + "1", sBone + "2", sBone + "3"),
                                   XFrameWith("Skin", TranslationMatrix(0, 0, 0),
                                              XSkinnedSquare(sLongMesh, -1, -1, 1, 1, 5, sBone + "1",
                                                             sBone + "2", sBone + "3"))})),
            S_OK);
  UpdateMatrices();
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);
  // The guards between and after the buffers are filled with '#' and must come back unchanged, so
  // no write runs past a buffer.
  struct {
    char szMesh[100];
    char acGuard1[16];
    char szBones[1024];
    char acGuard2[16];
  } out;
  std::memset(&out, '#', sizeof(out));
  const D3DVIEWPORT9 viewport = {0, 0, 100, 100, 0.0f, 1.0f};
  D3DXMATRIX mProjection, mView;
  mProjection = OrthoProjection(2, 2, 0.1f, 100);
  D3DXMatrixIdentity(&mView);
  float u, v;
  DWORD dwFace;
  int iJoint, iFile, iModule;
  Entity().Pick(&viewport, nullptr, 50, 50, &mProjection, &mView, false, 1, 0, &u, &v, &dwFace, &iJoint,
                out.szMesh, out.szBones, &iFile, &iModule);
  // 99 characters plus the terminator fill the 100 bytes exactly.
  EXPECT_EQ(std::string(out.szMesh), sLongMesh.substr(0, 99));
  // The bone list is cut to 1023 characters plus its terminator.
  EXPECT_EQ(std::strlen(out.szBones), 1023u);
  EXPECT_EQ(std::string(out.acGuard1, 16), std::string(16, '#'));
  EXPECT_EQ(std::string(out.acGuard2, 16), std::string(16, '#'));
}

TEST_F(CXfileEntityPick, BoxCornersOfPlainAndSmallSkinnedMeshes) {
  // A plain box from (0, 0, 0) to (1, 2, 3) in a frame moved by (5, 0, 0).
  const std::vector<D3DXVECTOR3> aCube = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0},
                                          {0, 0, 3}, {0, 2, 3}, {1, 2, 3}, {1, 0, 3}};
  // Everything is loaded as module 3, and the crate's frame is moved by (5, 0, 0).
  ASSERT_EQ(
      Load(
          WriteX(
              "box.x",
              {XFrameWith(
                   "Crate", TranslationMatrix(5, 0, 0),
                   XMesh(
                       "Crate", aCube,
                       {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 0, 3, 7}})),
               XBones(),
               XFrameWith("Skin", TranslationMatrix(0, 0, 0), XSkinnedSquare("Flap", -1, -2, 3, 4, 5))}),
          1, 0, 0, 3),
      S_OK);
  UpdateMatrices();
  SHighlightVertex aCorners[8];
  D3DXMATRIX mWorld;
  // Zeroing mWorld shows whether the call writes it.
  std::memset(&mWorld, 0, sizeof(mWorld));
  // With module 0 the crate is not matched, so corner 5 keeps its initial x of 0 instead of the
  // crate's 1.
  Entity().GetMeshBoxCorners(nullptr, "Crate", aCorners, &mWorld, 0);
  EXPECT_EQ(aCorners[5].position.x, 0.0f) << "another module's mesh is not it";
  Entity().GetMeshBoxCorners(nullptr, "Crate", aCorners, &mWorld, 3);
  // The corners are the mesh's own local positions, not moved by 5. The frame's translation comes
  // back in mWorld._41 instead.
  EXPECT_EQ(aCorners[5].position, D3DXVECTOR3(1, 0, 3));
  EXPECT_EQ(aCorners[0].position, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(aCorners[7].position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(mWorld._41, 5.0f);
  EXPECT_EQ(aCorners[0].normal, D3DXVECTOR3(1, 1, 1)) << "only positions are written";

  // A skinned mesh of four vertices has no eight corners of its own: its box is used.
  Entity().GetMeshBoxCorners(nullptr, "Flap", aCorners, &mWorld, 3);
  EXPECT_EQ(aCorners[0].position, D3DXVECTOR3(-1, -2, 5));
  EXPECT_EQ(aCorners[6].position, D3DXVECTOR3(3, 4, 5));
  EXPECT_EQ(mWorld._41, 0.0f);
  EXPECT_EQ(mWorld._11, 1.0f);
}
