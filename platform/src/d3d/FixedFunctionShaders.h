// The fixed-function pipeline's GLSL sources (a header of their own, so that the benchmarks' bare
// OpenGL program draws with the very same shader). Each program is made for one variant of the
// states that choose a path through the pipeline (vertex blending, lighting, the lights and their
// types, the first stage's operations, the texture, specular colour and the alpha test): they are
// constants, so that a vertex or a pixel computes only what its state draws. The values
// (matrices, colours, lights) are uniforms.
#pragma once

#include <cstring>
#include <string>

namespace TolvekPlatform {

// The states a fixed-function program is made for. Two states that draw alike compare equal:
// FixedFunctionVariant (FixedFunctionProgram.h) clears what a state leaves unused.
struct SFixedFunctionVariant {
  int iBlendWeights = 0;         // D3DRS_VERTEXBLEND: weights in the vertex, one matrix more
  int iLighting = 0;             // D3DRS_LIGHTING
  int iSpecularEnable = 0;       // D3DRS_SPECULARENABLE
  int aiMaterialSource[4] = {};  // diffuse, ambient, specular, emissive: 0 material, 1 or 2 vertex colour
  int aiHasColor[2] = {};        // the vertices carry the diffuse and the specular colour
  int iLightCount = 0;           // enabled lights, at most 8
  int aiLightType[8] = {};       // 1 point, 2 spot, 3 directional
  int iLightSpecular = 0;        // bit i: light i's specular colour is not black (adds a highlight)
  int aiStage[6] = {};           // stage 0: colour op, arg 1, arg 2, alpha op, arg 1, arg 2
  int iTextureBound = 0;         // a texture on stage 0
  int iAlphaTest = 0;            // D3DRS_ALPHATESTENABLE
  int iAlphaFunc = 0;            // D3DRS_ALPHAFUNC

  bool operator<(const SFixedFunctionVariant& o) const { return std::memcmp(this, &o, sizeof(*this)) < 0; }
  bool operator==(const SFixedFunctionVariant& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};

namespace FixedFunctionShaderText {

inline std::string Ints(const int* p, int n) {
  std::string s = "int[" + std::to_string(n) + "](";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(p[i]);
  return s + ")";
}
inline std::string Bools(const int* p, int n) {
  std::string s = "bool[" + std::to_string(n) + "](";
  for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + (p[i] ? "true" : "false");
  return s + ")";
}
inline std::string Bool(int i) { return i ? "true" : "false"; }

}  // namespace FixedFunctionShaderText

const char* const kVertexShaderHead = R"(
in vec4 aPosition;
in vec4 aBlendWeight;
in vec3 aNormal;
in vec2 aTexCoord0;
in vec4 aColor0;
in vec4 aColor1;

// Direct3D's row-vector matrices: a point is v * M.
uniform mat4 uWorld[4];
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uEye;

uniform vec4 uGlobalAmbient;
uniform vec4 uMaterial[4];     // diffuse, ambient, specular, emissive
uniform float uPower;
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
  if (kMaterialSource[i] == 1 && kHasColor[0]) return aColor0;
  if (kMaterialSource[i] == 2 && kHasColor[1]) return aColor1;
  return uMaterial[i];
}

// What the enabled light i adds to the vertex's colours. iType: 1 point, 2 spot, 3 directional;
// bSpecular: it adds a highlight (specular on, its specular colour not black).
void AddLight(int i, int iType, bool bSpecular, vec3 position, vec3 n, vec3 toEye, inout vec3 ambient,
              inout vec3 diffuse, inout vec3 specular) {
  vec3 l;
  float attenuation = 1.0;
  if (iType == 3) {
    l = -normalize(uLightDirection[i]);
  } else {
    vec3 d = uLightPosition[i] - position;
    float dist = length(d);
    if (dist > uLightAttenuation[i].w) return;
    l = d / max(dist, 1e-6);
    float a = uLightAttenuation[i].x + uLightAttenuation[i].y * dist + uLightAttenuation[i].z * dist * dist;
    attenuation = a > 0.0 ? 1.0 / a : 1.0;
    if (iType == 2) {
      float rho = dot(-l, normalize(uLightDirection[i]));
      if (rho <= uLightSpot[i].y) attenuation = 0.0;
      else if (rho < uLightSpot[i].x)
        attenuation *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
    }
  }
  ambient += uLightAmbient[i].rgb * attenuation;
  float nl = max(dot(n, l), 0.0);
  diffuse += uLightDiffuse[i].rgb * nl * attenuation;
  if (bSpecular && nl > 0.0 && uPower > 0.0)
    specular += uLightSpecular[i].rgb * pow(max(dot(n, normalize(toEye + l)), 0.0), uPower) * attenuation;
}
)";

const char* const kVertexShaderMain = R"(
void main() {
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec3 position = vec3(0.0);
  vec3 normal = vec3(0.0);
  float rest = 1.0;
  for (int i = 0; i < kBlendWeights; ++i) {
    float w = aBlendWeight[i];
    position += (p * uWorld[i]).xyz * w;
    normal += (aNormal * mat3(uWorld[i])) * w;
    rest -= w;
  }
  position += (p * uWorld[kBlendWeights]).xyz * rest;
  normal += (aNormal * mat3(uWorld[kBlendWeights])) * rest;
  gl_Position = vec4(position, 1.0) * uView * uProjection;
  vTexCoord0 = aTexCoord0;

  if (!kLighting) {
    vDiffuse = kHasColor[0] ? aColor0 : vec4(1.0);
    vSpecular = kHasColor[1] ? aColor1 : vec4(0.0);
    return;
  }
  vec4 mDiffuse = MaterialColor(0), mAmbient = MaterialColor(1), mSpecular = MaterialColor(2);
  vec4 mEmissive = MaterialColor(3);
  vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0);
  vec3 toEye = normalize(uEye - position);
  vec3 ambient = uGlobalAmbient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);
  AddLights(position, n, toEye, ambient, diffuse, specular);
  vDiffuse = vec4(clamp(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuse, 0.0, 1.0), mDiffuse.a);
  vSpecular = vec4(clamp(mSpecular.rgb * specular, 0.0, 1.0), 0.0);
}
)";

const char* const kFragmentShaderBody = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord0;

uniform sampler2D uTexture0;
uniform vec4 uTextureFactor;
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
  if (kAlphaFunc == 1) return false;
  if (kAlphaFunc == 2) return a < uAlphaRef;
  if (kAlphaFunc == 3) return abs(a - uAlphaRef) < 0.5 / 255.0;
  if (kAlphaFunc == 4) return a <= uAlphaRef;
  if (kAlphaFunc == 5) return a > uAlphaRef;
  if (kAlphaFunc == 6) return abs(a - uAlphaRef) >= 0.5 / 255.0;
  if (kAlphaFunc == 7) return a >= uAlphaRef;
  return true;
}

void main() {
  // A stage without a texture reads white, as the fixed-function pipeline does.
  vec4 texel = kTextureBound ? texture(uTexture0, vTexCoord0) : vec4(1.0);
  vec4 color = vDiffuse;
  if (kStage[0] != 1) color.rgb = Operation(kStage[0], Argument(kStage[1], texel), Argument(kStage[2], texel)).rgb;
  if (kStage[0] != 1 && kStage[3] != 1)
    color.a = Operation(kStage[3], Argument(kStage[4], texel), Argument(kStage[5], texel)).a;
  if (kSpecularEnable) color.rgb += vSpecular.rgb;
  color = clamp(color, 0.0, 1.0);
  if (kAlphaTest && !Passes(color.a)) discard;
  oColor = color;
}
)";

// The vertex and fragment shaders of the program made for that state: the state's paths are
// constants, so that a vertex or a pixel computes only what its state draws. The vertex shader
// adds its lights one after the other, each with its own type and highlight written in (under
// software OpenGL a loop over the lights runs every light's paths for each, masked).
inline std::string FixedFunctionVertexShader(const SFixedFunctionVariant& v) {
  using namespace FixedFunctionShaderText;
  std::string sLights =
      "void AddLights(vec3 position, vec3 n, vec3 toEye, inout vec3 ambient, inout vec3 diffuse, "
      "inout vec3 specular) {\n";
  for (int i = 0; i < v.iLightCount; ++i)
    sLights += "  AddLight(" + std::to_string(i) + ", " + std::to_string(v.aiLightType[i]) + ", " +
               Bool(v.iSpecularEnable && (v.iLightSpecular >> i & 1)) +
               ", position, n, toEye, ambient, diffuse, specular);\n";
  sLights += "}\n";
  return "#version 330 core\nconst int kBlendWeights = " + std::to_string(v.iBlendWeights) +
         ";\nconst bool kLighting = " + Bool(v.iLighting) +
         ";\nconst int kMaterialSource[4] = " + Ints(v.aiMaterialSource, 4) +
         ";\nconst bool kHasColor[2] = " + Bools(v.aiHasColor, 2) + ";\n" + kVertexShaderHead + sLights +
         kVertexShaderMain;
}

inline std::string FixedFunctionFragmentShader(const SFixedFunctionVariant& v) {
  using namespace FixedFunctionShaderText;
  return "#version 330 core\nconst bool kTextureBound = " + Bool(v.iTextureBound) +
         ";\nconst int kStage[6] = " + Ints(v.aiStage, 6) +
         ";\nconst bool kSpecularEnable = " + Bool(v.iSpecularEnable) +
         ";\nconst bool kAlphaTest = " + Bool(v.iAlphaTest) +
         ";\nconst int kAlphaFunc = " + std::to_string(v.iAlphaFunc) + ";\n" + kFragmentShaderBody;
}

}  // namespace TolvekPlatform
