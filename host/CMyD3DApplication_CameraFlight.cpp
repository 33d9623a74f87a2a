// CMyD3DApplication: the per-frame step of a camera flight and the commands its end sends.
#include <cstring>

#include "config/CMyD3DApplication.h"
#include "framework/CFreeCamera.h"

namespace {

// Markers in the name of the box view a flight ends in, in the order they are tested; a later
// match overwrites an earlier one. The underscore keeps "ShowCustom1_" out of "ShowCustom10_".
const struct {
  const char* szMarker;
  const char* szCommand;
} kFlightEndMarkers[] = {
    {"Open_2D_Window_", "2D_Window_Show"}, {"ShowCustom1_", "ShowCustom1"},
    {"ShowCustom2_", "ShowCustom2"},       {"ShowCustom3_", "ShowCustom3"},
    {"ShowCustom4_", "ShowCustom4"},       {"ShowCustom5_", "ShowCustom5"},
    {"ShowCustom6_", "ShowCustom6"},       {"ShowCustom7_", "ShowCustom7"},
    {"ShowCustom8_", "ShowCustom8"},       {"ShowCustom9_", "ShowCustom9"},
    {"ShowCustom10_", "ShowCustom10"},     {"ShowCustom11_", "ShowCustom11"},
    {"ShowCustom12_", "ShowCustom12"},     {"ShowCustom13_", "ShowCustom13"},
    {"ShowCustom14_", "ShowCustom14"},     {"ShowCustom15_", "ShowCustom15"},
};

// One axis of the position: towards the target by at most one step, never past it.
float StepTowards(float fPos, float fTarget, float fStep) {
  if (fTarget > fPos) {
    fPos += fStep;
    if (fPos > fTarget) fPos = fTarget;
  }
  if (fPos > fTarget) {
    fPos -= fStep;
    if (fPos < fTarget) fPos = fTarget;
  }
  return fPos;
}

}  // namespace

void CMyD3DApplication::StepCameraFlight() {
  m_bWasFlying = m_bFlying;
  if (!m_bFlying) return;
  m_fPickTimer = 0.0f;

  const float t = m_fAppTime, dt = m_fFrameElapsed;
  if (m_fFlightDelay > 0.0f) {
    m_fFlightDelay -= dt;
    return;
  }

  if (m_apCameras[0]) m_vFlightPos = m_apCameras[0]->GetPosition();
  const float fRate = m_fFlightRate;
  m_vFlightPos.x = StepTowards(m_vFlightPos.x, m_avFlightToPos[0].x, dt * m_vFlightPosStep.x * fRate);
  m_vFlightPos.y = StepTowards(m_vFlightPos.y, m_avFlightToPos[0].y, dt * m_vFlightPosStep.y * fRate);
  m_vFlightPos.z = StepTowards(m_vFlightPos.z, m_avFlightToPos[0].z, dt * m_vFlightPosStep.z * fRate);

  // The look direction runs on time from its start value, towards the side of the target.
  const float fProgressed = (t - m_fFlightStartTime + m_fFlightTimeOffset) * fRate;
  D3DXVECTOR3& vLook = m_avFlightLook[0];
  const D3DXVECTOR3& vFrom = m_avFlightFromLook[0];
  const D3DXVECTOR3& vTo = m_avFlightToLook[0];
  vLook.x = vTo.x > vLook.x ? vFrom.x + fProgressed * m_vFlightLookStep.x
                            : vFrom.x - fProgressed * m_vFlightLookStep.x;
  vLook.y = vTo.y > vLook.y ? vFrom.y + fProgressed * m_vFlightLookStep.y
                            : vFrom.y - fProgressed * m_vFlightLookStep.y;
  vLook.z = vTo.z > vLook.z ? vFrom.z + fProgressed * m_vFlightLookStep.z
                            : vFrom.z - fProgressed * m_vFlightLookStep.z;

  if (fProgressed > 1.0f) {
    m_bFlying = false;
    m_vFlightPos = m_avFlightToPos[0];
    vLook = vTo;
    for (const auto& marker : kFlightEndMarkers)
      if (std::strstr(m_szCurrentBoxView, marker.szMarker)) m_sCommand = marker.szCommand;
  }

  if (m_apCameras[0]) m_apCameras[0]->SetPositionAndLook(m_vFlightPos, vLook);
  const D3DXVECTOR3 vNone(0.0f, 0.0f, 0.0f);
  const int iRendered = RenderedMonitorCount();
  for (int i = 1; i < iRendered && i < MAX_MONITOR_SLOTS; ++i)
    if (m_apCameras[i] && !(m_avFlightToPos[i] == vNone))
      m_apCameras[i]->SetPositionAndLook(m_avFlightToPos[i], m_avFlightToLook[i]);
}
