// CFreeCamera: the level first-person camera of one monitor view, moved in steps and turned by pending
// angles.
#include "framework/CFreeCamera.h"

CFreeCamera::CFreeCamera()
    : m_fMoveStep(0.06f),
      m_fTurnStep(0.009f),
      m_vPosition(0.0f, 0.0f, 0.0f),
      m_vLook(0.0f, 0.0f, 1.0f),
      m_vRight(1.0f, 0.0f, 0.0f),
      m_vUp(0.0f, 1.0f, 0.0f),
      m_fPendingPitch(0.0f),
      m_fPendingYaw(0.0f) {}

CFreeCamera::~CFreeCamera() {}

void CFreeCamera::Orthonormalize() {
  // A look parallel to the world up axis leaves right and up as zero vectors; callers never
  // point the camera straight up or down, and the next SetLook repairs the axes.
  const D3DXVECTOR3 vWorldUp(0.0f, 1.0f, 0.0f);
  D3DXVec3Normalize(&m_vLook, &m_vLook);
  D3DXVec3Cross(&m_vRight, &vWorldUp, &m_vLook);
  D3DXVec3Normalize(&m_vRight, &m_vRight);
  D3DXVec3Cross(&m_vUp, &m_vLook, &m_vRight);
  D3DXVec3Normalize(&m_vUp, &m_vUp);
}

void CFreeCamera::BuildViewMatrix(D3DXMATRIX* pOut) {
  // The axes are made unit length and perpendicular first, so the rotations below turn about
  // proper axes and the matrix rows stay orthonormal.
  Orthonormalize();

  D3DXMATRIX mYaw, mPitch;
  D3DXMatrixIdentity(&mYaw);
  D3DXMatrixIdentity(&mPitch);
  // Yaw turns about the camera's own up axis, so a tilted camera yaws around its tilted up rather
  // than the world vertical.
  if (m_fPendingYaw != 0.0f) D3DXMatrixRotationAxis(&mYaw, &m_vUp, m_fPendingYaw);
  if (m_fPendingPitch != 0.0f) D3DXMatrixRotationAxis(&mPitch, &m_vRight, m_fPendingPitch);
  if (!D3DXMatrixIsIdentity(&mYaw)) {
    D3DXVec3TransformCoord(&m_vLook, &m_vLook, &mYaw);
    D3DXVec3TransformCoord(&m_vRight, &m_vRight, &mYaw);
  }
  // Pitch runs after yaw and uses the right axis as yaw left it, so a combined turn first swings
  // sideways and then tilts about the new right.
  if (!D3DXMatrixIsIdentity(&mPitch)) {
    D3DXVec3TransformCoord(&m_vLook, &m_vLook, &mPitch);
    D3DXVec3TransformCoord(&m_vUp, &m_vUp, &mPitch);
  }

  // The axes go into the columns and the translation row holds minus the position projected on
  // each axis. For example, the default axes with position (0, 0, -5) give _43 = 5, so the world
  // origin ends up 5 units in front of the camera.
  D3DXMatrixIdentity(pOut);
  pOut->_11 = m_vRight.x;
  pOut->_21 = m_vRight.y;
  pOut->_31 = m_vRight.z;
  pOut->_12 = m_vUp.x;
  pOut->_22 = m_vUp.y;
  pOut->_32 = m_vUp.z;
  pOut->_13 = m_vLook.x;
  pOut->_23 = m_vLook.y;
  pOut->_33 = m_vLook.z;
  pOut->_41 = -D3DXVec3Dot(&m_vPosition, &m_vRight);
  pOut->_42 = -D3DXVec3Dot(&m_vPosition, &m_vUp);
  pOut->_43 = -D3DXVec3Dot(&m_vPosition, &m_vLook);

  // Clearing makes each pending turn apply exactly once.
  m_fPendingPitch = 0.0f;
  m_fPendingYaw = 0.0f;
}

void CFreeCamera::SetPositionAndLook(const D3DXVECTOR3& vPosition, const D3DXVECTOR3& vLook) {
  m_vPosition = vPosition;
  m_vLook = vLook;
  Orthonormalize();
  // A tiny pitch sends the next build through the rotation path once; it changes nothing visible.
  m_fPendingPitch = 0.00000000001f;
  m_fPendingYaw = 0.0f;
}

void CFreeCamera::SetPosition(const D3DXVECTOR3& vPosition) {
  m_vPosition = vPosition;
  Orthonormalize();
}

void CFreeCamera::SetLook(const D3DXVECTOR3& vLook) {
  m_vLook = vLook;
  Orthonormalize();
}

// With the default step of 0.06 a plain move is 0.06, a fine one 0.006 and a very fine one
// 0.00012; bVeryFine counts only together with bFine.
float CFreeCamera::MoveDistance(bool bFine, bool bVeryFine) const {
  if (!bFine) return m_fMoveStep;
  return bVeryFine ? m_fMoveStep / 500.0f : m_fMoveStep / 10.0f;
}

void CFreeCamera::MoveUp(bool bFine, bool bVeryFine) {
  m_vPosition += m_vUp * MoveDistance(bFine, bVeryFine);
}

void CFreeCamera::MoveDown(bool bFine, bool bVeryFine) {
  m_vPosition -= m_vUp * MoveDistance(bFine, bVeryFine);
}

void CFreeCamera::MoveForward(bool bFine, bool bVeryFine) {
  m_vPosition += m_vLook * MoveDistance(bFine, bVeryFine);
}

void CFreeCamera::MoveBackward(bool bFine, bool bVeryFine) {
  m_vPosition -= m_vLook * MoveDistance(bFine, bVeryFine);
}

void CFreeCamera::MoveLeft(bool bFine, bool bVeryFine) {
  m_vPosition -= m_vRight * MoveDistance(bFine, bVeryFine);
}

void CFreeCamera::MoveRight(bool bFine, bool bVeryFine) {
  m_vPosition += m_vRight * MoveDistance(bFine, bVeryFine);
}

// A coarse turn is four steps: with the default 0.009 that subtracts 0.036 rad per call.
void CFreeCamera::TurnLeft(bool bFine) { m_fPendingYaw -= bFine ? m_fTurnStep : 4.0f * m_fTurnStep; }

void CFreeCamera::TurnRight(bool bFine) { m_fPendingYaw = bFine ? m_fTurnStep : 4.0f * m_fTurnStep; }

void CFreeCamera::TurnAndBuild(float fYaw, float fPitch) {
  // With the default step, fYaw 1 gives 0.009 * 349 / 180 ≈ 0.01745 rad, close to one degree.
  m_fPendingYaw = float(double(m_fTurnStep) * fYaw * 349.0 / 180.0);
  D3DXMATRIX mScratch;
  BuildViewMatrix(&mScratch);
  m_fPendingPitch = float(double(m_fTurnStep) * fPitch * 349.0 / 180.0);
}

void CFreeCamera::SetPendingTurn(float fYaw, float fPitch) {
  // This uses factor 333 rather than 349: fYaw 1 gives about 0.01665 rad.
  m_fPendingYaw = float(double(m_fTurnStep) * fYaw * 333.0 / 180.0);
  m_fPendingPitch = float(double(m_fTurnStep) * fPitch * 333.0 / 180.0);
}

void CFreeCamera::TurnByDelta(int dx, int dy) {
  // Each unit of movement turns half a step; for example, dx 10 gives 0.045 rad.
  m_fPendingYaw = float(double(m_fTurnStep) * dx * 0.5);
  m_fPendingPitch = float(double(m_fTurnStep) * dy * 0.5);
}
