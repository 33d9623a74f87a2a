// D3DX animation controller: plays the animation sets of an X file on the frames of its hierarchy.
#pragma once

#include "platform/D3D9.h"
#include "platform/D3DXTypes.h"

// Receiver of animation events; the layer's animation sets carry none, so it is never called.
struct ID3DXAnimationCallbackHandler {
 protected:
  ~ID3DXAnimationCallbackHandler() = default;
};
typedef ID3DXAnimationCallbackHandler* LPD3DXANIMATIONCALLBACKHANDLER;

// Owns the animation sets of one loaded file and writes the TransformationMatrix of every
// animated frame of that file's hierarchy. The first set plays, looping, on track 0. The frames
// must outlive every AdvanceTime call.
struct TOLVEK_PLATFORM_EXPORT ID3DXAnimationController : public IUnknown {
  // Moves the global time on by TimeDelta seconds and writes the frames' matrices for it.
  virtual HRESULT AdvanceTime(double TimeDelta, LPD3DXANIMATIONCALLBACKHANDLER pCallbackHandler) = 0;
  // Back to time 0 (the matrices change at the next AdvanceTime).
  virtual HRESULT ResetTime() = 0;
  virtual double GetTime() = 0;
  virtual UINT GetNumAnimationSets() = 0;
};
typedef ID3DXAnimationController* LPD3DXANIMATIONCONTROLLER;
