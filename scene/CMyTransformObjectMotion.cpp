// CMyTransformObject motion: the per-frame easing towards the target, the joint transform and effect fields.
#include "scene/CMyTransformObject.h"

#include <cmath>

#include "scene/CMyTransformObjectContainter.h"

namespace {

constexpr float kPi = D3DX_PI;

// The four easing tests; each sees the result of the one before, so one call may move by up to
// two steps before it snaps to the target. A negative step moves away from the target.
void StepTowards(float& fCurrent, float fTarget, float fStep) {
  // Example: current 0, target 1, step 0.6: the first test moves to 0.6, then the second sees 0.6
  // + 0.6 >= 1 and snaps to 1.
  if (fCurrent < fTarget && fCurrent + fStep < fTarget) fCurrent += fStep;
  if (fCurrent < fTarget && fTarget <= fCurrent + fStep) fCurrent = fTarget;
  if (fTarget < fCurrent && fTarget < fCurrent - fStep) fCurrent -= fStep;
  if (fTarget < fCurrent && fCurrent - fStep <= fTarget) fCurrent = fTarget;
}

// Types whose eased angle is snapped to the target once the drag settle timer runs out while they
// are being operated (see AdvanceMotion).
bool SettlesAfterDrag(int eType) {
  return eType == MTO_TYPE_DIAL_LEVER || eType == MTO_TYPE_DIAL_LEVER_CUSTOM ||
         eType == MTO_TYPE_LOWSPEEDENG_LEVER || eType == MTO_TYPE_SZYBER_LEVER ||
         eType == MTO_TYPE_REGULATING_VALVE;
}

// Multiplies the combined matrix of every descendant of pFrame (not pFrame itself) by mDelta.
void CarryDescendants(D3DXFRAME* pFrame, const D3DXMATRIX& mDelta) {
  // Recurses through the whole subtree, so a descendant whose combined matrix was L*mOld becomes
  // L*mOld*inverse(mOld)*mNew = L*mNew and follows the joint without its own transform being
  // rebuilt.
  for (D3DXFRAME* pChild = pFrame->pFrameFirstChild; pChild; pChild = pChild->pFrameSibling) {
    SMeshFrame* pDerived = static_cast<SMeshFrame*>(pChild);
    D3DXMatrixMultiply(&pDerived->mCombined, &pDerived->mCombined, &mDelta);
    CarryDescendants(pChild, mDelta);
  }
}

}  // namespace

int CMyTransformObject::DeviceCopiesInUse() const {
  const int iCount = m_pContainer ? m_pContainer->DeviceCopiesInUse() : 1;
  // Clamped to 1..SCENE_DEVICE_SLOTS so loops over the per-copy frame arrays stay in range; an
  // object with no container works on one copy.
  return iCount < 1 ? 1 : (iCount > SCENE_DEVICE_SLOTS ? SCENE_DEVICE_SLOTS : iCount);
}

void CMyTransformObject::AdvanceMotion(float fElapsedTime) {
  // Speed overrides: a fan with speed 2 runs at 20, and RPM and synchro lights always run at 100.
  // The step is per call, e.g. 0.02 s at speed 20 gives 0.4.
  float fSpeed = fTOSpeed;
  if (eType == MTO_TYPE_FAN && fSpeed == 2.0f) fSpeed = 20.0f;
  if (eType == MTO_TYPE_RPM_LIGHTS || eType == MTO_TYPE_SYNCHRO_LIGHTS) fSpeed = 100.0f;
  const float fStep = fElapsedTime * fSpeed;

  // Effect types ease straight towards their state value; every other type eases towards the angle
  // of its current state.
  const float fTarget = IsEffectType(eType) ? fStateValue : ComputeStateAngle(eType, eState);
  if (fTarget != fCurrentAngle) {
    if (!bRotation360deg) {
      StepTowards(fCurrentAngle, fTarget, fStep);
    } else {
      // Wraps the angle back into [-pi, pi] before testing, so an angle that stepped past pi
      // reappears on the other side.
      if (fCurrentAngle < -kPi) fCurrentAngle += 2.0f * kPi;
      if (fCurrentAngle > kPi) fCurrentAngle -= 2.0f * kPi;
      float k = 1.0f;
      // When current and target sit in opposite outer quadrants across +-pi, the step is negated
      // so the angle crosses the +-pi seam instead of turning the long way. Example: current -3.0,
      // target 3.0, step 0.1: calls give -3.1 and -3.2; the next call wraps -3.2 to about 3.083,
      // where k is 1 and the step snaps to 3.0.
      if ((fCurrentAngle >= -kPi && fCurrentAngle < -kPi / 2.0f && fTarget > kPi / 2.0f) ||
          (fCurrentAngle > kPi / 2.0f && fCurrentAngle <= kPi && fTarget < -kPi / 2.0f))
        k = -1.0f;
      StepTowards(fCurrentAngle, fTarget, fStep * k);
    }
  }

  // The effect value eases with the same step as the angle, whatever bRotation360deg says.
  if (fDestFXValue != fCurrentFXValue) StepTowards(fCurrentFXValue, fDestFXValue, fStep);

  // The timer is armed with fValueScale by StateFromPointer; once it has run out and the object is
  // not held, state 0 is set and marked with m_bStateChanged.
  if (bReturningTo0State) {
    m_fReturnTimer -= fElapsedTime;
    if (m_fReturnTimer <= 0.0f && !m_bBeingOperated && eState != 0) {
      m_bStateChanged = true;
      eState = 0;
    }
  }

  // While a lever or regulating valve is being operated, the settle timer counts down and then the
  // angle jumps straight to the target.
  if (SettlesAfterDrag(eType) && m_bBeingOperated) {
    m_fDragSettleTimer -= fElapsedTime;
    if (m_fDragSettleTimer <= 0.0f) fCurrentAngle = fTarget;
  }
}

void CMyTransformObject::ApplyJointTransform() {
  // Nothing to move until a joint frame has been bound for device copy 0.
  if (!m_pJointFrame[0]) return;
  const float a0 = fStateAngle[0], a1 = fStateAngle[1], a2 = fStateAngle[2];
  const float c = fCurrentAngle;

  const bool bNoThread =
      eType == MTO_TYPE_SYNCHRO_LIGHTS || eType == MTO_TYPE_MOVE_BY_STATE || IsEffectType(eType);
  // Threaded parts slide along their axis in proportion to the angle: with all three state angles
  // zero by -angle*length, otherwise by angle/(2*pi) lengths scaled by 360/a0, or 360/a1 when a0
  // is zero, or unscaled when both are zero. Example: c = pi/2, length 1, a0 = 90 gives
  // -(pi/2)/(2*pi)*4 = -1.
  if (!bNoThread && fThreadLength != 0.0f) {
    float fMove;
    if (a0 == 0.0f && a1 == 0.0f && a2 == 0.0f)
      fMove = -c * fThreadLength;
    else if (a0 == 0.0f && a1 == 0.0f)
      fMove = -c * fThreadLength / (2.0f * kPi);
    else if (a0 == 0.0f)
      fMove = -c * fThreadLength / (2.0f * kPi) * (360.0f / a1);
    else
      fMove = -c * fThreadLength / (2.0f * kPi) * (360.0f / a0);
    TranslateJoint(eMoveMethod, fMove);
  }

  // Path movers only translate; they skip the rotations below.
  if (eType == MTO_TYPE_MOVE_BY_STATE) MoveAlongPath(c);

  // These types rotate only when a0 or a1 is nonzero; a zero factor gives angle 0, which
  // RotateJoint ignores.
  if (eType == MTO_TYPE_VALVE_CUSTOM || eType == MTO_TYPE_TERMOMETR || eType == MTO_TYPE_DAMAGED) {
    const float f = (a0 != 0.0f || a1 != 0.0f) ? 1.0f : 0.0f;
    RotateJoint(eRotationMethod, f * c);
  } else if (eType != MTO_TYPE_MOVE_BY_STATE) {
    RotateJoint(eRotationMethod, c);
  }

  // Effects are turned about their axis to face the camera, using the joint's world position from
  // the matrix's last row.
  if (IsEffectType(eType)) {
    const D3DXMATRIX& m = m_pJointFrame[0]->mCombined;
    const D3DXVECTOR3 vCamera = m_pContainer ? m_pContainer->CameraPosition() : D3DXVECTOR3(0, 0, 0);
    const D3DXVECTOR3 d(vCamera.x - m._41, vCamera.y - m._42, vCamera.z - m._43);
    float fTheta = 0.0f;
    // A camera straight above or below leaves the billboard as it is.
    if (d.x != 0.0f || d.z != 0.0f) {
      if (IsQuarterTurnEffectType(eType))
        fTheta = std::atan(d.x / -d.z) - kPi / 2.0f;
      else
        fTheta = std::atan(d.x / d.z);
      // atan covers only half a turn, so a camera on the +z side adds pi; with d.z zero the
      // division gives an infinity and atan returns +-pi/2.
      if (d.z > 0.0f) fTheta += kPi;
    }
    // This turn is applied on top of the rotation already given to the joint above.
    RotateJoint(eRotationMethod, fTheta);
  }
}

void CMyTransformObject::SetJointMatrix(const D3DXMATRIX& mNew) {
  D3DXMATRIX mOld = m_pJointFrame[0]->mCombined;
  D3DXMATRIX mInverse, mDelta;
  if (!D3DXMatrixInverse(&mInverse, nullptr, &mOld)) return;  // a degenerate joint cannot be moved
  // With D3DX row vectors mOld*mDelta = mNew, so mDelta is the change the descendants must also
  // receive.
  D3DXMatrixMultiply(&mDelta, &mInverse, &mNew);
  // Copy 0's delta is used for every copy in use, and every copy's joint is set to copy 0's new
  // matrix.
  const int iCopies = DeviceCopiesInUse();
  for (int i = 0; i < iCopies; ++i) {
    SMeshFrame* pJoint = m_pJointFrame[i];
    if (!pJoint) continue;
    pJoint->mCombined = mNew;
    CarryDescendants(pJoint, mDelta);
  }
}

void CMyTransformObject::RotateJoint(int eMethod, float fAngle) {
  if (!m_pJointFrame[0] || fAngle == 0.0f) return;
  float fYaw = 0.0f, fPitch = 0.0f, fRoll = 0.0f;
  // Positive methods map the angle to pitch, yaw or roll and the _MINUS ones negate it; any other
  // method leaves all three zero, an identity rotation.
  switch (eMethod) {
    case X_TRANSFORM:
      fPitch = fAngle;
      break;
    case Y_TRANSFORM:
      fYaw = fAngle;
      break;
    case Z_TRANSFORM:
      fRoll = fAngle;
      break;
    case X_TRANSFORM_MINUS:
      fPitch = -fAngle;
      break;
    case Y_TRANSFORM_MINUS:
      fYaw = -fAngle;
      break;
    case Z_TRANSFORM_MINUS:
      fRoll = -fAngle;
      break;
    default:
      break;
  }
  D3DXMATRIX mRotation, mRotationOnly, mTranslation, mNew;
  D3DXMatrixRotationYawPitchRoll(&mRotation, fYaw, fPitch, fRoll);
  const D3DXMATRIX& mOld = m_pJointFrame[0]->mCombined;
  // The rotation is put before the joint's orientation with its translation removed, then the
  // position is restored, so the joint turns about its own origin and local axis rather than the
  // world origin.
  mRotationOnly = mOld;
  mRotationOnly._41 = mRotationOnly._42 = mRotationOnly._43 = 0.0f;
  D3DXMatrixTranslation(&mTranslation, mOld._41, mOld._42, mOld._43);
  D3DXMatrixMultiply(&mNew, &mRotation, &mRotationOnly);
  D3DXMatrixMultiply(&mNew, &mNew, &mTranslation);
  SetJointMatrix(mNew);
}

void CMyTransformObject::ShiftJointInOwnAxes(const D3DXVECTOR3& v) {
  if (!m_pJointFrame[0] || (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f)) return;
  D3DXMATRIX mNew = m_pJointFrame[0]->mCombined;
  // Subtracts v, expressed in the joint's own axes (rows 1 to 3), from its position. Example:
  // identity orientation and v = (1, 0, 0) lower _41 by 1.
  mNew._41 -= v.x * mNew._11 + v.y * mNew._21 + v.z * mNew._31;
  mNew._42 -= v.x * mNew._12 + v.y * mNew._22 + v.z * mNew._32;
  mNew._43 -= v.x * mNew._13 + v.y * mNew._23 + v.z * mNew._33;
  SetJointMatrix(mNew);
}

void CMyTransformObject::TranslateJoint(int eMethod, float fAmount) {
  D3DXVECTOR3 v(0.0f, 0.0f, 0.0f);
  // An unknown method leaves v zero, so ShiftJointInOwnAxes does nothing.
  switch (eMethod) {
    case X_TRANSFORM:
      v.x = fAmount;
      break;
    case Y_TRANSFORM:
      v.y = fAmount;
      break;
    case Z_TRANSFORM:
      v.z = fAmount;
      break;
    case X_TRANSFORM_MINUS:
      v.x = -fAmount;
      break;
    case Y_TRANSFORM_MINUS:
      v.y = -fAmount;
      break;
    case Z_TRANSFORM_MINUS:
      v.z = -fAmount;
      break;
    default:
      break;
  }
  ShiftJointInOwnAxes(v);
}

void CMyTransformObject::MoveAlongPath(float x) {
  // Segment k (1 to 5) is the k-th vector of the table; segment 0 is the rest position. A
  // position below the first segment has no segment to travel and stays at rest.
  auto Segment = [this](int k) {
    if (k < 1 || k > 5) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const float* p = &fStateAngle[(k - 1) * 3];
    return D3DXVECTOR3(p[0], p[1], p[2]);
  };
  // Example: x = 2.25 gives n = 3 and fr = 0.25, so the shift is segment 1 + segment 2 + a quarter
  // of segment 3; n is capped at 5, so x = 7.5 gives segments 1 to 4 plus half of segment 5.
  int n = static_cast<int>(std::trunc(x)) + 1;
  if (n > 5) n = 5;
  const float fr = std::fmod(x, 1.0f);
  D3DXVECTOR3 d(0.0f, 0.0f, 0.0f);
  for (int k = 1; k < n; ++k) d += Segment(k);
  d += Segment(n) * fr;
  ShiftJointInOwnAxes(d);
}

void CMyTransformObject::UpdateEffectParameters() {
  if (!IsEffectType(eType)) return;
  // Kind codes written into the glow frames: 1 to 7 by effect type, 0 for any other effect type.
  int iKind = 0;
  switch (eType) {
    case MTO_TYPE_EFFECT_FIRE:
      iKind = 1;
      break;
    case MTO_TYPE_EFFECT_FIRE_BLENDER:
      iKind = 2;
      break;
    case MTO_TYPE_EFFECT_SPRINKLER:
      iKind = 3;
      break;
    case MTO_TYPE_EFFECT_SMOKEDOBJECT_BLENDER:
      iKind = 4;
      break;
    case MTO_TYPE_EFFECT_IND_VALVE:
      iKind = 5;
      break;
    case MTO_TYPE_EFFECT_SPRINKLER_BLENDER:
      iKind = 6;
      break;
    case MTO_TYPE_EFFECT_SMOKE_BLENDER:
      iKind = 7;
      break;
    default:
      break;
  }
  if (!m_pGlow1Frame[0] && !m_pGlow2Frame[0]) return;
  // Writes every slot, not only the copies in use; empty slots are skipped.
  for (int i = 0; i < SCENE_DEVICE_SLOTS; ++i) {
    for (SMeshFrame* pFrame : {m_pGlow1Frame[i], m_pGlow2Frame[i]}) {
      if (!pFrame) continue;
      pFrame->iEffectKind = iKind;
      // Effect values under 0.4 show no effect.
      pFrame->fEffectSize = fCurrentFXValue < 0.4f ? 0.0f : fCurrentFXValue;
      // Here the noise size only grows, up to the largest destination value seen.
      if (fDestFXValue > pFrame->fNoiseSize) pFrame->fNoiseSize = fDestFXValue;
      // Colour strengths come from the first two state-angle entries.
      pFrame->fColor1Strength = fStateAngle[0];
      pFrame->fColor2Strength = fStateAngle[1];
    }
  }
}

void CMyTransformObject::SwitchGlowOn() {
  if (!m_pGlow1Frame[0] && !m_pGlow2Frame[0]) return;
  const int iCopies = DeviceCopiesInUse();
  for (int i = 0; i < iCopies; ++i) {
    // Only sets the request; nothing here clears it.
    if (m_pGlow1Frame[i]) m_pGlow1Frame[i]->bGlowRequest = true;
    if (m_pGlow2Frame[i]) m_pGlow2Frame[i]->bGlowRequest = true;
  }
}
