// CMyUVObject: frame binding, texture steps by type and state, self-illumination and glow, timers,
// persistence.
#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include "tests/support/TestSupport.h"
#include "scene/CMyUVObjectContainter.h"
#include "tests/support/SceneTestSupport.h"

using boost::property_tree::ptree;

namespace {

// One room per device copy, each with the meshes "Lamp" (twice: the later frame wins) and "Button".
class UVObjectTest : public ::testing::Test {
 protected:
  UVObjectTest() {
    m_App.Config().bIgnoreIfNotFound = true;
    TakeRecordedBoxes();
    m_Container.SetMonitorLayout(true, 2);
    D3DXFRAME* apRoots[16] = {};
    for (int i = 0; i < 2; ++i) {
      SMeshFrame* pRoom = m_aTrees[i].Add("Room");
      m_aTrees[i].Add("Early", pRoom, "Lamp");
      m_apLamp[i] = m_aTrees[i].Add("LampFrame", m_aTrees[i].Add("Panel", pRoom), "Lamp");
      m_apButton[i] = m_aTrees[i].Add("ButtonFrame", pRoom, "Button");
      apRoots[i] = m_aTrees[i].Root();
    }
    m_Container.SetRootFrames(apRoots);
  }
  CMyUVObject* Add(const char* szName, int eType, int iState, int bSelfIllumination = 0) {
    return m_Container.Add(szName, eType, iState, false, bSelfIllumination, 64, 0, 0, 1.0f, 1024, true,
                           "Module", false, false, 0);
  }

  CSceneTestApp m_App;
  CFrameTree m_aTrees[2];
  SMeshFrame* m_apLamp[2];
  SMeshFrame* m_apButton[2];
  CMyUVObjectContainter m_Container{false};
};

}  // namespace

TEST_F(UVObjectTest, BindsTheLastMatchingMeshFrameOfEveryDeviceCopyAndReportsMissingOnes) {
  CMyUVObject* p = m_Container.Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 0, true,
                                   "Module", true, true, 5);
  EXPECT_EQ(p->m_apFrame[0], m_apLamp[0]);
  EXPECT_EQ(p->m_apFrame[1], m_apLamp[1]);
  EXPECT_EQ(p->iTextuteHeight, 1024);
  EXPECT_TRUE(m_apLamp[1]->bHidden);
  EXPECT_EQ(m_apLamp[1]->iEffectKind, 5);
  EXPECT_TRUE(p->bDoNotSendBtPressByUDP);

  m_App.Config().bIgnoreIfNotFound = false;
  CMyUVObject* pMissing = Add("Nowhere", MUVO_TYPE_LAMP, MUVO_STATE_ON);
  EXPECT_EQ(pMissing->m_apFrame[0], nullptr);
  pMissing->ApplyUV();  // an object without frames is left alone
  EXPECT_EQ(pMissing->m_fAppliedUVOffset, 0.0f);
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 1u);
  EXPECT_EQ(aBoxes[0].sCaption, "Error");
  EXPECT_EQ(aBoxes[0].sText, "ERROR: UVObject \"Nowhere\" not found!\n");

  // With 3D on all but the last of two monitors only device copy 0 is bound.
  m_Container.SetMonitorLayout(false, 2);
  EXPECT_EQ(Add("Lamp", MUVO_TYPE_LAMP, 0)->m_apFrame[1], nullptr);
}

namespace {

// A look: type, state and pointer flags, and the texture step it shows.
struct SLookCase {
  int eType;
  int iState;
  bool bOver, bDown, bBlinkLighted;
  int iStep;
};
std::ostream& operator<<(std::ostream& os, const SLookCase& c) {
  return os << "type " << c.eType << " state " << c.iState << " over " << c.bOver << " down " << c.bDown
            << " lit " << c.bBlinkLighted;
}

class UVLookTest : public UVObjectTest, public ::testing::WithParamInterface<SLookCase> {};

}  // namespace

TEST_P(UVLookTest, ShowsTheTextureStepOfItsLook) {
  const SLookCase& c = GetParam();
  CMyUVObject* p = Add("Lamp", c.eType, c.iState);
  p->bButtonOver = c.bOver;
  p->bButtonDown = c.bDown;
  p->bBlinkLighted = c.bBlinkLighted;
  p->ApplyUV();
  EXPECT_FLOAT_EQ(p->m_fAppliedUVOffset, 64.0f / 1024.0f * c.iStep);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, UVLookTest,
    ::testing::Values(SLookCase{MUVO_TYPE_LAMP, MUVO_STATE_ON, false, false, false, 1},
                      SLookCase{MUVO_TYPE_LAMP, MUVO_STATE_OFF, true, true, false, 0},
                      SLookCase{MUVO_TYPE_LAMP, MUVO_STATE_BLINKING1, false, false, true, 1},
                      SLookCase{MUVO_TYPE_LAMP, MUVO_STATE_BLINKING2, false, false, false, 0},
                      SLookCase{MUVO_TYPE_LAMP, MUVO_STATE_BLINKING_D4, false, false, true, 0},
                      SLookCase{MUVO_TYPE_GLOWLAMPBUTTON, MUVO_STATE_ON, true, true, false, 1},
                      SLookCase{MUVO_TYPE_LAMPBUTTON, MUVO_STATE_ON, false, false, false, 3},
                      SLookCase{MUVO_TYPE_LAMPBUTTON, MUVO_STATE_ON, true, false, false, 4},
                      SLookCase{MUVO_TYPE_LAMPBUTTON, MUVO_STATE_ON, true, true, false, 5},
                      SLookCase{MUVO_TYPE_BUTTON, MUVO_STATE_OFF, false, false, false, 0},
                      SLookCase{MUVO_TYPE_BUTTON, MUVO_STATE_UNUSED, true, false, false, 1},
                      SLookCase{MUVO_TYPE_BUTTON, MUVO_STATE_OFF, true, true, false, 2},
                      SLookCase{MUVO_TYPE_BUTTONBACKING, MUVO_STATE_ON, true, false, false, 1},
                      SLookCase{MUVO_TYPE_BUTTONBACKING, MUVO_STATE_ON, true, true, false, 2},
                      SLookCase{MUVO_TYPE_BUTTONBACKING_NOT_ACTIVE, MUVO_STATE_ON, true, true, false, 0},
                      SLookCase{MUVO_TYPE_UV_OVER, MUVO_STATE_ON, true, false, false, 1},
                      SLookCase{MUVO_TYPE_UV_OVER, MUVO_STATE_ON, true, true, false, 0},
                      SLookCase{MUVO_TYPE_UV_MOVE, 7, false, false, false, 7},
                      SLookCase{MUVO_TYPE_UV_DIPSTICK, 50, false, false, false, 0},
                      SLookCase{MUVO_TYPE_NONE, MUVO_STATE_ON, true, true, false, 0}));

TEST_F(UVObjectTest, StepsShiftTheMeshCoordinatesOfEveryCopyAndComeBackExactly) {
  const std::vector<D3DXVECTOR2> aLoaded = {{0.25f, 0.5f}, {0.75f, 0.0f}, {0.5f, 0.875f}};
  ID3DXMesh* pMesh0 = m_aTrees[0].AddMesh(m_apLamp[0], aLoaded);
  // The second copy's mesh has fewer vertices: it is never walked past its end.
  ID3DXMesh* pMesh1 = m_aTrees[1].AddMesh(m_apLamp[1], {{0.25f, 0.5f}, {0.75f, 0.0f}});
  CMyUVObject* p = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_ON);
  p->ApplyUV();
  const std::vector<D3DXVECTOR2> aOn = {{0.25f, 0.5625f}, {0.75f, 0.0625f}, {0.5f, 0.9375f}};
  EXPECT_EQ(TexCoords(pMesh0), aOn);
  EXPECT_EQ(TexCoords(pMesh1), (std::vector<D3DXVECTOR2>{aOn[0], aOn[1]}));

  m_Container.SetState("Lamp", MUVO_STATE_OFF);
  m_Container.UpdateFrame(0.0f, false);
  EXPECT_EQ(TexCoords(pMesh0), aLoaded);

  // A horizontal strip shifts u; deleting the objects takes every offset off again.
  m_Container
      .Add("Lamp", MUVO_TYPE_UV_MOVE, 2, true, 0, 128, 0, 0, 1.0f, 512, true, "Module", false, false, 0)
      ->ApplyUV();
  EXPECT_EQ(TexCoords(pMesh0)[0], D3DXVECTOR2(0.75f, 0.5f));
  m_Container.SetState("Lamp", MUVO_STATE_ON);
  m_Container.UpdateFrame(0.0f, false);
  EXPECT_EQ(TexCoords(pMesh0)[0], D3DXVECTOR2(0.75f, 0.5625f));
  m_Container.DeleteAll();
  EXPECT_EQ(TexCoords(pMesh0), aLoaded);
}

TEST_F(UVObjectTest, DipstickPaintsItsLevelIntoTheTextureColumn) {
  // Level 0 of 8 x 16 texels: source column 0-1 white, 2-3 blue; the dipstick column is 4-5.
  IDirect3DTexture9* pTexture = m_aTrees[0].AddTexture(m_apButton[0], 8, 16, 2);
  ASSERT_NE(pTexture, nullptr);
  D3DLOCKED_RECT locked;
  ASSERT_TRUE(SUCCEEDED(pTexture->LockRect(0, &locked, nullptr, 0)));
  auto Texel = [&](int x, int y) {
    return reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x];
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
          x < 2 ? 0xFFFFFFFF : 0xFF0000FF;
  pTexture->UnlockRect(0);

  CMyUVObject* p = m_Container.Add("Button", MUVO_TYPE_UV_DIPSTICK, 5, false, 0, 2, 4, 0, 1.0f, 16, true,
                                   "Module", false, false, 0);
  p->ApplyUV();  // level line L = 15 - 5 = 10
  pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  for (int x = 4; x < 6; ++x) {
    EXPECT_EQ(Texel(x, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(x, 9), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(x, 10), 0xFF0000FFu);
    EXPECT_EQ(Texel(x, 14), 0xFF0000FFu);
    EXPECT_EQ(Texel(x, 15), 0u);  // the last row is left as it was
  }
  EXPECT_EQ(Texel(6, 5), 0u);
  pTexture->UnlockRect(0);
  // Mip level 1 is the box-filtered level 0: texel (2, 2) covers (4-5, 4-5), all white.
  D3DLOCKED_RECT mip;
  pTexture->LockRect(1, &mip, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(reinterpret_cast<DWORD*>(static_cast<BYTE*>(mip.pBits) + 2 * mip.Pitch)[2], 0xFFFFFFFFu);
  pTexture->UnlockRect(1);

  // A level beyond the texture cannot be copied: the column keeps what it had.
  m_Container.SetState("Button", 40);
  m_Container.UpdateFrame(0.0f, false);
  pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(Texel(4, 12), 0xFF0000FFu);
  pTexture->UnlockRect(0);
}

TEST_F(UVObjectTest, DipstickPaintsTheBlocksOfACompressedTexture) {
  // A DXT1 texture of 8 x 16 texels: source column 0-1 white, 2-3 blue, the rest white; each
  // block painted holds two colours at most, so its texels come back as painted.
  IDirect3DTexture9* pTexture = m_aTrees[0].AddTexture(m_apButton[0], 8, 16, 2, D3DFMT_DXT1);
  ASSERT_NE(pTexture, nullptr);
  IDirect3DTexture9* pTexels = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateTexture(nullptr, 8, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexels));
  IDirect3DSurface9 *pLevel0 = nullptr, *pTexelSurface = nullptr;
  pTexture->GetSurfaceLevel(0, &pLevel0);
  pTexels->GetSurfaceLevel(0, &pTexelSurface);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, pTexels->LockRect(0, &locked, nullptr, 0));
  auto Texel = [&](int x, int y) -> DWORD& {
    return reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x];
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) Texel(x, y) = x == 2 || x == 3 ? 0xFF0000FF : 0xFFFFFFFF;
  pTexels->UnlockRect(0);
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pLevel0, nullptr, nullptr, pTexelSurface, nullptr, nullptr,
                                               D3DX_FILTER_NONE, 0));

  CMyUVObject* p = m_Container.Add("Button", MUVO_TYPE_UV_DIPSTICK, 5, false, 0, 2, 4, 0, 1.0f, 16, true,
                                   "Module", false, false, 0);
  p->ApplyUV();  // level line L = 15 - 5 = 10
  D3DSURFACE_DESC desc;
  pTexture->GetLevelDesc(0, &desc);
  EXPECT_EQ(D3DFMT_DXT1, desc.Format);
  ASSERT_EQ(D3D_OK, D3DXLoadSurfaceFromSurface(pTexelSurface, nullptr, nullptr, pLevel0, nullptr, nullptr,
                                               D3DX_FILTER_NONE, 0));
  pTexels->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  // Blue from the level line down to the last row, which is left white; beside the column as it was.
  for (int y = 8; y < 16; ++y)
    for (int x = 4; x < 8; ++x)
      EXPECT_EQ(Texel(x, y), x < 6 && y >= 10 && y < 15 ? 0xFF0000FFu : 0xFFFFFFFFu) << x << "," << y;
  EXPECT_EQ(Texel(2, 3), 0xFF0000FFu);
  pTexels->UnlockRect(0);
  pLevel0->Release();
  pTexelSurface->Release();
  pTexels->Release();
}

TEST_F(UVObjectTest, SelfIlluminationAndGlowFollowTheLookAndReachEveryDeviceCopy) {
  CMyUVObject* pLamp = Add("Lamp", MUVO_TYPE_GLOWLAMPBUTTON, MUVO_STATE_ON, 1);
  pLamp->ApplyUV();
  EXPECT_EQ(m_apLamp[0]->iSelfIllumination, 1);
  pLamp->State = MUVO_STATE_BLINKING1;
  pLamp->ApplyUV();
  EXPECT_EQ(m_apLamp[0]->iSelfIllumination, 2);
  pLamp->bBlinkLighted = true;
  pLamp->bButtonOver = true;
  pLamp->ApplyUV();
  EXPECT_EQ(m_apLamp[0]->iSelfIllumination, 1);
  EXPECT_TRUE(m_apLamp[0]->bGlowOver);
  EXPECT_FALSE(m_apLamp[0]->bGlowDown);
  pLamp->bButtonDown = true;  // over and down: the over glow stays as it was
  pLamp->ApplyUV();
  EXPECT_TRUE(m_apLamp[0]->bGlowOver);
  EXPECT_TRUE(m_apLamp[0]->bGlowDown);
  pLamp->bButtonOver = pLamp->bButtonDown = false;
  pLamp->ApplyUV();
  EXPECT_FALSE(m_apLamp[0]->bGlowOver || m_apLamp[0]->bGlowDown);
  pLamp->State = MUVO_STATE_UNUSED;  // no rule: unchanged
  pLamp->ApplyUV();
  EXPECT_EQ(m_apLamp[0]->iSelfIllumination, 1);
  // Device copy 0 is the master of the other copies' per-frame fields.
  m_apLamp[0]->iRoomNo = 12;
  pLamp->State = MUVO_STATE_ON;
  pLamp->ApplyUV();
  EXPECT_EQ(m_apLamp[1]->iSelfIllumination, 1);
  EXPECT_EQ(m_apLamp[1]->iRoomNo, 12);

  // Strips light by their flag alone; without a change nothing is recomputed.
  CMyUVObject* pStrip = Add("Button", MUVO_TYPE_UV_MOVE, 3, 0);
  pStrip->ApplyUV();
  EXPECT_EQ(m_apButton[0]->iSelfIllumination, 2);
  m_apButton[0]->iSelfIllumination = 99;
  pStrip->ApplyUV();
  EXPECT_EQ(m_apButton[0]->iSelfIllumination, 99);
}

TEST_F(UVObjectTest, PressedAndPointerOverLooksLastAFifthOfASecond) {
  CMyUVObject* p = Add("Lamp", MUVO_TYPE_LAMPBUTTON, MUVO_STATE_ON);
  auto Step = [p] { return static_cast<int>(p->m_fAppliedUVOffset * 1024.0f / 64.0f + 0.5f); };
  m_Container.SetMouseOver("Lamp");
  m_Container.UpdateFrame(0.0f, false);
  m_Container.PressButton("Lamp", false);
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(p->m_iPressState, 1);
  for (int i = 0; i < 3; ++i) {  // the pointer stays over it: reported every frame
    m_Container.SetMouseOver("Lamp");
    m_Container.UpdateFrame(0.07f, false);
  }
  EXPECT_FALSE(p->bButtonDown);
  EXPECT_EQ(Step(), 4);
  EXPECT_EQ(p->m_iPressState, 2);  // it released itself
  EXPECT_TRUE(p->m_bPressEventPending);
  m_Container.UpdateFrame(0.1f, false);
  EXPECT_EQ(Step(), 4);
  m_Container.UpdateFrame(0.06f, false);
  EXPECT_EQ(Step(), 3);
}

TEST_F(UVObjectTest, BlinkingLampsFollowTheContainersPhases) {
  CMyUVObject* p1 = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_BLINKING1);
  CMyUVObject* p2 = Add("Button", MUVO_TYPE_LAMP, MUVO_STATE_BLINKING2);
  std::vector<bool> aLit1, aLit2;
  for (int i = 0; i < 8; ++i) {
    m_Container.UpdateFrame(0.1f, false);
    aLit1.push_back(p1->m_fAppliedUVOffset != 0.0f);
    aLit2.push_back(p2->m_fAppliedUVOffset != 0.0f);
  }
  // Blink 1 flips on the first frame past 0.34 s, blink 2 past 0.17 s; excess time is dropped.
  EXPECT_EQ(aLit1, (std::vector<bool>{false, false, false, true, true, true, true, false}));
  EXPECT_EQ(aLit2, (std::vector<bool>{false, true, true, false, false, true, true, false}));
}

TEST_F(UVObjectTest, LoadWithoutSavedDataChangesNothingAndWithItResendsTheState) {
  CMyUVObject* p = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_ON);
  p->ApplyUV();
  p->bButtonOver = true;
  p->fDownTimer = 0.125f;
  p->bEnabled = false;
  ptree tree;
  p->Save(tree, "Lamp");
  EXPECT_EQ(tree.get<int>("Lamp.State"), MUVO_STATE_ON);
  EXPECT_EQ(tree.get<int>("Lamp.LastState"), MUVO_STATE_ON);

  CMyUVObject* pLoaded = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_OFF);
  pLoaded->Load(ptree(), "Lamp");
  EXPECT_FALSE(pLoaded->m_bStateChanged);
  EXPECT_EQ(pLoaded->State, MUVO_STATE_OFF);

  tree.put("Lamp.m_bHidden", true);
  tree.get_child("Lamp").erase("fOverTimer");
  pLoaded->fOverTimer = 0.5f;
  pLoaded->Load(tree, "Lamp");
  EXPECT_EQ(pLoaded->State, MUVO_STATE_ON);
  EXPECT_TRUE(pLoaded->m_bStateChanged);
  EXPECT_TRUE(pLoaded->bButtonOver);
  EXPECT_FALSE(pLoaded->bEnabled);
  EXPECT_FLOAT_EQ(pLoaded->fDownTimer, 0.125f);
  EXPECT_FLOAT_EQ(pLoaded->fOverTimer, 0.5f);
  EXPECT_FLOAT_EQ(pLoaded->m_fAppliedUVOffset, 0.0625f);
  EXPECT_TRUE(m_apLamp[0]->bHidden);
  EXPECT_TRUE(m_apLamp[1]->bHidden);
  EXPECT_TRUE(m_Container.IsHidden("Lamp"));

  // Loading the same state again still sends it.
  pLoaded->m_bStateChanged = false;
  pLoaded->Load(tree, "Lamp");
  EXPECT_TRUE(pLoaded->m_bStateChanged);

  // So does the largest state a file can give.
  tree.put("Lamp.State", INT32_MAX);
  pLoaded->m_bStateChanged = false;
  pLoaded->Load(tree, "Lamp");
  EXPECT_TRUE(pLoaded->m_bStateChanged);
  EXPECT_EQ(pLoaded->State, INT32_MAX);
}
