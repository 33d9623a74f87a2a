// X-file reader: text, binary and MSZIP-compressed X files into a CPU scene of frames, meshes,
// materials, skin weights and animation sets, with names kept exactly as the file has them.
#pragma once

#include <string>
#include <vector>

#include "platform/D3D9Types.h"
#include "platform/D3DXMath.h"

namespace TolvekPlatform {

// A material of a mesh. Diffuse is the file's face colour, Specular and Emissive its colours
// with alpha 1, Ambient stays zero (the file has none).
struct SXFileMaterial {
  D3DMATERIAL9 MatD3D;
  std::string sTextureFilename;  // as the file writes it; empty without a texture
};

// The vertices one bone moves, with their weights, and the bone's offset matrix (mesh space to
// bone space).
struct SXFileSkinWeights {
  std::string sTransformNodeName;  // name of the frame that is the bone
  std::vector<DWORD> aVertexIndices;
  std::vector<float> aWeights;
  D3DXMATRIX mOffset;
};

struct SXFileSkinHeader {
  WORD nMaxSkinWeightsPerVertex;
  WORD nMaxSkinWeightsPerFace;
  WORD nBones;
};

// A mesh ready to be put into vertex and index buffers. Polygons are split into triangle fans
// (0, i, i + 1) with the file's winding; a file vertex used with different normals is split
// into several vertices. The file's vertices keep their indices; split copies follow them.
struct SXFileMesh {
  std::string sName;
  std::vector<D3DXVECTOR3> aPositions;
  std::vector<D3DXVECTOR3> aNormals;       // one per vertex, or empty when the file has none
  std::vector<D3DXVECTOR2> aTexCoords;     // one per vertex, or empty when the file has none
  std::vector<DWORD> aVertexToFileVertex;  // for each vertex, the file's vertex it copies
  DWORD nFileVertices;
  std::vector<DWORD> aIndices;         // three per triangle
  std::vector<DWORD> aAttributes;      // material id per triangle (0 without a material list)
  std::vector<DWORD> aTriangleToFace;  // for each triangle, the file's face it comes from
  DWORD nFileFaces;
  std::vector<SXFileMaterial> aMaterials;  // empty when the file gives no material list
  bool bHasSkinHeader;
  SXFileSkinHeader SkinHeader;
  std::vector<SXFileSkinWeights> aSkinWeights;  // bones in file order; indices refer to aPositions

  DWORD TriangleCount() const { return DWORD(aIndices.size() / 3); }
};

// A frame: name, local transformation (identity when the file gives none), meshes and children
// in file order.
struct SXFileFrame {
  std::string sName;
  D3DXMATRIX mTransform;
  std::vector<SXFileMesh> aMeshes;
  std::vector<SXFileFrame> aChildren;
};

struct SXFileRotationKey {
  DWORD dwTime;
  D3DXQUATERNION qValue;  // the file's (w, x, y, z) values, unchanged
};

struct SXFileVectorKey {
  DWORD dwTime;
  D3DXVECTOR3 vValue;
};

struct SXFileMatrixKey {
  DWORD dwTime;
  D3DXMATRIX mValue;
};

// The keys that animate one frame.
struct SXFileAnimation {
  std::string sFrameName;
  std::vector<SXFileRotationKey> aRotationKeys;
  std::vector<SXFileVectorKey> aScaleKeys;
  std::vector<SXFileVectorKey> aPositionKeys;
  std::vector<SXFileMatrixKey> aMatrixKeys;
};

struct SXFileAnimationSet {
  std::string sName;
  std::vector<SXFileAnimation> aAnimations;
};

// Everything a file holds. Top-level frames are the roots in file order; a top-level mesh
// that no frame references gets an unnamed root frame of its own (a referenced one appears
// only where it is referenced). Strings keep the file's bytes (the system code page).
struct SXFileScene {
  std::vector<SXFileFrame> aRootFrames;
  std::vector<SXFileAnimationSet> aAnimationSets;
  DWORD dwTicksPerSecond;  // 4800 when the file does not say
};

enum { XFILE_DEFAULT_TICKS_PER_SECOND = 4800 };

// Parses an X file held in memory. On failure returns false and explains in sError, naming
// sSourceName and the position (line and column of text, byte offset of binary data).
bool XFileParseMemory(const void* pData, size_t nSize, const std::string& sSourceName, SXFileScene& scene,
                      std::string& sError);

}  // namespace TolvekPlatform
