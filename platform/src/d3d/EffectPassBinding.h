// The effect pass a device draws with: set by an effect between BeginPass and EndPass, asked by every draw
// call.
#pragma once

#include "platform/D3D9.h"

namespace TolvekPlatform {

class CGLDevice9;

// A pass that can take over a draw: it makes its program current with its parameters and
// textures for vertices of that declaration.
class IEffectPass {
 public:
  virtual bool PrepareDraw(CGLDevice9& device, const D3DVERTEXELEMENT9* pDeclaration) = 0;

 protected:
  ~IEffectPass() = default;
};

// Null ends the device's pass.
void SetActiveEffectPass(IDirect3DDevice9* pDevice, IEffectPass* pPass);
IEffectPass* ActiveEffectPass(IDirect3DDevice9* pDevice);

}  // namespace TolvekPlatform
