// Frame and mesh-container records of a loaded hierarchy, as the scene objects see them.
#pragma once

#include "platform/D3DXTypes.h"

struct IDirect3DTexture9;

// The D3DX frame followed by the program's per-frame fields: the combined matrix computed each
// frame, the numbers of the file, room, group and module it came from, and the glow, visibility
// and effect fields that transform and UV objects write and drawing and picking read.
struct D3DXFRAME_DERIVED : public D3DXFRAME {
  D3DXMATRIX mCombined;
  bool bGlowRequest = false;
  int iSelfIllumination = 0;
  bool bGlowOver = false;
  bool bGlowDown = false;
  bool bEmissiveSet = false;
  int iFadeAlpha = -1;
  int iJointMark = -2;
  int iXFileIndex = 0;
  int iRoomNo = 0;
  int iRoomGroup = 0;
  int iModuleIndex = 0;
  bool bHidden = false;
  bool bNumberedBox = false;
  int iEffectKind = 0;
  float fEffectSize = 0.0f;
  float fNoiseSize = 1.0f;
  float fColor1Strength = 0.2f;
  float fColor2Strength = 0.03f;
};

// The D3DX mesh container followed by the program's fields (those the scene objects use).
struct D3DXMESHCONTAINER_DERIVED : public D3DXMESHCONTAINER {
  IDirect3DTexture9** apTexture = nullptr;
};
