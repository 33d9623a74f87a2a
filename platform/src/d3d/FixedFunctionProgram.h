// The fixed-function pipeline as GLSL programs: transforms with vertex blending, lights,
// materials, the first texture stage and the alpha test, driven by the device's state.
#pragma once

#include "platform/D3D9.h"
#include "d3d/FixedFunctionShaders.h"

namespace TolvekPlatform {

class CGLDevice9;
struct SDeviceState;

// The program variant that draws that state: the vertices carry the diffuse and specular colours
// (bColor0, bColor1) and a texture is bound to stage 0 (bTexture). States the variant leaves
// unused are cleared, so that states drawing alike share one program.
SFixedFunctionVariant FixedFunctionVariant(const SDeviceState& state, bool bColor0, bool bColor1,
                                           bool bTexture);

// Makes the program of the device's context for its state current with the device's
// transforms, lights, material and stage-0 values, and binds the stage-0 texture to unit 0.
// bColor0 and bColor1 say whether the vertices carry the diffuse and specular colours. A program
// is made on the first draw with its variant; it receives only the values that changed since it
// last drew. *pbOpaque (when asked) tells whether every fragment's alpha is 1, as the state
// shows it. False when the program cannot be built.
bool UseFixedFunctionProgram(CGLDevice9& device, bool bColor0, bool bColor1, bool* pbOpaque = nullptr);

}  // namespace TolvekPlatform
