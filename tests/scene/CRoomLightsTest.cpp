// A room's lights set into a device (dimmed and tinted by the light mode) or into the scene effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3DXEffect.h"
#include "platform/Windows.h"
#include "scene/CXfileEntity.h"
#include "scene/CRoom.h"
#include "tests/support/DeviceTestSupport.h"

namespace {

// An effect that records the raw values set into it.
class CRecordingEffect : public ID3DXEffect {
 public:
  std::map<std::string, std::vector<float>> m_Values;

  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetDevice(IDirect3DDevice9**) override { return E_FAIL; }
  D3DXHANDLE GetParameterByName(D3DXHANDLE, LPCSTR) override { return nullptr; }
  D3DXHANDLE GetTechniqueByName(LPCSTR) override { return nullptr; }
  D3DXHANDLE GetTechnique(UINT) override { return nullptr; }
  HRESULT SetTechnique(D3DXHANDLE) override { return E_FAIL; }
  D3DXHANDLE GetCurrentTechnique() override { return nullptr; }
  HRESULT ValidateTechnique(D3DXHANDLE) override { return E_FAIL; }
  HRESULT Begin(UINT*, DWORD) override { return E_FAIL; }
  HRESULT BeginPass(UINT) override { return E_FAIL; }
  HRESULT CommitChanges() override { return E_FAIL; }
  HRESULT EndPass() override { return E_FAIL; }
  HRESULT End() override { return E_FAIL; }
  HRESULT SetBool(D3DXHANDLE, BOOL) override { return E_FAIL; }
  HRESULT SetInt(D3DXHANDLE, INT) override { return E_FAIL; }
  HRESULT SetFloat(D3DXHANDLE, FLOAT) override { return E_FAIL; }
  HRESULT SetVector(D3DXHANDLE, const D3DXVECTOR4*) override { return E_FAIL; }
  HRESULT SetMatrix(D3DXHANDLE, const D3DXMATRIX*) override { return E_FAIL; }
  HRESULT SetMatrixArray(D3DXHANDLE, const D3DXMATRIX*, UINT) override { return E_FAIL; }
  HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) override {
    const float* pf = static_cast<const float*>(pData);
    m_Values[hParameter] = std::vector<float>(pf, pf + Bytes / sizeof(float));
    return D3D_OK;
  }
  HRESULT SetTexture(D3DXHANDLE, IDirect3DBaseTexture9*) override { return E_FAIL; }
  HRESULT GetBool(D3DXHANDLE, BOOL*) override { return E_FAIL; }
  HRESULT GetInt(D3DXHANDLE, INT*) override { return E_FAIL; }
  HRESULT GetFloat(D3DXHANDLE, FLOAT*) override { return E_FAIL; }
  HRESULT GetVector(D3DXHANDLE, D3DXVECTOR4*) override { return E_FAIL; }
  HRESULT GetMatrix(D3DXHANDLE, D3DXMATRIX*) override { return E_FAIL; }
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }
};

D3DLIGHT9 Light(float fRed, float fGreen, float fBlue) {
  D3DLIGHT9 light;
  std::memset(&light, 0, sizeof(light));
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = {fRed, fGreen, fBlue, 1.0f};
  light.Specular = {fRed, fGreen, fBlue, 1.0f};
  light.Ambient = {fRed, fGreen, fBlue, 1.0f};
  light.Position = {1.0f, 2.0f, 3.0f};
  light.Range = 100.0f;
  return light;
}

// A room with lights in slots 0 to 7 (slot 3 empty), drawn on a device of a small window.
class RoomLights : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = MakePlainTestWindow(10, 10, 32, 32);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    params.EnableAutoDepthStencil = FALSE;  // the lights need no depth buffer
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    g_iCurrentRoom = 0;
    m_pRoom = std::make_unique<CRoom>();
    StrCpy50(m_pRoom->sRoomName, "PumpRoom");
    for (int i = 0; i < 8; ++i) {
      if (i == 3) continue;
      m_pRoom->RoomLights[i] = Light(0.8f, 0.5f, 0.25f);
      m_pRoom->bLight_Enabled[i] = i != 1;
    }
    // What the device held before: slot 3 on with a marker light.
    m_Marker = Light(0.125f, 0.125f, 0.125f);
    m_pDevice->SetLight(3, &m_Marker);
    m_pDevice->LightEnable(3, TRUE);
  }
  void TearDown() override {
    for (CXfileEntity* p : {&m_FixedFunction, &m_Shader})
      p->m_pEffect = nullptr;  // not the entity's to release
    if (m_pDevice) m_pDevice->Release();
    if (m_pD3D) m_pD3D->Release();
    if (m_hWnd) DestroyWindow(m_hWnd);
  }

  D3DLIGHT9 DeviceLight(DWORD i) {
    D3DLIGHT9 light;
    EXPECT_EQ(D3D_OK, m_pDevice->GetLight(i, &light));
    return light;
  }
  bool DeviceLightOn(DWORD i) {
    BOOL b = FALSE;
    m_pDevice->GetLightEnable(i, &b);
    return b != FALSE;
  }

  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  std::unique_ptr<CRoom> m_pRoom;
  D3DLIGHT9 m_Marker;
  CXfileEntity m_FixedFunction{0};
  CXfileEntity m_Shader{4};
  CRecordingEffect m_Effect;
};

// c times (beacon x factor), n times, each product in double stored as float.
float Tinted(float c, float fBeaconMag, float fFactor, int n) {
  for (int i = 0; i < n; ++i) c = float(double(c) * (double(fBeaconMag) * double(fFactor)));
  return c;
}

TEST_F(RoomLights, ModeDimsAndTintsEachLightAndEmptySlotsAreSwitchedOff) {
  struct SCase {
    int iMode;
    float fBeaconMag;
    float fRed, fGreen, fAmbientRed;
  };
  const SCase aCases[] = {
      {0x00, 1.0f, 0.8f, 0.5f, 0.8f},  // exactly as stored
      // Dimmed by half, then the red-tint factors four times.
      {0x11, 1.0f, Tinted(0.8f * 0.5f, 1.0f, 1.1f, 4), Tinted(0.5f * 0.5f, 1.0f, 1.05f, 4),
       Tinted(0.8f * 0.5f, 1.0f, 1.4f, 4)},
      // Not dimmed: the tint once, with the room's beacon strength.
      {0x20, 2.0f, Tinted(0.8f, 2.0f, 1.5f, 1), Tinted(0.5f, 2.0f, 1.03f, 1), Tinted(0.8f, 2.0f, 1.5f, 1)},
      {0x02, 1.0f, 0.8f * 0.1f, 0.5f * 0.1f, 0.8f * 0.1f},
      {0x40, 1.0f, Tinted(0.8f, 1.0f, 1.1f, 1), Tinted(0.5f, 1.0f, 1.1f, 1), Tinted(0.8f, 1.0f, 1.1f, 1)},
      {0x30, 1.0f, 0.8f, 0.5f, 0.8f},  // no tint of that digit
  };
  for (const SCase& c : aCases) {
    m_pRoom->fBeaconMag = c.fBeaconMag;
    m_pRoom->SetSceneLights(m_pDevice, &m_FixedFunction, c.iMode);
    const D3DLIGHT9 light = DeviceLight(0);
    EXPECT_NEAR(c.fRed, light.Diffuse.r, 1e-6) << std::hex << c.iMode;
    EXPECT_NEAR(c.fGreen, light.Diffuse.g, 1e-6) << std::hex << c.iMode;
    EXPECT_NEAR(c.fAmbientRed, light.Ambient.r, 1e-6) << std::hex << c.iMode;
    EXPECT_FLOAT_EQ(1.0f, light.Diffuse.a);
    EXPECT_TRUE(DeviceLightOn(0));
    EXPECT_FALSE(DeviceLightOn(1));  // set, but switched off in the room
    EXPECT_NEAR(c.fRed, DeviceLight(1).Diffuse.r, 1e-6);
    // The empty slot is switched off and not set.
    EXPECT_FALSE(DeviceLightOn(3));
    EXPECT_FLOAT_EQ(0.125f, DeviceLight(3).Diffuse.r);
    m_pDevice->LightEnable(3, TRUE);
  }
}

TEST_F(RoomLights, NothingChangesWithoutARoomToLight) {
  g_iCurrentRoom = -1;
  m_pRoom->SetSceneLights(m_pDevice, &m_FixedFunction, 0);
  EXPECT_TRUE(DeviceLightOn(3));
  EXPECT_FALSE(DeviceLightOn(0));

  g_iCurrentRoom = 0;
  m_pRoom->SetSceneLights(nullptr, &m_FixedFunction, 0);
  m_pRoom->SetSceneLights(m_pDevice, nullptr, 0);
  m_pRoom->sRoomName[0] = '\0';
  m_pRoom->SetSceneLights(m_pDevice, &m_FixedFunction, 0);
  EXPECT_TRUE(DeviceLightOn(3));
  EXPECT_FALSE(DeviceLightOn(0));
}

TEST_F(RoomLights, ShaderPathSendsTheFirstSixSlotsDimmedButNeverTinted) {
  m_Shader.m_pEffect = &m_Effect;
  m_pRoom->SetSceneLights(m_pDevice, &m_Shader, 0x21);
  ASSERT_EQ(3u, m_Effect.m_Values.size());
  const std::vector<float>& direction = m_Effect.m_Values["g_avLightDirection"];
  const std::vector<float>& diffuse = m_Effect.m_Values["g_avLightDiffuse"];
  const std::vector<float>& specular = m_Effect.m_Values["g_avLightSpecular"];
  ASSERT_EQ(24u, direction.size());  // six slots of four
  ASSERT_EQ(24u, diffuse.size());
  ASSERT_EQ(24u, specular.size());
  EXPECT_EQ((std::vector<float>{1, 2, 3, 0}), std::vector<float>(direction.begin(), direction.begin() + 4));
  EXPECT_FLOAT_EQ(0.4f, diffuse[0]);  // halved, no tint
  EXPECT_FLOAT_EQ(0.125f, specular[2]);
  EXPECT_FLOAT_EQ(0.0f, diffuse[3]);
  for (int i : {1, 3}) EXPECT_FLOAT_EQ(0.0f, diffuse[size_t(i) * 4]);  // off, and empty
  EXPECT_FLOAT_EQ(0.4f, diffuse[20]);                                  // slot 5
  EXPECT_FALSE(DeviceLightOn(0));                                      // nothing goes to the device

  // Skinning method 3 builds the arrays and does not send them.
  m_Effect.m_Values.clear();
  m_Shader.m_iSkinningMethod = 3;
  m_pRoom->SetSceneLights(m_pDevice, &m_Shader, 0);
  EXPECT_TRUE(m_Effect.m_Values.empty());
}

}  // namespace
