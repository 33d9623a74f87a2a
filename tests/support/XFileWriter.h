// XFileWriter: builds X files in code for tests, as text, binary or MSZIP-compressed data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/D3DXMath.h"

// One data object of an X file: template identifier, optional name, and its content in order
// (groups of integers, groups of floats, strings, nested objects and references).
struct SXObject {
  enum EItem { ITEM_INTEGERS, ITEM_FLOATS, ITEM_STRING, ITEM_OBJECT, ITEM_REFERENCE };
  struct SItem {
    EItem eKind;
    std::vector<uint32_t> aIntegers;
    std::vector<float> aFloats;
    std::string sText;              // string value, or the name a reference points to
    std::vector<SXObject> aObject;  // the nested object (one element)
  };

  std::string sTemplate;
  std::string sName;
  std::vector<SItem> aItems;

  SXObject() = default;
  SXObject(std::string sTemplateName, std::string sObjectName = std::string());

  SXObject& Integers(std::vector<uint32_t> aValues);
  SXObject& Floats(std::vector<float> aValues);
  SXObject& String(std::string sValue);
  SXObject& Child(SXObject child);
  SXObject& Reference(std::string sObjectName);
};

enum class EXFileForm { Text, Binary, TextCompressed, BinaryCompressed };

// The complete file. With bTemplates, a few template declarations come first (readers skip them).
std::string WriteXFile(const std::vector<SXObject>& aTopLevel, EXFileForm eForm, bool bTemplates = true);

// Builders of the standard templates.
SXObject XFrame(const std::string& sName, const D3DXMATRIX& mTransform);
// A mesh with its polygons (three or more vertex indices each).
SXObject XMesh(const std::string& sName, const std::vector<D3DXVECTOR3>& aPositions,
               const std::vector<std::vector<uint32_t>>& aFaces);
SXObject XMeshNormals(const std::vector<D3DXVECTOR3>& aNormals,
                      const std::vector<std::vector<uint32_t>>& aFaces);
SXObject XMeshTextureCoords(const std::vector<D3DXVECTOR2>& aCoords);
// Add the materials with Child (inline) or Reference (defined elsewhere).
SXObject XMeshMaterialList(uint32_t nMaterials, const std::vector<uint32_t>& aFaceMaterials);
SXObject XMaterial(const std::string& sName, const D3DCOLORVALUE& diffuse, float fPower,
                   const D3DXVECTOR3& vSpecular, const D3DXVECTOR3& vEmissive,
                   const std::string& sTexture = std::string());
SXObject XSkinMeshHeader(uint32_t nPerVertex, uint32_t nPerFace, uint32_t nBones);
SXObject XSkinWeights(const std::string& sBone, const std::vector<uint32_t>& aVertices,
                      const std::vector<float>& aWeights, const D3DXMATRIX& mOffset);
// Key type 0 rotation (w, x, y, z), 1 scale, 2 position, 4 matrix; one value list per time.
SXObject XAnimationKey(uint32_t nKeyType, const std::vector<std::pair<uint32_t, std::vector<float>>>& aKeys);
SXObject XAnimTicksPerSecond(uint32_t nTicks);

// A small scene that uses every part of the format the reader keeps:
// - frame "Room" (translated by (1, 2, 3)) holding mesh "Floor_WALL" (a quad in one polygon,
//   texture "Floor.dds") and child frame "Valve" (rotated a quarter turn about y) holding
//   mesh "ValveWheel" (a quad and a triangle; per-corner normals that split one vertex;
//   texture coordinates; two materials, the second "Brass" defined at top level and referenced,
//   texture "Brass.dds"; an unknown object the reader skips);
// - frame "Bone1" with child frame "Bone2", and frame "Skinned" holding mesh "Pipe" (four
//   vertices, two triangles, a skin header and weights for both bones with offset matrices);
// - animation set "Open" animating "Valve" with rotation, scale, position and matrix keys;
//   480 ticks per second.
std::vector<SXObject> SampleXScene();
