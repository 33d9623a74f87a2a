// Scene model of the sample installation's generator: meshes, frames and their X-file text.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct SVec3 {
  double x = 0, y = 0, z = 0;
};
SVec3 operator+(const SVec3& a, const SVec3& b);
SVec3 operator-(const SVec3& a, const SVec3& b);
SVec3 operator*(const SVec3& a, double k);
double Dot(const SVec3& a, const SVec3& b);
SVec3 Cross(const SVec3& a, const SVec3& b);
SVec3 Normalized(const SVec3& v);

// A row-vector matrix as Direct3D writes it: a point p becomes p × M.
struct SMatrix {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static SMatrix Translation(const SVec3& t);
  // The rotation that takes the local Y axis to the direction `up`, local Z as close to `forward`
  // as possible; the translation puts the local origin at `at`.
  static SMatrix Oriented(const SVec3& at, const SVec3& up, const SVec3& forward);
  SVec3 TransformPoint(const SVec3& p) const;
  SVec3 TransformNormal(const SVec3& n) const;
};
SMatrix operator*(const SMatrix& a, const SMatrix& b);

struct SColour {
  double r = 1, g = 1, b = 1, a = 1;
};

// One material per mesh: the X file's Material record.
struct SMaterial {
  SColour diffuse;
  double power = 8;
  SColour specular{0.15, 0.15, 0.15, 1};
  SColour emissive{0, 0, 0, 1};
  std::string sTexture;  // file name beside the mesh file; empty = none
};

struct SVertex {
  SVec3 position;
  SVec3 normal;
  double u = 0, v = 0;
};

// A triangle mesh. Triangles are kept clockwise as seen from the side their normals face, the
// front side for Direct3D's default culling.
class CMesh {
 public:
  CMesh(std::string sName, SMaterial material) : m_sName(std::move(sName)), m_Material(std::move(material)) {}

  const std::string& Name() const { return m_sName; }
  const SMaterial& Material() const { return m_Material; }
  const std::vector<SVertex>& Vertices() const { return m_aVertices; }
  const std::vector<int>& Indices() const { return m_aIndices; }

  int AddVertex(const SVec3& p, const SVec3& n, double u, double v);
  // A triangle of three vertices; its order is turned when it faces away from its normals.
  void AddTriangle(int a, int b, int c);
  // A flat quad a-b-c-d (in order around its edge) facing `normal`, with its own four vertices
  // and the texture rectangle (u0, v0)-(u1, v1) from a to c.
  void AddQuad(const SVec3& a, const SVec3& b, const SVec3& c, const SVec3& d, const SVec3& normal,
               double u0 = 0, double v0 = 0, double u1 = 1, double v1 = 1);
  // Appends another mesh's triangles moved by a matrix.
  void Append(const CMesh& other, const SMatrix& m);

 private:
  std::string m_sName;
  SMaterial m_Material;
  std::vector<SVertex> m_aVertices;
  std::vector<int> m_aIndices;
};

// Primitives, each centred on the origin unless said otherwise.
// A box from `lo` to `hi`; each face maps the whole texture scaled by `texelsPerMetre` (0 = once).
void AddBox(CMesh& mesh, const SVec3& lo, const SVec3& hi, double texelsPerMetre = 0);
// A cylinder along local Y from y0 to y1, capped at both ends when `bCaps`.
void AddCylinder(CMesh& mesh, double radius, double y0, double y1, int sides, bool bCaps = true);
// A cylinder between two points.
void AddCylinderBetween(CMesh& mesh, const SVec3& a, const SVec3& b, double radius, int sides,
                        bool bCaps = true);
// A ring tube in the local XZ plane (a hand-wheel's rim).
void AddTorus(CMesh& mesh, double ringRadius, double tubeRadius, int ringSides, int tubeSides);
// A disc in the local XY plane facing -Z, mapping the texture square onto it.
void AddDiscFacingMinusZ(CMesh& mesh, double radius, int sides, double z);
// A rectangle in the local XY plane facing -Z from (x0, y0) to (x1, y1), texture rectangle as AddQuad.
void AddPlateFacingMinusZ(CMesh& mesh, double x0, double y0, double x1, double y1, double z, double u0 = 0,
                          double v0 = 0, double u1 = 1, double v1 = 1);

// A frame of the hierarchy with its meshes and child frames.
struct SFrame {
  std::string sName;
  SMatrix matrix;
  std::vector<CMesh> meshes;
  std::vector<std::unique_ptr<SFrame>> children;

  SFrame(std::string name, const SMatrix& m = SMatrix()) : sName(std::move(name)), matrix(m) {}
  SFrame& AddChild(std::string name, const SMatrix& m = SMatrix());
  CMesh& AddMesh(std::string name, SMaterial material);
};

// The X file (text form) of a list of top-level frames, with a one-line comment.
std::string XFileText(const std::string& sComment, const std::vector<std::unique_ptr<SFrame>>& frames);
