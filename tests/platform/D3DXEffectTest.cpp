// Tests of the scene effect: the project's effect file builds with its techniques and parameters, passes draw
// skinned subsets.
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXMesh.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// An effect from the text of an effect file, read from disk as the program reads its effects.
HRESULT CreateEffectFromText(IDirect3DDevice9* pDevice, const char* szText, ID3DXEffect** ppEffect,
                             ID3DXBuffer** ppErrors) {
  // The text is written in binary mode so it reaches disk byte for byte. It is then loaded through
  // the same file entry point as real effects, so parse and compile failures come back through
  // ppErrors exactly as they would for the program's own effect files.
  const std::string sPath = MakeTempDir() + "/Effect.fx";
  std::ofstream(sPath, std::ios::binary) << szText;
  return D3DXCreateEffectFromFileA(pDevice, sPath.c_str(), nullptr, nullptr, 0, nullptr, ppEffect, ppErrors);
}

// Each test gets a device on a 64 x 64 window with the project's effect already loaded. Tests that
// need a mesh or a texture store it in m_pMesh or m_pTexture, and TearDown releases them.
class D3DXEffectOnDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = MakeRecordingWindow(120, 50, 64, 64);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    ID3DXBuffer* pErrors = nullptr;
    // An ASSERT failure in SetUp stops the test before its body runs. The compiler's error text,
    // when there is any, is streamed into the failure message.
    ASSERT_EQ(D3DXCreateEffectFromFileA(m_pDevice, SampleEffectFilePath().c_str(), nullptr, nullptr, 0,
                                        nullptr, &m_pEffect, &pErrors),
              D3D_OK)
        << (pErrors ? static_cast<const char*>(pErrors->GetBufferPointer()) : "");
  }
  // Everything made on the device is released first, and texture stage 0 is unbound, because the
  // device's own Release is expected to return 0. Any reference still held would show up there as
  // a failure.
  void TearDown() override {
    if (m_pMesh) m_pMesh->Release();
    if (m_pTexture) m_pTexture->Release();
    if (m_pEffect) m_pEffect->Release();
    if (m_pDevice) m_pDevice->SetTexture(0, nullptr);
    if (m_pDevice) {
      EXPECT_EQ(0u, m_pDevice->Release());
    }
    if (m_pD3D) m_pD3D->Release();
  }

  // Reads one pixel of the image the device last presented.
  D3DCOLOR At(int px, int py) { return PresentedPixel(m_pDevice, px, py); }

  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  ID3DXEffect* m_pEffect = nullptr;
  // Left null by tests that don't need them, so TearDown releases only what a test created.
  ID3DXMesh* m_pMesh = nullptr;
  IDirect3DTexture9* m_pTexture = nullptr;
};

}  // namespace

TEST_F(D3DXEffectOnDevice, TheSceneEffectHasEveryTechniqueAndParameterTheSceneSets) {
  const char* const aszTechniques[] = {"TDefault",
                                       "TFire",
                                       "TFire_Blender",
                                       "TSprinkler",
                                       "TSmokedObject_Blender",
                                       "TIndValveStream",
                                       "TSprinkler_Blender",
                                       "TSmoke_Blender"};
  for (const char* sz : aszTechniques) {
    EXPECT_NE(m_pEffect->GetTechniqueByName(sz), nullptr) << sz;
    // A technique must be found by name and must also validate on this device.
    EXPECT_EQ(m_pEffect->ValidateTechnique(sz), D3D_OK) << sz;
  }
  // An unknown technique name gives a null handle, not an error code.
  EXPECT_EQ(m_pEffect->GetTechniqueByName("TNone"), nullptr);
  const char* const aszParameters[] = {"g_mProjection",
                                       "g_mWorld",
                                       "g_mView",
                                       "g_mViewT",
                                       "g_vCameraPosition",
                                       "g_vCameraLookDir",
                                       "g_mVP",
                                       "g_mBoneMatrices",
                                       "g_vMaterialSpecular",
                                       "g_vMaterialDiffuse",
                                       "g_vMaterialEmissive",
                                       "g_iMaterialSpecularPower",
                                       "g_bSelfIlluminating",
                                       "g_iUVObjGlowed_onMouseEvent",
                                       "g_tFireFlame",
                                       "g_tFireNoise",
                                       "g_tSprinkler",
                                       "g_tIndValveStream",
                                       "g_fTicks",
                                       "g_vJointPosition",
                                       "g_iEffectSize",
                                       "g_iNoiseSize",
                                       "g_fColor1Strength",
                                       "g_fColor2Strength",
                                       "g_fFogStrength",
                                       "g_iCurNumBones"};
  // A null parent handle looks the name up among the effect's top-level parameters.
  for (const char* sz : aszParameters) EXPECT_NE(m_pEffect->GetParameterByName(nullptr, sz), nullptr) << sz;

  // Values convert to the parameter's type; unknown names are refused.
  EXPECT_EQ(m_pEffect->SetFloat("g_iCurNumBones", 2.7f), D3D_OK);
  INT n = 0;
  m_pEffect->GetInt("g_iCurNumBones", &n);
  EXPECT_EQ(n, 2);
  const D3DXVECTOR4 v(1, 2, 3, 4);
  // Set by handle and read back by name. Checking w shows that all four components were stored.
  m_pEffect->SetVector(m_pEffect->GetParameterByName(nullptr, "g_vJointPosition"), &v);
  D3DXVECTOR4 back;
  m_pEffect->GetVector("g_vJointPosition", &back);
  EXPECT_EQ(back.w, 4.0f);
  // An unknown name is refused, and so is a texture set on a float parameter.
  EXPECT_EQ(m_pEffect->SetFloat("g_fNoSuchThing", 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pEffect->SetTexture("g_fTicks", nullptr), D3DERR_INVALIDCALL);
}

TEST_F(D3DXEffectOnDevice, PassStatesStayOrComeBackAsBeginAsks) {
  ASSERT_EQ(m_pEffect->SetTechnique("TFire"), D3D_OK);
  UINT nPasses = 0;
  // TFire has exactly one pass, so pass 0 is the only valid index.
  ASSERT_EQ(m_pEffect->Begin(&nPasses, 0), D3D_OK);
  EXPECT_EQ(nPasses, 1u);
  m_pEffect->BeginPass(0);
  DWORD dw = 0;
  m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &dw);
  // The TFire pass turns alpha blending on while it is active.
  EXPECT_EQ(dw, 1u);
  m_pEffect->EndPass();
  // With flags 0, Begin saves the device state and End puts it back, so blending returns to 0
  // after End.
  m_pEffect->End();
  m_pDevice->GetRenderState(D3DRS_ALPHABLENDENABLE, &dw);
  EXPECT_EQ(dw, 0u) << "saved and put back";

  // With D3DXFX_DONOTSAVESTATE, End restores nothing, so the pass's depth-write setting of 0 is
  // still in force afterwards.
  m_pEffect->Begin(&nPasses, D3DXFX_DONOTSAVESTATE);
  m_pEffect->BeginPass(0);
  m_pEffect->EndPass();
  m_pEffect->End();
  m_pDevice->GetRenderState(D3DRS_ZWRITEENABLE, &dw);
  EXPECT_EQ(dw, 0u) << "left as the pass set it";
  // BeginPass after End is outside any Begin/End pair and is refused.
  EXPECT_EQ(m_pEffect->BeginPass(0), D3DERR_INVALIDCALL) << "outside Begin";
}

// An indexed-skinned square drawn with TDefault shows its texture, and moves with its bone.
TEST_F(D3DXEffectOnDevice, DefaultTechniqueDrawsTheTextureWhereTheBoneTakesTheMesh) {
  // Two faces and four vertices. D3DFVF_XYZB2 with D3DFVF_LASTBETA_UBYTE4 lays out a position, one
  // float weight (w), and then four index bytes (ab).
  ASSERT_EQ(PlatformD3DCreateMeshFVF(2, 4, D3DXMESH_MANAGED,
                                     D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1,
                                     m_pDevice, &m_pMesh),
            D3D_OK);
  struct SVertex {
    float x, y, z, w;
    BYTE ab[4];
    float nx, ny, nz, u, v;
  };
  // A half-size square at the top left, all vertices on palette slot 1 with weight 1.
  const SVertex a[4] = {{-1, 1, 1, 1, {1, 0, 0, 0}, 0, 0, -1, 0, 0},
                        {0, 1, 1, 1, {1, 0, 0, 0}, 0, 0, -1, 1, 0},
                        {0, 0, 1, 1, {1, 0, 0, 0}, 0, 0, -1, 1, 1},
                        {-1, 0, 1, 1, {1, 0, 0, 0}, 0, 0, -1, 0, 1}};
  // The struct must match the mesh's stride: 16 + 4 + 20 = 40 bytes. A mismatch would scramble
  // every vertex copied below.
  ASSERT_EQ(m_pMesh->GetNumBytesPerVertex(), sizeof(SVertex));
  void* p = nullptr;
  m_pMesh->LockVertexBuffer(0, &p);
  std::memcpy(p, a, sizeof(a));
  m_pMesh->UnlockVertexBuffer();
  m_pMesh->LockIndexBuffer(0, &p);
  const WORD aIndices[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(p, aIndices, sizeof(aIndices));
  m_pMesh->UnlockIndexBuffer();
  // As the skinning code does: blend indices read as a Direct3D colour.
  D3DVERTEXELEMENT9 aDecl[MAX_FVF_DECL_SIZE];
  m_pMesh->GetDeclaration(aDecl);
  // The loop walks the declaration up to its end marker, whose Stream is 0xFF, and retypes only
  // the blend-index element. UpdateSemantics must accept the new declaration for the draws below
  // to use it.
  for (D3DVERTEXELEMENT9* e = aDecl; e->Stream != 0xFF; ++e)
    if (e->Usage == D3DDECLUSAGE_BLENDINDICES) e->Type = D3DDECLTYPE_D3DCOLOR;
  ASSERT_EQ(m_pMesh->UpdateSemantics(aDecl), D3D_OK);

  // A 2 x 1 texture: u from 0 to 0.5 falls on the first texel and u from 0.5 to 1 on the second,
  // so each half of the square shows one colour.
  ASSERT_EQ(D3DXCreateTexture(m_pDevice, 2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &m_pTexture), D3D_OK);
  D3DLOCKED_RECT r;
  m_pTexture->LockRect(0, &r, nullptr, 0);
  const D3DCOLOR aTexels[2] = {D3DCOLOR_XRGB(250, 40, 0), D3DCOLOR_XRGB(0, 60, 240)};
  std::memcpy(r.pBits, aTexels, sizeof(aTexels));
  m_pTexture->UnlockRect(0);

  D3DXMATRIX mProjection, aPalette[2];
  // A 2 x 2 orthographic volume maps x and y from -1 to 1 across the 64-pixel window. The square
  // from x -1 to 0 and y 0 to 1 therefore covers pixels 0 to 31 on both axes, in the top-left
  // quarter.
  mProjection = OrthoProjection(2, 2, 0.1f, 10);
  m_pEffect->SetMatrix("g_mProjection", &mProjection);
  D3DXMatrixTranslation(&aPalette[0], 5, 5, 0);  // slot 0 would throw it out of view
  D3DXMatrixIdentity(&aPalette[1]);
  m_pEffect->SetMatrixArray("g_mBoneMatrices", aPalette, 2);
  // Each vertex is moved by a single palette matrix.
  m_pEffect->SetInt("g_iCurNumBones", 1);
  const D3DXVECTOR4 vWhite(1, 1, 1, 1), vBlack(0, 0, 0, 1);
  // The test expects the texels unchanged on screen under a white diffuse and a black emissive
  // material.
  m_pEffect->SetVector("g_vMaterialDiffuse", &vWhite);
  m_pEffect->SetVector("g_vMaterialEmissive", &vBlack);
  m_pEffect->SetTechnique("TDefault");
  m_pDevice->SetTexture(0, m_pTexture);
  // Each draw clears colour and depth first, so every check below sees only the latest draw.
  auto Draw = [&] {
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    UINT nPasses = 0;
    m_pEffect->Begin(&nPasses, D3DXFX_DONOTSAVESTATE);
    m_pEffect->BeginPass(0);
    EXPECT_EQ(m_pMesh->DrawSubset(0), D3D_OK);
    m_pEffect->EndPass();
    m_pEffect->End();
  };
  Draw();
  // Pixel (8, 16) lies at u of about 0.27 on the left half of the square, and pixel (24, 16) at
  // about 0.77 on the right half. The expected colours drop their alpha byte with & 0xFFFFFF.
  EXPECT_EQ(At(8, 16), D3DCOLOR_XRGB(250, 40, 0) & 0xFFFFFF) << "left texel";
  EXPECT_EQ(At(24, 16), D3DCOLOR_XRGB(0, 60, 240) & 0xFFFFFF) << "right texel";
  // The lower-right quarter lies outside the square and stays black.
  EXPECT_EQ(At(48, 48), 0u);

  // A shift of (1, -1) moves the square to x 0 to 1 and y -1 to 0, which is pixels 32 to 63 on
  // both axes. Pixel (40, 48) lands 8 pixels into it, at u of about 0.27, so it shows the left
  // texel.
  D3DXMatrixTranslation(&aPalette[1], 1, -1, 0);  // the bone moves the square to the lower right
  m_pEffect->SetMatrixArray("g_mBoneMatrices", aPalette, 2);
  Draw();
  EXPECT_EQ(At(8, 16), 0u);
  EXPECT_EQ(At(40, 48), D3DCOLOR_XRGB(250, 40, 0) & 0xFFFFFF);
}

TEST_F(D3DXEffectOnDevice, BrokenEffectTextsAreRefusedWithTheirReason) {
  struct SCase {
    const char* szText;
    const char* szReason;
  };
  // Each case pairs a broken text with a phrase that must appear somewhere in the error buffer: a
  // failed compile names its technique and pass, then an unknown pass state, a pass naming a
  // missing program, and a file with no technique.
  const SCase aCases[] = {
      {"@vertex V\nvoid main() { gl_Position = vec4(0.0); }\n@fragment F\nout vec4 c;\nvoid main() { c = "
       "oops; }\n"
       "@technique T\n@pass P vertex=V fragment=F\n",
       "technique T, pass P"},
      {"@technique T\n@pass P vertex=V fragment=F Glow=TRUE\n", "unknown render state 'Glow'"},
      {"@technique T\n@pass P vertex=V fragment=F\n", "no vertex program 'V'"},
      {"// nothing but a comment\n", "the file has no technique"},
  };
  for (const SCase& c : aCases) {
    // Seeded with a non-null value, so the later check proves that a failed create writes nullptr
    // to the output.
    ID3DXEffect* pEffect = reinterpret_cast<ID3DXEffect*>(1);
    ID3DXBuffer* pErrors = nullptr;
    EXPECT_EQ(CreateEffectFromText(m_pDevice, c.szText, &pEffect, &pErrors), E_FAIL);
    EXPECT_EQ(pEffect, nullptr);
    ASSERT_NE(pErrors, nullptr);
    EXPECT_NE(std::string(static_cast<const char*>(pErrors->GetBufferPointer())).find(c.szReason),
              std::string::npos)
        << static_cast<const char*>(pErrors->GetBufferPointer());
    // A new error buffer comes back on each failure and must be released every time round the
    // loop.
    pErrors->Release();
  }
  // A folder or a device named as the effect file is refused as a file that cannot be opened.
  for (const std::string& sPath : {MakeTempDir(), std::string("/dev/zero")}) {
    ID3DXEffect* pEffect = reinterpret_cast<ID3DXEffect*>(1);
    ID3DXBuffer* pErrors = nullptr;
    EXPECT_EQ(
        D3DXCreateEffectFromFileA(m_pDevice, sPath.c_str(), nullptr, nullptr, 0, nullptr, &pEffect, &pErrors),
        E_FAIL);
    EXPECT_EQ(pEffect, nullptr);
    ASSERT_NE(pErrors, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(pErrors->GetBufferPointer())),
              sPath + ": the file cannot be opened");
    pErrors->Release();
  }
}

// Programs that compile but do not link together (one uniform of two types): the effect is made (each pass
// links when it first draws), its technique does not validate, and a draw with it fails without drawing.
TEST_F(D3DXEffectOnDevice, ProgramsThatDoNotLinkFailTheTechniqueAndItsDraws) {
  // g_fShade is a float in V but a vec4 in F. Each program compiles on its own, but the two cannot
  // link together.
  const char* szText =
      "@vertex V\nuniform float g_fShade;\nvoid main() { gl_Position = vec4(g_fShade, 0.0, 0.5, 1.0); }\n"
      "@fragment F\nuniform vec4 g_fShade;\nout vec4 c;\nvoid main() { c = g_fShade; }\n"
      "@technique T\n@pass P vertex=V fragment=F\n";
  ID3DXEffect* pEffect = nullptr;
  // Creation succeeds even with no error buffer asked for, because linking waits until the first
  // draw.
  ASSERT_EQ(CreateEffectFromText(m_pDevice, szText, &pEffect, nullptr), D3D_OK);
  EXPECT_EQ(pEffect->ValidateTechnique("T"), D3DERR_INVALIDCALL);

  ASSERT_EQ(PlatformD3DCreateMeshFVF(1, 3, D3DXMESH_MANAGED, D3DFVF_XYZ, m_pDevice, &m_pMesh), D3D_OK);
  void* p = nullptr;
  m_pMesh->LockVertexBuffer(0, &p);
  // One triangle covering the upper-left half of clip space, with pixel (8, 8) inside its area.
  const float afVertices[9] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f};
  std::memcpy(p, afVertices, sizeof(afVertices));
  m_pMesh->UnlockVertexBuffer();
  m_pMesh->LockIndexBuffer(0, &p);
  const WORD aIndices[3] = {0, 1, 2};
  std::memcpy(p, aIndices, sizeof(aIndices));
  m_pMesh->UnlockIndexBuffer();
  // The dark blue clear colour is what must survive the failed draw.
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 90), 1.0f, 0);
  UINT nPasses = 0;
  pEffect->Begin(&nPasses, D3DXFX_DONOTSAVESTATE);
  pEffect->BeginPass(0);
  EXPECT_NE(m_pMesh->DrawSubset(0), D3D_OK);
  pEffect->EndPass();
  pEffect->End();
  // The pixel still holds the clear colour, so the failed draw wrote nothing.
  EXPECT_EQ(At(8, 8), D3DCOLOR_XRGB(0, 0, 90) & 0xFFFFFF);
  // This effect is local to the test, so it must be released here for the device's final Release
  // to return 0.
  pEffect->Release();
}
