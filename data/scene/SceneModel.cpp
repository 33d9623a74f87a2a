// Scene model of the sample installation's generator: vector maths, primitives and the X-file writer.
#include "SceneModel.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

const double kPi = 3.14159265358979323846;

// Numbers as short decimal text: four decimals at most, no trailing zeros, no "-0".
std::string Num(double d) {
  char sz[32];
  // Fixed four decimals first, then trimmed: 100 prints as "100.0000", loses its zeros to "100."
  // and its point to "100"; -0.00001 prints as "-0.0000", ends as "-0", and the next step turns
  // that into "0".
  std::snprintf(sz, sizeof(sz), "%.4f", d);
  std::string s = sz;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0" || s.empty()) s = "0";
  return s;
}

void Indent(std::ostringstream& out, int depth) { out << std::string(size_t(depth) * 2, ' '); }

void WriteMesh(std::ostringstream& out, const CMesh& mesh, int d) {
  const std::vector<SVertex>& v = mesh.Vertices();
  const std::vector<int>& idx = mesh.Indices();
  const size_t nFaces = idx.size() / 3;
  // Writes the face count, then one "3;a, b, c;" record per triangle, each made of three
  // consecutive indices as AddTriangle stores them. Records are separated by commas and the last
  // one ends with a semicolon, so five faces give four commas.
  auto Faces = [&](int depth) {
    Indent(out, depth);
    out << nFaces << ";\n";
    for (size_t f = 0; f < nFaces; ++f) {
      Indent(out, depth);
      out << "3;" << idx[f * 3] << ", " << idx[f * 3 + 1] << ", " << idx[f * 3 + 2] << ";"
          << (f + 1 < nFaces ? "," : ";") << "\n";
    }
  };
  // A count and one line per vertex, each line the vertex's fields from Fields.
  auto PerVertex = [&](int depth, const std::function<void(const SVertex&)>& Fields) {
    Indent(out, depth);
    out << v.size() << ";\n";
    for (size_t i = 0; i < v.size(); ++i) {
      Indent(out, depth);
      Fields(v[i]);
      out << (i + 1 < v.size() ? "," : ";") << "\n";
    }
  };
  // Each coordinate ends in its own semicolon; PerVertex adds the separator between records.
  auto Vector = [&](const SVec3& a) { out << Num(a.x) << ";" << Num(a.y) << ";" << Num(a.z) << ";"; };
  Indent(out, d);
  out << "Mesh " << mesh.Name() << " {\n";
  PerVertex(d + 1, [&](const SVertex& x) { Vector(x.position); });
  Faces(d + 1);

  Indent(out, d + 1);
  out << "MeshNormals {\n";
  PerVertex(d + 2, [&](const SVertex& x) { Vector(x.normal); });
  // Normals are stored one per vertex, so the normals' face list repeats the mesh's own indices
  // unchanged.
  Faces(d + 2);
  Indent(out, d + 1);
  out << "}\n";

  Indent(out, d + 1);
  out << "MeshTextureCoords {\n";
  PerVertex(d + 2, [&](const SVertex& x) { out << Num(x.u) << ";" << Num(x.v) << ";"; });
  Indent(out, d + 1);
  out << "}\n";

  const SMaterial& m = mesh.Material();
  Indent(out, d + 1);
  out << "MeshMaterialList {\n";
  Indent(out, d + 2);
  // One material for the whole mesh and a material index of 0 for every face; with no faces the
  // index line stays empty.
  out << "1;\n";
  Indent(out, d + 2);
  out << nFaces << ";\n";
  Indent(out, d + 2);
  for (size_t f = 0; f < nFaces; ++f) out << "0" << (f + 1 < nFaces ? ", " : ";");
  out << "\n";
  Indent(out, d + 2);
  out << "Material {\n";
  Indent(out, d + 3);
  // Diffuse carries alpha (four values), while specular and emissive carry three; each colour
  // record closes with ";;".
  out << Num(m.diffuse.r) << ";" << Num(m.diffuse.g) << ";" << Num(m.diffuse.b) << ";" << Num(m.diffuse.a)
      << ";;\n";
  Indent(out, d + 3);
  out << Num(m.power) << ";\n";
  Indent(out, d + 3);
  out << Num(m.specular.r) << ";" << Num(m.specular.g) << ";" << Num(m.specular.b) << ";;\n";
  Indent(out, d + 3);
  out << Num(m.emissive.r) << ";" << Num(m.emissive.g) << ";" << Num(m.emissive.b) << ";;\n";
  if (!m.sTexture.empty()) {
    Indent(out, d + 3);
    out << "TextureFilename { \"" << m.sTexture << "\"; }\n";
  }
  Indent(out, d + 2);
  out << "}\n";
  Indent(out, d + 1);
  out << "}\n";
  Indent(out, d);
  out << "}\n";
}

void WriteFrame(std::ostringstream& out, const SFrame& frame, int d) {
  Indent(out, d);
  out << "Frame " << frame.sName << " {\n";
  Indent(out, d + 1);
  out << "FrameTransformMatrix {\n";
  Indent(out, d + 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out << Num(frame.matrix.m[r][c]) << (r == 3 && c == 3 ? ";;" : ", ");
  out << "\n";
  Indent(out, d + 1);
  out << "}\n";
  // A frame carries one mesh; further meshes get frames of their own, since several lookups (UV
  // objects, mesh boxes) only see the first mesh of a frame.
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    if (i == 0) {
      WriteMesh(out, frame.meshes[i], d + 1);
      continue;
    }
    // Each mesh after the first goes into its own child frame, "<mesh>_Part", with an identity
    // matrix. It therefore sits exactly where it would sit in the parent frame.
    Indent(out, d + 1);
    out << "Frame " << frame.meshes[i].Name() << "_Part {\n";
    Indent(out, d + 2);
    out << "FrameTransformMatrix {\n";
    Indent(out, d + 3);
    out << "1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1;;\n";
    Indent(out, d + 2);
    out << "}\n";
    WriteMesh(out, frame.meshes[i], d + 2);
    Indent(out, d + 1);
    out << "}\n";
  }
  // Child frames nest one level deeper and follow the frame's meshes, inside its closing brace.
  for (const auto& child : frame.children) WriteFrame(out, *child, d + 1);
  Indent(out, d);
  out << "}\n";
}

}  // namespace

SVec3 operator+(const SVec3& a, const SVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SVec3 operator-(const SVec3& a, const SVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SVec3 operator*(const SVec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(const SVec3& a, const SVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
SVec3 Cross(const SVec3& a, const SVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
SVec3 Normalized(const SVec3& v) {
  const double l = std::sqrt(Dot(v, v));
  return l > 0 ? v * (1.0 / l) : v;
}

// With row vectors the translation lives in the bottom row: (x, y, z, 1) × M adds t.
SMatrix SMatrix::Translation(const SVec3& t) {
  SMatrix m;
  m.m[3][0] = t.x;
  m.m[3][1] = t.y;
  m.m[3][2] = t.z;
  return m;
}

SMatrix SMatrix::Oriented(const SVec3& at, const SVec3& up, const SVec3& forward) {
  const SVec3 y = Normalized(up);
  // Removes from `forward` its part along `y`, so Z is perpendicular to Y. For example, up (0,1,0)
  // with forward (0.3, 0.2, 1) gives z = (0.3, 0, 1) before normalising.
  SVec3 z = forward - y * Dot(forward, y);
  // When forward is parallel to up nothing is left, so a world axis stands in: world Y minus its
  // part along `y`, or world Z when |y.y| ≥ 0.9. With up (0,1,0) and forward (0,2,0), z becomes
  // (0,0,1).
  if (Dot(z, z) < 1e-12) z = std::fabs(y.y) < 0.9 ? SVec3{0, 1, 0} - y * y.y : SVec3{0, 0, 1} - y * y.z;
  z = Normalized(z);
  // Rows are the images of the local axes; X completes a left-handed frame (X = Y × Z).
  const SVec3 x = Cross(y, z);
  SMatrix m;
  const SVec3 rows[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
  }
  m.m[3][0] = at.x;
  m.m[3][1] = at.y;
  m.m[3][2] = at.z;
  return m;
}

SVec3 SMatrix::TransformPoint(const SVec3& p) const {
  // The point is a row vector with w = 1: each result is p dotted with a column of the upper 3×3,
  // plus that column's entry in the bottom row.
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

SVec3 SMatrix::TransformNormal(const SVec3& n) const {
  // Only the upper 3×3 acts on a direction, so translation leaves normals unchanged; the result is
  // scaled back to unit length.
  return Normalized({n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0],
                     n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                     n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]});
}

// With row vectors p × (a × b) = (p × a) × b, so a's transform applies first and b's second.
SMatrix operator*(const SMatrix& a, const SMatrix& b) {
  SMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = 0;
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    }
  return r;
}

int CMesh::AddVertex(const SVec3& p, const SVec3& n, double u, double v) {
  // The normal is stored at unit length; the returned index counts from 0 in insertion order.
  m_aVertices.push_back({p, Normalized(n), u, v});
  return int(m_aVertices.size()) - 1;
}

void CMesh::AddTriangle(int a, int b, int c) {
  // The sum of the three vertex normals stands for the side the triangle should face.
  const SVec3& pa = m_aVertices[size_t(a)].position;
  const SVec3 n =
      m_aVertices[size_t(a)].normal + m_aVertices[size_t(b)].normal + m_aVertices[size_t(c)].normal;
  // In Direct3D's left-handed space (b - a) × (c - a) points to the side from which a, b, c run
  // clockwise.
  if (Dot(Cross(m_aVertices[size_t(b)].position - pa, m_aVertices[size_t(c)].position - pa), n) < 0)
    std::swap(b, c);
  // For the box's -Z face with lo (0,0,0) and hi (1,1,1): b - a = (1,0,0) and c - a = (1,-1,0).
  // Their cross product (0,0,-1) agrees with the normals, so a, b, c stay as given.
  m_aIndices.insert(m_aIndices.end(), {a, b, c});
}

void CMesh::AddQuad(const SVec3& a, const SVec3& b, const SVec3& c, const SVec3& d, const SVec3& normal,
                    double u0, double v0, double u1, double v1) {
  // Each quad gets four vertices of its own, so its flat normal is not shared with neighbours. a
  // gets (u0,v0), b (u1,v0), c (u1,v1) and d (u0,v1).
  const int ia = AddVertex(a, normal, u0, v0), ib = AddVertex(b, normal, u1, v0),
            ic = AddVertex(c, normal, u1, v1), id = AddVertex(d, normal, u0, v1);
  // Both triangles share the diagonal a-c; AddTriangle turns either one whose order disagrees with
  // `normal`.
  AddTriangle(ia, ib, ic);
  AddTriangle(ia, ic, id);
}

void CMesh::Append(const CMesh& other, const SMatrix& m) {
  // Appended indices shift by the vertices already present: with 10 vertices here, the other
  // mesh's index 2 becomes 12.
  const int base = int(m_aVertices.size());
  for (const SVertex& v : other.m_aVertices)
    m_aVertices.push_back({m.TransformPoint(v.position), m.TransformNormal(v.normal), v.u, v.v});
  for (int i : other.m_aIndices) m_aIndices.push_back(base + i);
}

void AddBox(CMesh& mesh, const SVec3& lo, const SVec3& hi, double texelsPerMetre) {
  const double sx = hi.x - lo.x, sy = hi.y - lo.y, sz = hi.z - lo.z;
  // Each face's texture repeats by size: a 2 m edge with texelsPerMetre 0.5 runs u from 0 to 1. A
  // value of 0 or less maps the texture once.
  auto T = [&](double size) { return texelsPerMetre > 0 ? size * texelsPerMetre : 1.0; };
  // Texture v runs downwards on the side faces.
  mesh.AddQuad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, 0, -1}, 0,
               0, T(sx), T(sy));
  mesh.AddQuad({hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1}, 0,
               0, T(sx), T(sy));
  mesh.AddQuad({lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, 0,
               0, T(sz), T(sy));
  mesh.AddQuad({hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {1, 0, 0}, 0,
               0, T(sz), T(sy));
  mesh.AddQuad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, 0,
               0, T(sx), T(sz));
  mesh.AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0}, 0,
               0, T(sx), T(sz));
}

void AddCylinder(CMesh& mesh, double radius, double y0, double y1, int sides, bool bCaps) {
  for (int i = 0; i < sides; ++i) {
    // Each side is its own quad of four vertices; its two edges take radial normals, so the side
    // shades round.
    const double a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const SVec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    const double u0 = double(i) / sides, u1 = double(i + 1) / sides;
    // v is 1 at y0 and 0 at y1, so the texture's top lies at the upper end; u goes once round,
    // from 0 to 1.
    const int a = mesh.AddVertex({n0.x * radius, y0, n0.z * radius}, n0, u0, 1);
    const int b = mesh.AddVertex({n1.x * radius, y0, n1.z * radius}, n1, u1, 1);
    const int c = mesh.AddVertex({n1.x * radius, y1, n1.z * radius}, n1, u1, 0);
    const int d = mesh.AddVertex({n0.x * radius, y1, n0.z * radius}, n0, u0, 0);
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
    if (bCaps) {
      // Caps are built side by side as separate wedges, each with its own centre vertex. They face
      // -Y at y0 and +Y at y1 and map the unit texture square onto the disc.
      for (double y : {y0, y1}) {
        const SVec3 n{0, y == y0 ? -1.0 : 1.0, 0};
        const int ic = mesh.AddVertex({0, y, 0}, n, 0.5, 0.5);
        const int i0 = mesh.AddVertex({n0.x * radius, y, n0.z * radius}, n, 0.5 + n0.x / 2, 0.5 + n0.z / 2);
        const int i1 = mesh.AddVertex({n1.x * radius, y, n1.z * radius}, n, 0.5 + n1.x / 2, 0.5 + n1.z / 2);
        mesh.AddTriangle(ic, i0, i1);
      }
    }
  }
}

void AddCylinderBetween(CMesh& mesh, const SVec3& a, const SVec3& b, double radius, int sides, bool bCaps) {
  // The cylinder is built along local Y, from 0 to the distance between the points. Oriented then
  // turns Y onto b - a and puts the base at a; the fixed forward only chooses the roll.
  const SVec3 d = b - a;
  const double length = std::sqrt(Dot(d, d));
  // A scratch mesh; only its geometry reaches `mesh`, through Append.
  CMesh part(mesh.Name(), mesh.Material());
  AddCylinder(part, radius, 0, length, sides, bCaps);
  mesh.Append(part, SMatrix::Oriented(a, d, {0.3, 0.2, 1}));
}

void AddTorus(CMesh& mesh, double ringRadius, double tubeRadius, int ringSides, int tubeSides) {
  const int base = int(mesh.Vertices().size());
  // Both loops run one step past the last, so the seam vertices repeat and u and v reach 1 without
  // wrapping.
  for (int i = 0; i <= ringSides; ++i) {
    const double a = 2 * kPi * i / ringSides;
    const SVec3 centre{std::cos(a) * ringRadius, 0, std::sin(a) * ringRadius};
    const SVec3 out{std::cos(a), 0, std::sin(a)};
    for (int j = 0; j <= tubeSides; ++j) {
      const double b = 2 * kPi * j / tubeSides;
      const SVec3 n = out * std::cos(b) + SVec3{0, std::sin(b), 0};
      mesh.AddVertex(centre + n * tubeRadius, n, double(i) / ringSides, double(j) / tubeSides);
    }
  }
  for (int i = 0; i < ringSides; ++i)
    for (int j = 0; j < tubeSides; ++j) {
      // Each ring holds tubeSides + 1 vertices after `base`, the vertices already in the mesh.
      // With tubeSides 8, i = 1 and j = 2, a is base + 11, and b, the same tube step on the next
      // ring, is base + 20.
      const int a = base + i * (tubeSides + 1) + j, b = a + tubeSides + 1;
      mesh.AddTriangle(a, b, b + 1);
      mesh.AddTriangle(a, b + 1, a + 1);
    }
}

void AddDiscFacingMinusZ(CMesh& mesh, double radius, int sides, double z) {
  const SVec3 n{0, 0, -1};
  // One centre vertex is shared by every wedge, while rim vertices are repeated for each wedge.
  const int ic = mesh.AddVertex({0, 0, z}, n, 0.5, 0.5);
  for (int i = 0; i < sides; ++i) {
    const double a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    // v uses minus sine, so the texture's top maps to +Y: the rim point at 90 degrees, (0,
    // radius), gets (0.5, 0).
    const int i0 = mesh.AddVertex({std::cos(a0) * radius, std::sin(a0) * radius, z}, n,
                                  0.5 + std::cos(a0) / 2, 0.5 - std::sin(a0) / 2);
    const int i1 = mesh.AddVertex({std::cos(a1) * radius, std::sin(a1) * radius, z}, n,
                                  0.5 + std::cos(a1) / 2, 0.5 - std::sin(a1) / 2);
    mesh.AddTriangle(ic, i0, i1);
  }
}

void AddPlateFacingMinusZ(CMesh& mesh, double x0, double y0, double x1, double y1, double z, double u0,
                          double v0, double u1, double v1) {
  // The top-left corner (x0, y1) takes (u0, v0), so v grows downwards, as on the box's side faces.
  mesh.AddQuad({x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z}, {0, 0, -1}, u0, v0, u1, v1);
}

SFrame& SFrame::AddChild(std::string name, const SMatrix& m) {
  // Children are held by pointer, so the returned reference stays valid as more children are
  // added.
  children.push_back(std::make_unique<SFrame>(std::move(name), m));
  return *children.back();
}

CMesh& SFrame::AddMesh(std::string name, SMaterial material) {
  // Meshes are held by value in a vector, so the returned reference holds only until the next
  // AddMesh on this frame.
  meshes.emplace_back(std::move(name), std::move(material));
  return meshes.back();
}

std::string XFileText(const std::string& sComment, const std::vector<std::unique_ptr<SFrame>>& frames) {
  std::ostringstream out;
  // The text X-file header: format version 0303, text encoding and 32-bit floats. The caller's
  // comment follows on its own line.
  out << "xof 0303txt 0032\n// " << sComment << "\n\n";
  for (const auto& frame : frames) WriteFrame(out, *frame, 0);
  return out.str();
}
