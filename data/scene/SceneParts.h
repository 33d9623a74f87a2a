// Equipment of the sample installation's rooms: pipes, valves, pumps, gauges, lamps, push-buttons, plates.
#pragma once

#include <string>

#include "SceneModel.h"

// Materials of the scene; every one carries a texture (plain parts the light "Paint.dds").
namespace Materials {
SMaterial Painted(double r, double g, double b, double power = 12, double specular = 0.2);
SMaterial Textured(const std::string& sTexture, double power = 8, double specular = 0.1);
SMaterial SeaWaterPipe();    // green, the colour of sea-water lines
SMaterial FreshWaterPipe();  // blue
SMaterial CastIron();        // valve bodies, pump casings
SMaterial HandWheel();       // red hand-wheels
SMaterial Steel();           // bare steel: stems, bars, frames
SMaterial Light();           // the deckhead's light fittings, self-lit
}  // namespace Materials

// A straight run of sea-water pipe with a flange collar at each end.
void AddPipe(SFrame& frame, const std::string& sName, const SVec3& a, const SVec3& b, double radius,
             const SMaterial& material);

// A valve on a pipe through `centre` along `pipeAxis`, its stem pointing along `stem`: body,
// flanges, bonnet and stem in frame "<joint>_Valve", and the hand-wheel "<joint>_Wheel" in the
// joint frame "<joint>", whose local Y axis is the stem (the wheel turns about it and rises along it).
void AddValve(SFrame& room, const std::string& sJoint, const SVec3& centre, const SVec3& pipeAxis,
              const SVec3& stem, double pipeRadius);

// A round gauge whose face looks along `facing`: case, bezel and the dial "<joint>_Face" (texture
// sDial), and the needle frame "<joint>" turning about its local Z axis (into the dial).
void AddGauge(SFrame& room, const std::string& sJoint, const std::string& sDial, const SVec3& centre,
              const SVec3& facing, double radius);

// An indicator lamp on a panel face looking along -Z of `panel`'s frame: the lens "<name>" maps
// the upper half (the off look) of sTexture, the bezel is plain.
void AddLamp(SFrame& panel, const std::string& sName, const std::string& sTexture, double x, double y,
             double z, double radius);

// A push-button on a panel face: the cap "<name>" maps the first sixth (its first look) of sTexture.
void AddPushButton(SFrame& panel, const std::string& sName, const std::string& sTexture, double x, double y,
                   double z, double radius);

// A name plate on a face looking along -Z of the frame, from (x0, y0) to (x1, y1).
void AddPlate(SFrame& frame, const std::string& sName, const std::string& sTexture, double x0, double y0,
              double x1, double y1, double z);

// A zoom box: an invisible box the trainee clicks to fly to the box view of the same name.
void AddZoomBox(SFrame& frame, const std::string& sName, const SVec3& lo, const SVec3& hi);

// A vertical sea-water pump with its motor on top, standing on the floor at `base`; its name plate
// faces -Z. Its casing's suction side is at -Z, its discharge side at +X.
void AddVerticalPump(SFrame& room, const std::string& sName, const std::string& sPlate, const SVec3& base);

// A watertight door in a wall facing `facing` (±Z), centred on `base` (floor level): frame, leaf with
// the texture sLeaf, handle and sill.
void AddDoor(SFrame& room, const std::string& sName, const std::string& sLeaf, const SVec3& base,
             double facing);
