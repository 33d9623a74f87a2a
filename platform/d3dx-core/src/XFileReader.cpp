// X-file reader: the standard templates (frames, meshes, normals, texture coordinates, materials,
// skin weights, animation sets) interpreted from the object tree into an SXFileScene.
#include "d3dx-core/XFileReader.h"

#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "XFileSyntax.h"
#include "d3dx-core/VertexFormat.h"
#include "platform/D3D9States.h"

namespace TolvekPlatform {

namespace {

// Compares the node's template name with szTemplate ignoring ASCII case, so "frame" and "FRAME"
// both match "Frame". A length mismatch returns false before any character is compared.
bool IsTemplate(const SXFileNode& node, const char* szTemplate) {
  const std::string& s = node.sTemplate;
  if (s.size() != std::strlen(szTemplate)) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) !=
        std::tolower(static_cast<unsigned char>(szTemplate[i]))) {
      return false;
    }
  }
  return true;
}

// Frames without a FrameTransformMatrix child and the root frames made for top-level meshes keep
// this identity matrix.
D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Reads an object's data values in order, failing with the object's name and position.
class CValueCursor {
 public:
  // Holds references to the document and node, so both must outlive the cursor. Reading starts at
  // the node's first value.
  CValueCursor(const CXFileDocument& doc, const SXFileNode& node) : m_doc(doc), m_node(node) {}

  // Throws through the document's Fail and never returns. The message is prefixed with the
  // template and, when present, the quoted object name, as in: Mesh 'body': the data ends before a
  // vertex.
  [[noreturn]] void Fail(const std::string& sReason) const {
    std::string sObject = m_node.sTemplate;
    if (!m_node.sName.empty()) sObject += " '" + m_node.sName + "'";
    m_doc.Fail(m_node.nOffset, sObject + ": " + sReason);
  }

  // m_nNext never passes the value count, because Take checks before it advances.
  size_t Remaining() const { return m_node.aValues.size() - m_nNext; }

  // Returns the next value and advances. szWhat only names the value in the failure message.
  const SXFileValue& Take(const char* szWhat) {
    if (m_nNext >= m_node.aValues.size()) Fail(std::string("the data ends before ") + szWhat);
    return m_node.aValues[m_nNext++];
  }

  // Accepts only a numeric value that is marked integer and lies in 0..4294967295. Strings, values
  // written with a point or exponent, and negatives fail instead of being truncated.
  DWORD Dword(const char* szWhat) {
    const SXFileValue& v = Take(szWhat);
    if (v.iString >= 0 || !v.bInteger || v.dNumber < 0 || v.dNumber > 4294967295.0) {
      Fail(std::string("expected a whole number for ") + szWhat);
    }
    return DWORD(v.dNumber);
  }

  // A count of items of nValuesPerItem values each, checked against the data that is left.
  DWORD Count(const char* szWhat, size_t nValuesPerItem) {
    // A factor of 0 skips the check, for counts whose items are not plain values. Otherwise, for
    // example, 10 vertices of 3 values each need 30 remaining values; with 29 left this fails
    // before anything is allocated. The product is formed in size_t.
    const DWORD n = Dword(szWhat);
    if (nValuesPerItem > 0 && size_t(n) * nValuesPerItem > Remaining()) {
      Fail(std::string(szWhat) + " is " + std::to_string(n) + ", but only " + std::to_string(Remaining()) +
           " values follow");
    }
    return n;
  }

  // Integers are accepted as well as floats; only strings fail. The stored double is narrowed to
  // float.
  float Float(const char* szWhat) {
    const SXFileValue& v = Take(szWhat);
    if (v.iString >= 0) Fail(std::string("expected a number for ") + szWhat + ", found a string");
    return float(v.dNumber);
  }

  // The value holds an index into the node's string table rather than the text itself.
  std::string String(const char* szWhat) {
    const SXFileValue& v = Take(szWhat);
    if (v.iString < 0) Fail(std::string("expected a string for ") + szWhat);
    return m_node.aStrings[v.iString];
  }

  // Reads 16 floats in order into _11, _12, ... _44, so the file's matrix is taken row by row.
  D3DXMATRIX Matrix(const char* szWhat) {
    D3DXMATRIX m;
    for (int i = 0; i < 16; ++i) (&m._11)[i] = Float(szWhat);
    return m;
  }

 private:
  const CXFileDocument& m_doc;
  const SXFileNode& m_node;
  // Index of the next value to take; each cursor reads its node once, from the start.
  size_t m_nNext = 0;
};

// Reinterprets a DeclData word as the float with the same bits. memcpy avoids reading a DWORD
// through a float pointer.
float FloatFromBits(DWORD dwBits) {
  float f;
  std::memcpy(&f, &dwBits, sizeof(f));
  return f;
}

// Polygons of a mesh (or of its normals): the index lists one after another.
struct SPolygons {
  std::vector<DWORD> aStart;  // aStart[f] .. aStart[f + 1] - 1 index into aIndices
  std::vector<DWORD> aIndices;
  // Corner count of face f; needs f + 1 < aStart.size(). For faces of 3 and 4 corners aStart is
  // {0, 3, 7}, so Size(1) is 7 - 3 = 4.
  DWORD Size(DWORD f) const { return aStart[f + 1] - aStart[f]; }
};

// Reads nFaces polygons, each a count followed by that many indices below nTargets. A face with
// fewer than 3 corners fails. aStart begins with 0 and gains one end offset per face, so it holds
// nFaces + 1 entries.
SPolygons ReadPolygons(CValueCursor& c, DWORD nFaces, DWORD nTargets, const char* szTargets) {
  SPolygons polygons;
  polygons.aStart.reserve(size_t(nFaces) + 1);
  polygons.aStart.push_back(0);
  for (DWORD f = 0; f < nFaces; ++f) {
    // A factor of 1 makes sure the face's n indices are still present before the loop reads them.
    const DWORD n = c.Count("the index count of a face", 1);
    if (n < 3)
      c.Fail("face " + std::to_string(f) + " has " + std::to_string(n) + " indices (at least 3 are needed)");
    for (DWORD k = 0; k < n; ++k) {
      const DWORD i = c.Dword("a face index");
      if (i >= nTargets) {
        c.Fail("face " + std::to_string(f) + " refers to " + szTargets + " " + std::to_string(i) + " of " +
               std::to_string(nTargets));
      }
      polygons.aIndices.push_back(i);
    }
    polygons.aStart.push_back(DWORD(polygons.aIndices.size()));
  }
  return polygons;
}

class CSceneBuilder {
 public:
  explicit CSceneBuilder(const CXFileDocument& doc) : m_doc(doc) {}

  void Build(SXFileScene& scene) {
    // The first pass records every named object and every referenced name in the whole tree. This
    // lets a reference point at an object defined later in the file, and lets top-level meshes
    // used elsewhere be recognised.
    for (const auto& pNode : m_doc.TopLevel()) Register(*pNode);
    // The default holds unless an AnimTicksPerSecond object follows; a later one overwrites an
    // earlier one. Top-level objects of other templates are ignored.
    scene.dwTicksPerSecond = XFILE_DEFAULT_TICKS_PER_SECOND;
    for (const auto& pNode : m_doc.TopLevel()) {
      const SXFileNode& node = *pNode;
      if (IsTemplate(node, "Frame")) {
        scene.aRootFrames.push_back(BuildFrame(node));
      } else if (IsTemplate(node, "Mesh")) {
        if (!node.sName.empty() && m_referenced.count(node.sName)) continue;  // placed by its references
        // A top-level mesh that nothing references gets its own root frame with an identity
        // transform.
        SXFileFrame frame;
        frame.mTransform = Identity();
        frame.aMeshes.push_back(BuildMesh(node));
        scene.aRootFrames.push_back(std::move(frame));
      } else if (IsTemplate(node, "AnimationSet")) {
        scene.aAnimationSets.push_back(BuildAnimationSet(node));
      } else if (IsTemplate(node, "Animation")) {
        // Every top-level Animation outside an AnimationSet goes into one unnamed set, created
        // when the first such object is met.
        if (m_pLooseAnimations == nullptr) {
          scene.aAnimationSets.emplace_back();
          m_pLooseAnimations = &scene.aAnimationSets.back();
        }
        m_pLooseAnimations->aAnimations.push_back(BuildAnimation(node));
      } else if (IsTemplate(node, "AnimTicksPerSecond")) {
        CValueCursor c(m_doc, node);
        scene.dwTicksPerSecond = c.Dword("the ticks per second");
        if (scene.dwTicksPerSecond == 0) c.Fail("the ticks per second must not be 0");
      }
    }
  }

 private:
  // Recurses through nested objects only, so the depth equals the tree depth that the parser
  // limits. A child without a node adds its reference name to m_referenced.
  void Register(const SXFileNode& node) {
    if (!node.sName.empty()) m_named.emplace(node.sName, &node);  // the first of a name wins
    for (const SXFileChild& child : node.aChildren) {
      if (child.pNode) {
        Register(*child.pNode);
      } else if (!child.sReference.empty()) {
        m_referenced.insert(child.sReference);
      }
    }
  }

  // The object a child stands for: the nested object, or the one its reference names.
  const SXFileNode& Resolve(const SXFileChild& child) const {
    if (child.pNode) return *child.pNode;
    const auto it = m_named.find(child.sReference);
    // An unknown name fails at the reference's own offset. A child with neither node nor reference
    // never gets here, because callers skip such children first.
    if (it == m_named.end())
      m_doc.Fail(child.nOffset, "reference to the unknown object '" + child.sReference + "'");
    return *it->second;
  }

  // The transform comes from the last FrameTransformMatrix child, or stays identity if there is
  // none. Each Mesh child, nested or referenced, is added, and so is each nested child frame.
  SXFileFrame BuildFrame(const SXFileNode& node) {
    SXFileFrame frame;
    frame.sName = node.sName;
    frame.mTransform = Identity();
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode && child.sReference.empty()) continue;
      const SXFileNode& sub = Resolve(child);
      if (IsTemplate(sub, "FrameTransformMatrix")) {
        CValueCursor c(m_doc, sub);
        frame.mTransform = c.Matrix("the frame matrix");
      } else if (IsTemplate(sub, "Mesh")) {
        frame.aMeshes.push_back(BuildMesh(sub));
      } else if (IsTemplate(sub, "Frame") && child.pNode) {
        frame.aChildren.push_back(BuildFrame(sub));
      }
    }
    return frame;
  }

  // Reads positions and polygons, then gathers optional normals, texture coordinates, materials,
  // skin header and bone weights from the children. BuildVertices then splits vertices and
  // triangulates. ExpandSkin must run after it, because it reads the copies and
  // aVertexToFileVertex that BuildVertices creates.
  SXFileMesh BuildMesh(const SXFileNode& node) {
    CValueCursor c(m_doc, node);
    SXFileMesh mesh;
    mesh.sName = node.sName;
    mesh.bHasSkinHeader = false;
    mesh.SkinHeader = SXFileSkinHeader{0, 0, 0};
    // Each vertex takes 3 values, and each face takes at least 4 (a count and three indices); the
    // factors check exactly these minimums.
    const DWORD nVertices = c.Count("the vertex count", 3);
    std::vector<D3DXVECTOR3> aFilePositions(nVertices);
    for (D3DXVECTOR3& v : aFilePositions) {
      v.x = c.Float("a vertex");
      v.y = c.Float("a vertex");
      v.z = c.Float("a vertex");
    }
    const DWORD nFaces = c.Count("the face count", 4);
    const SPolygons faces = ReadPolygons(c, nFaces, nVertices, "vertex");
    mesh.nFileVertices = nVertices;
    mesh.nFileFaces = nFaces;

    std::vector<D3DXVECTOR3> aNormals;  // indexed by aNormalIndices, corner by corner
    std::vector<DWORD> aNormalIndices;
    std::vector<D3DXVECTOR2> aTexCoords;
    // Faces use material 0 when no MeshMaterialList child is present.
    std::vector<DWORD> aFaceMaterials(nFaces, 0);
    std::vector<SXFileSkinWeights> aFileSkin;
    bool bDeclNormals = false, bDeclTexCoords = false;
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode && child.sReference.empty()) continue;
      const SXFileNode& sub = Resolve(child);
      if (IsTemplate(sub, "MeshNormals")) {
        ReadNormals(sub, faces, aNormals, aNormalIndices);
        // Normals from MeshNormals take precedence. Clearing the flag stops a later DeclData from
        // replacing them, while a MeshNormals after a DeclData replaces the DeclData normals.
        bDeclNormals = false;
      } else if (IsTemplate(sub, "MeshTextureCoords")) {
        ReadTexCoords(sub, nVertices, aTexCoords);
        bDeclTexCoords = false;
      } else if (IsTemplate(sub, "MeshMaterialList")) {
        ReadMaterialList(sub, nFaces, aFaceMaterials, mesh.aMaterials);
      } else if (IsTemplate(sub, "XSkinMeshHeader")) {
        CValueCursor h(m_doc, sub);
        // Each header value is narrowed to WORD.
        mesh.SkinHeader.nMaxSkinWeightsPerVertex = WORD(h.Dword("the weights per vertex"));
        mesh.SkinHeader.nMaxSkinWeightsPerFace = WORD(h.Dword("the weights per face"));
        mesh.SkinHeader.nBones = WORD(h.Dword("the bone count"));
        mesh.bHasSkinHeader = true;
      } else if (IsTemplate(sub, "SkinWeights")) {
        // Each SkinWeights child adds one bone; its vertex indices are checked against the file
        // vertex count.
        aFileSkin.push_back(ReadSkinWeights(sub, nVertices));
      } else if (IsTemplate(sub, "DeclData")) {
        std::vector<D3DXVECTOR3> aDeclNormals;
        std::vector<D3DXVECTOR2> aDeclTexCoords;
        ReadDeclData(sub, nVertices, aDeclNormals, aDeclTexCoords);
        // DeclData normals are used only when no normals are present yet, or when the present ones
        // also came from DeclData, so of two DeclData children the later wins.
        if (!aDeclNormals.empty() && (aNormals.empty() || bDeclNormals)) {
          aNormals = std::move(aDeclNormals);
          // DeclData has one normal per file vertex, so the corner-to-normal list is the face
          // vertex list itself: corner c uses normal faces.aIndices[c].
          aNormalIndices = faces.aIndices;  // one normal per vertex
          bDeclNormals = true;
        }
        if (!aDeclTexCoords.empty() && (aTexCoords.empty() || bDeclTexCoords)) {
          aTexCoords = std::move(aDeclTexCoords);
          bDeclTexCoords = true;
        }
      }
    }

    BuildVertices(mesh, aFilePositions, faces, aNormals, aNormalIndices, aTexCoords, aFaceMaterials);
    ExpandSkin(mesh, aFileSkin);
    return mesh;
  }

  // Reads a normal table and per-face normal index lists. Both the face count and each face's
  // corner count must match the mesh, so aNormalIndices lines up corner for corner with
  // faces.aIndices; for example, a quad face needs exactly 4 normal indices.
  void ReadNormals(const SXFileNode& node, const SPolygons& faces, std::vector<D3DXVECTOR3>& aNormals,
                   std::vector<DWORD>& aNormalIndices) {
    CValueCursor c(m_doc, node);
    const DWORD nNormals = c.Count("the normal count", 3);
    aNormals.resize(nNormals);
    for (D3DXVECTOR3& n : aNormals) {
      n.x = c.Float("a normal");
      n.y = c.Float("a normal");
      n.z = c.Float("a normal");
    }
    const DWORD nFaces = c.Count("the face count", 4);
    // aStart has one more entry than there are faces.
    const DWORD nMeshFaces = DWORD(faces.aStart.size() - 1);
    if (nFaces != nMeshFaces) {
      c.Fail("normals are given for " + std::to_string(nFaces) + " faces, the mesh has " +
             std::to_string(nMeshFaces));
    }
    const SPolygons normalFaces = ReadPolygons(c, nFaces, nNormals, "normal");
    for (DWORD f = 0; f < nFaces; ++f) {
      if (normalFaces.Size(f) != faces.Size(f)) {
        c.Fail("face " + std::to_string(f) + " has " + std::to_string(normalFaces.Size(f)) + " normals for " +
               std::to_string(faces.Size(f)) + " vertices");
      }
    }
    aNormalIndices = normalFaces.aIndices;
  }

  // Texture coordinates are given per file vertex, two floats each, so their count must equal
  // nVertices.
  void ReadTexCoords(const SXFileNode& node, DWORD nVertices, std::vector<D3DXVECTOR2>& aTexCoords) {
    CValueCursor c(m_doc, node);
    const DWORD nCoords = c.Count("the texture coordinate count", 2);
    if (nCoords != nVertices) {
      c.Fail(std::to_string(nCoords) + " texture coordinates for " + std::to_string(nVertices) + " vertices");
    }
    aTexCoords.resize(nCoords);
    for (D3DXVECTOR2& t : aTexCoords) {
      t.x = c.Float("a texture coordinate");
      t.y = c.Float("a texture coordinate");
    }
  }

  // Layout: material count, face index count, that many indices, then Material children or
  // references. The material count uses factor 0 because the materials are objects, not values.
  void ReadMaterialList(const SXFileNode& node, DWORD nFaces, std::vector<DWORD>& aFaceMaterials,
                        std::vector<SXFileMaterial>& aMaterials) {
    CValueCursor c(m_doc, node);
    const DWORD nMaterials = c.Count("the material count", 0);
    const DWORD nIndices = c.Count("the face index count", 1);
    std::vector<DWORD> aIndices(nIndices);
    for (DWORD i = 0; i < nIndices; ++i) {
      aIndices[i] = c.Dword("a material index");
      // With zero materials, every index fails.
      if (aIndices[i] >= nMaterials) {
        c.Fail("face " + std::to_string(i) + " uses material " + std::to_string(aIndices[i]) + " of " +
               std::to_string(nMaterials));
      }
    }
    // Faces beyond the list keep the last index given (a single index covers the whole mesh).
    for (DWORD f = 0; f < nFaces; ++f)
      aFaceMaterials[f] = f < nIndices ? aIndices[f] : nIndices ? aIndices.back() : 0;
    // Cleared so that a second MeshMaterialList child replaces the materials instead of adding to
    // them.
    aMaterials.clear();
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode && child.sReference.empty()) continue;
      const SXFileNode& sub = Resolve(child);
      if (!IsTemplate(sub, "Material")) {
        // A nested object of another template is skipped, but a reference to anything other than a
        // Material fails.
        if (!child.pNode) c.Fail("'" + child.sReference + "' is not a Material");
        continue;
      }
      // Materials beyond the declared count are ignored; too few fail below.
      if (aMaterials.size() < nMaterials) aMaterials.push_back(BuildMaterial(sub));
    }
    if (aMaterials.size() < nMaterials) {
      c.Fail("the list names " + std::to_string(nMaterials) + " materials but holds " +
             std::to_string(aMaterials.size()));
    }
  }

  // Reads the face colour RGBA, specular power, specular RGB and emissive RGB, in that order.
  // Ambient stays zero from the memset, and specular and emissive alpha are set to 1.
  SXFileMaterial BuildMaterial(const SXFileNode& node) {
    CValueCursor c(m_doc, node);
    SXFileMaterial material;
    std::memset(&material.MatD3D, 0, sizeof(material.MatD3D));
    D3DMATERIAL9& m = material.MatD3D;
    m.Diffuse.r = c.Float("the face colour");
    m.Diffuse.g = c.Float("the face colour");
    m.Diffuse.b = c.Float("the face colour");
    m.Diffuse.a = c.Float("the face colour");
    m.Power = c.Float("the specular power");
    m.Specular.r = c.Float("the specular colour");
    m.Specular.g = c.Float("the specular colour");
    m.Specular.b = c.Float("the specular colour");
    m.Specular.a = 1.0f;
    m.Emissive.r = c.Float("the emissive colour");
    m.Emissive.g = c.Float("the emissive colour");
    m.Emissive.b = c.Float("the emissive colour");
    m.Emissive.a = 1.0f;
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode && child.sReference.empty()) continue;
      const SXFileNode& sub = Resolve(child);
      // With several texture name children, the last one wins.
      if (IsTemplate(sub, "TextureFilename") || IsTemplate(sub, "TextureFileName")) {
        CValueCursor t(m_doc, sub);
        material.sTextureFilename = t.String("the texture file name");
      }
    }
    return material;
  }

  // Layout: bone name, weight count, that many vertex indices, the same number of weights, then a
  // 16-float offset matrix. Factor 2 covers one index plus one weight per entry.
  SXFileSkinWeights ReadSkinWeights(const SXFileNode& node, DWORD nVertices) {
    CValueCursor c(m_doc, node);
    SXFileSkinWeights skin;
    skin.sTransformNodeName = c.String("the bone name");
    const DWORD nWeights = c.Count("the weight count", 2);
    skin.aVertexIndices.resize(nWeights);
    for (DWORD& i : skin.aVertexIndices) {
      i = c.Dword("a vertex index");
      if (i >= nVertices) {
        c.Fail("bone '" + skin.sTransformNodeName + "' weights vertex " + std::to_string(i) + " of " +
               std::to_string(nVertices));
      }
    }
    skin.aWeights.resize(nWeights);
    for (float& w : skin.aWeights) w = c.Float("a weight");
    skin.mOffset = c.Matrix("the offset matrix");
    return skin;
  }

  // Element descriptions take four words each (type, method, usage, usage index), followed by the
  // vertex data as raw words. Only a FLOAT3 normal and a FLOAT2 texture coordinate of usage index
  // 0 are extracted, each found at its byte offset within the stride. Outputs stay untouched when
  // their element is absent.
  void ReadDeclData(const SXFileNode& node, DWORD nVertices, std::vector<D3DXVECTOR3>& aNormals,
                    std::vector<D3DXVECTOR2>& aTexCoords) {
    CValueCursor c(m_doc, node);
    const DWORD nElements = c.Count("the element count", 4);
    size_t nStride = 0, nNormalOffset = SIZE_MAX, nTexOffset = SIZE_MAX;
    for (DWORD e = 0; e < nElements; ++e) {
      const DWORD dwType = c.Dword("an element type");
      // The method is read only to advance the cursor.
      c.Dword("an element method");
      const DWORD dwUsage = c.Dword("an element usage");
      const DWORD dwUsageIndex = c.Dword("an element usage index");
      const size_t nSize = TolvekPlatform::DeclTypeSize(dwType);
      // An unknown type fails because its size, and so the stride, cannot be known.
      if (nSize == 0) c.Fail("unknown vertex element type " + std::to_string(dwType));
      if (dwUsage == D3DDECLUSAGE_NORMAL && dwUsageIndex == 0 && dwType == D3DDECLTYPE_FLOAT3)
        nNormalOffset = nStride;
      if (dwUsage == D3DDECLUSAGE_TEXCOORD && dwUsageIndex == 0 && dwType == D3DDECLTYPE_FLOAT2)
        nTexOffset = nStride;
      nStride += nSize;
    }
    const DWORD nDwords = c.Count("the data size", 1);
    // The data must fill exactly nVertices strides. Example: a 12-byte normal followed by an
    // 8-byte coordinate gives a stride of 20 and offsets 0 and 12. For 8 vertices, 40 words are
    // required, and vertex v's coordinate starts at word v * 5 + 3.
    if (nStride == 0 || size_t(nDwords) * 4 != nStride * nVertices) {
      c.Fail(std::to_string(nDwords) + " data words for " + std::to_string(nVertices) + " vertices of " +
             std::to_string(nStride) + " bytes");
    }
    std::vector<DWORD> aData(nDwords);
    for (DWORD& d : aData) d = c.Dword("a data word");
    const size_t nStrideWords = nStride / 4;
    if (nNormalOffset != SIZE_MAX) {
      aNormals.resize(nVertices);
      for (DWORD v = 0; v < nVertices; ++v) {
        const DWORD* p = &aData[v * nStrideWords + nNormalOffset / 4];
        aNormals[v] = D3DXVECTOR3(FloatFromBits(p[0]), FloatFromBits(p[1]), FloatFromBits(p[2]));
      }
    }
    if (nTexOffset != SIZE_MAX) {
      aTexCoords.resize(nVertices);
      for (DWORD v = 0; v < nVertices; ++v) {
        const DWORD* p = &aData[v * nStrideWords + nTexOffset / 4];
        aTexCoords[v] = D3DXVECTOR2(FloatFromBits(p[0]), FloatFromBits(p[1]));
      }
    }
  }

  // One vertex per file vertex and normal; polygons become fans.
  static void BuildVertices(SXFileMesh& mesh, const std::vector<D3DXVECTOR3>& aFilePositions,
                            const SPolygons& faces, const std::vector<D3DXVECTOR3>& aNormals,
                            const std::vector<DWORD>& aNormalIndices,
                            const std::vector<D3DXVECTOR2>& aTexCoords,
                            const std::vector<DWORD>& aFaceMaterials) {
    // The output starts as a copy of the file vertices, each mapped to itself. Copies are appended
    // only when a file vertex needs a second normal.
    const DWORD nVertices = DWORD(aFilePositions.size());
    const bool bNormals = !aNormalIndices.empty();
    mesh.aPositions = aFilePositions;
    mesh.aTexCoords = aTexCoords;
    mesh.aVertexToFileVertex.resize(nVertices);
    for (DWORD v = 0; v < nVertices; ++v) mesh.aVertexToFileVertex[v] = v;
    if (bNormals) mesh.aNormals.assign(nVertices, D3DXVECTOR3(0, 0, 0));
    std::vector<bool> abNormalSet(bNormals ? nVertices : 0, false);
    std::unordered_map<DWORD, std::vector<DWORD>> mapCopies;  // file vertex -> its extra copies

    // Returns the output vertex for a face corner. Without normals this is the file vertex.
    // Otherwise, the first use sets the vertex's normal and an equal normal reuses the vertex. A
    // different normal reuses a copy whose normal is exactly equal, or else appends a new copy
    // with the same position and texture coordinate. Example: file vertex 5 used with normals A,
    // then B, then A, in a mesh of 20 file vertices with no copies yet, gives corners 5, 20 and 5.
    auto vertexFor = [&](DWORD nCorner) -> DWORD {
      const DWORD v = faces.aIndices[nCorner];
      if (!bNormals) return v;
      const D3DXVECTOR3& n = aNormals[aNormalIndices[nCorner]];
      if (!abNormalSet[v]) {
        abNormalSet[v] = true;
        mesh.aNormals[v] = n;
        return v;
      }
      // Equality is exact, so normals that differ only by rounding still split the vertex.
      if (mesh.aNormals[v] == n) return v;
      std::vector<DWORD>& aCopies = mapCopies[v];
      for (DWORD copy : aCopies) {
        if (mesh.aNormals[copy] == n) return copy;
      }
      const DWORD copy = DWORD(mesh.aPositions.size());
      mesh.aPositions.push_back(aFilePositions[v]);
      mesh.aNormals.push_back(n);
      if (!mesh.aTexCoords.empty()) mesh.aTexCoords.push_back(aTexCoords[v]);
      mesh.aVertexToFileVertex.push_back(v);
      aCopies.push_back(copy);
      return copy;
    };

    // Each face becomes a fan: corners a b c d give triangles (a b c) and (a c d). Each triangle
    // records the face's material and its source face. vertexFor runs once per corner in order, so
    // the first corner to use a shared file vertex sets its normal.
    const DWORD nFaces = DWORD(faces.aStart.size() - 1);
    for (DWORD f = 0; f < nFaces; ++f) {
      const DWORD nStart = faces.aStart[f];
      const DWORD v0 = vertexFor(nStart);
      DWORD vPrevious = vertexFor(nStart + 1);
      for (DWORD k = 2; k < faces.Size(f); ++k) {
        const DWORD vNext = vertexFor(nStart + k);
        mesh.aIndices.insert(mesh.aIndices.end(), {v0, vPrevious, vNext});
        mesh.aAttributes.push_back(aFaceMaterials[f]);
        mesh.aTriangleToFace.push_back(f);
        vPrevious = vNext;
      }
    }
  }

  // Bone weights of a file vertex apply to each of its copies.
  static void ExpandSkin(SXFileMesh& mesh, std::vector<SXFileSkinWeights>& aFileSkin) {
    // Copies start at nFileVertices, since BuildVertices appended them after the originals. For
    // each bone, aWeightOf maps a file vertex to its entry in the bone's list, and every copy of a
    // weighted vertex gains the same weight. Example: if a bone weights file vertex 5 with 0.3 and
    // vertex 20 is a copy of 5, then index 20 with weight 0.3 is added. If one bone lists a vertex
    // twice, its later entry is used.
    const size_t nFileVertices = mesh.nFileVertices;
    for (SXFileSkinWeights& skin : aFileSkin) {
      // Meshes without copies pass their weights on unchanged.
      if (mesh.aPositions.size() > nFileVertices) {
        std::vector<int32_t> aWeightOf(nFileVertices, -1);
        for (size_t i = 0; i < skin.aVertexIndices.size(); ++i)
          aWeightOf[skin.aVertexIndices[i]] = int32_t(i);
        for (size_t v = nFileVertices; v < mesh.aPositions.size(); ++v) {
          const int32_t i = aWeightOf[mesh.aVertexToFileVertex[v]];
          if (i < 0) continue;
          skin.aVertexIndices.push_back(DWORD(v));
          skin.aWeights.push_back(skin.aWeights[i]);
        }
      }
      mesh.aSkinWeights.push_back(std::move(skin));
    }
  }

  // Nested or referenced Animation children become animations; other children are ignored.
  SXFileAnimationSet BuildAnimationSet(const SXFileNode& node) {
    SXFileAnimationSet set;
    set.sName = node.sName;
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode && child.sReference.empty()) continue;
      const SXFileNode& sub = Resolve(child);
      if (IsTemplate(sub, "Animation")) set.aAnimations.push_back(BuildAnimation(sub));
    }
    return set;
  }

  // The target frame is named by a reference child or by a nested Frame's name, and whichever
  // comes last wins. Keys from every AnimationKey child accumulate.
  SXFileAnimation BuildAnimation(const SXFileNode& node) {
    SXFileAnimation animation;
    for (const SXFileChild& child : node.aChildren) {
      if (!child.pNode) {
        animation.sFrameName = child.sReference;  // the animated frame, named by reference
        continue;
      }
      const SXFileNode& sub = *child.pNode;
      if (IsTemplate(sub, "AnimationKey")) {
        ReadAnimationKey(sub, animation);
      } else if (IsTemplate(sub, "Frame")) {
        animation.sFrameName = sub.sName;
      }
    }
    return animation;
  }

  void ReadAnimationKey(const SXFileNode& node, SXFileAnimation& animation) {
    CValueCursor c(m_doc, node);
    const DWORD dwType = c.Dword("the key type");
    // 0 rotation, 1 scale, 2 position, 4 matrix (some writers follow older documentation and
    // mark matrix keys with 3).
    const bool bMatrix = dwType == 3 || dwType == 4;
    // Values per key by type: 4 for rotation, 3 for scale and position, and 16 for matrix.
    const DWORD nExpected = dwType == 0 ? 4 : (dwType == 1 || dwType == 2) ? 3 : bMatrix ? 16 : 0;
    if (nExpected == 0) c.Fail("unknown animation key type " + std::to_string(dwType));
    // Each key needs at least its time, its value count and nExpected values.
    const DWORD nKeys = c.Count("the key count", 2 + nExpected);
    for (DWORD k = 0; k < nKeys; ++k) {
      const DWORD dwTime = c.Dword("a key time");
      const DWORD nValues = c.Dword("a key's value count");
      if (nValues != nExpected) {
        c.Fail("key " + std::to_string(k) + " has " + std::to_string(nValues) + " values, " +
               std::to_string(nExpected) + " expected");
      }
      if (dwType == 0) {
        const float w = c.Float("a rotation"), x = c.Float("a rotation"), y = c.Float("a rotation"),
                    z = c.Float("a rotation");
        // The file gives w, x, y, z, while D3DXQUATERNION takes x, y, z, w, hence the reordering.
        animation.aRotationKeys.push_back({dwTime, D3DXQUATERNION(x, y, z, w)});
      } else if (bMatrix) {
        animation.aMatrixKeys.push_back({dwTime, c.Matrix("a matrix key")});
      } else {
        const float x = c.Float("a key vector"), y = c.Float("a key vector"), z = c.Float("a key vector");
        (dwType == 1 ? animation.aScaleKeys : animation.aPositionKeys)
            .push_back({dwTime, D3DXVECTOR3(x, y, z)});
      }
    }
  }

  const CXFileDocument& m_doc;
  // The first object for each name anywhere in the tree. The pointers refer to the document's
  // nodes, so the document must outlive the builder.
  std::unordered_map<std::string, const SXFileNode*> m_named;
  // Every name used by any reference in the tree.
  std::unordered_set<std::string> m_referenced;
  // The set that collects top-level Animation objects; null until the first one is met.
  SXFileAnimationSet* m_pLooseAnimations = nullptr;
};

}  // namespace

// Parses and builds in one call. On any failure the scene is reset to empty and sError holds a
// message that starts with the source name, so the caller never sees a half-built scene.
// CXFileError is caught first because its text already carries the source name and position.
bool XFileParseMemory(const void* pData, size_t nSize, const std::string& sSourceName, SXFileScene& scene,
                      std::string& sError) {
  scene = SXFileScene();
  sError.clear();
  try {
    CXFileDocument doc(pData, nSize, sSourceName);
    CSceneBuilder(doc).Build(scene);
    return true;
  } catch (const CXFileError& e) {
    sError = e.what();
  } catch (const std::bad_alloc&) {
    sError = sSourceName + ": not enough memory to read the file";
  } catch (const std::exception& e) {
    sError = sSourceName + ": " + e.what();
  }
  scene = SXFileScene();
  return false;
}

}  // namespace TolvekPlatform
