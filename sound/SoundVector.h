// SSoundVector3: the three-float vector of the listener and emitter positions and directions.
#pragma once

#include <cmath>

struct SSoundVector3 {
  float x;
  float y;
  float z;
};

// The vector scaled to length 1; a zero vector stays zero.
inline SSoundVector3* SoundVec3Normalize(SSoundVector3* pOut, const SSoundVector3* pV) {
  const float fLength = std::sqrt(pV->x * pV->x + pV->y * pV->y + pV->z * pV->z);
  if (fLength > 0.0f)
    *pOut = {pV->x / fLength, pV->y / fLength, pV->z / fLength};
  else
    *pOut = {0.0f, 0.0f, 0.0f};
  return pOut;
}
