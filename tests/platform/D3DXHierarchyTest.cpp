// Tests of frame hierarchies from X files: records built through the allocator, clean-up on failure,
// animation.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/D3DXAnimation.h"
#include "platform/D3DXHierarchy.h"
#include "platform/D3DXMesh.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XFileWriter.h"

namespace {

// An allocator that keeps what the loader hands it and counts the records alive.
class CCountingAllocator : public ID3DXAllocateHierarchy {
 public:
  // Each successful create adds one and each destroy takes one away, so both counts return to zero
  // only when every record the loader made has been handed back.
  int nFrames = 0, nContainers = 0;
  std::string sFailMesh;  // CreateMeshContainer of this mesh fails
  // One entry per container created, in creation order, holding one string per material. A
  // material without a texture filename is stored as an empty string, so its position in the list
  // still shows which material it was.
  std::vector<std::vector<std::string>> aTextureNames;

  // The name is copied with strdup so the frame owns it. DestroyFrame releases it with free, which
  // matches strdup's allocation.
  HRESULT CreateFrame(LPCSTR Name, LPD3DXFRAME* ppNewFrame) override {
    D3DXFRAME* f = new D3DXFRAME();
    f->Name = Name ? strdup(Name) : nullptr;
    // Starts as identity so the record is complete before the loader writes into it. The first
    // test then sees the file's translation in the root, so that value comes from the loader.
    D3DXMatrixIdentity(&f->TransformationMatrix);
    *ppNewFrame = f;
    ++nFrames;
    return D3D_OK;
  }
  HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA* pMeshData, const D3DXMATERIAL* pMaterials,
                              const D3DXEFFECTINSTANCE*, DWORD NumMaterials, const DWORD* pAdjacency,
                              ID3DXSkinInfo* pSkinInfo, LPD3DXMESHCONTAINER* ppNew) override {
    // Fails before anything is allocated or counted, so a refused container leaves nothing to
    // destroy. Whatever the loader created before this call is what the failure test expects to
    // see undone.
    if (Name && sFailMesh == Name) return E_OUTOFMEMORY;
    D3DXMESHCONTAINER* c = new D3DXMESHCONTAINER();
    c->Name = Name ? strdup(Name) : nullptr;
    // The mesh data is copied field by field, so the mesh pointer is shared with the loader.
    // AddRef gives the container its own reference, and DestroyMeshContainer releases it.
    c->MeshData = *pMeshData;
    c->MeshData.pMesh->AddRef();
    c->NumMaterials = NumMaterials;
    std::vector<std::string> aNames;
    for (DWORD i = 0; i < NumMaterials; ++i)
      aNames.push_back(pMaterials[i].pTextureFilename ? pMaterials[i].pTextureFilename : "");
    aTextureNames.push_back(aNames);
    // Adjacency holds three entries per face, one per edge. It is copied into an array the
    // container owns, which DestroyMeshContainer frees with delete[].
    c->pAdjacency = new DWORD[c->MeshData.pMesh->GetNumFaces() * 3];
    std::memcpy(c->pAdjacency, pAdjacency, c->MeshData.pMesh->GetNumFaces() * 3 * sizeof(DWORD));
    // Skin info is null for meshes without skinning. The AddRef here is conditional, matching the
    // conditional Release in DestroyMeshContainer.
    c->pSkinInfo = pSkinInfo;
    if (pSkinInfo) pSkinInfo->AddRef();
    *ppNew = c;
    ++nContainers;
    return D3D_OK;
  }
  // Releases only this one record. It never follows the sibling, child or container pointers.
  HRESULT DestroyFrame(LPD3DXFRAME f) override {
    free(f->Name);
    delete f;
    --nFrames;
    return D3D_OK;
  }
  // Undoes each acquisition made in CreateMeshContainer: the copied name, the mesh reference, the
  // skin reference when present, and the adjacency array.
  HRESULT DestroyMeshContainer(LPD3DXMESHCONTAINER c) override {
    free(c->Name);
    c->MeshData.pMesh->Release();
    if (c->pSkinInfo) c->pSkinInfo->Release();
    delete[] c->pAdjacency;
    delete c;
    --nContainers;
    return D3D_OK;
  }
};

// Loads the X file from a string in memory, with managed meshes, no device and no user-data
// loader. The size is narrowed to a DWORD.
HRESULT LoadScene(const std::string& sFile, CCountingAllocator& alloc, D3DXFRAME** ppRoot,
                  ID3DXAnimationController** ppController) {
  return D3DXLoadMeshHierarchyFromXInMemory(sFile.data(), DWORD(sFile.size()), D3DXMESH_MANAGED, nullptr,
                                            &alloc, nullptr, ppRoot, ppController);
}

}  // namespace

TEST(D3DXHierarchy, LoaderHandsTheFileToTheAllocatorInOrder) {
  CCountingAllocator alloc;
  D3DXFRAME* pRoot = nullptr;
  ID3DXAnimationController* pController = nullptr;
  // The binary form of the sample scene.
  ASSERT_EQ(LoadScene(WriteXFile(SampleXScene(), EXFileForm::Binary), alloc, &pRoot, &pController), D3D_OK);
  ASSERT_NE(pRoot, nullptr);
  EXPECT_STREQ(pRoot->Name, "Room");
  // The file's top-level frames come back as a sibling chain that starts at the returned root, in
  // the order Room, Bone1, Skinned.
  ASSERT_NE(pRoot->pFrameSibling, nullptr);
  EXPECT_STREQ(pRoot->pFrameSibling->Name, "Bone1");
  EXPECT_STREQ(pRoot->pFrameSibling->pFrameSibling->Name, "Skinned");
  // With row vectors, _42 is the y component of the frame's translation.
  EXPECT_EQ(pRoot->TransformationMatrix._42, 2.0f);

  D3DXFRAME* pValve = FindFrame(pRoot, "Valve");
  ASSERT_NE(pValve, nullptr);
  ASSERT_NE(pValve->pMeshContainer, nullptr);
  EXPECT_STREQ(pValve->pMeshContainer->Name, "ValveWheel");
  ID3DXMesh* pWheel = pValve->pMeshContainer->MeshData.pMesh;
  EXPECT_EQ(pWheel->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
  EXPECT_EQ(pWheel->GetNumFaces(), 3u);
  EXPECT_EQ(pValve->pMeshContainer->NumMaterials, 2u);
  // Faces 0 and 1 (the quad) have material 0; face 2 (the triangle) material 1. The triangle
  // shares the edge 1-2 with the quad although vertex 1 is split for its normal.
  DWORD* pAttributes = nullptr;
  pWheel->LockAttributeBuffer(D3DXLOCK_READONLY, &pAttributes);
  EXPECT_EQ(std::vector<DWORD>(pAttributes, pAttributes + 3), (std::vector<DWORD>{0, 0, 1}));
  pWheel->UnlockAttributeBuffer();
  const DWORD* pAdjacency = pValve->pMeshContainer->pAdjacency;
  // Entries 6 to 8 are the three edges of face 2. Finding face 1 among them shows the triangle is
  // linked across the shared edge, even though the split vertex gives it different indices.
  EXPECT_NE(std::find(pAdjacency + 6, pAdjacency + 9, 1u) - pAdjacency, 9)
      << "the triangle joins the quad's second half";

  D3DXFRAME* pSkinned = FindFrame(pRoot, "Skinned");
  ID3DXSkinInfo* pSkin = pSkinned->pMeshContainer->pSkinInfo;
  ASSERT_NE(pSkin, nullptr);
  EXPECT_EQ(pSkin->GetNumBones(), 2u);
  EXPECT_STREQ(pSkin->GetBoneName(1), "Bone2");
  // _42 is the y translation of bone 1's offset matrix.
  EXPECT_EQ(pSkin->GetBoneOffsetMatrix(1)->_42, -1.0f);
  EXPECT_EQ(pSkin->GetNumBoneInfluences(0), 4u);
  // Three containers were created. Entry 1 has an empty name for its first material, which has no
  // texture, and "Brass.dds" for its second.
  EXPECT_EQ(alloc.aTextureNames.size(), 3u);
  EXPECT_EQ(alloc.aTextureNames[0], (std::vector<std::string>{"Floor.dds"}));
  EXPECT_EQ(alloc.aTextureNames[1], (std::vector<std::string>{"", "Brass.dds"}));

  ASSERT_NE(pController, nullptr);
  EXPECT_EQ(pController->GetNumAnimationSets(), 1u);
  // The controller is released first. D3DXFrameDestroy then hands each frame and container back to
  // the allocator, and that is what brings both counts to zero.
  pController->Release();
  D3DXFrameDestroy(pRoot, &alloc);
  EXPECT_EQ(alloc.nFrames, 0);
  EXPECT_EQ(alloc.nContainers, 0);
}

TEST(D3DXHierarchy, AFailingContainerUndoesTheWholeLoad) {
  CCountingAllocator alloc;
  alloc.sFailMesh = "Pipe";
  // A non-null sentinel, so the test can tell that the loader writes null on failure rather than
  // leaving the pointer untouched.
  D3DXFRAME* pRoot = reinterpret_cast<D3DXFRAME*>(1);
  // The text form this time, with no controller requested. The load fails at the container named
  // Pipe.
  EXPECT_EQ(LoadScene(WriteXFile(SampleXScene(), EXFileForm::Text), alloc, &pRoot, nullptr), E_OUTOFMEMORY);
  EXPECT_EQ(pRoot, nullptr);
  // Every frame and container created before the failing container was destroyed again through the
  // allocator.
  EXPECT_EQ(alloc.nFrames, 0);
  EXPECT_EQ(alloc.nContainers, 0);

  // An unclosed frame is malformed text. It is reported as invalid data, and the root is set to
  // null once more.
  EXPECT_EQ(LoadScene("xof 0303txt 0032\nFrame Broken {", alloc, &pRoot, nullptr), D3DXERR_INVALIDDATA);
  EXPECT_EQ(pRoot, nullptr);
  // A missing file is reported as invalid data as well.
  EXPECT_EQ(D3DXLoadMeshHierarchyFromX("no/such/file.x", 0, nullptr, &alloc, nullptr, &pRoot, nullptr),
            D3DXERR_INVALIDDATA);
}

TEST(D3DXHierarchy, LoadsAFileNamedTheWindowsWay) {
  const std::string sDir = MakeTempDir();
  // The file is written with a forward slash and mixed case, then opened below with a backslash
  // and an upper-case name.
  WriteBytes(sDir + "/Valves.x", WriteXFile(SampleXScene(), EXFileForm::Binary));
  CCountingAllocator alloc;
  D3DXFRAME* pRoot = nullptr;
  ASSERT_EQ(
      D3DXLoadMeshHierarchyFromX((sDir + "\\VALVES.X").c_str(), 0, nullptr, &alloc, nullptr, &pRoot, nullptr),
      D3D_OK);
  EXPECT_STREQ(pRoot->Name, "Room");
  D3DXFrameDestroy(pRoot, &alloc);
  EXPECT_EQ(alloc.nFrames, 0);
}

// A file read ahead loads as it stands when it is loaded: unchanged, as read; changed since, as
// changed; broken, with the same failure as without reading ahead.
TEST(D3DXHierarchy, AFileReadAheadLoadsAsItStandsWhenLoaded) {
  const std::string sDir = MakeTempDir();
  const std::string sRoom = sDir + "/Room.x", sBroken = sDir + "/Broken.x";
  WriteBytes(sRoom, "xof 0303txt 0032\nFrame Before { }\n");
  WriteBytes(sBroken, "xof 0303txt 0032\nFrame Broken {");
  // Each load uses its own allocator. The result is the root's name, "(failed)", or a separate
  // marker when a failed load still returned a root, so a root leaked on failure shows up as a
  // different string.
  auto rootName = [](const std::string& sPath) {
    CCountingAllocator alloc;
    D3DXFRAME* pRoot = nullptr;
    std::string sName = "(failed)";
    if (D3DXLoadMeshHierarchyFromX(sPath.c_str(), 0, nullptr, &alloc, nullptr, &pRoot, nullptr) == D3D_OK)
      sName = pRoot->Name;
    else if (pRoot)
      sName = "(failed with a root)";
    // The root is destroyed on either path, so no record outlives the lambda.
    if (pRoot) D3DXFrameDestroy(pRoot, &alloc);
    return sName;
  };

  // Both files are read ahead before any load, including the broken one, which must still fail the
  // same way.
  PlatformReadXFileAhead(sRoom.c_str());
  PlatformReadXFileAhead(sBroken.c_str());
  EXPECT_EQ(rootName(sRoom), "Before");
  EXPECT_EQ(rootName(sBroken), "(failed)");

  // The file is read ahead and then overwritten before it is loaded. The load must return the new
  // content, not the bytes read ahead.
  PlatformReadXFileAhead(sRoom.c_str());
  WriteBytes(sRoom, "xof 0303txt 0032\nFrame AfterTheChange { }\n");
  EXPECT_EQ(rootName(sRoom), "AfterTheChange");
  PlatformForgetXFilesReadAhead();
}

// The rotation keys are conjugated: a key of +90 degrees about y turns the frame by -90 degrees,
// halfway it is -45; scale and position keys are interpolated; the set loops after its last key.
TEST(D3DXHierarchy, ControllerPlaysKeysLoopingWithConjugatedRotations) {
  // h is sqrt(1/2), the cosine and sine of 45 degrees. With w first in the key, (h, 0, h, 0) is a
  // rotation of +90 degrees about y.
  const float h = 0.70710678f;
  std::vector<SXObject> aTop;
  // At 100 ticks per second, the keys at ticks 0 and 100 fall at 0 s and 1 s.
  aTop.push_back(XAnimTicksPerSecond(100));
  D3DXMATRIX mRest;
  D3DXMatrixTranslation(&mRest, 7, 8, 9);
  aTop.push_back(XFrame("Needle", mRest));
  // Key type 0 holds rotation quaternions and key type 1 holds scales. There is no position key,
  // so the rest translation stays.
  aTop.push_back(SXObject("AnimationSet", "Swing")
                     .Child(SXObject("Animation")
                                .Reference("Needle")
                                .Child(XAnimationKey(0, {{0, {1, 0, 0, 0}}, {100, {h, 0, h, 0}}}))
                                .Child(XAnimationKey(1, {{0, {1, 1, 1}}, {100, {3, 3, 3}}}))));
  CCountingAllocator alloc;
  D3DXFRAME* pRoot = nullptr;
  ID3DXAnimationController* pController = nullptr;
  ASSERT_EQ(LoadScene(WriteXFile(aTop, EXFileForm::Text), alloc, &pRoot, &pController), D3D_OK);
  ASSERT_NE(pController, nullptr);

  // Builds scale, then rotation, then translation in row-vector order S * R * T. This is the frame
  // matrix the keys should produce.
  auto Expected = [&](float fAngle, float fScale) {
    D3DXMATRIX mS, mR, mT;
    D3DXMatrixScaling(&mS, fScale, fScale, fScale);
    mR = RotationAboutY(fAngle);
    D3DXMatrixTranslation(&mT, 7, 8, 9);  // no position keys: the frame keeps its own
    return mS * mR * mT;
  };
  // Compares all 16 elements within 1e-5 and streams the flat index of any element that differs.
  auto ExpectFrame = [&](const D3DXMATRIX& m) {
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(pRoot->TransformationMatrix.m[i / 4][i % 4], m.m[i / 4][i % 4], 1e-5f) << i;
  };
  // 0.5 s is tick 50, halfway between the keys. The rotation is -45 degrees and the scale is 1 + 2
  // * 0.5 = 2.
  pController->AdvanceTime(0.5, nullptr);
  EXPECT_DOUBLE_EQ(pController->GetTime(), 0.5);
  ExpectFrame(Expected(-D3DX_PI / 4, 2.0f));
  // The total is now 0.99999 s, a fraction of 0.99999. The angle is -90 * 0.99999 degrees and the
  // scale is 1 + 2 * 0.99999 = 2.99998.
  pController->AdvanceTime(0.49999, nullptr);
  ExpectFrame(Expected(-D3DX_PI / 2 * 0.99999f, 2.99998f));
  pController->AdvanceTime(0.25001, nullptr);  // 1.25 s: a quarter into the second loop
  // The loop restarts at 1 s, so 0.25 into it gives -90 / 4 = -22.5 degrees (-pi/8) and a scale of
  // 1.5.
  ExpectFrame(Expected(-D3DX_PI / 8, 1.5f));
  // After a reset, the controller time reads exactly zero again.
  pController->ResetTime();
  EXPECT_EQ(pController->GetTime(), 0.0);
  pController->Release();
  D3DXFrameDestroy(pRoot, &alloc);
}
