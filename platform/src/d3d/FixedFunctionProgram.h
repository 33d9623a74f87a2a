// The fixed-function pipeline as one GLSL program: transforms with vertex blending, lights,
// materials, the first texture stage and the alpha test, driven by the device's state.
#pragma once

#include "platform/D3D9.h"

namespace TolvekPlatform {

class CGLDevice9;

// Makes the program of the device's context current with the device's transforms, lights,
// material and stage-0 states, and binds the stage-0 texture to unit 0. bColor0 and bColor1 say
// whether the vertices carry the diffuse and specular colours. False when the program cannot
// be built.
bool UseFixedFunctionProgram(CGLDevice9& device, bool bColor0, bool bColor1);

}  // namespace TolvekPlatform
