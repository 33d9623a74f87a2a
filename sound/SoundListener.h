// The listener: placing it, and the position and front direction the host sets every frame.
#pragma once

#include "platform/Win32Types.h"
#include "platform/D3DXMath.h"

// Places the listener: position and pending position alike (so the first update sees no
// movement), the front unchanged (also a zero front), top (0, 1, 0), no velocity, the cone.
HRESULT AddListener(float fPosX, float fPosY, float fPosZ, float fFrontX, float fFrontY, float fFrontZ);
// The position taken over by the next update.
HRESULT SetListenerPosition(const D3DXVECTOR3& vPosition);
// The front vector, at once and unchanged.
HRESULT SetListenerOrientFront(const D3DXVECTOR3& vFront);
