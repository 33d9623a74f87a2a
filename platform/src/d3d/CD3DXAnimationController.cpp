// CD3DXAnimationController: plays the first animation set of an X file on its frames, looping.
#include "d3d/CD3DXAnimationController.h"

#include <cmath>
#include <cstring>

#include "platform/D3DXHierarchy.h"
#include "d3dx-core/D3DXMathInternal.h"

namespace TolvekPlatform {

namespace {

// The first frame named szName in the frame, its children and its siblings.
D3DXFRAME* FindFrame(D3DXFRAME* pFrameRoot, const char* szName) {
  // Depth first: a frame, then its whole subtree, then its next sibling.
  for (D3DXFRAME* pFrame = pFrameRoot; pFrame; pFrame = pFrame->pFrameSibling) {
    if (pFrame->Name && std::strcmp(pFrame->Name, szName) == 0) return pFrame;
    if (D3DXFRAME* pFound = FindFrame(pFrame->pFrameFirstChild, szName)) return pFound;
  }
  return nullptr;
}

// The pair of keys around t and the fraction between them; keys are in time order.
template <class TKey>
void Bracket(const std::vector<TKey>& aKeys, double t, size_t& i0, size_t& i1, float& s) {
  i0 = i1 = 0;
  s = 0;
  // Fewer than two keys, or a time at or before the first key, gives the first key with fraction
  // 0; a time at or after the last key gives the last key alone.
  if (aKeys.size() < 2 || t <= aKeys.front().dwTime) return;
  if (t >= aKeys.back().dwTime) {
    i0 = i1 = aKeys.size() - 1;
    return;
  }
  // Finds the first key later than t: with keys at 0, 10 and 30 and t 16, k stops at 2, so i0 is
  // 1, i1 is 2 and s is (16 - 10) / 20 = 0.3.
  size_t k = 1;
  while (k < aKeys.size() && aKeys[k].dwTime <= t) ++k;
  i0 = k - 1;
  i1 = k;
  const double dSpan = double(aKeys[i1].dwTime) - aKeys[i0].dwTime;
  // Keys with equal times give a zero span; the fraction is then 0.
  s = dSpan > 0 ? float((t - aKeys[i0].dwTime) / dSpan) : 0.0f;
}

D3DXQUATERNION RotationOfKey(const D3DXQUATERNION& qFile) {
  D3DXQUATERNION q;
  D3DXQuaternionConjugate(&q, &qFile);
  return q;
}

template <class TKey>
double LastTime(const std::vector<TKey>& aKeys, double dMax) {
  // The period grows to the latest key time of any key list.
  return aKeys.empty() ? dMax : std::max(dMax, double(aKeys.back().dwTime));
}

}  // namespace

// A tick rate of 0 falls back to XFILE_DEFAULT_TICKS_PER_SECOND.
CD3DXAnimationController::CD3DXAnimationController(D3DXFRAME* pRoot,
                                                   const std::vector<SXFileAnimationSet>& aSets,
                                                   DWORD dwTicksPerSecond)
    : m_dTicksPerSecond(dwTicksPerSecond ? double(dwTicksPerSecond)
                                         : double(XFILE_DEFAULT_TICKS_PER_SECOND)) {
  for (const SXFileAnimationSet& fileSet : aSets) {
    SSet set;
    for (const SXFileAnimation& animation : fileSet.aAnimations) {
      D3DXFRAME* pFrame =
          animation.sFrameName.empty() ? nullptr : FindFrame(pRoot, animation.sFrameName.c_str());
      if (!pFrame) continue;
      SChannel channel;
      // The channel writes straight into the frame's matrix, so the hierarchy under pRoot has to
      // stay alive while the controller applies.
      channel.pTarget = &pFrame->TransformationMatrix;
      // The frame's own scale, rotation and translation fill the parts that have no keys; a matrix
      // that does not decompose gives identity parts.
      if (FAILED(D3DXMatrixDecompose(&channel.vRestScale, &channel.qRestRotation, &channel.vRestTranslation,
                                     &pFrame->TransformationMatrix))) {
        channel.vRestScale = D3DXVECTOR3(1, 1, 1);
        D3DXQuaternionIdentity(&channel.qRestRotation);
        channel.vRestTranslation = D3DXVECTOR3(0, 0, 0);
      }
      channel.animation = animation;
      set.dPeriodTicks = LastTime(animation.aRotationKeys, set.dPeriodTicks);
      set.dPeriodTicks = LastTime(animation.aScaleKeys, set.dPeriodTicks);
      set.dPeriodTicks = LastTime(animation.aPositionKeys, set.dPeriodTicks);
      set.dPeriodTicks = LastTime(animation.aMatrixKeys, set.dPeriodTicks);
      set.aChannels.push_back(channel);
    }
    m_aSets.push_back(set);
  }
}

D3DXMATRIX CD3DXAnimationController::Sample(const SChannel& channel, double dTicks) {
  const SXFileAnimation& a = channel.animation;
  size_t i0, i1;
  float s;
  // Matrix keys, when present, take the place of the scale, rotation and position keys of the same
  // animation.
  if (!a.aMatrixKeys.empty()) {
    // Matrix keys are blended part by part, as the other keys are.
    Bracket(a.aMatrixKeys, dTicks, i0, i1, s);
    D3DXVECTOR3 vS0, vS1, vT0, vT1;
    D3DXQUATERNION q0, q1;
    D3DXMatrixDecompose(&vS0, &q0, &vT0, &a.aMatrixKeys[i0].mValue);
    D3DXMatrixDecompose(&vS1, &q1, &vT1, &a.aMatrixKeys[i1].mValue);
    // Exactly on a key or past either end, the key's matrix is returned unchanged rather than
    // rebuilt from its parts.
    if (i0 == i1 || s == 0.0f) return a.aMatrixKeys[i0].mValue;
    D3DXVECTOR3 vS, vT;
    D3DXQUATERNION q;
    D3DXVec3Lerp(&vS, &vS0, &vS1, s);
    D3DXVec3Lerp(&vT, &vT0, &vT1, s);
    D3DXQuaternionSlerp(&q, &q0, &q1, s);
    D3DXMATRIX mS, mR, mT;
    D3DXMatrixScaling(&mS, vS.x, vS.y, vS.z);
    D3DXMatrixRotationQuaternion(&mR, &q);
    D3DXMatrixTranslation(&mT, vT.x, vT.y, vT.z);
    return mS * mR * mT;
  }

  D3DXVECTOR3 vScale = channel.vRestScale, vTranslation = channel.vRestTranslation;
  D3DXQUATERNION qRotation = channel.qRestRotation;
  if (!a.aScaleKeys.empty()) {
    Bracket(a.aScaleKeys, dTicks, i0, i1, s);
    D3DXVec3Lerp(&vScale, &a.aScaleKeys[i0].vValue, &a.aScaleKeys[i1].vValue, s);
  }
  if (!a.aPositionKeys.empty()) {
    Bracket(a.aPositionKeys, dTicks, i0, i1, s);
    D3DXVec3Lerp(&vTranslation, &a.aPositionKeys[i0].vValue, &a.aPositionKeys[i1].vValue, s);
  }
  if (!a.aRotationKeys.empty()) {
    Bracket(a.aRotationKeys, dTicks, i0, i1, s);
    const D3DXQUATERNION q0 = RotationOfKey(a.aRotationKeys[i0].qValue);
    const D3DXQUATERNION q1 = RotationOfKey(a.aRotationKeys[i1].qValue);
    D3DXQuaternionSlerp(&qRotation, &q0, &q1, s);
  }
  D3DXMATRIX mS, mR, mT;
  D3DXMatrixScaling(&mS, vScale.x, vScale.y, vScale.z);
  D3DXMatrixRotationQuaternion(&mR, &qRotation);
  D3DXMatrixTranslation(&mT, vTranslation.x, vTranslation.y, vTranslation.z);
  return mS * mR * mT;
}

void CD3DXAnimationController::Apply() {
  // Only the first set is played.
  if (m_aSets.empty()) return;
  const SSet& set = m_aSets.front();
  // Seconds become ticks and wrap at the set's period: with 4800 ticks per second and a period of
  // 100 ticks, 0.05 s is 240 ticks, and fmod gives 40.
  double dTicks = m_dTime * m_dTicksPerSecond;
  // With a period of 0 every key time is 0, so the ticks are not wrapped and each key list stays
  // on a key at time 0.
  if (set.dPeriodTicks > 0) dTicks = std::fmod(dTicks, set.dPeriodTicks);
  for (const SChannel& channel : set.aChannels) *channel.pTarget = Sample(channel, dTicks);
}

HRESULT CD3DXAnimationController::AdvanceTime(double TimeDelta,
                                              LPD3DXANIMATIONCALLBACKHANDLER pCallbackHandler) {
  m_dTime += TimeDelta;
  Apply();
  return D3D_OK;
}

HRESULT CD3DXAnimationController::ResetTime() {
  // The frames keep their pose until the next AdvanceTime applies the time from 0.
  m_dTime = 0;
  return D3D_OK;
}

}  // namespace TolvekPlatform
