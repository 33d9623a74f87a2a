// Effect files: GLSL sections of techniques, passes and parameter declarations (see D3DXEffect.h).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/D3D9States.h"

namespace TolvekPlatform {

struct SEffectParameterDecl {
  std::string sName;
  std::string sType;  // GLSL type: float, int, bool, vec2, vec3, vec4, mat4, sampler2D
  int nArray;         // elements; 1 for a single value
};

struct SEffectPassDecl {
  std::string sName;
  std::string sVertex;
  std::string sFragment;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> aStates;
};

struct SEffectTechniqueDecl {
  std::string sName;
  std::vector<SEffectPassDecl> aPasses;
};

struct SEffectFile {
  std::string sCommon;
  std::map<std::string, std::string> vertexPrograms;
  std::map<std::string, std::string> fragmentPrograms;
  std::vector<SEffectTechniqueDecl> aTechniques;
  std::vector<SEffectParameterDecl> aParameters;  // in declaration order
};

// Splits the text into its sections. False with the line and reason in sError for an unknown
// section, a pass outside a technique or naming a program that is not there, an unknown render
// state or value, or a file without techniques.
bool ParseEffectFile(const std::string& sText, SEffectFile& file, std::string& sError);

}  // namespace TolvekPlatform
