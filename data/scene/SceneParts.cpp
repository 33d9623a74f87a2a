// Equipment of the sample installation's rooms: pipes, valves, pumps, gauges, lamps, push-buttons, plates.
#include "SceneParts.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// A frame holding one mesh, so that parts of one piece of equipment can share a material each.
CMesh& MeshIn(SFrame& frame, const std::string& sName, const SMaterial& material) {
  return frame.AddMesh(sName, material);
}

}  // namespace

namespace Materials {

// The share of a part's own colour it shows without light: the engine room's diffuse light from
// every side, which the few directional lights of a room leave out.
const double kGlow = 0.22;

SMaterial Painted(double r, double g, double b, double power, double specular) {
  SMaterial m;
  m.diffuse = {r, g, b, 1};
  m.power = power;
  m.specular = {specular, specular, specular, 1};
  m.emissive = {r * kGlow, g * kGlow, b * kGlow, 1};
  m.sTexture = "Paint.dds";
  return m;
}

SMaterial Textured(const std::string& sTexture, double power, double specular) {
  SMaterial m;
  m.power = power;
  m.specular = {specular, specular, specular, 1};
  m.emissive = {kGlow, kGlow, kGlow, 1};
  m.sTexture = sTexture;
  return m;
}

SMaterial SeaWaterPipe() { return Painted(0.22, 0.56, 0.30, 20, 0.3); }
SMaterial FreshWaterPipe() { return Painted(0.20, 0.38, 0.72, 20, 0.3); }
SMaterial CastIron() { return Painted(0.36, 0.38, 0.40, 16, 0.25); }
SMaterial HandWheel() {
  // A hand-wheel glows under the pointer, and the glow's end sets its emissive colour to black:
  // it starts black so that it looks the same before and after.
  SMaterial m = Painted(0.80, 0.10, 0.08, 24, 0.35);
  m.emissive = {0, 0, 0, 1};
  return m;
}
SMaterial Steel() { return Painted(0.62, 0.64, 0.66, 30, 0.45); }
SMaterial Light() {
  SMaterial m = Painted(1, 1, 0.96, 4, 0);
  m.emissive = {0.95, 0.95, 0.9, 1};
  return m;
}

}  // namespace Materials

void AddPipe(SFrame& frame, const std::string& sName, const SVec3& a, const SVec3& b, double radius,
             const SMaterial& material) {
  CMesh& mesh = MeshIn(frame, sName, material);
  AddCylinderBetween(mesh, a, b, radius, 16, false);
  const SVec3 d = Normalized(b - a);
  for (const SVec3& end : {a, b}) {
    const SVec3 inward = end.x == a.x && end.y == a.y && end.z == a.z ? d : d * -1.0;
    AddCylinderBetween(mesh, end, end + inward * 0.03, radius * 1.35, 16, true);
  }
}

void AddValve(SFrame& room, const std::string& sJoint, const SVec3& centre, const SVec3& pipeAxis,
              const SVec3& stem, double pipeRadius) {
  SFrame& valve = room.AddChild(sJoint + "_Valve", SMatrix::Translation(centre));
  const SVec3 axis = Normalized(pipeAxis), up = Normalized(stem);
  CMesh& body = MeshIn(valve, sJoint + "_Body", Materials::CastIron());
  const double bodyRadius = pipeRadius * 1.7, halfLength = 0.16;
  AddCylinderBetween(body, axis * -halfLength, axis * halfLength, bodyRadius, 18, true);
  for (double s : {-1.0, 1.0})
    AddCylinderBetween(body, axis * (s * halfLength), axis * (s * (halfLength + 0.03)), pipeRadius * 2.1, 18,
                       true);
  // Bonnet and yoke along the stem, then the stem itself.
  const double bonnetTop = bodyRadius + 0.16;
  AddCylinderBetween(body, {0, 0, 0}, up * bonnetTop, 0.055, 14, true);
  AddCylinderBetween(body, up * bonnetTop, up * (bonnetTop + 0.025), 0.075, 14, true);
  CMesh& spindle = MeshIn(valve, sJoint + "_Stem", Materials::Steel());
  AddCylinderBetween(spindle, up * bonnetTop, up * (bonnetTop + 0.12), 0.013, 8, true);

  // The hand-wheel: rim, three spokes and a hub in the joint's XZ plane.
  SFrame& joint = valve.AddChild(sJoint, SMatrix::Oriented(up * (bonnetTop + 0.09), up, axis));
  CMesh& wheel = MeshIn(joint, sJoint + "_Wheel", Materials::HandWheel());
  const double rim = 0.14;
  AddTorus(wheel, rim, 0.019, 28, 8);
  for (int i = 0; i < 3; ++i) {
    const double a = 2 * kPi * i / 3 + kPi / 6;
    AddCylinderBetween(wheel, {0, 0, 0}, {std::cos(a) * rim, 0, std::sin(a) * rim}, 0.011, 8, false);
  }
  CMesh hub(wheel.Name(), wheel.Material());
  AddCylinder(hub, 0.035, -0.03, 0.03, 14, true);
  wheel.Append(hub, SMatrix());
}

void AddGauge(SFrame& room, const std::string& sJoint, const std::string& sDial, const SVec3& centre,
              const SVec3& facing, double radius) {
  // Local Z points into the dial, local Y is the dial's up.
  const SVec3 into = Normalized(facing * -1.0);
  SVec3 up = SVec3{0, 1, 0} - into * into.y;
  if (Dot(up, up) < 1e-9) up = {0, 0, 1};
  SMatrix m = SMatrix::Oriented(centre, up, into);
  SFrame& gauge = room.AddChild(sJoint + "_Gauge", m);
  CMesh& housing = MeshIn(gauge, sJoint + "_Case", Materials::Painted(0.15, 0.15, 0.16, 30, 0.4));
  CMesh caseShape(housing.Name(), housing.Material());
  AddCylinder(caseShape, radius * 1.12, 0, 0.07, 28, true);
  // The case's axis is local Z: turn the Y-axis cylinder onto it.
  housing.Append(caseShape, SMatrix::Oriented({0, 0, -0.01}, {0, 0, 1}, {0, 1, 0}));
  CMesh bezel(housing.Name(), housing.Material());
  AddTorus(bezel, radius * 1.06, 0.012, 28, 6);
  housing.Append(bezel, SMatrix::Oriented({0, 0, -0.012}, {0, 0, 1}, {0, 1, 0}));

  CMesh& face = MeshIn(gauge, sJoint + "_Face", Materials::Textured(sDial, 4, 0.05));
  AddDiscFacingMinusZ(face, radius, 32, -0.014);

  SFrame& needle = gauge.AddChild(sJoint, SMatrix::Translation({0, 0, -0.022}));
  CMesh& pointer = MeshIn(needle, sJoint + "_Pointer", Materials::Painted(0.1, 0.1, 0.1, 10, 0.2));
  // A tapered pointer up the dial (mid-scale) with a short tail, and its cap.
  const double tip = radius * 0.86, tail = radius * 0.22, w = radius * 0.05;
  pointer.AddQuad({-w, -tail, 0}, {w, -tail, 0}, {w * 0.25, tip, 0}, {-w * 0.25, tip, 0}, {0, 0, -1});
  CMesh cap(pointer.Name(), pointer.Material());
  AddCylinder(cap, radius * 0.09, 0, 0.01, 12, true);
  pointer.Append(cap, SMatrix::Oriented({0, 0, -0.004}, {0, 0, -1}, {0, 1, 0}));
}

namespace {

// A round part set in a panel face looking along -Z: a steel ring "<name>_Ring" of ringDepth, and in
// front of it, capOut from the face, a disc (sName) that maps vShare of the texture's height from
// its top: the first look of a lamp's or push-button's stacked looks.
void AddRoundOnPanel(SFrame& panel, const std::string& sName, const SMaterial& capMaterial, double x,
                     double y, double z, double radius, double ringDepth, double capOut, double vShare) {
  CMesh& collar = MeshIn(panel, sName + "_Ring", Materials::Steel());
  CMesh ring(collar.Name(), collar.Material());
  AddCylinder(ring, radius * 1.3, 0, ringDepth, 20, true);
  collar.Append(ring, SMatrix::Oriented({x, y, z}, {0, 0, -1}, {0, 1, 0}));
  CMesh& cap = MeshIn(panel, sName, capMaterial);
  CMesh disc(cap.Name(), cap.Material());
  AddDiscFacingMinusZ(disc, radius, 24, 0);
  for (const SVertex& v : disc.Vertices())
    cap.AddVertex({v.position.x + x, v.position.y + y, z - capOut}, v.normal, v.u, v.v * vShare);
  for (size_t i = 0; i + 2 < disc.Indices().size(); i += 3)
    cap.AddTriangle(disc.Indices()[i], disc.Indices()[i + 1], disc.Indices()[i + 2]);
}

}  // namespace

void AddLamp(SFrame& panel, const std::string& sName, const std::string& sTexture, double x, double y,
             double z, double radius) {
  // Two looks: off above, lit below; the lamp object shifts the lens to the lit look.
  AddRoundOnPanel(panel, sName, Materials::Textured(sTexture, 40, 0.5), x, y, z, radius, 0.025, 0.03, 0.5);
}

void AddPushButton(SFrame& panel, const std::string& sName, const std::string& sTexture, double x, double y,
                   double z, double radius) {
  // Six looks (off and on, each normal, under the pointer, pressed).
  AddRoundOnPanel(panel, sName, Materials::Textured(sTexture, 30, 0.3), x, y, z, radius, 0.02, 0.035,
                  1.0 / 6.0);
}

void AddPlate(SFrame& frame, const std::string& sName, const std::string& sTexture, double x0, double y0,
              double x1, double y1, double z) {
  AddPlateFacingMinusZ(MeshIn(frame, sName, Materials::Textured(sTexture, 6, 0.05)), x0, y0, x1, y1, z);
}

void AddZoomBox(SFrame& frame, const std::string& sName, const SVec3& lo, const SVec3& hi) {
  // A material whose diffuse alpha is 0 is never drawn, also before the first pick has marked the
  // box as one; the pointer still finds the box's faces.
  SMaterial invisible = Materials::Painted(1, 1, 0, 1, 0);
  invisible.diffuse.a = 0;
  AddBox(MeshIn(frame, sName, invisible), lo, hi);
}

void AddVerticalPump(SFrame& room, const std::string& sName, const std::string& sPlate, const SVec3& base) {
  SFrame& pump = room.AddChild(sName, SMatrix::Translation(base));
  CMesh& plinth = MeshIn(pump, sName + "_Plinth", Materials::Painted(0.45, 0.45, 0.42));
  AddBox(plinth, {-0.42, 0, -0.42}, {0.42, 0.12, 0.42});
  CMesh& casing = MeshIn(pump, sName + "_Casing", Materials::CastIron());
  AddCylinder(casing, 0.33, 0.12, 0.62, 24, true);
  AddCylinder(casing, 0.26, 0.62, 0.78, 24, true);
  AddCylinderBetween(casing, {0, 0.42, 0}, {0, 0.42, -0.36}, 0.1, 16, true);  // suction branch
  AddCylinderBetween(casing, {0, 0.42, 0}, {0.36, 0.42, 0}, 0.09, 16, true);  // discharge branch
  CMesh& lantern = MeshIn(pump, sName + "_Lantern", Materials::Steel());
  AddCylinder(lantern, 0.15, 0.78, 1.02, 16, true);
  CMesh& motor = MeshIn(pump, sName + "_Motor", Materials::Textured("MotorFins.dds", 20, 0.25));
  AddCylinder(motor, 0.31, 1.02, 1.74, 28, false);
  CMesh& ends = MeshIn(pump, sName + "_MotorEnds", Materials::Painted(0.33, 0.46, 0.6, 20, 0.25));
  AddCylinder(ends, 0.3, 1.74, 1.86, 28, true);
  AddCylinder(ends, 0.33, 0.98, 1.04, 28, true);
  AddBox(ends, {0.27, 1.3, -0.12}, {0.42, 1.52, 0.12});  // terminal box
  AddPlate(pump, sName + "_NamePlate", sPlate, -0.2, 1.28, 0.2, 1.46, -0.318);
}

void AddDoor(SFrame& room, const std::string& sName, const std::string& sLeaf, const SVec3& base,
             double facing) {
  // The door's own frame looks along -Z; a door in a wall facing +Z is turned round.
  const SMatrix m = facing < 0 ? SMatrix::Translation(base) : SMatrix::Oriented(base, {0, 1, 0}, {0, 0, -1});
  SFrame& door = room.AddChild(sName, m);
  CMesh& coaming = MeshIn(door, sName + "_Frame", Materials::Painted(0.5, 0.55, 0.6, 16, 0.2));
  AddBox(coaming, {-0.56, 0, -0.06}, {-0.46, 2.16, 0.02});
  AddBox(coaming, {0.46, 0, -0.06}, {0.56, 2.16, 0.02});
  AddBox(coaming, {-0.56, 2.06, -0.06}, {0.56, 2.16, 0.02});
  AddBox(coaming, {-0.56, 0, -0.06}, {0.56, 0.18, 0.02});  // sill
  AddPlateFacingMinusZ(MeshIn(door, sName + "_Leaf", Materials::Textured(sLeaf, 10, 0.15)), -0.46, 0.18, 0.46,
                       2.06, -0.03);
  CMesh& handle = MeshIn(door, sName + "_Handle", Materials::Steel());
  AddCylinderBetween(handle, {0.32, 1.1, -0.03}, {0.32, 1.1, -0.1}, 0.02, 10, true);
  AddCylinderBetween(handle, {0.32, 1.1, -0.1}, {0.12, 1.1, -0.1}, 0.018, 10, true);
  for (double y : {0.5, 1.7}) AddBox(handle, {-0.5, y - 0.05, -0.07}, {-0.44, y + 0.05, -0.02});  // hinges
}
