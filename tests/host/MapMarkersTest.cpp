// Map markers, view scale and projection: the hover marker's hit test on its inclusive bounds, the view
// scale's closed form, and the projection's depth range and aspect.
#include <gtest/gtest.h>

#include <cmath>

#include "HostFrameSupport.h"

namespace {

class MapMarkersTest : public CHostFrameTest {
 protected:
  void SetBackBuffer(UINT uWidth, UINT uHeight) {
    m_pApp->m_aBackBufferDesc[0].Width = uWidth;
    m_pApp->m_aBackBufferDesc[0].Height = uHeight;
  }
};

}  // namespace

// The box view's rectangle on the map lies at (100, 50), 40 x 20; its look at (7, 8) of the map
// texture. The cursor is divided by the map's scale when the map is fitted either way.
TEST_F(MapMarkersTest, HoverHitTestIncludesAllFourEdges) {
  struct Row {
    bool bScaleA, bScaleB;
    float fScale;
    int x, y;
    bool bInside;
  } rows[] = {
      {false, false, 1.0f, 100, 50, true},   {false, false, 1.0f, 140, 70, true},
      {false, false, 1.0f, 120, 60, true},   {false, false, 1.0f, 99, 60, false},
      {false, false, 1.0f, 141, 60, false},  {false, false, 1.0f, 120, 49, false},
      {false, false, 1.0f, 120, 71, false},  {true, false, 2.0f, 280, 140, true},
      {false, true, 2.0f, 282, 140, false},  {true, false, 2.0f, 281, 141, true},  // halves cut toward 0
      {false, false, 2.0f, 280, 140, false},                                       // unfitted: unscaled
      {false, true, 0.5f, 70, 35, true},     {true, true, 0.5f, 49, 35, false},
  };
  for (const Row& r : rows) {
    m_pApp->SetHoverMarker(1, 1, 1, 1, 1, 1);
    const bool bInside =
        m_pApp->HitTestHoverMarker(r.bScaleA, r.bScaleB, r.fScale, r.x, r.y, 7, 8, 40, 20, 100, 50);
    EXPECT_EQ(bInside, r.bInside) << r.x << ", " << r.y << " scale " << r.fScale;
    const RECT& src = m_pApp->m_MapHover.rcSource;
    const RECT& dest = m_pApp->m_MapHover.rcDest;
    if (r.bInside) {
      EXPECT_EQ(src.left, 7);
      EXPECT_EQ(src.top, 8);
      EXPECT_EQ(src.right, 47);
      EXPECT_EQ(src.bottom, 28);
      EXPECT_EQ(dest.left, 100);
      EXPECT_EQ(dest.bottom, 70);
    } else {
      EXPECT_EQ(src.right, 2);  // left as it was
      EXPECT_EQ(dest.right, 2);
    }
  }
}

TEST_F(MapMarkersTest, ViewMarkerTakesTheViewsRectangleAndZerosClearIt) {
  m_pApp->SetViewMarker(10, 20, 30, 40, 5, 6);
  EXPECT_EQ(m_pApp->m_MapMarker.rcSource.right, 40);
  EXPECT_EQ(m_pApp->m_MapMarker.rcSource.bottom, 60);
  EXPECT_EQ(m_pApp->m_MapMarker.ptDest.x, 5);
  EXPECT_EQ(m_pApp->m_MapMarker.ptDest.y, 6);
  m_pApp->SetViewMarker(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m_pApp->m_MapMarker.rcSource.right, 0);
  EXPECT_EQ(m_pApp->m_MapMarker.ptDest.x, 0);
}

// s = 0.352 / (height of the view volume at the near plane) / 10, times H / 1024 from a back
// buffer 1024 high, plus the configured offset.
TEST_F(MapMarkersTest, ViewScaleIsTheClosedForm) {
  struct Row {
    float fNear;
    UINT uHeight;
    float fOffset;
    double dHeightFactor;
  } rows[] = {{0.1f, 768, 0.0f, 1.0},
              {0.1f, 1023, 0.0f, 1.0},
              {0.1f, 1024, 0.0f, 1.0},
              {0.1f, 2048, 0.0f, 2.0},
              {0.05f, 1080, 0.0f, 1080.0 / 1024.0},
              {0.1f, 768, 0.25f, 1.0}};
  const double dFovy = 3.14159265358979 / 4.0;
  for (const Row& r : rows) {
    SetBackBuffer(r.uHeight * 16 / 9, r.uHeight);
    m_pApp->m_HostConfig.fCMKScreenZOffset = r.fOffset;
    m_pApp->SetProjection(r.fNear, 75.0f);
    const double dNearHeight = 2.0 * r.fNear * std::tan(dFovy / 2.0);
    const double dExpected = 0.352 / dNearHeight / 10.0 * r.dHeightFactor + r.fOffset;
    EXPECT_NEAR(m_pApp->ComputeViewScale(), dExpected, dExpected * 1e-5) << r.fNear << " " << r.uHeight;
  }
}

// The projection keeps Direct3D's depth range (near plane at depth 0, far plane at 1) and the back
// buffer's aspect.
TEST_F(MapMarkersTest, ProjectionUsesThePlanesAndTheBackBuffersAspect) {
  SetBackBuffer(1600, 900);
  m_pApp->SetProjection(0.5f, 40.0f);
  const D3DXMATRIX& P = m_pApp->m_amProjection[0];
  D3DXVECTOR3 vNear, vFar;
  const D3DXVECTOR3 vAtNear(0, 0, 0.5f), vAtFar(0, 0, 40.0f);
  D3DXVec3TransformCoord(&vNear, &vAtNear, &P);
  D3DXVec3TransformCoord(&vFar, &vAtFar, &P);
  EXPECT_NEAR(vNear.z, 0.0f, 1e-6f);
  EXPECT_NEAR(vFar.z, 1.0f, 1e-6f);
  EXPECT_NEAR(P._22 / P._11, 1600.0f / 900.0f, 1e-5f);
  EXPECT_NEAR(P._22, 1.0f / std::tan(3.14159265f / 8.0f), 1e-5f);
}
