// CSoundEmitterDescription: how the host drives one sound emitter of the scene from the 2D engine's states.
#pragma once

#include <string>

// One per registered emitter, kept by the host under the emitter's name. The emitter plays
// while the state sQtDTStateVarName is 1 (when named); its pitch follows the parameter
// sQtDTPitchVarName times fQtDTPitchVarScale (or the scale alone without a parameter),
// clamped to [fPitchMinForScaledVar, fPitchMaxForScaledVar] and mapped linearly onto
// [fPitchMinValue, fPitchMaxValue]. Only the owning module drives it.
class CSoundEmitterDescription {
 public:
  CSoundEmitterDescription(const std::string& sStateVarName, const std::string& sPitchVarName,
                           const std::string& sOwnerModuleName, float fPitchVarScale, float fPitchMin,
                           float fPitchMax, float fPitchMinForScaledVar, float fPitchMaxForScaledVar)
      : sQtDTStateVarName(sStateVarName),
        sQtDTPitchVarName(sPitchVarName),
        m_sOwnerModuleName(sOwnerModuleName),
        fQtDTPitchVarScale(fPitchVarScale),
        fPitchMinValue(fPitchMin),
        fPitchMaxValue(fPitchMax),
        fPitchMinForScaledVar(fPitchMinForScaledVar),
        fPitchMaxForScaledVar(fPitchMaxForScaledVar) {}

  std::string sQtDTStateVarName;  // empty = not switched by the host
  std::string sQtDTPitchVarName;  // empty = the scale itself is the scaled variable
  std::string m_sOwnerModuleName;
  float fQtDTPitchVarScale;
  float fPitchMinValue;
  float fPitchMaxValue;
  float fPitchMinForScaledVar;
  float fPitchMaxForScaledVar;
};
