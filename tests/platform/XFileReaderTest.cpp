// X-file reader: the sample scene in every form, hand-written text, references, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "d3dx-core/XFileReader.h"
#include "tests/support/XFileWriter.h"

using namespace TolvekPlatform;

namespace {

// Any failure is reported along with the reader's message, but the scene still comes back so the
// test can go on. Its name defaults to "sample.x".
SXFileScene Parse(const std::string& sFile, const std::string& sName = "sample.x") {
  SXFileScene scene;
  std::string sError;
  EXPECT_TRUE(XFileParseMemory(sFile.data(), sFile.size(), sName, scene, sError)) << sError;
  return scene;
}

std::string ParseError(const std::string& sFile) {
  SXFileScene scene;
  std::string sError;
  EXPECT_FALSE(XFileParseMemory(sFile.data(), sFile.size(), "bad.x", scene, sError));
  // A failed parse must leave no partly built frames in the scene.
  EXPECT_TRUE(scene.aRootFrames.empty());
  return sError;
}

// Compares raw bits, so values only count as equal when they match exactly, not just within float
// tolerance.
bool SameBits(const void* p1, const void* p2, size_t n) { return std::memcmp(p1, p2, n) == 0; }

template <typename T>
bool SameVector(const std::vector<T>& a, const std::vector<T>& b) {
  // The empty case skips memcmp, because data() of an empty vector may be null.
  return a.size() == b.size() && (a.empty() || SameBits(a.data(), b.data(), a.size() * sizeof(T)));
}

void ExpectSameMesh(const SXFileMesh& a, const SXFileMesh& b) {
  SCOPED_TRACE(a.sName);
  EXPECT_EQ(a.sName, b.sName);
  EXPECT_TRUE(SameVector(a.aPositions, b.aPositions));
  EXPECT_TRUE(SameVector(a.aNormals, b.aNormals));
  EXPECT_TRUE(SameVector(a.aTexCoords, b.aTexCoords));
  EXPECT_EQ(a.aVertexToFileVertex, b.aVertexToFileVertex);
  EXPECT_EQ(a.aIndices, b.aIndices);
  EXPECT_EQ(a.aAttributes, b.aAttributes);
  EXPECT_EQ(a.aTriangleToFace, b.aTriangleToFace);
  EXPECT_EQ(a.nFileVertices, b.nFileVertices);
  EXPECT_EQ(a.nFileFaces, b.nFileFaces);
  ASSERT_EQ(a.aMaterials.size(), b.aMaterials.size());
  for (size_t i = 0; i < a.aMaterials.size(); ++i) {
    // Materials are compared as raw bytes, so every colour and the power must match exactly across
    // the forms.
    EXPECT_TRUE(SameBits(&a.aMaterials[i].MatD3D, &b.aMaterials[i].MatD3D, sizeof(D3DMATERIAL9)));
    EXPECT_EQ(a.aMaterials[i].sTextureFilename, b.aMaterials[i].sTextureFilename);
  }
  EXPECT_EQ(a.bHasSkinHeader, b.bHasSkinHeader);
  EXPECT_TRUE(SameBits(&a.SkinHeader, &b.SkinHeader, sizeof(SXFileSkinHeader)));
  ASSERT_EQ(a.aSkinWeights.size(), b.aSkinWeights.size());
  for (size_t i = 0; i < a.aSkinWeights.size(); ++i) {
    EXPECT_EQ(a.aSkinWeights[i].sTransformNodeName, b.aSkinWeights[i].sTransformNodeName);
    EXPECT_EQ(a.aSkinWeights[i].aVertexIndices, b.aSkinWeights[i].aVertexIndices);
    EXPECT_TRUE(SameVector(a.aSkinWeights[i].aWeights, b.aSkinWeights[i].aWeights));
    EXPECT_EQ(a.aSkinWeights[i].mOffset, b.aSkinWeights[i].mOffset);
  }
}

// Frames are compared recursively: meshes in order, then children in order. A size mismatch stops
// that level only.
void ExpectSameFrame(const SXFileFrame& a, const SXFileFrame& b) {
  SCOPED_TRACE(a.sName);
  EXPECT_EQ(a.sName, b.sName);
  EXPECT_EQ(a.mTransform, b.mTransform);
  ASSERT_EQ(a.aMeshes.size(), b.aMeshes.size());
  for (size_t i = 0; i < a.aMeshes.size(); ++i) ExpectSameMesh(a.aMeshes[i], b.aMeshes[i]);
  ASSERT_EQ(a.aChildren.size(), b.aChildren.size());
  for (size_t i = 0; i < a.aChildren.size(); ++i) ExpectSameFrame(a.aChildren[i], b.aChildren[i]);
}

void ExpectSameScene(const SXFileScene& a, const SXFileScene& b) {
  ASSERT_EQ(a.aRootFrames.size(), b.aRootFrames.size());
  for (size_t i = 0; i < a.aRootFrames.size(); ++i) ExpectSameFrame(a.aRootFrames[i], b.aRootFrames[i]);
  // The tick rate is checked after the frame trees and before the animation sets.
  EXPECT_EQ(a.dwTicksPerSecond, b.dwTicksPerSecond);
  ASSERT_EQ(a.aAnimationSets.size(), b.aAnimationSets.size());
  for (size_t i = 0; i < a.aAnimationSets.size(); ++i) {
    const SXFileAnimationSet &sa = a.aAnimationSets[i], &sb = b.aAnimationSets[i];
    EXPECT_EQ(sa.sName, sb.sName);
    ASSERT_EQ(sa.aAnimations.size(), sb.aAnimations.size());
    for (size_t j = 0; j < sa.aAnimations.size(); ++j) {
      const SXFileAnimation &aa = sa.aAnimations[j], &ab = sb.aAnimations[j];
      EXPECT_EQ(aa.sFrameName, ab.sFrameName);
      EXPECT_TRUE(SameVector(aa.aRotationKeys, ab.aRotationKeys));
      EXPECT_TRUE(SameVector(aa.aScaleKeys, ab.aScaleKeys));
      EXPECT_TRUE(SameVector(aa.aPositionKeys, ab.aPositionKeys));
      EXPECT_TRUE(SameVector(aa.aMatrixKeys, ab.aMatrixKeys));
    }
  }
}

void ExpectVec(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual) {
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
  EXPECT_FLOAT_EQ(expected.z, actual.z);
}

// Gives the IEEE bit pattern of a float as an integer. DeclData in the hand-written file stores
// its values as such integers.
uint32_t Bits(float f) {
  uint32_t d;
  std::memcpy(&d, &f, 4);
  return d;
}

}  // namespace

TEST(XFileReader, SampleSceneKeepsNamesTreeMeshesMaterialsSkinAndAnimation) {
  const SXFileScene scene = Parse(WriteXFile(SampleXScene(), EXFileForm::Text));

  // The sample has three top-level frames: Room, Bone1 (with child Bone2) and Skinned.
  ASSERT_EQ(3u, scene.aRootFrames.size());
  const SXFileFrame& room = scene.aRootFrames[0];
  EXPECT_EQ("Room", room.sName);
  // _41 and _43 are the translation row of the frame matrix, here x = 1 and z = 3.
  EXPECT_EQ(1.0f, room.mTransform._41);
  EXPECT_EQ(3.0f, room.mTransform._43);
  EXPECT_EQ("Bone1", scene.aRootFrames[1].sName);
  ASSERT_EQ(1u, scene.aRootFrames[1].aChildren.size());
  EXPECT_EQ("Bone2", scene.aRootFrames[1].aChildren[0].sName);
  EXPECT_EQ("Skinned", scene.aRootFrames[2].sName);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&scene.aRootFrames[2].mTransform));

  // A quad in one polygon becomes the fan (0 1 2) (0 2 3).
  ASSERT_EQ(1u, room.aMeshes.size());
  const SXFileMesh& floor = room.aMeshes[0];
  EXPECT_EQ("Floor_WALL", floor.sName);
  // A four-corner polygon (0 1 2 3) becomes two triangles, giving six indices.
  EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 0, 2, 3}), floor.aIndices);
  // When the file gives no normals or texture coordinates, the arrays stay empty; nothing is
  // generated.
  EXPECT_TRUE(floor.aNormals.empty());
  EXPECT_TRUE(floor.aTexCoords.empty());
  ASSERT_EQ(1u, floor.aMaterials.size());
  EXPECT_EQ("Floor.dds", floor.aMaterials[0].sTextureFilename);

  ASSERT_EQ(1u, room.aChildren.size());
  const SXFileFrame& valve = room.aChildren[0];
  EXPECT_EQ("Valve", valve.sName);
  EXPECT_NEAR(-1.0f, valve.mTransform._13, 1e-6f);
  ASSERT_EQ(1u, valve.aMeshes.size());
  const SXFileMesh& wheel = valve.aMeshes[0];
  EXPECT_EQ("ValveWheel", wheel.sName);
  // The counts as written in the file: 5 vertices and 2 faces. After splitting, the mesh has six
  // vertices and three triangles.
  EXPECT_EQ(5u, wheel.nFileVertices);
  EXPECT_EQ(2u, wheel.nFileFaces);
  // Vertex 1 carries another normal in the triangle, so it is copied to vertex 5.
  EXPECT_EQ((std::vector<DWORD>{0, 3, 2, 0, 2, 1, 5, 2, 4}), wheel.aIndices);
  // The copy at index 5 maps back to file vertex 1. That is why position 5 equals file vertex 1's
  // position (1,0,0) while its normal differs.
  EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 3, 4, 1}), wheel.aVertexToFileVertex);
  EXPECT_EQ((std::vector<DWORD>{0, 0, 1}), wheel.aTriangleToFace);
  // Both fan triangles of face 0 keep face 0's material 0. The triangle of face 1 uses material 1.
  EXPECT_EQ((std::vector<DWORD>{0, 0, 1}), wheel.aAttributes);
  ASSERT_EQ(6u, wheel.aPositions.size());
  ExpectVec(D3DXVECTOR3(1, 0, 0), wheel.aPositions[5]);
  ASSERT_EQ(6u, wheel.aNormals.size());
  ExpectVec(D3DXVECTOR3(0, 0, -1), wheel.aNormals[1]);
  ExpectVec(D3DXVECTOR3(0.6f, 0, -0.8f), wheel.aNormals[5]);
  ExpectVec(D3DXVECTOR3(0.6f, 0, -0.8f), wheel.aNormals[4]);
  ASSERT_EQ(6u, wheel.aTexCoords.size());
  EXPECT_EQ(D3DXVECTOR2(1, 1), wheel.aTexCoords[5]);
  ASSERT_EQ(2u, wheel.aMaterials.size());
  // The first material is written inline without a texture, so its file name is empty.
  EXPECT_EQ("", wheel.aMaterials[0].sTextureFilename);
  EXPECT_EQ(5.0f, wheel.aMaterials[0].MatD3D.Power);
  // The second material is the top-level "Brass", reached by reference.
  const D3DMATERIAL9& brass = wheel.aMaterials[1].MatD3D;
  EXPECT_EQ("Brass.dds", wheel.aMaterials[1].sTextureFilename);
  EXPECT_FLOAT_EQ(0.6f, brass.Diffuse.g);
  EXPECT_FLOAT_EQ(0.5f, brass.Diffuse.a);
  EXPECT_FLOAT_EQ(20.0f, brass.Power);
  EXPECT_FLOAT_EQ(0.5f, brass.Specular.b);
  EXPECT_FLOAT_EQ(0.3f, brass.Emissive.b);
  EXPECT_EQ(1.0f, brass.Emissive.a);
  EXPECT_EQ(0.0f, brass.Ambient.r);

  ASSERT_EQ(1u, scene.aRootFrames[2].aMeshes.size());
  const SXFileMesh& pipe = scene.aRootFrames[2].aMeshes[0];
  EXPECT_EQ("Pipe", pipe.sName);
  ASSERT_TRUE(pipe.bHasSkinHeader);
  // The Pipe mesh declares at most two bone weights per vertex and three per face, over two bones.
  EXPECT_EQ(2, pipe.SkinHeader.nMaxSkinWeightsPerVertex);
  EXPECT_EQ(3, pipe.SkinHeader.nMaxSkinWeightsPerFace);
  EXPECT_EQ(2, pipe.SkinHeader.nBones);
  ASSERT_EQ(2u, pipe.aSkinWeights.size());
  EXPECT_EQ("Bone1", pipe.aSkinWeights[0].sTransformNodeName);
  EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 3}), pipe.aSkinWeights[0].aVertexIndices);
  // Bone1 weighs vertices 0 and 1 fully and vertices 2 and 3 by half.
  EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 0.5f, 0.5f}), pipe.aSkinWeights[0].aWeights);
  EXPECT_EQ("Bone2", pipe.aSkinWeights[1].sTransformNodeName);
  EXPECT_EQ(-1.0f, pipe.aSkinWeights[1].mOffset._42);

  EXPECT_EQ(480u, scene.dwTicksPerSecond);
  ASSERT_EQ(1u, scene.aAnimationSets.size());
  EXPECT_EQ("Open", scene.aAnimationSets[0].sName);
  ASSERT_EQ(1u, scene.aAnimationSets[0].aAnimations.size());
  const SXFileAnimation& open = scene.aAnimationSets[0].aAnimations[0];
  EXPECT_EQ("Valve", open.sFrameName);
  ASSERT_EQ(2u, open.aRotationKeys.size());
  // At 480 ticks per second, time 480 is one second into the animation.
  EXPECT_EQ(480u, open.aRotationKeys[1].dwTime);
  // The file stores (w, x, y, z).
  EXPECT_FLOAT_EQ(0.7071068f, open.aRotationKeys[1].qValue.w);
  EXPECT_FLOAT_EQ(0.7071068f, open.aRotationKeys[1].qValue.y);
  EXPECT_EQ(0.0f, open.aRotationKeys[1].qValue.x);
  ASSERT_EQ(2u, open.aScaleKeys.size());
  ExpectVec(D3DXVECTOR3(2, 2, 2), open.aScaleKeys[1].vValue);
  ASSERT_EQ(3u, open.aPositionKeys.size());
  // Three position keys, the middle one at tick 240, half a second in.
  EXPECT_EQ(240u, open.aPositionKeys[1].dwTime);
  ExpectVec(D3DXVECTOR3(0, 1, 0), open.aPositionKeys[1].vValue);
  ASSERT_EQ(1u, open.aMatrixKeys.size());
  EXPECT_EQ(5.0f, open.aMatrixKeys[0].mValue._42);
}

TEST(XFileReader, BinaryAndCompressedFormsLoadToTheSameScene) {
  const SXFileScene text = Parse(WriteXFile(SampleXScene(), EXFileForm::Text));
  // The text form is the reference; every other form must give a scene that matches it bit for
  // bit.
  for (EXFileForm eForm : {EXFileForm::Binary, EXFileForm::TextCompressed, EXFileForm::BinaryCompressed}) {
    SCOPED_TRACE(int(eForm));
    ExpectSameScene(text, Parse(WriteXFile(SampleXScene(), eForm)));
  }
}

TEST(XFileReader, CompressedBlocksContinueThePreviousWindow) {
  // A mesh large enough for several 32 KiB blocks, with repeated text that deflate finds again
  // across block boundaries.
  std::vector<D3DXVECTOR3> aPositions;
  std::vector<std::vector<uint32_t>> aFaces;
  // z = i makes every position different, while x and y repeat every 7 and 5 steps. Each face
  // (i-2, i-1, i) joins three consecutive vertices, giving 2998 triangles from 3000 positions.
  for (uint32_t i = 0; i < 3000; ++i) {
    aPositions.push_back(D3DXVECTOR3(float(i % 7), float(i % 5) * 0.5f, float(i)));
    if (i >= 2) aFaces.push_back({i - 2, i - 1, i});
  }
  SXObject frame = XFrame("Big", D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  frame.Child(XMesh("Hull", aPositions, aFaces));
  const std::string sText = WriteXFile({frame}, EXFileForm::Text);
  // The text must exceed two 32 KiB blocks, so compression spans at least three blocks.
  ASSERT_GT(sText.size(), 2u * 32768u);
  const SXFileScene plain = Parse(sText);
  ExpectSameScene(plain, Parse(WriteXFile({frame}, EXFileForm::TextCompressed)));
  ExpectSameScene(plain, Parse(WriteXFile({frame}, EXFileForm::BinaryCompressed)));
  // 2998 triangles of three indices each.
  EXPECT_EQ(2998u * 3u, plain.aRootFrames[0].aMeshes[0].aIndices.size());
}

TEST(XFileReader, HandWrittenTextWithCommentsReferencesAndDefaults) {
  const float fHalf = 0.5f, fOne = 1.0f, fZero = 0.0f;
  // Five values per vertex: normal (0,0,1) and texture coordinate (0.5,1). Three copies fill the
  // 15 values, and the last copy drops its trailing comma.
  const std::string sDecl = std::to_string(Bits(fZero)) + "," + std::to_string(Bits(fZero)) + "," +
                            std::to_string(Bits(fOne)) + "," + std::to_string(Bits(fHalf)) + "," +
                            std::to_string(Bits(fOne)) + ",";
  // The header asks for 64-bit floats. Under the D3D9 declaration numbering, the DeclData elements
  // (type 2, usage 3) and (type 1, usage 5) are a three-float normal and a two-float texture
  // coordinate.
  const std::string sFile =
      "xof 0302txt 0064\n"
      "# a comment\n"
      "Mesh Shared_box01 { // a mesh defined once and used by reference\n"
      "  3; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;;\n"
      "  1; 3; 0, 2, 1;;\n"
      "  DeclData {\n"
      "    2; 2; 0; 3; 0;, 1; 0; 5; 0;;\n"
      "    15; " +
      sDecl + sDecl + sDecl.substr(0, sDecl.size() - 1) +
      ";\n"
      "  }\n"
      "}\n"
      "Frame 12Pumps {\n"
      "  { Shared_box01 }\n"
      "  Frame { }\n"
      "}\n"
      "Mesh Loose { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; }\n"
      "AnimationSet { Animation { { 12Pumps } AnimationKey { 2; 1; 10; 3; 1.5; -2; 1.#QNAN0;;; }\n"
      "  AnimationKey { 3; 1; 0; 16; 1;0;0;0; 0;1;0;0; 0;0;1;0; 7;8;9;1;;; } } }\n";
  const SXFileScene scene = Parse(sFile);
  // The file has no tick rate of its own, and the reader then uses 4800 ticks per second.
  EXPECT_EQ(4800u, scene.dwTicksPerSecond);
  ASSERT_EQ(2u, scene.aRootFrames.size());
  const SXFileFrame& pumps = scene.aRootFrames[0];
  EXPECT_EQ("12Pumps", pumps.sName);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&pumps.mTransform));
  ASSERT_EQ(1u, pumps.aChildren.size());
  // The inner "Frame { }" has no name and comes in as an empty name.
  EXPECT_EQ("", pumps.aChildren[0].sName);
  ASSERT_EQ(1u, pumps.aMeshes.size());
  // The mesh inside 12Pumps is the top-level Shared_box01, taken in by the reference "{
  // Shared_box01 }". The top-level mesh itself is not counted as a separate root frame.
  const SXFileMesh& shared = pumps.aMeshes[0];
  EXPECT_EQ("Shared_box01", shared.sName);
  EXPECT_EQ((std::vector<DWORD>{0, 2, 1}), shared.aIndices);
  // With no material list, each face gets attribute 0 and the material list stays empty.
  EXPECT_EQ((std::vector<DWORD>{0}), shared.aAttributes);
  EXPECT_TRUE(shared.aMaterials.empty());
  ASSERT_EQ(3u, shared.aNormals.size());
  // Normals and texture coordinates come from the DeclData values, one set for each of the three
  // vertices.
  ExpectVec(D3DXVECTOR3(0, 0, 1), shared.aNormals[2]);
  ASSERT_EQ(3u, shared.aTexCoords.size());
  EXPECT_EQ(D3DXVECTOR2(0.5f, 1.0f), shared.aTexCoords[1]);

  // A mesh outside any frame gets an unnamed frame of its own.
  EXPECT_EQ("", scene.aRootFrames[1].sName);
  ASSERT_EQ(1u, scene.aRootFrames[1].aMeshes.size());
  EXPECT_EQ("Loose", scene.aRootFrames[1].aMeshes[0].sName);

  ASSERT_EQ(1u, scene.aAnimationSets.size());
  // The frame reference inside Animation names the frame that the animation drives.
  const SXFileAnimation& animation = scene.aAnimationSets[0].aAnimations.at(0);
  EXPECT_EQ("12Pumps", animation.sFrameName);
  ASSERT_EQ(1u, animation.aPositionKeys.size());
  EXPECT_EQ(10u, animation.aPositionKeys[0].dwTime);
  // The key has type 2, so it lands among the position keys. The test expects its third value,
  // written 1.#QNAN0, to read as 0.
  ExpectVec(D3DXVECTOR3(1.5f, -2, 0), animation.aPositionKeys[0].vValue);
  // Matrix keys marked with type 3, as older writers do.
  ASSERT_EQ(1u, animation.aMatrixKeys.size());
  EXPECT_EQ(8.0f, animation.aMatrixKeys[0].mValue._42);
}

TEST(XFileReader, DamagedFilesFailWithFileAndPosition) {
  const std::string kText = "xof 0303txt 0032\n";
  struct SCase {
    const char* szName;
    std::string sFile;
    const char* szExpected;
  };
  // Byte 16 is the first byte after the 16-byte header. Setting it to 99 must give an error that
  // names this byte and this value.
  std::string sBinaryBadToken = WriteXFile({SXObject("Frame", "A")}, EXFileForm::Binary, false);
  sBinaryBadToken[16] = 99;
  std::string sBadSignature = WriteXFile(SampleXScene(), EXFileForm::TextCompressed);
  // Damages a byte in the compressed part. The reader must then report a block without its
  // signature.
  sBadSignature[16 + 4 + 4] = 'X';
  std::string sBadSize = WriteXFile(SampleXScene(), EXFileForm::TextCompressed);
  // Adds one to the first byte after the header of the compressed form. The expected error is the
  // mismatch with what the file declares.
  sBadSize[16] = char(sBadSize[16] + 1);
  const SCase aCases[] = {
      {"not an X file", "hello world, this is not a mesh", "does not begin with \"xof \""},
      {"unknown format", "xof 0303zip 0032 Frame {}", "unknown format"},
      {"unknown float size", "xof 0303txt 0016", "float size"},
      {"unclosed object", kText + "Frame Room {\n  Frame Valve {\n",
       "bad.x: line 3, column 3: 'Frame Valve' is never closed"},
      {"face beyond the vertices", kText + "Mesh M {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3; 0,1,7;;\n}\n",
       "bad.x: line 2, column 1: Mesh 'M': face 0 refers to vertex 7 of 3"},
      {"face of two vertices", kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2; 0,1, 5;; }",
       "face 0 has 2 indices (at least 3"},
      {"vertex count beyond the data", kText + "Mesh M { 4000000000; 0;0;0;; 0;; }", "only 4 values follow"},
      // strtod's other forms are not numbers of the format.
      {"count that is not a number", kText + "Mesh M { +nan; 0;0;0;; 0;; }",
       "line 2, column 14: expected '{' to open '+nan'"},
      {"count that is infinite", kText + "Mesh M { +inf; 0;0;0;; 0;; }", "expected '{' to open '+inf'"},
      {"count in hexadecimal", kText + "Mesh M { 0x3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }",
       "expected '{' to open '0x3'"},
      {"unknown reference", kText + "Frame F { { Nope } }",
       "line 2, column 11: reference to the unknown object 'Nope'"},
      {"missing materials",
       kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 2; 1; 1;; } }",
       "the list names 2 materials but holds 0"},
      {"material index beyond the list",
       kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshMaterialList { 1; 1; 4;; } }",
       "face 0 uses material 4 of 1"},
      {"normals for other faces",
       kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshNormals { 1; 0;0;1;; 2; "
               "3;0,0,0;,3;0,0,0;; } }",
       "normals are given for 2 faces, the mesh has 1"},
      {"texture coordinates for other vertices",
       kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
       "2 texture coordinates for 3 vertices"},
      {"skin weight beyond the vertices",
       kText + "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; SkinWeights { \"B\"; 1; 3; 1.0; "
               "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; } }",
       "bone 'B' weights vertex 3 of 3"},
      {"animation key of the wrong size",
       kText + "AnimationSet { Animation { AnimationKey { 0; 1; 0; 3; 1;0;0;, 0;0;0;;; } } }",
       "key 0 has 3 values, 4 expected"},
      {"string where a number belongs", kText + "Frame F { FrameTransformMatrix { \"one\"; } }",
       "expected a number for the frame matrix"},
      {"unclosed string", kText + "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.dds; } }",
       "never closed with '\"'"},
      {"unknown binary token", sBinaryBadToken, "bad.x: byte 16: unknown binary token 99"},
      {"compressed block without signature", sBadSignature, "lacks its 'CK' signature"},
      {"compressed size that does not match", sBadSize, "the file declares"},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szName);
    const std::string sError = ParseError(c.sFile);
    // Every message must begin its location with the name given to the parser.
    EXPECT_NE(std::string::npos, sError.find("bad.x: ")) << sError;
    EXPECT_NE(std::string::npos, sError.find(c.szExpected)) << sError;
  }
}

TEST(XFileReader, EveryTruncationAndRandomDamageFailsCleanly) {
  // A fixed seed makes the random damage the same on every run.
  std::mt19937 random(1234);
  for (EXFileForm eForm : {EXFileForm::Text, EXFileForm::Binary, EXFileForm::BinaryCompressed}) {
    SCOPED_TRACE(int(eForm));
    const std::string sFile = WriteXFile(SampleXScene(), eForm);
    SXFileScene scene;
    std::string sError;
    // A cut between two top-level objects leaves a shorter valid file; any other cut fails,
    // and compressed data cut anywhere fails.
    size_t nFailures = 0;
    // Tries every prefix length, from empty to one byte short of the whole file.
    for (size_t n = 0; n < sFile.size(); ++n) {
      if (XFileParseMemory(sFile.data(), n, "cut.x", scene, sError)) {
        // Only compressed data must fail at every cut. The other forms may succeed where the cut
        // falls between top-level objects.
        ASSERT_NE(EXFileForm::BinaryCompressed, eForm) << "cut at " << n;
      } else {
        ++nFailures;
        ASSERT_NE(std::string::npos, sError.find("cut.x")) << sError;
      }
    }
    // Successes at cuts between objects must stay rare: more than nine cuts in ten must fail.
    EXPECT_GT(nFailures, sFile.size() * 9 / 10);
    // For the non-text forms, losing just the last byte must also fail.
    if (eForm != EXFileForm::Text) {
      EXPECT_FALSE(XFileParseMemory(sFile.data(), sFile.size() - 1, "cut.x", scene, sError));
    }
    for (int i = 0; i < 2000; ++i) {
      std::string sDamaged = sFile;
      // Three random bytes are overwritten, never in the 16-byte header, so the damage reaches the
      // body.
      for (int k = 0; k < 3; ++k) sDamaged[16 + random() % (sDamaged.size() - 16)] = char(random());
      if (!XFileParseMemory(sDamaged.data(), sDamaged.size(), "damaged.x", scene, sError)) {
        // Damage may land where the file still parses. A failure, though, must always explain
        // itself.
        ASSERT_FALSE(sError.empty());
      }
    }
  }
}
