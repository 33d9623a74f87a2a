// Tolvek3D_HLSL.fx: the scene effect of the 3D host, in GLSL sections (see platform/D3DXEffect.h).
//
// Every technique draws the subsets of skinned meshes: the bone palette g_mBoneMatrices holds
// offset x bone x view matrices, so the vertex programs work in view space and only the
// projection is left. Techniques by effect kind: TDefault (0, plain parts), TFire (1),
// TFire_Blender (2), TSprinkler (3), TSmokedObject_Blender (4), TIndValveStream (5),
// TSprinkler_Blender (6), TSmoke_Blender (7). The "_Blender" kinds are parts modelled with
// Blender, whose texture coordinates run bottom-up.

@common
// Camera and transforms, set by the host once per monitor.
uniform mat4 g_mProjection;
uniform mat4 g_mWorld;
uniform mat4 g_mView;
uniform mat4 g_mViewT;
uniform mat4 g_mVP;
uniform vec4 g_vCameraPosition;
uniform vec4 g_vCameraLookDir;

// Skinning: the palette of one bone combination and the explicit weights per vertex.
uniform mat4 g_mBoneMatrices[26];
uniform int g_iCurNumBones;

// Material of the subset and the highlights of the scene objects.
uniform vec4 g_vMaterialDiffuse;
uniform vec4 g_vMaterialSpecular;
uniform vec4 g_vMaterialEmissive;
uniform int g_iMaterialSpecularPower;
uniform bool g_bSelfIlluminating;
uniform int g_iUVObjGlowed_onMouseEvent;  // 0 none, 1 pointer over, 2 pressed

// Special effects of the frame.
uniform float g_fTicks;  // seconds, 0 to 10
uniform vec4 g_vJointPosition;
uniform float g_iEffectSize;
uniform float g_iNoiseSize;
uniform float g_fColor1Strength;
uniform float g_fColor2Strength;
uniform float g_fFogStrength;

// Textures: the subset's own (device stage 0) and the effect textures.
uniform sampler2D g_tStage0;
uniform sampler2D g_tFireFlame;
uniform sampler2D g_tFireNoise;
uniform sampler2D g_tSprinkler;
uniform sampler2D g_tIndValveStream;

// Fog colour of the engine rooms.
const vec3 kFogColor = vec3(0.55, 0.57, 0.6);

@vertex VS_Skinned
in vec4 aPosition;
in vec4 aBlendWeight;
in vec4 aBlendIndices;
in vec3 aNormal;
in vec2 aTexCoord0;

out vec3 vViewPosition;
out vec3 vViewNormal;
out vec2 vTexCoord;

void main() {
  // Blend indices arrive as a Direct3D colour.
  ivec4 bones = ivec4(aBlendIndices.zyxw * 255.001953);
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec3 position = vec3(0.0);
  vec3 normal = vec3(0.0);
  float last = 1.0;
  int nWeights = clamp(g_iCurNumBones, 0, 3);
  for (int i = 0; i < nWeights; ++i) {
    float w = aBlendWeight[i];
    last -= w;
    position += (p * g_mBoneMatrices[bones[i]]).xyz * w;
    normal += (aNormal * mat3(g_mBoneMatrices[bones[i]])) * w;
  }
  position += (p * g_mBoneMatrices[bones[nWeights]]).xyz * last;
  normal += (aNormal * mat3(g_mBoneMatrices[bones[nWeights]])) * last;
  vViewPosition = position;
  vViewNormal = normal;
  vTexCoord = aTexCoord0;
  gl_Position = vec4(position, 1.0) * g_mProjection;
}

@fragment PS_Default
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

vec3 Fog(vec3 color) {
  float f = clamp(g_fFogStrength * length(vViewPosition) * 0.05, 0.0, 1.0);
  return mix(color, kFogColor, f);
}

void main() {
  vec4 texel = texture(g_tStage0, vTexCoord);
  // A light along the view direction: surfaces facing the camera are fully lit.
  vec3 n = length(vViewNormal) > 0.0 ? normalize(vViewNormal) : vec3(0.0, 0.0, -1.0);
  float facing = abs(n.z);
  vec3 color = g_vMaterialDiffuse.rgb * (0.35 + 0.65 * facing) + g_vMaterialEmissive.rgb;
  if (g_bSelfIlluminating) color = vec3(1.0);
  if (g_iUVObjGlowed_onMouseEvent == 1) color += vec3(0.2);
  if (g_iUVObjGlowed_onMouseEvent >= 2) color += vec3(0.5);
  color = clamp(color, 0.0, 1.0) * texel.rgb;
  if (g_iMaterialSpecularPower > 0)
    color += g_vMaterialSpecular.rgb * pow(facing, float(g_iMaterialSpecularPower));
  oColor = vec4(Fog(clamp(color, 0.0, 1.0)), g_vMaterialDiffuse.a * texel.a);
}

@fragment PS_Fire
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  // The noise scrolls upwards and bends the flame texture; the joint keeps each fire distinct.
  vec2 seed = g_vJointPosition.xz * 0.01;
  vec2 noiseUV = vTexCoord * max(g_iNoiseSize, 0.01) + vec2(seed.x, seed.y + g_fTicks * 0.8);
  vec4 noise = texture(g_tFireNoise, noiseUV);
  vec2 flameUV = vTexCoord + (noise.rg - 0.5) * 0.15 * vTexCoord.y;
  vec4 flame = texture(g_tFireFlame, flameUV);
  vec3 hot = vec3(1.0, 0.85, 0.4) * g_fColor1Strength;
  vec3 glow = vec3(1.0, 0.3, 0.05) * g_fColor2Strength;
  float size = clamp(g_iEffectSize, 0.0, 1.0);
  oColor = vec4(flame.rgb + hot * flame.a + glow, flame.a * noise.b * size);
}

@fragment PS_Fire_Blender
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  vec2 uv = vec2(vTexCoord.x, 1.0 - vTexCoord.y);
  vec2 seed = g_vJointPosition.xz * 0.01;
  vec4 noise = texture(g_tFireNoise, uv * max(g_iNoiseSize, 0.01) + vec2(seed.x, seed.y + g_fTicks * 0.8));
  vec4 flame = texture(g_tFireFlame, uv + (noise.rg - 0.5) * 0.15 * uv.y);
  vec3 hot = vec3(1.0, 0.85, 0.4) * g_fColor1Strength;
  vec3 glow = vec3(1.0, 0.3, 0.05) * g_fColor2Strength;
  oColor = vec4(flame.rgb + hot * flame.a + glow, flame.a * noise.b * clamp(g_iEffectSize, 0.0, 1.0));
}

@fragment PS_Sprinkler
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  // Water falls along v; the spray widens with the effect size.
  vec4 water = texture(g_tSprinkler, vec2(vTexCoord.x, vTexCoord.y - g_fTicks * 1.5));
  float strength = clamp(g_iEffectSize, 0.0, 1.0);
  oColor = vec4(water.rgb * (0.7 + g_fColor1Strength), water.a * strength * 0.8);
}

@fragment PS_Sprinkler_Blender
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  vec4 water = texture(g_tSprinkler, vec2(vTexCoord.x, 1.0 - vTexCoord.y - g_fTicks * 1.5));
  float strength = clamp(g_iEffectSize, 0.0, 1.0);
  oColor = vec4(water.rgb * (0.7 + g_fColor1Strength), water.a * strength * 0.8);
}

@fragment PS_SmokedObject_Blender
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  // The object's own surface, darkened with soot where the noise says.
  vec4 texel = texture(g_tStage0, vTexCoord);
  vec3 n = length(vViewNormal) > 0.0 ? normalize(vViewNormal) : vec3(0.0, 0.0, -1.0);
  float facing = abs(n.z);
  vec3 color = g_vMaterialDiffuse.rgb * (0.35 + 0.65 * facing) * texel.rgb;
  float soot = texture(g_tFireNoise, vec2(vTexCoord.x, 1.0 - vTexCoord.y) * max(g_iNoiseSize, 0.01)).r;
  float amount = clamp(g_iEffectSize, 0.0, 1.0) * (0.5 + 0.5 * soot);
  oColor = vec4(mix(color, color * 0.15, amount), g_vMaterialDiffuse.a * texel.a);
}

@fragment PS_IndValveStream
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  // Flow seen through an indicator valve: the stream texture runs along u.
  vec4 stream = texture(g_tIndValveStream, vec2(vTexCoord.x - g_fTicks * 2.0, vTexCoord.y));
  float strength = clamp(g_iEffectSize, 0.0, 1.0);
  oColor = vec4(stream.rgb * (1.0 + g_fColor1Strength) + vec3(g_fColor2Strength), stream.a * strength);
}

@fragment PS_Smoke_Blender
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vTexCoord;
out vec4 oColor;

void main() {
  vec2 uv = vec2(vTexCoord.x, 1.0 - vTexCoord.y);
  vec4 noise = texture(g_tFireNoise, uv * max(g_iNoiseSize, 0.01) + vec2(0.0, g_fTicks * 0.3));
  vec3 smoke = mix(vec3(0.2), vec3(0.45), noise.g) * (1.0 + g_fColor1Strength);
  float density = noise.b * clamp(g_iEffectSize, 0.0, 1.0) * (1.0 - uv.y * 0.5);
  oColor = vec4(smoke + vec3(g_fColor2Strength), density);
}

@technique TDefault
@pass P0 vertex=VS_Skinned fragment=PS_Default

@technique TFire
@pass P0 vertex=VS_Skinned fragment=PS_Fire AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=ONE ZWriteEnable=FALSE CullMode=NONE

@technique TFire_Blender
@pass P0 vertex=VS_Skinned fragment=PS_Fire_Blender AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=ONE ZWriteEnable=FALSE CullMode=NONE

@technique TSprinkler
@pass P0 vertex=VS_Skinned fragment=PS_Sprinkler AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=FALSE CullMode=NONE

@technique TSmokedObject_Blender
@pass P0 vertex=VS_Skinned fragment=PS_SmokedObject_Blender

@technique TIndValveStream
@pass P0 vertex=VS_Skinned fragment=PS_IndValveStream AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=ONE ZWriteEnable=FALSE CullMode=NONE

@technique TSprinkler_Blender
@pass P0 vertex=VS_Skinned fragment=PS_Sprinkler_Blender AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=FALSE CullMode=NONE

@technique TSmoke_Blender
@pass P0 vertex=VS_Skinned fragment=PS_Smoke_Blender AlphaBlendEnable=TRUE SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=FALSE CullMode=NONE
