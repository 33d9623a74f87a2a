// CFreeCamera: the level first-person camera of one monitor view, moved in steps and turned by pending
// angles.
#pragma once

#include "platform/D3DXMath.h"

class CFreeCamera {
 public:
  CFreeCamera();
  ~CFreeCamera();

  // Applies the pending turns to the axes, writes the view matrix and clears the pending turns.
  void BuildViewMatrix(D3DXMATRIX* pOut);
  // Re-derives look, right and up so that look is unit length and right stays horizontal.
  void Orthonormalize();

  void SetPositionAndLook(const D3DXVECTOR3& vPosition, const D3DXVECTOR3& vLook);
  void SetPosition(const D3DXVECTOR3& vPosition);
  void SetLook(const D3DXVECTOR3& vLook);
  D3DXVECTOR3& GetPosition() { return m_vPosition; }
  D3DXVECTOR3& GetLook() { return m_vLook; }

  // One move step along the camera's own axes; bFine is a tenth of a step, bFine with
  // bVeryFine a five-hundredth.
  void MoveUp(bool bFine, bool bVeryFine);
  void MoveDown(bool bFine, bool bVeryFine);
  void MoveForward(bool bFine, bool bVeryFine);
  void MoveBackward(bool bFine, bool bVeryFine);
  void MoveLeft(bool bFine, bool bVeryFine);
  void MoveRight(bool bFine, bool bVeryFine);

  // Turns left: successive calls before the next build add up.
  void TurnLeft(bool bFine);
  // Turns right: the pending yaw is replaced, so several calls before a build turn once.
  void TurnRight(bool bFine);
  // Camera flights: the yaw takes effect at once, the pitch at the next build.
  void TurnAndBuild(float fYaw, float fPitch);
  void SetPendingTurn(float fYaw, float fPitch);
  // Pointer or stick movement in pixels or stick units.
  void TurnByDelta(int dx, int dy);

  float m_fMoveStep;
  float m_fTurnStep;
  D3DXVECTOR3 m_vPosition;
  D3DXVECTOR3 m_vLook;
  D3DXVECTOR3 m_vRight;
  D3DXVECTOR3 m_vUp;
  float m_fPendingPitch;
  float m_fPendingYaw;

 private:
  float MoveDistance(bool bFine, bool bVeryFine) const;
};
