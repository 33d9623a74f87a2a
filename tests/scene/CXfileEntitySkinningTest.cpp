// Tests of the frame update and skinning: combined matrices, time scale, skin conversions, bone binding,
// rebuilds and picks.
#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/D3DXMesh.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// nBones separate squares along x, square i moved by bone "Bone<i>" (frames under "Skeleton").
std::vector<SXObject> SkinnedStrip(int nBones, const std::string& sMesh = "Strip") {
  // Four corners per square go in at z = 1, so square i spans x from i to i + 1 and y from 0 to 1,
  // and the squares touch without sharing vertices.
  std::vector<D3DXVECTOR3> aPositions;
  std::vector<std::vector<uint32_t>> aFaces;
  for (int i = 0; i < nBones; ++i) {
    const float x = float(i);
    // The index of this square's first vertex: 0, 4, 8 and so on, because each earlier square
    // added four.
    const uint32_t v = uint32_t(aPositions.size());
    aPositions.insert(aPositions.end(), {D3DXVECTOR3(x, 0, 1), D3DXVECTOR3(x, 1, 1), D3DXVECTOR3(x + 1, 1, 1),
                                         D3DXVECTOR3(x + 1, 0, 1)});
    aFaces.push_back({v, v + 1, v + 2, v + 3});
  }
  SXObject mesh = XMesh(sMesh, aPositions, aFaces);
  // One material for the whole mesh, and every face's attribute is 0.
  mesh.Child(XMeshMaterialList(1, std::vector<uint32_t>(aFaces.size(), 0))
                 .Child(XMaterial("", {1, 1, 1, 1}, 0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0))));
  mesh.Child(XSkinMeshHeader(1, 1, uint32_t(nBones)));
  SXObject skeleton = XFrame("Skeleton", TranslationMatrix(0, 0, 0));
  for (int i = 0; i < nBones; ++i) {
    const uint32_t v = uint32_t(i) * 4;
    // Bone i weighs the four vertices of square i fully, with a zero-translation offset, so each
    // vertex has exactly one influence.
    mesh.Child(XSkinWeights("Bone" + std::to_string(i), {v, v + 1, v + 2, v + 3}, {1, 1, 1, 1},
                            TranslationMatrix(0, 0, 0)));
    // All bone frames sit at the origin as children of Skeleton, so a combined bone matrix is just
    // the parents' matrices.
    skeleton.Child(XFrame("Bone" + std::to_string(i), TranslationMatrix(0, 0, 0)));
  }
  // Two top-level objects: Skeleton comes first and the Skinned frame holding the mesh second, so
  // after a load the root is Skeleton and its first sibling is Skinned.
  return {skeleton, XFrameWith("Skinned", TranslationMatrix(0, 0, 0), mesh)};
}

// Returns null when no frame has the name. A found frame's container is taken to be an
// SMeshContainer.
SMeshContainer* ContainerOf(CXfileEntity& entity, const char* szFrame, int iMonitor = 0) {
  D3DXFRAME* f = FindFrame(entity.m_apFrameRoot[iMonitor], szFrame);
  return f ? static_cast<SMeshContainer*>(f->pMeshContainer) : nullptr;
}

class CXfileEntitySkinning : public CEntityTest {
 protected:
  // Writes the same values into every entry of m_aDeviceCaps, so every monitor's device reports
  // these capabilities.
  void SetCaps(DWORD dwVertexShaderVersion, DWORD dwBlendMatrices) {
    for (D3DCAPS9& caps : Entity().m_aDeviceCaps) {
      caps.VertexShaderVersion = dwVertexShaderVersion;
      caps.MaxVertexBlendMatrices = dwBlendMatrices;
    }
  }
};

}  // namespace

TEST_F(CXfileEntitySkinning, CombinedMatricesFollowTheHierarchyAndTheTimeScale) {
  SXObject parent = XFrame("Parent", TranslationMatrix(1, 0, 0));
  parent.Child(XFrame("Child", TranslationMatrix(0, 2, 0)));
  std::vector<SXObject> aTop = {XAnimTicksPerSecond(10), parent,
                                XFrame("Sibling", TranslationMatrix(0, 0, 3))};
  // A translation key (type 2) moving Sibling from z 0 at tick 0 to z 10 at tick 10.
  aTop.push_back(SXObject("AnimationSet", "Slide")
                     .Child(SXObject("Animation")
                                .Reference("Sibling")
                                .Child(XAnimationKey(2, {{0, {0, 0, 0}}, {10, {0, 0, 10}}}))));
  ASSERT_EQ(Load(WriteX("h.x", aTop)), S_OK);
  // With a scale of 2, each 0.5 s update adds 0.25 s, and two of them sum to 0.5 s. At 10 ticks
  // per second that is tick 5, half way between the keys.
  Entity().m_fTimeScale = 2.0f;
  const D3DXMATRIX mWorld = TranslationMatrix(0, 0, 100);
  Entity().Update(0.5f, &mWorld, D3DXVECTOR3(0, 0, 0));
  Entity().Update(0.5f, &mWorld, D3DXVECTOR3(0, 0, 0));
  EXPECT_DOUBLE_EQ(Entity().m_dTotalTime, 0.5) << "halved times summed";
  const SMeshFrame* pChild = static_cast<const SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Child"));
  const SMeshFrame* pSibling =
      static_cast<const SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Sibling"));
  // Child's combined matrix is its own (0, 2, 0), then Parent's (1, 0, 0), then the world's (0, 0,
  // 100), giving (1, 2, 100).
  EXPECT_EQ(pChild->mCombined._41, 1.0f);
  EXPECT_EQ(pChild->mCombined._42, 2.0f);
  EXPECT_EQ(pChild->mCombined._43, 100.0f);
  // The key's z of 5 at tick 5 plus the world's 100.
  EXPECT_FLOAT_EQ(pSibling->mCombined._43, 105.0f) << "animated to half way by 0.5 s of scaled time";

  // With a null parent matrix the root frame Parent keeps only its own translation of x = 1, with
  // no world offset.
  Entity().UpdateFrameMatrices(Entity().m_apFrameRoot[0], nullptr);
  EXPECT_EQ(static_cast<const SMeshFrame*>(Entity().m_apFrameRoot[0])->mCombined._41, 1.0f)
      << "without a parent a frame's own matrix";
}

TEST_F(CXfileEntitySkinning, ConversionFollowsTheMethodAndTheDevice) {
  // Indexed, for a device with vertex shaders: 40 bones in palettes of 26, indices as a colour.
  SetCaps(D3DVS_VERSION(2, 0), 4);
  ASSERT_EQ(Load(WriteX("s.x", SkinnedStrip(40))), S_OK);
  SMeshContainer* c = ContainerOf(Entity(), "Skinned");
  // 40 bones in palettes of 26 make two attribute groups, the first of 26 bones and the second of
  // 14.
  EXPECT_EQ(c->nPaletteEntries, 26u);
  // The bone matrix array is sized for the largest bone count loaded so far.
  EXPECT_EQ(Entity().m_nMaxBoneMatrices, 40u);
  EXPECT_EQ(c->nAttributeGroups, 2u);
  EXPECT_FALSE(c->bSoftwareVertexProcessing);
  EXPECT_EQ(c->nMaxInfluences, 1u);
  D3DVERTEXELEMENT9 aDecl[MAX_FVF_DECL_SIZE];
  c->MeshData.pMesh->GetDeclaration(aDecl);
  bool bColourIndices = false;
  // Walks the declaration up to its end marker, whose stream is 0xFF, looking for blend indices
  // stored as D3DCOLOR.
  for (D3DVERTEXELEMENT9* e = aDecl; e->Stream != 0xFF; ++e)
    bColourIndices |= e->Usage == D3DDECLUSAGE_BLENDINDICES && e->Type == D3DDECLTYPE_D3DCOLOR;
  EXPECT_TRUE(bColourIndices);

  // A device without vertex shaders: system memory and software processing.
  Entity().DestroyHierarchies();
  SetCaps(D3DVS_VERSION(1, 0), 4);
  ASSERT_EQ(Load(WriteX("s.x", SkinnedStrip(3))), S_OK);
  c = ContainerOf(Entity(), "Skinned");
  EXPECT_TRUE(c->bSoftwareVertexProcessing);
  EXPECT_EQ(c->MeshData.pMesh->GetOptions() & D3DXMESH_SYSTEMMEM, DWORD(D3DXMESH_SYSTEMMEM));
  EXPECT_EQ(Entity().m_nMaxBoneMatrices, 40u) << "the bone matrix array never shrinks";

  // Blended: a combination with more bones than the device blends goes to software processing.
  Entity().DestroyHierarchies();
  Entity().m_iSkinningMethod = 0;
  // With no blend matrices on the device, any bone combination exceeds what it blends.
  SetCaps(D3DVS_VERSION(2, 0), 0);
  ASSERT_EQ(Load(WriteX("s.x", SkinnedStrip(3))), S_OK);
  c = ContainerOf(Entity(), "Skinned");
  // The position stays plain XYZ, with no blend weights carried in the position.
  EXPECT_EQ(c->MeshData.pMesh->GetFVF() & D3DFVF_POSITION_MASK, DWORD(D3DFVF_XYZ));
  EXPECT_NE(c->MeshData.pMesh->GetOptions() & D3DXMESH_SOFTWAREPROCESSING, 0u);
  // For this method the palette size equals the mesh's bone count, here 3.
  EXPECT_EQ(c->nPaletteEntries, 3u);

  Entity().m_iSkinningMethod = 7;
  // An unknown method is rejected by BuildSkinnedMesh with E_INVALIDARG.
  EXPECT_EQ(Entity().BuildSkinnedMesh(c), E_INVALIDARG);
}

TEST_F(CXfileEntitySkinning, BonesBindToTheFramesOfTheirOwnModule) {
  ASSERT_EQ(Load(WriteX("m0.x", SkinnedStrip(2, "Zero")), 1, 0, 0, 0), S_OK);
  ASSERT_EQ(Load(WriteX("m1.x", SkinnedStrip(2, "One")), 1, 0, 1, 1), S_OK);
  D3DXFRAME* pRoot = Entity().m_apFrameRoot[0];
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(pRoot, pRoot), S_OK);
  // The second file's frames come after the first's: Bone1 of module 1 is its second match.
  const SMeshFrame* pBone1Module0 = static_cast<const SMeshFrame*>(FindFrame(pRoot, "Bone1"));
  const SMeshFrame* pBone1Module1 =
      static_cast<const SMeshFrame*>(FindFrame(pRoot->pFrameSibling->pFrameSibling, "Bone1"));
  ASSERT_NE(pBone1Module0, pBone1Module1);
  EXPECT_EQ(pBone1Module1->iModuleIndex, 1);
  SMeshContainer* pZero = static_cast<SMeshContainer*>(FindFrame(pRoot, "Skinned")->pMeshContainer);
  SMeshContainer* pOne =
      static_cast<SMeshContainer*>(FindFrame(pRoot->pFrameSibling->pFrameSibling, "Skinned")->pMeshContainer);
  // Each container's bone 1 points at the combined matrix of the Bone1 in its own file, although a
  // frame of the same name comes earlier in the tree.
  EXPECT_EQ(pZero->apBoneMatrix[1], &pBone1Module0->mCombined);
  EXPECT_EQ(pOne->apBoneMatrix[1], &pBone1Module1->mCombined);

  // A bone without a frame of its module fails the binding.
  ASSERT_EQ(Load(WriteX("m2.x", {SkinnedStrip(2, "Two")[1]}), 1, 0, 2, 2), S_OK);
  EXPECT_EQ(Entity().SetupBoneMatrixPointers(pRoot, pRoot), E_FAIL);
}

// Drawing follows the entity's method on every monitor, so a switch rebuilds every monitor's meshes.
TEST_F(CXfileEntitySkinning, AMethodSwitchRebuildsTheMeshesOfEveryMonitor) {
  // Two monitors with 3D on both, so Load builds a second hierarchy in m_apFrameRoot[1].
  m_App.m_HostConfig.iMultiMonitorsMaxCount = 2;
  m_App.m_HostConfig.bMultiMonitor3D = true;
  SetCaps(D3DVS_VERSION(2, 0), 4);
  Entity().m_iSkinningMethod = 0;
  ASSERT_EQ(Load(WriteX("s.x", SkinnedStrip(3)), 0), S_OK);
  ASSERT_NE(Entity().m_apFrameRoot[1], nullptr);
  // The blended build of monitor 1 keeps no UBYTE4 indices in the last beta.
  EXPECT_EQ(ContainerOf(Entity(), "Skinned", 1)->MeshData.pMesh->GetFVF() & D3DFVF_LASTBETA_UBYTE4, 0u);
  Entity().m_iSkinningMethod = 4;
  // Only monitor 0's root is passed, yet the loop below checks that both monitors' meshes changed.
  Entity().RegenerateSkinnedMeshes(Entity().m_apFrameRoot[0]);
  for (int i = 0; i < 2; ++i) {
    SMeshContainer* c = ContainerOf(Entity(), "Skinned", i);
    EXPECT_NE(c->MeshData.pMesh->GetFVF() & D3DFVF_LASTBETA_D3DCOLOR, 0u) << "monitor " << i;
    EXPECT_EQ(c->nPaletteEntries, 3u) << "monitor " << i;
  }
}

// A pick in progress holds off a rebuild, and a rebuild holds off picks, so that picking never
// reads a mesh being replaced.
TEST_F(CXfileEntitySkinning, PicksAndRebuildsWaitForEachOther) {
  SetCaps(D3DVS_VERSION(2, 0), 4);
  ASSERT_EQ(Load(WriteX("s.x", SkinnedStrip(6))), S_OK);
  // Matrices are updated and bones bound first, so the pick reads the strip at its place.
  UpdateMatrices();
  D3DXFRAME* pRoot = Entity().m_apFrameRoot[0];
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(pRoot, pRoot), S_OK);
  const D3DVIEWPORT9 viewport = {0, 0, 100, 100, 0.0f, 1.0f};
  D3DXMATRIX mProjection, mView;
  mProjection = OrthoProjection(2, 2, 0.1f, 100);
  D3DXMatrixIdentity(&mView);
  auto PickOnce = [&] {
    char szMesh[100], szBones[1024];
    float u, v;
    DWORD dwFace;
    int a, b, c;
    // Pixel (75, 25) lies to the right of and above the viewport's centre, over the strip. Only
    // the picked mesh's name is checked.
    Entity().Pick(&viewport, nullptr, 75, 25, &mProjection, &mView, false, 1, 0, &u, &v, &dwFace, &a, szMesh,
                  szBones, &b, &c);
    return std::string(szMesh);
  };
  ASSERT_EQ(PickOnce(), "Strip");

  // While the main thread holds the hierarchies, a pick waits: its thread goes to sleep without
  // having picked.
  std::atomic<bool> bPicked{false};
  std::atomic<int> iPickerThread{0};
  // Held by the main thread, this lock keeps the picker from reaching the hierarchies.
  Entity().m_HierarchyLock.lock();
  std::thread picker([&] {
    iPickerThread = CurrentThreadId();
    PickOnce();
    bPicked = true;
  });
  while (!iPickerThread) std::this_thread::yield();
  // Succeeds when the picker is asleep while bPicked is still false, that is, blocked on the lock
  // rather than finished.
  EXPECT_TRUE(WaitUntilThreadSleepsUnless(iPickerThread, [&] { return bPicked.load(); }));
  Entity().m_HierarchyLock.unlock();
  picker.join();
  EXPECT_TRUE(bPicked);

  // Rebuilds and picks interleaved, until each side has been through many rounds however the two
  // threads are scheduled: every pick sees a whole mesh.
  std::atomic<bool> bStop{false};
  std::atomic<int> nWrong{0}, nPicks{0};
  std::thread picking([&] {
    while (!bStop) {
      // Any pick that does not name Strip is counted as a sight of a mesh being replaced.
      if (PickOnce() != "Strip") ++nWrong;
      ++nPicks;
    }
  });
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Runs at least 50 rebuilds and until 50 picks have been made, stopping in any case after 60 s
  // so that a starved picker cannot hang the test.
  for (int nRebuilds = 0; (nRebuilds < 50 || nPicks < 50) && std::chrono::steady_clock::now() < tEnd;
       ++nRebuilds) {
    // Toggles between methods 4 and 0, so every round rebuilds the meshes in a different form.
    Entity().m_iSkinningMethod = Entity().m_iSkinningMethod == 4 ? 0 : 4;
    Entity().RegenerateSkinnedMeshes(nullptr);
  }
  bStop = true;
  picking.join();
  EXPECT_GE(nPicks, 50);
  EXPECT_EQ(nWrong, 0);
}

TEST_F(CXfileEntitySkinning, GlowAndSelfIlluminationWriteTheEmissiveColourAndUndoIt) {
  ASSERT_EQ(
      Load(WriteX("g.x", {XFrameWith("Lamp", TranslationMatrix(0, 0, 0), XSquare("Lamp", 0, 0, 1, 1, 1))})),
      S_OK);
  SMeshFrame* f = static_cast<SMeshFrame*>(Entity().m_apFrameRoot[0]);
  SMeshContainer* c = static_cast<SMeshContainer*>(f->pMeshContainer);
  // A reference into the material, so each check reads the colour as the last call left it.
  const D3DCOLORVALUE& e = c->pMaterials[0].MatD3D.Emissive;
  struct SStep {
    int iSelf;
    bool bOver, bDown, bRequest;
    float fExpected;
    bool bSetAfter;
  };
  const SStep aSteps[] = {
      {0, true, false, false, 0.2f, true},    // pointer over
      {0, true, true, false, 0.5f, true},     // pressed
      {0, false, false, true, 0.2f, true},    // a transform object's request, cleared after use
      {0, false, false, false, 0.0f, false},  // nothing: the glow is undone once
      {1, false, false, false, 1.0f, false},  // fully lit
      {2, false, false, false, 0.0f, false},  // unlit
  };
  // The steps run in order on one frame. The fourth step shows 0 only because the earlier steps
  // left bEmissiveSet true, and undoing it clears the flag.
  for (const SStep& s : aSteps) {
    f->iSelfIllumination = s.iSelf;
    f->bGlowOver = s.bOver;
    f->bGlowDown = s.bDown;
    f->bGlowRequest = s.bRequest;
    Entity().ApplyEmissiveHighlight(f, c, 0);
    EXPECT_FLOAT_EQ(e.r, s.fExpected);
    EXPECT_EQ(f->bEmissiveSet, s.bSetAfter);
    // The request flag is false after every step, including the one that set it.
    EXPECT_FALSE(f->bGlowRequest);
  }
}
