// XFileWriter: text and binary encodings of X-file objects, and MSZIP compression of either.
#include "tests/support/XFileWriter.h"

#include <cstdio>
#include <cstring>

#include <zlib.h>

#include "tests/support/D3DXTestMath.h"

namespace {

// Binary tokens.
enum : uint16_t {
  // These values are the 16-bit token codes written little-endian by PutWord into the binary form.
  TOKEN_NAME = 1,
  TOKEN_STRING = 2,
  TOKEN_INTEGER = 3,
  TOKEN_GUID = 5,
  TOKEN_INTEGER_LIST = 6,
  TOKEN_FLOAT_LIST = 7,
  TOKEN_OBRACE = 10,
  TOKEN_CBRACE = 11,
  TOKEN_OBRACKET = 14,
  TOKEN_CBRACKET = 15,
  TOKEN_SEMICOLON = 20,
  TOKEN_TEMPLATE = 31,
  TOKEN_DWORD = 41,
  TOKEN_FLOAT = 42,
  TOKEN_ARRAY = 52,
};

std::string FormatFloat(float f) {
  char sz[32];
  // Nine significant digits are enough to read back any float exactly, so text and binary files
  // carry the same values.
  std::snprintf(sz, sizeof(sz), "%.9g", double(f));
  return sz;
}

void WriteText(const SXObject& object, int nIndent, std::string& out) {
  const std::string sPad(size_t(nIndent) * 2, ' ');
  // Each nesting level indents by two spaces. The name is written only when it is not empty.
  out += sPad + object.sTemplate + (object.sName.empty() ? "" : " " + object.sName) + " {\n";
  for (const SXObject::SItem& item : object.aItems) {
    switch (item.eKind) {
      case SXObject::ITEM_INTEGERS: {
        out += sPad + "  ";
        for (size_t i = 0; i < item.aIntegers.size(); ++i) {
          // Integers are separated by commas and end with ';'. Example: {1, 0, 1} becomes
          // "1,0,1;". An empty group writes only the indent.
          out += std::to_string(item.aIntegers[i]) + (i + 1 < item.aIntegers.size() ? "," : ";");
        }
        out += "\n";
        break;
      }
      case SXObject::ITEM_FLOATS: {
        out += sPad + "  ";
        for (size_t i = 0; i < item.aFloats.size(); ++i) {
          // Every float ends with ';' and the last one with ";;". Example: {0.5, 1.5} becomes
          // "0.5;1.5;;".
          out += FormatFloat(item.aFloats[i]) + (i + 1 < item.aFloats.size() ? ";" : ";;");
        }
        out += "\n";
        break;
      }
      case SXObject::ITEM_STRING:
        out += sPad + "  \"" + item.sText + "\";\n";
        break;
      case SXObject::ITEM_OBJECT:
        // Child always stores exactly one element, so front() is the nested object.
        WriteText(item.aObject.front(), nIndent + 1, out);
        break;
      case SXObject::ITEM_REFERENCE:
        out += sPad + "  { " + item.sText + " }\n";
        break;
    }
  }
  out += sPad + "}\n";
}

void PutWord(std::string& out, uint16_t w) {
  // The low byte is written first. Example: PutDword(0x00010203) gives bytes 03 02 01 00.
  out += char(w & 0xff);
  out += char(w >> 8);
}

void PutDword(std::string& out, uint32_t d) {
  PutWord(out, uint16_t(d & 0xffff));
  PutWord(out, uint16_t(d >> 16));
}

void PutName(std::string& out, const std::string& s) {
  PutWord(out, TOKEN_NAME);
  // A name is the token, a 32-bit length and the raw characters, with no terminator.
  PutDword(out, uint32_t(s.size()));
  out += s;
}

void WriteBinary(const SXObject& object, std::string& out) {
  PutName(out, object.sTemplate);
  if (!object.sName.empty()) PutName(out, object.sName);
  PutWord(out, TOKEN_OBRACE);
  for (const SXObject::SItem& item : object.aItems) {
    switch (item.eKind) {
      case SXObject::ITEM_INTEGERS:
        PutWord(out, TOKEN_INTEGER_LIST);
        PutDword(out, uint32_t(item.aIntegers.size()));
        // Each group is the list token, a 32-bit count, then one double word per value.
        for (uint32_t v : item.aIntegers) PutDword(out, v);
        break;
      case SXObject::ITEM_FLOATS:
        PutWord(out, TOKEN_FLOAT_LIST);
        PutDword(out, uint32_t(item.aFloats.size()));
        for (float f : item.aFloats) {
          uint32_t d;
          // memcpy keeps the float's exact 32-bit pattern, four bytes per value.
          std::memcpy(&d, &f, 4);
          PutDword(out, d);
        }
        break;
      case SXObject::ITEM_STRING:
        PutWord(out, TOKEN_STRING);
        PutDword(out, uint32_t(item.sText.size()));
        out += item.sText;
        PutDword(out, TOKEN_SEMICOLON);  // the terminator is a double word
        break;
      case SXObject::ITEM_OBJECT:
        WriteBinary(item.aObject.front(), out);
        break;
      case SXObject::ITEM_REFERENCE:
        PutWord(out, TOKEN_OBRACE);
        PutName(out, item.sText);
        PutWord(out, TOKEN_CBRACE);
        break;
    }
  }
  PutWord(out, TOKEN_CBRACE);
}

// The text form declares Vector and ValveInfo. The binary form below declares only ValveInfo.
const char* const kTextTemplates =
    "template Vector {\n"
    " <3d82ab5e-62da-11cf-ab39-0020af71e433>\n"
    " FLOAT x;\n FLOAT y;\n FLOAT z;\n"
    "}\n\n"
    "// A template of our own: readers skip what they do not know.\n"
    "template ValveInfo {\n"
    " <a1b2c3d4-0000-1111-2222-333344445555>\n"
    " DWORD nTurns;\n array FLOAT fAngles[nTurns];\n [...]\n"
    "}\n\n";

void WriteBinaryTemplates(std::string& out) {
  // template ValveInfo { <guid> DWORD nTurns; array FLOAT fAngles[nTurns]; }
  PutWord(out, TOKEN_TEMPLATE);
  PutName(out, "ValveInfo");
  PutWord(out, TOKEN_OBRACE);
  PutWord(out, TOKEN_GUID);
  // The GUID token is followed directly by 16 raw bytes, with no length.
  out += std::string("\xd4\xc3\xb2\xa1\x00\x00\x11\x11\x22\x22\x33\x33\x44\x44\x55\x55", 16);
  PutWord(out, TOKEN_DWORD);
  PutName(out, "nTurns");
  PutWord(out, TOKEN_SEMICOLON);
  PutWord(out, TOKEN_ARRAY);
  PutWord(out, TOKEN_FLOAT);
  PutName(out, "fAngles");
  PutWord(out, TOKEN_OBRACKET);
  PutName(out, "nTurns");
  PutWord(out, TOKEN_CBRACKET);
  PutWord(out, TOKEN_SEMICOLON);
  PutWord(out, TOKEN_CBRACE);
}

// MSZIP: blocks of at most 32 KiB, each a raw deflate stream that may refer back to the
// previous block's data.
std::string Compress(const std::string& sBody) {
  std::string out;
  // The leading size counts the 16-character header WriteXFile puts in front, so it is the length
  // of the whole file once decompressed. An empty body gives only this double word, 16.
  PutDword(out, uint32_t(sBody.size() + 16));
  for (size_t nPos = 0; nPos < sBody.size(); nPos += 32768) {
    // Example: a 40000-byte body makes two blocks, one of 32768 bytes and one of 7232 bytes.
    const size_t nPlain = std::min<size_t>(32768, sBody.size() - nPos);
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    // The negative window size makes zlib write raw deflate data with no zlib header or checksum.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (nPos > 0) {
      const size_t nWindow = std::min<size_t>(32768, nPos);
      // Later blocks are primed with up to 32 KiB of the plain bytes before them, so their matches
      // may reach back into the previous block.
      deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(sBody.data() + nPos - nWindow),
                           uInt(nWindow));
    }
    // deflateBound plus some slack lets the single Z_FINISH call below finish the block in one
    // pass.
    std::string sPacked(deflateBound(&stream, uLong(nPlain)) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sBody.data() + nPos));
    stream.avail_in = uInt(nPlain);
    stream.next_out = reinterpret_cast<Bytef*>(&sPacked[0]);
    stream.avail_out = uInt(sPacked.size());
    deflate(&stream, Z_FINISH);
    // The buffer is shrunk to what deflate actually wrote.
    sPacked.resize(sPacked.size() - stream.avail_out);
    deflateEnd(&stream);
    PutWord(out, uint16_t(nPlain));
    // Each block is headed by its plain size and its packed size. The packed size includes the two
    // "CK" bytes written next. Both values fit 16 bits because a block holds at most 32768 bytes.
    PutWord(out, uint16_t(sPacked.size() + 2));
    out += "CK";
    out += sPacked;
  }
  return out;
}

// The 16 floats are read starting at _11, row by row, in the order FrameTransformMatrix and
// SkinWeights expect.
std::vector<float> MatrixValues(const D3DXMATRIX& m) { return std::vector<float>(&m._11, &m._11 + 16); }

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

}  // namespace

SXObject::SXObject(std::string sTemplateName, std::string sObjectName)
    : sTemplate(std::move(sTemplateName)), sName(std::move(sObjectName)) {}

// Each builder appends one item in call order and returns *this for chaining. The brace order
// follows SItem's fields: kind, integers, floats, text, object.
SXObject& SXObject::Integers(std::vector<uint32_t> aValues) {
  aItems.push_back(SItem{ITEM_INTEGERS, std::move(aValues), {}, {}, {}});
  return *this;
}

SXObject& SXObject::Floats(std::vector<float> aValues) {
  aItems.push_back(SItem{ITEM_FLOATS, {}, std::move(aValues), {}, {}});
  return *this;
}

SXObject& SXObject::String(std::string sValue) {
  aItems.push_back(SItem{ITEM_STRING, {}, {}, std::move(sValue), {}});
  return *this;
}

SXObject& SXObject::Child(SXObject child) {
  // The child is moved into a one-element vector, because a vector may hold SXObject inside
  // SXObject's own definition.
  aItems.push_back(SItem{ITEM_OBJECT, {}, {}, {}, {std::move(child)}});
  return *this;
}

SXObject& SXObject::Reference(std::string sObjectName) {
  aItems.push_back(SItem{ITEM_REFERENCE, {}, {}, std::move(sObjectName), {}});
  return *this;
}

std::string WriteXFile(const std::vector<SXObject>& aTopLevel, EXFileForm eForm, bool bTemplates) {
  const bool bBinary = eForm == EXFileForm::Binary || eForm == EXFileForm::BinaryCompressed;
  std::string sBody;
  if (bBinary) {
    if (bTemplates) WriteBinaryTemplates(sBody);
    for (const SXObject& object : aTopLevel) WriteBinary(object, sBody);
  } else {
    // The text body starts on a new line after the header. The compressed forms compress only the
    // body.
    sBody += "\n";
    if (bTemplates) sBody += kTextTemplates;
    for (const SXObject& object : aTopLevel) WriteText(object, 0, sBody);
  }
  switch (eForm) {
    case EXFileForm::Text:
      return "xof 0303txt 0032" + sBody;
    case EXFileForm::Binary:
      return "xof 0303bin 0032" + sBody;
    case EXFileForm::TextCompressed:
      return "xof 0303tzip0032" + Compress(sBody);
    case EXFileForm::BinaryCompressed:
      return "xof 0303bzip0032" + Compress(sBody);
  }
  // This is reached only for a value outside the four forms, and gives an empty file.
  return std::string();
}

SXObject XFrame(const std::string& sName, const D3DXMATRIX& mTransform) {
  // A frame carries its transform as a FrameTransformMatrix child holding 16 floats.
  return SXObject("Frame", sName).Child(SXObject("FrameTransformMatrix").Floats(MatrixValues(mTransform)));
}

SXObject XMesh(const std::string& sName, const std::vector<D3DXVECTOR3>& aPositions,
               const std::vector<std::vector<uint32_t>>& aFaces) {
  std::vector<float> aValues;
  for (const D3DXVECTOR3& v : aPositions) aValues.insert(aValues.end(), {v.x, v.y, v.z});
  // The face list is the face count, then each face's index count and indices. Example: {{0, 3, 2,
  // 1}, {1, 2, 4}} gives 2, 4, 0, 3, 2, 1, 3, 1, 2, 4.
  std::vector<uint32_t> aFaceValues{uint32_t(aFaces.size())};
  for (const std::vector<uint32_t>& face : aFaces) {
    aFaceValues.push_back(uint32_t(face.size()));
    aFaceValues.insert(aFaceValues.end(), face.begin(), face.end());
  }
  return SXObject("Mesh", sName)
      .Integers({uint32_t(aPositions.size())})
      .Floats(aValues)
      .Integers(aFaceValues);
}

SXObject XMeshNormals(const std::vector<D3DXVECTOR3>& aNormals,
                      const std::vector<std::vector<uint32_t>>& aFaces) {
  // Normals use the mesh layout, with an unnamed object and the template renamed.
  SXObject normals = XMesh(std::string(), aNormals, aFaces);
  normals.sTemplate = "MeshNormals";
  return normals;
}

SXObject XMeshTextureCoords(const std::vector<D3DXVECTOR2>& aCoords) {
  std::vector<float> aValues;
  for (const D3DXVECTOR2& t : aCoords) aValues.insert(aValues.end(), {t.x, t.y});
  return SXObject("MeshTextureCoords").Integers({uint32_t(aCoords.size())}).Floats(aValues);
}

SXObject XMeshMaterialList(uint32_t nMaterials, const std::vector<uint32_t>& aFaceMaterials) {
  // The material count and face count are followed by one material index per face.
  std::vector<uint32_t> aValues{nMaterials, uint32_t(aFaceMaterials.size())};
  aValues.insert(aValues.end(), aFaceMaterials.begin(), aFaceMaterials.end());
  return SXObject("MeshMaterialList").Integers(aValues);
}

SXObject XMaterial(const std::string& sName, const D3DCOLORVALUE& diffuse, float fPower,
                   const D3DXVECTOR3& vSpecular, const D3DXVECTOR3& vEmissive, const std::string& sTexture) {
  SXObject material("Material", sName);
  material.Floats({diffuse.r, diffuse.g, diffuse.b, diffuse.a})
      .Floats({fPower})
      .Floats({vSpecular.x, vSpecular.y, vSpecular.z})
      .Floats({vEmissive.x, vEmissive.y, vEmissive.z});
  // TextureFilename is added only when a texture is given.
  if (!sTexture.empty()) material.Child(SXObject("TextureFilename").String(sTexture));
  return material;
}

SXObject XSkinMeshHeader(uint32_t nPerVertex, uint32_t nPerFace, uint32_t nBones) {
  return SXObject("XSkinMeshHeader").Integers({nPerVertex, nPerFace, nBones});
}

SXObject XSkinWeights(const std::string& sBone, const std::vector<uint32_t>& aVertices,
                      const std::vector<float>& aWeights, const D3DXMATRIX& mOffset) {
  std::vector<uint32_t> aValues{uint32_t(aVertices.size())};
  aValues.insert(aValues.end(), aVertices.begin(), aVertices.end());
  // The weights and the 16 offset-matrix floats share one float group. Example: Bone2 with {2, 3}
  // gives the integers 2, 2, 3 and the floats 0.5, 0.5 and then the matrix.
  std::vector<float> aFloats = aWeights;
  const std::vector<float> aMatrix = MatrixValues(mOffset);
  aFloats.insert(aFloats.end(), aMatrix.begin(), aMatrix.end());
  return SXObject("SkinWeights").String(sBone).Integers(aValues).Floats(aFloats);
}

SXObject XAnimationKey(uint32_t nKeyType, const std::vector<std::pair<uint32_t, std::vector<float>>>& aKeys) {
  SXObject key("AnimationKey");
  key.Integers({nKeyType, uint32_t(aKeys.size())});
  // Each key adds its time and value count, then its values. Example: type 1 with two keys gives
  // {1, 2}, {0, 3}, {1, 1, 1}, {480, 3}, {2, 2, 2}.
  for (const auto& k : aKeys) key.Integers({k.first, uint32_t(k.second.size())}).Floats(k.second);
  return key;
}

SXObject XAnimTicksPerSecond(uint32_t nTicks) { return SXObject("AnimTicksPerSecond").Integers({nTicks}); }

std::vector<SXObject> SampleXScene() {
  const D3DCOLORVALUE red = {1.0f, 0.0f, 0.0f, 1.0f};
  const D3DCOLORVALUE brass = {0.8f, 0.6f, 0.2f, 0.5f};
  const D3DCOLORVALUE grey = {0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<SXObject> aTop;
  // Brass is defined at top level before the wheel's material list refers to it by name.
  aTop.push_back(SXObject("Header").Integers({1, 0, 1}));
  aTop.push_back(
      XMaterial("Brass", brass, 20.0f, D3DXVECTOR3(1, 1, 0.5f), D3DXVECTOR3(0.1f, 0.2f, 0.3f), "Brass.dds"));
  // 480 ticks per second makes the last key at tick 480 fall at one second.
  aTop.push_back(XAnimTicksPerSecond(480));

  // The valve wheel: a quad (0 1 2 3) and a triangle (1 4 2) sharing the edge 1-2; vertex 1
  // has a different normal in the triangle.
  SXObject wheel = XMesh("ValveWheel",
                         {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 1, 0),
                          D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(2, 0.5f, 0)},
                         {{0, 3, 2, 1}, {1, 2, 4}});
  // Vertex 1 takes normal 0 in the quad but normal 1 in the triangle. This is the split the scene
  // description mentions.
  wheel.Child(XMeshNormals({D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0.6f, 0, -0.8f)}, {{0, 0, 0, 0}, {1, 0, 1}}));
  wheel.Child(XMeshTextureCoords(
      {D3DXVECTOR2(0, 1), D3DXVECTOR2(1, 1), D3DXVECTOR2(1, 0), D3DXVECTOR2(0, 0), D3DXVECTOR2(0.5f, 0.5f)}));
  // Child then Reference makes Red material 0 and Brass material 1, matching the face materials
  // {0, 1}.
  wheel.Child(XMeshMaterialList(2, {0, 1})
                  .Child(XMaterial("Red", red, 5.0f, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)))
                  .Reference("Brass"));
  // nTurns is 2 and two angles follow, matching the ValveInfo template's array size.
  wheel.Child(SXObject("ValveInfo").Integers({2}).Floats({0.5f, 1.5f}));

  D3DXMATRIX mQuarterTurn;
  mQuarterTurn = RotationAboutY(D3DX_PI / 2);
  SXObject valve = XFrame("Valve", mQuarterTurn);
  // Child takes its argument by value, so the wheel must be complete before this copy. The same
  // holds for valve at room.Child below.
  valve.Child(wheel);

  SXObject room = XFrame("Room", Translation(1, 2, 3));
  room.Child(
      XMesh("Floor_WALL",
            {D3DXVECTOR3(-5, 0, -5), D3DXVECTOR3(-5, 0, 5), D3DXVECTOR3(5, 0, 5), D3DXVECTOR3(5, 0, -5)},
            {{0, 1, 2, 3}})
          .Child(XMeshMaterialList(1, {0}).Child(
              XMaterial("", grey, 0.0f, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), "Floor.dds"))));
  room.Child(valve);
  aTop.push_back(room);

  SXObject bone1 = XFrame("Bone1", Translation(0, 0, 0));
  bone1.Child(XFrame("Bone2", Translation(0, 1, 0)));
  aTop.push_back(bone1);

  SXObject pipe =
      XMesh("Pipe", {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(1, 2, 0)},
            {{0, 2, 1}, {1, 2, 3}});
  pipe.Child(XSkinMeshHeader(2, 3, 2));
  pipe.Child(XSkinWeights("Bone1", {0, 1, 2, 3}, {1.0f, 1.0f, 0.5f, 0.5f}, Translation(0, 0, 0)));
  // Vertices 2 and 3 get 0.5 from each bone, so every vertex's weights add up to 1. Bone2's offset
  // (0, -1, 0) undoes its translation (0, 1, 0) under a Bone1 at the origin.
  pipe.Child(XSkinWeights("Bone2", {2, 3}, {0.5f, 0.5f}, Translation(0, -1, 0)));
  aTop.push_back(SXObject("Frame", "Skinned").Child(pipe));

  D3DXMATRIX mKey;
  D3DXMatrixTranslation(&mKey, 4, 5, 6);
  // The rotation quaternion (0.7071068, 0, 0.7071068, 0) is (cos 45°, sin 45° about y), a quarter
  // turn. The position key has three times, and the matrix key holds the 16 floats of a (4, 5, 6)
  // translation.
  aTop.push_back(
      SXObject("AnimationSet", "Open")
          .Child(SXObject("Animation")
                     .Reference("Valve")
                     .Child(XAnimationKey(0, {{0, {1, 0, 0, 0}}, {480, {0.7071068f, 0, 0.7071068f, 0}}}))
                     .Child(XAnimationKey(1, {{0, {1, 1, 1}}, {480, {2, 2, 2}}}))
                     .Child(XAnimationKey(2, {{0, {0, 0, 0}}, {240, {0, 1, 0}}, {480, {0, 2, 0}}}))
                     .Child(XAnimationKey(4, {{0, MatrixValues(mKey)}}))));
  return aTop;
}
