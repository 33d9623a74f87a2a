// CD3DXAnimationController: plays the first animation set of an X file on its frames, looping.
#pragma once

#include <vector>

#include "platform/D3DXAnimation.h"
#include "d3dx-core/RefCounted.h"
#include "d3dx-core/XFileReader.h"

namespace TolvekPlatform {

class CD3DXAnimationController final : public TRefCounted<ID3DXAnimationController> {
 public:
  // Binds each animation of the sets to the frame of its name below pRoot (frames that are not
  // found are left out).
  CD3DXAnimationController(D3DXFRAME* pRoot, const std::vector<SXFileAnimationSet>& aSets,
                           DWORD dwTicksPerSecond);

  HRESULT AdvanceTime(double TimeDelta, LPD3DXANIMATIONCALLBACKHANDLER pCallbackHandler) override;
  HRESULT ResetTime() override;
  double GetTime() override { return m_dTime; }
  UINT GetNumAnimationSets() override { return UINT(m_aSets.size()); }

  // The local matrix of one animation at a time in ticks: scale, then rotation, then
  // translation. A part without keys keeps the frame's own value. A rotation key holds the file's
  // (w, x, y, z); X files store the rotation of the frame's coordinate axes, the conjugate of
  // the D3DX rotation quaternion, so the key is conjugated before use (a key of a positive angle
  // about y gives a rotation matrix about y of the negative angle).
  struct SChannel {
    D3DXMATRIX* pTarget;
    D3DXVECTOR3 vRestScale;
    D3DXQUATERNION qRestRotation;
    D3DXVECTOR3 vRestTranslation;
    SXFileAnimation animation;
  };
  static D3DXMATRIX Sample(const SChannel& channel, double dTicks);

 private:
  ~CD3DXAnimationController() override = default;

  struct SSet {
    std::vector<SChannel> aChannels;
    double dPeriodTicks = 0;  // the last key time
  };
  void Apply();

  std::vector<SSet> m_aSets;
  double m_dTicksPerSecond;
  double m_dTime = 0;
};

}  // namespace TolvekPlatform
