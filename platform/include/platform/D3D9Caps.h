// Direct3D 9 device capabilities: the D3DCAPS9 record and the capability bits that are tested.
#pragma once

#include "platform/D3D9Types.h"

// Limits of vertex shader model 2.0 within D3DCAPS9: Caps holds flag bits, the other members are
// counts and depths.
typedef struct _D3DVSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth;
  INT NumTemps;
  INT StaticFlowControlDepth;
} D3DVSHADERCAPS2_0;

// Same as the vertex record, with one more member, NumInstructionSlots, so the two records are not
// interchangeable.
typedef struct _D3DPSHADERCAPS2_0 {
  DWORD Caps;
  INT DynamicFlowControlDepth;
  INT NumTemps;
  INT StaticFlowControlDepth;
  INT NumInstructionSlots;
} D3DPSHADERCAPS2_0;

// GetDeviceCaps on both the Direct3D object and the device fills this record; the flag members
// (Caps, DevCaps, TextureCaps and so on) are tested with & against the masks below, the others are
// plain limits.
typedef struct _D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps;
  DWORD Caps2;
  DWORD Caps3;
  DWORD PresentationIntervals;
  DWORD CursorCaps;
  DWORD DevCaps;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD ZCmpCaps;
  DWORD SrcBlendCaps;
  DWORD DestBlendCaps;
  DWORD AlphaCmpCaps;
  DWORD ShadeCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD CubeTextureFilterCaps;
  DWORD VolumeTextureFilterCaps;
  DWORD TextureAddressCaps;
  DWORD VolumeTextureAddressCaps;
  DWORD LineCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxVolumeExtent;
  DWORD MaxTextureRepeat;
  DWORD MaxTextureAspectRatio;
  DWORD MaxAnisotropy;
  float MaxVertexW;
  float GuardBandLeft;
  float GuardBandTop;
  float GuardBandRight;
  float GuardBandBottom;
  float ExtentsAdjust;
  DWORD StencilCaps;
  DWORD FVFCaps;
  DWORD TextureOpCaps;
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD VertexProcessingCaps;
  DWORD MaxActiveLights;
  DWORD MaxUserClipPlanes;
  DWORD MaxVertexBlendMatrices;
  DWORD MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  DWORD MaxPrimitiveCount;
  DWORD MaxVertexIndex;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  DWORD VertexShaderVersion;
  DWORD MaxVertexShaderConst;
  DWORD PixelShaderVersion;
  float PixelShader1xMaxValue;
  DWORD DevCaps2;
  float MaxNpatchTessellationLevel;
  DWORD Reserved5;
  UINT MasterAdapterOrdinal;
  UINT AdapterOrdinalInGroup;
  UINT NumberOfAdaptersInGroup;
  DWORD DeclTypes;
  DWORD NumSimultaneousRTs;
  DWORD StretchRectFilterCaps;
  D3DVSHADERCAPS2_0 VS20Caps;
  D3DPSHADERCAPS2_0 PS20Caps;
  DWORD VertexTextureFilterCaps;
  DWORD MaxVShaderInstructionsExecuted;
  DWORD MaxPShaderInstructionsExecuted;
  DWORD MaxVertexShader30InstructionSlots;
  DWORD MaxPixelShader30InstructionSlots;
} D3DCAPS9;

// Shader versions as the capability record reports them.
#define D3DVS_VERSION(major, minor) (0xFFFE0000 | ((major) << 8) | (minor))
// The high word tells the stage (0xFFFF pixel, 0xFFFE vertex), and the low word packs major and
// minor a byte each: D3DPS_VERSION(2, 0) gives 0xFFFF0200.
#define D3DPS_VERSION(major, minor) (0xFFFF0000 | ((major) << 8) | (minor))
// Reads back the byte above the low one: 0xFFFF0200 >> 8 is 0xFFFF02, and & 0xFF leaves 2.
// Versions above 255 in either part do not survive the packing.
#define D3DSHADER_VERSION_MAJOR(version) (((version) >> 8) & 0xFF)
// Keeps only the low byte: D3DVS_VERSION(3, 1) is 0xFFFE0301, whose minor is 1.
#define D3DSHADER_VERSION_MINOR(version) (((version) >> 0) & 0xFF)

// DevCaps.
#define D3DDEVCAPS_EXECUTESYSTEMMEMORY 0x00000010L
// Each DevCaps mask is a single bit, so a record's DevCaps is several of them ORed together and
// each is tested alone.
#define D3DDEVCAPS_TLVERTEXSYSTEMMEMORY 0x00000040L
#define D3DDEVCAPS_TLVERTEXVIDEOMEMORY 0x00000080L
#define D3DDEVCAPS_TEXTURESYSTEMMEMORY 0x00000100L
#define D3DDEVCAPS_TEXTUREVIDEOMEMORY 0x00000200L
#define D3DDEVCAPS_DRAWPRIMTLVERTEX 0x00000400L
#define D3DDEVCAPS_CANRENDERAFTERFLIP 0x00000800L
#define D3DDEVCAPS_TEXTURENONLOCALVIDMEM 0x00001000L
#define D3DDEVCAPS_DRAWPRIMITIVES2 0x00002000L
#define D3DDEVCAPS_DRAWPRIMITIVES2EX 0x00008000L
#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000L
#define D3DDEVCAPS_HWRASTERIZATION 0x00080000L
#define D3DDEVCAPS_PUREDEVICE 0x00100000L

// PrimitiveMiscCaps.
#define D3DPMISCCAPS_MASKZ 0x00000002L
// The three cull bits are independent, so a record sets one for each cull mode it supports.
#define D3DPMISCCAPS_CULLNONE 0x00000010L
#define D3DPMISCCAPS_CULLCW 0x00000020L
#define D3DPMISCCAPS_CULLCCW 0x00000040L
#define D3DPMISCCAPS_COLORWRITEENABLE 0x00000080L
#define D3DPMISCCAPS_BLENDOP 0x00000800L
#define D3DPMISCCAPS_NULLREFERENCE 0x00001000L
#define D3DPMISCCAPS_SEPARATEALPHABLEND 0x00020000L

// VertexProcessingCaps.
#define D3DVTXPCAPS_TEXGEN 0x00000001L
// Tested against VertexProcessingCaps, the fixed-function vertex stage's abilities.
#define D3DVTXPCAPS_MATERIALSOURCE7 0x00000002L
#define D3DVTXPCAPS_DIRECTIONALLIGHTS 0x00000008L
#define D3DVTXPCAPS_POSITIONALLIGHTS 0x00000010L
#define D3DVTXPCAPS_LOCALVIEWER 0x00000020L
#define D3DVTXPCAPS_TWEENING 0x00000040L

// RasterCaps.
#define D3DPRASTERCAPS_ANISOTROPY 0x00020000L

// TextureCaps.
#define D3DPTEXTURECAPS_PERSPECTIVE 0x00000001L
// Tested against TextureCaps; several of these bits restrict texture sizes rather than add
// abilities.
#define D3DPTEXTURECAPS_POW2 0x00000002L
#define D3DPTEXTURECAPS_ALPHA 0x00000004L
#define D3DPTEXTURECAPS_SQUAREONLY 0x00000020L
#define D3DPTEXTURECAPS_NONPOW2CONDITIONAL 0x00000100L
#define D3DPTEXTURECAPS_MIPMAP 0x00004000L
// Listed after MIPMAP though its value is lower; the order of these defines has no effect since
// each is tested with &.
#define D3DPTEXTURECAPS_CUBEMAP 0x00000800L

// Caps2 and cursor caps.
#define D3DCAPS2_CANAUTOGENMIPMAP 0x40000000L
// Like CANAUTOGENMIPMAP above, tested against Caps2.
#define D3DCAPS2_DYNAMICTEXTURES 0x20000000L
// The cursor bits belong in CursorCaps, not Caps2, despite sharing a heading; their values overlap
// Caps2 bits only by field.
#define D3DCURSORCAPS_COLOR 0x00000001L
#define D3DCURSORCAPS_LOWRES 0x00000002L
