// Tests of the entity's drawing on a device: a textured plain mesh, an effect-skinned mesh following its
// bone, the effect path's palette.
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/D3D9Texture.h"
#include "platform/Windows.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/DdsWriter.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Presented pixels carry no alpha, so the expectations compare these colours masked with 0xFFFFFF.
const D3DCOLOR kLeft = D3DCOLOR_XRGB(240, 30, 0), kRight = D3DCOLOR_XRGB(0, 90, 220);

// A 2 x 1 DDS texture: left texel, right texel.
void WriteTwoTexels(const std::string& sPath) { WriteBytes(sPath, MakeArgbDds(2, 1, {kLeft, kRight})); }

// An entity drawing on one 64 x 64 device with the scene effect; the camera looks along +z at
// the square -1..1 (pixel (32 + 32 x, 32 - 32 y) shows (x, y)).
class CXfileEntityDraw : public CEntityTest {
 protected:
  void SetUp() override {
    m_hWnd = MakePlainTestWindow(200, 60, 64, 64);
    ASSERT_NE(m_hWnd, nullptr);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    // The same behaviour flags go to the device and to the entity, so the entity works with the
    // flags the device was made with.
    const DWORD dwBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    ASSERT_EQ(CreateTestDevice(m_pD3D, params, &m_pDevice, dwBehavior), D3D_OK);
    m_apDevices[0] = m_pDevice;

    CXfileEntity& e = Entity();
    // Every caps slot of the entity is filled from the one test device.
    for (D3DCAPS9& caps : e.m_aDeviceCaps) m_pDevice->GetDeviceCaps(&caps);
    e.m_dwBehaviorFlags = dwBehavior;
    D3DXMatrixIdentity(&m_mView);
    e.m_pViewMatrix = &m_mView;
    ASSERT_EQ(D3DXCreateEffectFromFileA(m_pDevice, SampleEffectFilePath().c_str(), nullptr, nullptr, 0,
                                        nullptr, &e.m_pEffect, nullptr),
              D3D_OK);
    // Each technique handle is looked up by its name in g_aszEffectTechniqueNames.
    for (int k = 0; k < EFFECT_KIND_COUNT; ++k)
      e.m_ahTechnique[k] = e.m_pEffect->GetTechniqueByName(g_aszEffectTechniqueNames[k]);
    // A 1 x 1 default texture, set to white, is placed in the entity's first default texture slot.
    ASSERT_EQ(
        D3DXCreateTexture(m_pDevice, 1, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &e.m_apDefaultTexture[0]),
        D3D_OK);
    D3DLOCKED_RECT r;
    e.m_apDefaultTexture[0]->LockRect(0, &r, nullptr, 0);
    *static_cast<D3DCOLOR*>(r.pBits) = 0xFFFFFFFF;
    e.m_apDefaultTexture[0]->UnlockRect(0);

    D3DXMATRIX mProjection;
    // A 2 x 2 orthographic projection maps -1..1 onto the 64 pixels. It is set on the device for
    // the fixed-function path and in the effect for the shader path.
    mProjection = OrthoProjection(2, 2, 0.1f, 10);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &mProjection);
    m_pDevice->SetTransform(D3DTS_VIEW, &m_mView);
    m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    e.m_pEffect->SetMatrix("g_mProjection", &mProjection);
    WriteTwoTexels(m_sDir + "/Two.dds");
    // The X files name "Two.dds" without a folder, so the current directory is moved to m_sDir
    // while the scene loads and draws.
    m_pCwd.reset(new CScopedCurrentDir(m_sDir));
  }

  void TearDown() override {
    m_pCwd.reset();
    CXfileEntity& e = Entity();
    e.DestroyHierarchies();  // releases the effect
    if (e.m_apDefaultTexture[0]) e.m_apDefaultTexture[0]->Release();
    e.m_apDefaultTexture[0] = nullptr;
    if (m_pDevice) {
      m_pDevice->SetTexture(0, nullptr);
      // A reference count of 0 shows that every reference the entity took on the device was given
      // back.
      EXPECT_EQ(m_pDevice->Release(), 0u) << "the entity left nothing on the device";
    }
    if (m_pD3D) m_pD3D->Release();
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  // Loads the scene: a plain textured square on the left, bones and a skinned textured square
  // (its corners on bone "Arm") on the right.
  void LoadScene() {
    // The skinned square spans 0.2..0.8 in x and y. Its four corners are weighted 1 to bone "Arm"
    // with an identity offset.
    SXObject skinned = XSquare("Flag", 0.2f, 0.2f, 0.8f, 0.8f, 1, {1, 1, 1, 1}, "Two.dds");
    D3DXMATRIX mIdentity;
    D3DXMatrixIdentity(&mIdentity);
    skinned.Child(XSkinMeshHeader(1, 1, 1));
    skinned.Child(XSkinWeights("Arm", {0, 1, 2, 3}, {1, 1, 1, 1}, mIdentity));
    ASSERT_EQ(
        Load(WriteX("scene.x",
                    {XFrameWith("Floor", TranslationMatrix(0, 0, 0),
                                XSquare("Floor", -0.8f, -0.8f, -0.2f, 0.8f, 2, {1, 1, 1, 1}, "Two.dds")),
                     XFrame("Arm", TranslationMatrix(0, 0, 0)),
                     XFrameWith("Skin", TranslationMatrix(0, 0, 0), skinned)})),
        S_OK);
    // Bone matrix pointers are bound after loading, from the first hierarchy's root, before
    // anything is drawn.
    ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);
  }

  void DrawFrame() {
    const D3DXMATRIX mWorld = TranslationMatrix(0, 0, 0);
    // Update runs before every draw, so a changed frame matrix shows up in that frame.
    Entity().Update(0.02f, &mWorld, D3DXVECTOR3(0, 0, 0));
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    m_pDevice->BeginScene();
    Entity().Draw(0, 1, 0);
    m_pDevice->EndScene();
  }

  // The scene point (x, y) maps to pixel (32 + 32x, 32 - 32y). For example, (-0.7, 0) is pixel (9,
  // 32) once truncated.
  D3DCOLOR At(float x, float y) { return PresentedPixel(m_pDevice, int(32 + 32 * x), int(32 - 32 * y)); }

  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  D3DXMATRIX m_mView;
  std::unique_ptr<CScopedCurrentDir> m_pCwd;
};

}  // namespace

TEST_F(CXfileEntityDraw, TexturedMeshesShowTheirTexelsAndTheSkinnedOneMovesWithItsBone) {
  LoadScene();
  DrawFrame();
  // The plain square through the fixed-function pipeline, the skinned one with "TDefault".
  EXPECT_EQ(At(-0.7f, 0.0f), kLeft & 0xFFFFFF);
  EXPECT_EQ(At(-0.3f, 0.0f), kRight & 0xFFFFFF);
  EXPECT_EQ(At(0.3f, 0.5f), kLeft & 0xFFFFFF);
  EXPECT_EQ(At(0.7f, 0.5f), kRight & 0xFFFFFF);
  EXPECT_EQ(At(0.5f, -0.5f), 0u);

  // The bone moves down by 0.7: so does the skinned square.
  FindFrame(Entity().m_apFrameRoot[0], "Arm")->TransformationMatrix = TranslationMatrix(0, -0.7f, 0);
  // After the move the skinned square spans y -0.5..0.1, so y = 0.5 is now empty and y = -0.2
  // shows both texels.
  DrawFrame();
  EXPECT_EQ(At(0.3f, 0.5f), 0u);
  EXPECT_EQ(At(0.3f, -0.2f), kLeft & 0xFFFFFF);
  EXPECT_EQ(At(0.7f, -0.2f), kRight & 0xFFFFFF);

  // A fade keeps the subset drawable: 255 is almost transparent, never 0.
  SMeshFrame* pSkin = static_cast<SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Skin"));
  const D3DMATERIAL9& flag = static_cast<SMeshContainer*>(pSkin->pMeshContainer)->pMaterials[0].MatD3D;
  pSkin->iFadeAlpha = 255;
  DrawFrame();
  // iFadeAlpha 255 is expected to give a material alpha of 0.0001, and 0 gives back 1.0.
  EXPECT_FLOAT_EQ(flag.Diffuse.a, 0.0001f);
  pSkin->iFadeAlpha = 0;
  DrawFrame();
  EXPECT_FLOAT_EQ(flag.Diffuse.a, 1.0f);

  // Hidden frames are not drawn.
  static_cast<SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Floor"))->bHidden = true;
  DrawFrame();
  EXPECT_EQ(At(-0.7f, 0.0f), 0u);
}

TEST_F(CXfileEntityDraw, WithoutTexturesPlainMeshesShowTheirMaterialColour) {
  LoadScene();
  Entity().m_bRenderWithoutTextures = true;
  DrawFrame();
  // With textures off, the plain square shows its white material, but the skinned square still
  // shows its texel.
  EXPECT_EQ(At(-0.7f, 0.0f), 0xFFFFFFu);
  EXPECT_EQ(At(0.3f, 0.5f), kLeft & 0xFFFFFF) << "the effect path still binds textures";
}

// In the blended method an effect part's palette comes from a combination listing fewer bones
// than the palette holds; only those entries are filled.
TEST_F(CXfileEntityDraw, TheBlendedEffectPathFillsOnlyThePaletteEntriesItsCombinationLists) {
  // Skinning method 0 is the blended method.
  Entity().m_iSkinningMethod = 0;
  // Three squares on three bones: one bone per combination.
  std::vector<D3DXVECTOR3> aPositions;
  std::vector<std::vector<uint32_t>> aFaces;
  // Three 0.5 x 0.5 squares start at x = -0.9, -0.3 and 0.3. Square i uses vertices 4i..4i+3.
  for (uint32_t i = 0; i < 3; ++i) {
    const float x = -0.9f + 0.6f * float(i);
    aPositions.insert(aPositions.end(), {D3DXVECTOR3(x, 0, 1), D3DXVECTOR3(x, 0.5f, 1),
                                         D3DXVECTOR3(x + 0.5f, 0.5f, 1), D3DXVECTOR3(x + 0.5f, 0, 1)});
    aFaces.push_back({4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
  }
  SXObject mesh = XMesh("Flames", aPositions, aFaces);
  mesh.Child(XMeshMaterialList(1, {0, 0, 0})
                 .Child(XMaterial("", {1, 1, 1, 1}, 0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0))));
  mesh.Child(XSkinMeshHeader(1, 1, 3));
  D3DXMATRIX mIdentity;
  D3DXMatrixIdentity(&mIdentity);
  SXObject bones = XFrame("B0", mIdentity);
  for (uint32_t i = 0; i < 3; ++i) {
    // Square i is weighted fully to bone "Bi". B1 and B2 are children of B0, and every offset is
    // the identity.
    mesh.Child(XSkinWeights("B" + std::to_string(i), {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3}, {1, 1, 1, 1},
                            mIdentity));
    if (i) bones.Child(XFrame("B" + std::to_string(i), mIdentity));
  }
  ASSERT_EQ(Load(WriteX("fire.x", {bones, XFrameWith("Fire", mIdentity, mesh)})), S_OK);
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);
  SMeshContainer* c =
      static_cast<SMeshContainer*>(FindFrame(Entity().m_apFrameRoot[0], "Fire")->pMeshContainer);
  ASSERT_EQ(c->nMaxInfluences, 1u);
  ASSERT_EQ(c->nPaletteEntries, 3u);
  SMeshFrame* pFire = static_cast<SMeshFrame*>(FindFrame(Entity().m_apFrameRoot[0], "Fire"));
  // Effect kind 1 sends the frame through the effect path.
  pFire->iEffectKind = 1;
  pFire->fEffectSize = 1.0f;

  // A sentinel translation fills every palette matrix. After drawing, only entry 0 is expected to
  // hold a bone's matrix (x translation 0); every later entry is expected to keep 123.
  const D3DXMATRIX mSentinel = TranslationMatrix(123, 456, 789);
  for (unsigned i = 0; i < Entity().m_nMaxBoneMatrices; ++i) Entity().m_pBoneMatrices[i] = mSentinel;
  DrawFrame();
  EXPECT_EQ(Entity().m_pBoneMatrices[0]._41, 0.0f) << "the combination's one bone";
  for (unsigned i = 1; i < Entity().m_nMaxBoneMatrices; ++i)
    EXPECT_EQ(Entity().m_pBoneMatrices[i]._41, 123.0f)
        << "entry " << i << " lies beyond the combination's list";
  // The value starts at 1, so reading back 0 shows that alpha blending was switched off after the
  // draw.
  DWORD dw = 1;
  m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &dw);
  EXPECT_EQ(dw, 0u) << "the effect path puts the device's states back";
}

namespace {
// The messages seen by the binding window's procedure, in the order they arrived.
std::vector<UINT> g_aBindingMessages;
LRESULT CALLBACK RecordBindingMessages(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Only key presses, left clicks and the WM_USER + 7 message are recorded. Every message goes on
  // to DefWindowProcA.
  if (uMsg == WM_KEYDOWN || uMsg == WM_LBUTTONDOWN || uMsg == WM_USER + 7) g_aBindingMessages.push_back(uMsg);
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
}  // namespace

// Binding keeps the loading window alive: its messages are handled, but keys and mouse buttons
// pressed meanwhile are dropped.
TEST_F(CXfileEntityDraw, BindingBonesServesTheWindowAndDropsKeysAndClicks) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RecordBindingMessages;
  wc.lpszClassName = "Entity Binding Window";
  RegisterClassExA(&wc);
  HWND hWnd = CreateWindowExA(0, "Entity Binding Window", "Binding", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hWnd, nullptr);
  LoadScene();
  Entity().m_hWnd = hWnd;
  g_aBindingMessages.clear();
  // The three messages are posted before binding. Afterwards only WM_USER + 7 has been recorded,
  // so the key press and the click were removed without reaching the procedure.
  PostMessageA(hWnd, WM_KEYDOWN, 0x41, 0);
  PostMessageA(hWnd, WM_USER + 7, 0, 0);
  PostMessageA(hWnd, WM_LBUTTONDOWN, 0, 0);
  ASSERT_EQ(Entity().SetupBoneMatrixPointers(Entity().m_apFrameRoot[0], Entity().m_apFrameRoot[0]), S_OK);
  EXPECT_EQ(g_aBindingMessages, std::vector<UINT>{WM_USER + 7});
  DestroyWindow(hWnd);
}
