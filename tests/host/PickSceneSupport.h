// Picking test scene: an entity of a valve wheel, a lamp button and a zoom box in front of an orthographic
// view.
#pragma once

#include <string>

#include "config/CMyD3DApplication.h"

// The view looks along +z through a 100 x 100 viewport: pixel (50 + 50 x, 50 - 50 y) sees (x, y).
// Room 0 (group 0) holds the mesh "Valve_Wheel" (frame "Valve_j", the transform object Valve_j)
// over the middle, "Lamp" (a lamp button) at the lower left and "Hatch_box01" (a zoom box) at the
// upper right. Creates the entity in szDir and gives it and the view to the application.
void BuildPickScene(CMyD3DApplication& app, const std::string& sDir);
// Pixel positions of the meshes.
const int kValveX = 50, kValveY = 50, kLampX = 20, kLampY = 80, kHatchX = 88, kHatchY = 12, kNoneX = 95,
          kNoneY = 50;
