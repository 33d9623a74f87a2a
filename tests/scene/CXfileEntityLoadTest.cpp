// Tests of the mesh entity's loading: records built from X files, textures through the cache, monitors,
// resets.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/D3D9Texture.h"
#include "platform/D3DXMesh.h"
#include "framework/GzipTwin.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/DdsWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// What a hierarchy holds, one line per frame, in depth-first order: name, combined-free local
// matrix, and per mesh container its name, materials, subsets, skin bones and offsets.
void Describe(const D3DXFRAME* f, std::ostringstream& out, int iDepth = 0) {
  for (; f; f = f->pFrameSibling) {
    out << std::string(size_t(iDepth) * 2, ' ') << (f->Name ? f->Name : "<unnamed>") << " [";
    for (int i = 0; i < 16; ++i) out << (i ? " " : "") << f->TransformationMatrix.m[i / 4][i % 4];
    out << "]\n";
    for (const D3DXMESHCONTAINER* b = f->pMeshContainer; b; b = b->pNextMeshContainer) {
      const SMeshContainer* c = static_cast<const SMeshContainer*>(b);
      out << std::string(size_t(iDepth) * 2 + 2, ' ') << "mesh " << (c->Name ? c->Name : "<unnamed>")
          << " materials";
      for (DWORD i = 0; i < c->NumMaterials; ++i) {
        const D3DCOLORVALUE& d = c->pMaterials[i].MatD3D.Diffuse;
        out << " (" << d.r << "," << d.g << "," << d.b << "," << d.a << ")";
      }
      DWORD n = 0;
      ID3DXMesh* pMesh = c->pSkinInfo ? c->pSourceMesh : c->MeshData.pMesh;
      pMesh->GetAttributeTable(nullptr, &n);
      std::vector<D3DXATTRIBUTERANGE> aRanges(n);
      pMesh->GetAttributeTable(aRanges.data(), &n);
      out << " subsets";
      for (const D3DXATTRIBUTERANGE& r : aRanges)
        out << " " << r.AttribId << ":" << r.FaceStart << "+" << r.FaceCount;
      if (c->pSkinInfo) {
        out << " bones";
        for (DWORD i = 0; i < c->pSkinInfo->GetNumBones(); ++i)
          out << " " << c->pSkinInfo->GetBoneName(i) << "@" << c->aBoneOffset[i]._42 << "x"
              << c->pSkinInfo->GetNumBoneInfluences(i);
        out << " combinations " << c->nAttributeGroups << " influences " << c->nMaxInfluences;
      }
      out << "\n";
    }
    Describe(f->pFrameFirstChild, out, iDepth + 1);
  }
}

std::string DescribeMonitor(CXfileEntity& entity, int i) {
  std::ostringstream out;
  Describe(entity.m_apFrameRoot[i], out);
  return out.str();
}

int RootCount(const D3DXFRAME* f) {
  int n = 0;
  for (; f; f = f->pFrameSibling) ++n;
  return n;
}

SMeshContainer* ContainerOf(CXfileEntity& entity, const char* szFrame, int iMonitor = 0) {
  D3DXFRAME* f = FindFrame(entity.m_apFrameRoot[iMonitor], szFrame);
  return f ? static_cast<SMeshContainer*>(f->pMeshContainer) : nullptr;
}

// An uncompressed 1 x 1 DDS file.
void WriteTexture(const std::string& sPath, D3DCOLOR color) { WriteBytes(sPath, MakeArgbDds(1, 1, {color})); }

D3DCOLOR Texel(IDirect3DTexture9* p) {
  D3DLOCKED_RECT r;
  p->LockRect(0, &r, nullptr, D3DLOCK_READONLY);
  const D3DCOLOR c = *static_cast<D3DCOLOR*>(r.pBits);
  p->UnlockRect(0);
  return c;
}

class CXfileEntityLoad : public CEntityTest {};

}  // namespace

TEST_F(CXfileEntityLoad, TextAndBinaryFormsLoadToTheSameScene) {
  // With texture loading off, both loads depend only on the X file's content, so the two
  // descriptions can be compared without texture files.
  m_App.m_HostConfig.bDoNotLoadTextures = true;
  ASSERT_EQ(Load(WriteX("text.x", SampleXScene(), EXFileForm::Text)), S_OK);
  const std::string sText = DescribeMonitor(Entity(), 0);
  // Without clearing, the second file would be appended as a sibling of the first one's roots, so
  // its description would differ from the text load's.
  Entity().DestroyHierarchies();
  ASSERT_EQ(Load(WriteX("binary.x", SampleXScene(), EXFileForm::BinaryCompressed)), S_OK);
  EXPECT_EQ(DescribeMonitor(Entity(), 0), sText);

  // The scene as the file has it: three roots, the valve wheel's two subsets, the pipe's skin
  // converted for the effect with both bones.
  EXPECT_EQ(RootCount(Entity().m_apFrameRoot[0]), 3);
  // The valve wheel has two materials, with subset 0 covering faces 0 and 1 and subset 1 covering
  // face 2, each written as AttribId:FaceStart+FaceCount.
  EXPECT_NE(sText.find("mesh ValveWheel materials (1,0,0,1) (0.8,0.6,0.2,0.5) subsets 0:0+2 1:2+1"),
            std::string::npos)
      << sText;
  // Bone1@0x4 reads as bone Bone1, offset matrix _42 of 0, 4 influences; Bone2 has offset _42 of
  // -1 and 2 influences.
  EXPECT_NE(sText.find(
                "mesh Pipe materials (0.5,0.5,0.5,0) subsets 0:0+2 bones Bone1@0x4 Bone2@-1x2 combinations 1 "
                "influences 2"),
            std::string::npos)
      << sText;
  EXPECT_NE(sText.find("mesh Floor_WALL"), std::string::npos);
  // TakeRecordedBoxes also empties the record, so later checks see only new message boxes.
  EXPECT_TRUE(TakeRecordedBoxes().empty()) << "textures off: no texture, no message";
  EXPECT_EQ(ContainerOf(Entity(), "Room")->apTexture[0], nullptr);
}

// The four numbers after the path are given as room number, room group, file index and module
// index, and they reappear on the loaded frame.
TEST_F(CXfileEntityLoad, LoadedFramesCarryTheirRoomGroupFileAndModule) {
  ASSERT_EQ(
      Load(WriteX("a.x", {XFrameWith("Valve", TranslationMatrix(0, 0, 0), XSquare("Wheel", 0, 0, 1, 1, 1))}),
           3, 2, 17, 1),
      S_OK);
  const SMeshFrame* f = static_cast<const SMeshFrame*>(Entity().m_apFrameRoot[0]);
  EXPECT_EQ(f->iRoomNo, 3);
  EXPECT_EQ(f->iRoomGroup, 2);
  EXPECT_EQ(f->iXFileIndex, 17);
  EXPECT_EQ(f->iModuleIndex, 1);
  // Fade alpha -1 and noise size 1 are values the loader sets itself, since Load is given neither.
  EXPECT_EQ(f->iFadeAlpha, -1);
  EXPECT_FLOAT_EQ(f->fNoiseSize, 1.0f);
  // The failed load leaves the loaded hierarchy in place: monitor 0 still has exactly the one root
  // from a.x.
  EXPECT_NE(Load(m_sDir + "/missing.x"), S_OK);
  EXPECT_EQ(RootCount(Entity().m_apFrameRoot[0]), 1);
  // Drains whatever the failed load recorded, so nothing from it carries over.
  TakeRecordedBoxes();
}

TEST_F(CXfileEntityLoad, TexturesAreSharedByExactNameMissingOnesAreReportedEachTimeAndDamagedOnesOnce) {
  // The X files name their textures relatively, so the current directory is the test directory for
  // the whole test.
  CScopedCurrentDir cwd(m_sDir);
  WriteTexture(m_sDir + "/Steel.dds", D3DCOLOR_ARGB(255, 10, 20, 30));
  // Damaged.dds begins like a DDS file but has no usable content after that.
  std::ofstream(m_sDir + "/Damaged.dds", std::ios::binary) << "DDS but nothing after it";
  // Twins shipped without their assets: one damaged, one padded with zeros as archivers pad.
  std::ofstream(m_sDir + "/Shipped.dds.GZ", std::ios::binary) << "\x1f\x8b\x08 and then nothing";
  WriteTexture(m_sDir + "/Padded.dds", D3DCOLOR_ARGB(255, 40, 50, 60));
  // Padded.dds ends up existing only as its gzip twin, followed by 512 zero bytes appended after
  // the compressed stream.
  ASSERT_EQ(GzipCompressFile((m_sDir + "/Padded.dds").c_str(), (m_sDir + "/Padded.dds.GZ").c_str()), 0);
  std::remove((m_sDir + "/Padded.dds").c_str());
  std::ofstream(m_sDir + "/Padded.dds.GZ", std::ios::binary | std::ios::app) << std::string(512, '\0');
  const std::string sPath = WriteX(
      "t.x",
      {XFrameWith("A", TranslationMatrix(0, 0, 0), XSquare("A1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Steel.dds")),
       XFrameWith("B", TranslationMatrix(0, 0, 0), XSquare("B1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Steel.dds")),
       XFrameWith("C", TranslationMatrix(0, 0, 0), XSquare("C1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "steel.dds")),
       XFrameWith("D", TranslationMatrix(0, 0, 0), XSquare("D1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Gone.dds")),
       XFrameWith("E", TranslationMatrix(0, 0, 0), XSquare("E1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Gone.dds")),
       XFrameWith("G", TranslationMatrix(0, 0, 0), XSquare("G1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Damaged.dds")),
       XFrameWith("H", TranslationMatrix(0, 0, 0), XSquare("H1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Damaged.dds")),
       XFrameWith("I", TranslationMatrix(0, 0, 0), XSquare("I1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Shipped.dds")),
       XFrameWith("J", TranslationMatrix(0, 0, 0), XSquare("J1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Shipped.dds")),
       XFrameWith("K", TranslationMatrix(0, 0, 0),
                  XSquare("K1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Padded.dds"))});
  ASSERT_EQ(Load(sPath), S_OK);
  IDirect3DTexture9* pA = ContainerOf(Entity(), "A")->apTexture[0];
  ASSERT_NE(pA, nullptr);
  // Both meshes hold the same pointer, so the texture was created once and then shared.
  EXPECT_EQ(ContainerOf(Entity(), "B")->apTexture[0], pA) << "one texture for one name";
  ASSERT_NE(ContainerOf(Entity(), "C")->apTexture[0], nullptr);
  EXPECT_NE(ContainerOf(Entity(), "C")->apTexture[0], pA) << "names are compared with their case";
  EXPECT_EQ(Texel(pA), D3DCOLOR_ARGB(255, 10, 20, 30));
  EXPECT_EQ(ContainerOf(Entity(), "D")->apTexture[0], nullptr);
  EXPECT_EQ(ContainerOf(Entity(), "H")->apTexture[0], nullptr);
  EXPECT_EQ(ContainerOf(Entity(), "J")->apTexture[0], nullptr);
  ASSERT_NE(ContainerOf(Entity(), "K")->apTexture[0], nullptr);
  EXPECT_EQ(Texel(ContainerOf(Entity(), "K")->apTexture[0]), D3DCOLOR_ARGB(255, 40, 50, 60));
  const std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  // A missing texture is not cached: each request reports it. A file that is there but cannot be
  // read (a twin shipped alone included) is said once, as what it is, and the meshes that use it
  // go without.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_EQ(boxes[0].sText, "Could not find file 'Gone.dds'.\n");
  EXPECT_EQ(boxes[1].sText, "Could not find file 'Gone.dds'.\n");
  EXPECT_EQ(boxes[2].sCaption, "ERROR");
  EXPECT_EQ(boxes[2].sText, "Could not read file 'Damaged.dds'.\n");
  EXPECT_EQ(boxes[3].sText, "Could not read file 'Shipped.dds'.\n");
  struct stat st;
  // Loading Steel.dds left a Steel.dds.GZ beside it.
  EXPECT_EQ(stat((m_sDir + "/Steel.dds.GZ").c_str(), &st), 0) << "textures are read through their gzip twin";

  // A later file of the same loading pass takes the cached texture without touching the disk.
  std::remove((m_sDir + "/Steel.dds").c_str());
  // With both files gone, any read from disk would fail and record a message box.
  std::remove((m_sDir + "/Steel.dds.GZ").c_str());
  // No DestroyHierarchies comes before this Load, so it still counts as the same loading pass as
  // t.x.
  ASSERT_EQ(Load(WriteX("u.x", {XFrameWith("F", TranslationMatrix(0, 0, 0),
                                           XSquare("F1", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Steel.dds"))})),
            S_OK);
  EXPECT_EQ(ContainerOf(Entity(), "F")->apTexture[0], pA);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(CXfileEntityLoad, MeshesGetNormalsAndAMeshWithoutMaterialsAnInvisibleGrey) {
  // One triangle with no normals and no material list, placed in the plane z = 2.
  const std::string sPath = WriteX(
      "n.x", {XFrameWith("Bare", TranslationMatrix(0, 0, 0),
                         XMesh("Plate", {D3DXVECTOR3(0, 0, 2), D3DXVECTOR3(0, 1, 2), D3DXVECTOR3(1, 0, 2)},
                               {{0, 1, 2}}))});
  ASSERT_EQ(Load(sPath), S_OK);
  SMeshContainer* c = ContainerOf(Entity(), "Bare");
  ASSERT_NE(c, nullptr);
  // The loader added normals to a mesh whose file had none.
  ASSERT_TRUE(c->MeshData.pMesh->GetFVF() & D3DFVF_NORMAL);
  float* pV = nullptr;
  // With an XYZ position first, the first vertex's normal is floats 3 to 5, so pV[5] is its z. The
  // edges (0,1,0) and (1,0,0) give the cross product (0,0,-1).
  c->MeshData.pMesh->LockVertexBuffer(D3DXLOCK_READONLY, (void**)&pV);
  EXPECT_NEAR(pV[5], -1.0f, 1e-6f) << "computed normal of a clockwise face seen from -z";
  c->MeshData.pMesh->UnlockVertexBuffer();
  ASSERT_EQ(c->NumMaterials, 1u);
  // The material put in for the missing list has diffuse red 0.5, alpha 0 so it is not seen, and
  // specular green 0.5.
  EXPECT_EQ(c->pMaterials[0].MatD3D.Diffuse.r, 0.5f);
  EXPECT_EQ(c->pMaterials[0].MatD3D.Diffuse.a, 0.0f);
  EXPECT_EQ(c->pMaterials[0].MatD3D.Specular.g, 0.5f);
}

// Each case is a room number for the load, the load-all-rooms flag, and how many of the root slots
// should hold the file.
struct SMonitorCase {
  int iRoomNo;
  bool bAllRooms;
  int nMonitorsWithTheFile;
};

class CXfileEntityMonitors : public CEntityTest, public ::testing::WithParamInterface<SMonitorCase> {};

TEST_P(CXfileEntityMonitors, RoomsGoToTheMonitorsTheConfigurationSelects) {
  m_App.m_HostConfig.iMultiMonitorsMaxCount = 3;
  m_App.m_HostConfig.bMultiMonitor3D = true;
  // Three monitors with 3D enabled, where room 5 is the room configured to load on all of them.
  m_App.m_HostConfig.iLoadRoomNoForAllMonitors2 = 5;
  m_App.m_HostConfig.bLoadAllRoomsForAllMonitors = GetParam().bAllRooms;
  ASSERT_EQ(Load(WriteX("r.x", {XFrameWith("R", TranslationMatrix(0, 0, 0), XSquare("Q", 0, 0, 1, 1, 1))}),
                 GetParam().iRoomNo),
            S_OK);
  int n = 0;
  // Counts the sixteen per-monitor root slots that ended up holding a hierarchy.
  for (int i = 0; i < 16; ++i) n += Entity().m_apFrameRoot[i] != nullptr;
  EXPECT_EQ(n, GetParam().nMonitorsWithTheFile);
  EXPECT_NE(Entity().m_apFrameRoot[0], nullptr);
}

// Room 0 and room 5 go to all three monitors. Room 7 goes only to monitor 0, unless the all-rooms
// flag is set. Monitor 0 gets the file in every case.
INSTANTIATE_TEST_SUITE_P(Rooms, CXfileEntityMonitors,
                         ::testing::Values(SMonitorCase{0, false, 3}, SMonitorCase{5, false, 3},
                                           SMonitorCase{7, false, 1}, SMonitorCase{7, true, 3}));

TEST_F(CXfileEntityLoad, LaterFilesAppendAsSiblingsAndAMonitorsFirstFileBecomesItsRoot) {
  m_App.m_HostConfig.iMultiMonitorsMaxCount = 2;
  m_App.m_HostConfig.bMultiMonitor3D = true;
  // Each file has 100 ticks per second, one frame with a square, and an animation set whose
  // position keys move that frame from the origin to x = 1 over 100 ticks.
  auto File = [&](const std::string& sName) {
    std::vector<SXObject> aTop = {XAnimTicksPerSecond(100), XFrameWith(sName, TranslationMatrix(0, 0, 0),
                                                                       XSquare(sName + "M", 0, 0, 1, 1, 1))};
    aTop.push_back(SXObject("AnimationSet", "Move")
                       .Child(SXObject("Animation")
                                  .Reference(sName)
                                  .Child(XAnimationKey(2, {{0, {0, 0, 0}}, {100, {1, 0, 0}}}))));
    return WriteX(sName + ".x", aTop);
  };
  ASSERT_EQ(Load(File("First"), 7), S_OK);  // first monitor only
  ID3DXAnimationController* pFirstController = Entity().m_pAnimController;
  ASSERT_NE(pFirstController, nullptr);
  // Room 0 places Second on both monitors. On monitor 1 it is the first file loaded, so it becomes
  // that monitor's root.
  ASSERT_EQ(Load(File("Second"), 0), S_OK);  // every monitor
  ASSERT_EQ(Load(File("Third"), 7), S_OK);
  EXPECT_EQ(Entity().m_pAnimController, pFirstController) << "only the first file's controller is kept";
  const D3DXFRAME* r = Entity().m_apFrameRoot[0];
  // Monitor 0 chains its three files as roots in the order they were loaded.
  ASSERT_EQ(RootCount(r), 3);
  EXPECT_STREQ(r->Name, "First");
  EXPECT_STREQ(r->pFrameSibling->Name, "Second");
  EXPECT_STREQ(r->pFrameSibling->pFrameSibling->Name, "Third");
  ASSERT_NE(Entity().m_apFrameRoot[1], nullptr);
  EXPECT_STREQ(Entity().m_apFrameRoot[1]->Name, "Second");
  // Monitor 1 never saw First or Third.
  EXPECT_EQ(RootCount(Entity().m_apFrameRoot[1]), 1);

  // DestroyHierarchies drops the animation controller and empties all sixteen root and
  // texture-chain slots.
  Entity().DestroyHierarchies();
  EXPECT_EQ(Entity().m_pAnimController, nullptr);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Entity().m_apFrameRoot[i], nullptr);
    EXPECT_EQ(Entity().m_apTextureChain[i], nullptr);
  }
}

TEST_F(CXfileEntityLoad, AMeshMissingFromTheResourceLibraryIsReportedAsAFailedLoad) {
  // Resource mode without a library entry: no path was formed, so nothing may be loaded.
  const std::string sPath =
      WriteX("lib.x", {XFrameWith("R", TranslationMatrix(0, 0, 0), XSquare("Q", 0, 0, 1, 1, 1))});
  // The flag is set after the file is written, so the file exists on disk, yet Load must fail and
  // leave monitor 0 empty.
  m_App.m_HostConfig.bGFXFromResource = true;
  EXPECT_TRUE(FAILED(Load(sPath)));
  EXPECT_EQ(Entity().m_apFrameRoot[0], nullptr);
}

TEST_F(CXfileEntityLoad, AReplacedTextureSurvivesADeviceResetAndTheMeshsOwnIsReloadedByName) {
  CScopedCurrentDir cwd(m_sDir);
  // This test reads aszTextureName and depends on reloading by name, both with this setting on.
  m_App.m_HostConfig.iLoadXDDSToGraphMem = 1;
  WriteTexture(m_sDir + "/Screen.dds", D3DCOLOR_ARGB(255, 1, 2, 3));
  ASSERT_EQ(
      Load(WriteX("s.x", {XFrameWith("Console", TranslationMatrix(0, 0, 0),
                                     XSquare("Monitor01", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Screen.dds")),
                          XFrameWith("Other", TranslationMatrix(0, 0, 0),
                                     XSquare("Monitor02", 0, 0, 1, 1, 1, {1, 1, 1, 1}, "Screen.dds"))})),
      S_OK);
  SMeshContainer* c = ContainerOf(Entity(), "Console");
  EXPECT_STREQ(c->aszTextureName[0], "Screen.dds");
  IDirect3DTexture9* pPanel = nullptr;
  // The test owns pPanel's one reference, which is checked again at the end.
  ASSERT_EQ(D3DXCreateTexture(nullptr, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pPanel), D3D_OK);

  SMeshContainer* pOther = ContainerOf(Entity(), "Other");
  // Monitor01 is the mesh name and lives in frame Console. Its slot takes the panel, and its own
  // texture is kept in pSavedTexture.
  Entity().ReplaceMeshTexture(nullptr, "Monitor01", pPanel);
  EXPECT_EQ(c->apTexture[0], pPanel);
  EXPECT_TRUE(c->bTextureReplaced);
  ASSERT_NE(c->pSavedTexture, nullptr);

  // Releasing empties the mesh slots and the texture chain of monitor 0.
  Entity().ReleaseTextures();
  EXPECT_EQ(c->apTexture[0], nullptr);
  EXPECT_EQ(Entity().m_apTextureChain[0], nullptr);
  // Removing the twin stops the reload from reading the first colour through it. The rewritten
  // file then has a new colour that proves a real reload took place.
  std::remove((m_sDir + "/Screen.dds.GZ").c_str());
  WriteTexture(m_sDir + "/Screen.dds", D3DCOLOR_ARGB(255, 4, 5, 6));  // what the reload must read
  // After restoring, the replaced slot keeps the panel, its saved texture is reloaded from
  // aszTextureName, and the unreplaced Other mesh is reloaded too.
  Entity().RestoreTextures();
  EXPECT_EQ(c->apTexture[0], pPanel) << "the console keeps showing its panel";
  ASSERT_NE(c->pSavedTexture, nullptr);
  EXPECT_EQ(Texel(c->pSavedTexture), D3DCOLOR_ARGB(255, 4, 5, 6)) << "its own texture reloaded by name";
  EXPECT_EQ(Texel(ContainerOf(Entity(), "Other")->apTexture[0]), D3DCOLOR_ARGB(255, 4, 5, 6));

  // A null replacement of a mesh never replaced clears the slot and saves nothing.
  IDirect3DTexture9* pOwn = pOther->apTexture[0];
  // AddRef returns the new count, so uReferences is the count before the test's extra reference.
  // For example, a count of 2 becomes 3 and uReferences is 2.
  const ULONG uReferences = pOwn->AddRef() - 1;
  Entity().ReplaceMeshTexture(nullptr, "Monitor02", nullptr);
  // Replacing with null empties the slot, and because the mesh was never replaced, nothing is
  // saved and the flag stays false.
  EXPECT_EQ(pOther->apTexture[0], nullptr);
  EXPECT_EQ(pOther->pSavedTexture, nullptr);
  EXPECT_FALSE(pOther->bTextureReplaced);
  EXPECT_EQ(pOwn->Release(), uReferences - 1) << "the slot's reference is given up, not lost";
  Entity().DestroyHierarchies();
  // Release returning 0 means the test held the only remaining reference after the hierarchies
  // were destroyed.
  EXPECT_EQ(pPanel->Release(), 0u) << "the replacement is the caller's, untouched by the entity";
}

TEST_F(CXfileEntityLoad, TextureNamesTooLongForTheRecordAreNotKept) {
  m_App.m_HostConfig.iLoadXDDSToGraphMem = 1;
  // Textures are not loaded, but their names are still recorded.
  m_App.m_HostConfig.bDoNotLoadTextures = true;
  // A 300-character stem plus ".dds" is longer than the record's name field can hold.
  const std::string sLong(300, 'L');
  SXObject mesh =
      XMesh("Plate", {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 1), D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(1, 0, 1)},
            {{0, 1, 2}, {0, 2, 3}});
  // Two materials with face 0 on material 0 and face 1 on material 1: the first has the over-long
  // texture name and the second a short one.
  mesh.Child(
      XMeshMaterialList(2, {0, 1})
          .Child(XMaterial("", {1, 1, 1, 1}, 0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), sLong + ".dds"))
          .Child(XMaterial("", {1, 1, 1, 1}, 0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), "Short.dds")));
  ASSERT_EQ(Load(WriteX("l.x", {XFrameWith("P", TranslationMatrix(0, 0, 0), mesh)})), S_OK);
  SMeshContainer* c = ContainerOf(Entity(), "P");
  // The long name is left empty instead of truncated, while the short name beside it is kept
  // whole.
  EXPECT_STREQ(c->aszTextureName[0], "") << "a cut name would reload another file";
  EXPECT_STREQ(c->aszTextureName[1], "Short.dds");
}
