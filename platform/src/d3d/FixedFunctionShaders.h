// The fixed-function pipeline's GLSL sources (a header of their own, so that the benchmarks' bare
// OpenGL program draws with the very same shader).
#pragma once

namespace TolvekPlatform {

const char* const kVertexShader = R"(#version 330 core
in vec4 aPosition;
in vec4 aBlendWeight;
in vec3 aNormal;
in vec2 aTexCoord0;
in vec4 aColor0;
in vec4 aColor1;

// Direct3D's row-vector matrices: a point is v * M.
uniform mat4 uWorld[4];
uniform int uBlendWeights;  // D3DRS_VERTEXBLEND: weights in the vertex, one matrix more
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uEye;

uniform bool uLighting;
uniform bool uSpecularEnable;
uniform vec4 uGlobalAmbient;
uniform vec4 uMaterial[4];     // diffuse, ambient, specular, emissive
uniform float uPower;
uniform int uMaterialSource[4];  // 0 material, 1 vertex colour 1, 2 vertex colour 2
uniform bool uHasColor[2];
uniform int uLightCount;
uniform int uLightType[8];       // 1 point, 2 spot, 3 directional
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightAttenuation[8];  // a0, a1, a2, range
uniform vec3 uLightSpot[8];         // cos(theta / 2), cos(phi / 2), falloff

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord0;

vec4 MaterialColor(int i) {
  if (uMaterialSource[i] == 1 && uHasColor[0]) return aColor0;
  if (uMaterialSource[i] == 2 && uHasColor[1]) return aColor1;
  return uMaterial[i];
}

void main() {
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec3 position = vec3(0.0);
  vec3 normal = vec3(0.0);
  float rest = 1.0;
  for (int i = 0; i < uBlendWeights; ++i) {
    float w = aBlendWeight[i];
    position += (p * uWorld[i]).xyz * w;
    normal += (aNormal * mat3(uWorld[i])) * w;
    rest -= w;
  }
  position += (p * uWorld[uBlendWeights]).xyz * rest;
  normal += (aNormal * mat3(uWorld[uBlendWeights])) * rest;
  gl_Position = vec4(position, 1.0) * uView * uProjection;
  vTexCoord0 = aTexCoord0;

  if (!uLighting) {
    vDiffuse = uHasColor[0] ? aColor0 : vec4(1.0);
    vSpecular = uHasColor[1] ? aColor1 : vec4(0.0);
    return;
  }
  vec4 mDiffuse = MaterialColor(0), mAmbient = MaterialColor(1), mSpecular = MaterialColor(2);
  vec4 mEmissive = MaterialColor(3);
  vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0);
  vec3 toEye = normalize(uEye - position);
  vec3 ambient = uGlobalAmbient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float attenuation = 1.0;
    if (uLightType[i] == 3) {
      l = -normalize(uLightDirection[i]);
    } else {
      vec3 d = uLightPosition[i] - position;
      float dist = length(d);
      if (dist > uLightAttenuation[i].w) continue;
      l = d / max(dist, 1e-6);
      float a = uLightAttenuation[i].x + uLightAttenuation[i].y * dist + uLightAttenuation[i].z * dist * dist;
      attenuation = a > 0.0 ? 1.0 / a : 1.0;
      if (uLightType[i] == 2) {
        float rho = dot(-l, normalize(uLightDirection[i]));
        if (rho <= uLightSpot[i].y) attenuation = 0.0;
        else if (rho < uLightSpot[i].x)
          attenuation *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
      }
    }
    ambient += uLightAmbient[i].rgb * attenuation;
    float nl = max(dot(n, l), 0.0);
    diffuse += uLightDiffuse[i].rgb * nl * attenuation;
    if (uSpecularEnable && nl > 0.0 && uPower > 0.0)
      specular += uLightSpecular[i].rgb * pow(max(dot(n, normalize(toEye + l)), 0.0), uPower) * attenuation;
  }
  vDiffuse = vec4(clamp(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuse, 0.0, 1.0), mDiffuse.a);
  vSpecular = vec4(clamp(mSpecular.rgb * specular, 0.0, 1.0), 0.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord0;

uniform sampler2D uTexture0;
uniform bool uTextureBound;
uniform int uStage[6];  // colour op, arg 1, arg 2, alpha op, arg 1, arg 2
uniform vec4 uTextureFactor;
uniform bool uSpecularEnable;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;

out vec4 oColor;

vec4 Argument(int a, vec4 texel) {
  vec4 v;
  int select = a & 15;
  if (select == 0) v = vDiffuse;
  else if (select == 2) v = texel;
  else if (select == 3) v = uTextureFactor;
  else if (select == 4) v = vSpecular;
  else v = vDiffuse;  // current: the diffuse colour at the first stage
  if ((a & 16) != 0) v = 1.0 - v;
  if ((a & 32) != 0) v = vec4(v.a);
  return v;
}

vec4 Operation(int op, vec4 a, vec4 b) {
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 4) return a * b;
  if (op == 5) return a * b * 2.0;
  if (op == 6) return a * b * 4.0;
  if (op == 7) return a + b;
  if (op == 8) return a + b - 0.5;
  if (op == 10) return a - b;
  return a;
}

bool Passes(float a) {
  if (uAlphaFunc == 1) return false;
  if (uAlphaFunc == 2) return a < uAlphaRef;
  if (uAlphaFunc == 3) return abs(a - uAlphaRef) < 0.5 / 255.0;
  if (uAlphaFunc == 4) return a <= uAlphaRef;
  if (uAlphaFunc == 5) return a > uAlphaRef;
  if (uAlphaFunc == 6) return abs(a - uAlphaRef) >= 0.5 / 255.0;
  if (uAlphaFunc == 7) return a >= uAlphaRef;
  return true;
}

void main() {
  // A stage without a texture reads white, as the fixed-function pipeline does.
  vec4 texel = uTextureBound ? texture(uTexture0, vTexCoord0) : vec4(1.0);
  vec4 color = vDiffuse;
  if (uStage[0] != 1) color.rgb = Operation(uStage[0], Argument(uStage[1], texel), Argument(uStage[2], texel)).rgb;
  if (uStage[0] != 1 && uStage[3] != 1)
    color.a = Operation(uStage[3], Argument(uStage[4], texel), Argument(uStage[5], texel)).a;
  if (uSpecularEnable) color.rgb += vSpecular.rgb;
  color = clamp(color, 0.0, 1.0);
  if (uAlphaTest && !Passes(color.a)) discard;
  oColor = color;
}
)";

}  // namespace TolvekPlatform
