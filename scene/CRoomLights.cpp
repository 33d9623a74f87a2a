// CRoom lights: a room's light slots set into the device or the scene effect, dimmed and tinted by a light
// mode.
#include "scene/CRoom.h"

#include "platform/D3D9.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXMath.h"
#include "scene/CXfileEntity.h"

namespace {

// Tints of the mode's high digit, per colour (ambient, diffuse, specular) and channel.
struct STint {
  // Value of the mode's second hexadecimal digit (bits 4 to 7) that picks this tint.
  int iDigit;
  // Indexed [colour][channel]: colour 0 ambient, 1 diffuse, 2 specular; channel 0 red, 1 green, 2
  // blue.
  float afFactor[3][3];
};
// Only digits 1, 2 and 4 have tints; any other digit, 0 included, leaves the colours untinted.
const STint kTints[] = {
    {1, {{1.4f, 1.25f, 1.03f}, {1.1f, 1.05f, 1.03f}, {1.4f, 1.25f, 1.03f}}},
    {2, {{1.5f, 1.03f, 1.03f}, {1.5f, 1.03f, 1.03f}, {1.5f, 1.03f, 1.03f}}},
    {4, {{1.1f, 1.1f, 1.1f}, {1.1f, 1.1f, 1.1f}, {1.1f, 1.1f, 1.1f}}},
};

// Scales red, green and blue of all three colours by k; alpha is left as it is.
void Dim(D3DLIGHT9& light, float k) {
  for (D3DCOLORVALUE* pColor : {&light.Ambient, &light.Diffuse, &light.Specular}) {
    pColor->r *= k;
    pColor->g *= k;
    pColor->b *= k;
  }
}

// Each channel is multiplied by fBeaconMag times its factor, in double and back to float: with
// fBeaconMag 1.0 and digit 2, a diffuse red of 0.5 becomes 0.75.
void Tint(D3DLIGHT9& light, const STint& tint, float fBeaconMag) {
  D3DCOLORVALUE* apColor[3] = {&light.Ambient, &light.Diffuse, &light.Specular};
  for (int c = 0; c < 3; ++c) {
    float* afChannel[3] = {&apColor[c]->r, &apColor[c]->g, &apColor[c]->b};
    for (int i = 0; i < 3; ++i)
      *afChannel[i] =
          static_cast<float>(*afChannel[i] * (static_cast<double>(fBeaconMag) * tint.afFactor[c][i]));
  }
}

}  // namespace

// Dimming and tinting work on a copy of each slot, so the room's stored lights stay as read and
// repeated calls do not compound.
void CRoom::SetSceneLights(IDirect3DDevice9* pDevice, CXfileEntity* pEntity, int iLightMode) {
  if (!pEntity || !pDevice) return;
  if (g_iCurrentRoom < 0 || sRoomName[0] == '\0') return;

  // Mode 0x21 (33) gives d = 1 and t = 2: colours halved, then tint 2; mode 0x12 gives d = 2
  // (scale 0.1) and tint 1. A negative mode gives negative digits, which match neither.
  const int d = iLightMode % 16;
  const int t = (iLightMode / 16) % 16;
  const bool bDim = d == 1 || d == 2;
  const float k = d == 1 ? 0.5f : 0.1f;
  const STint* pTint = nullptr;
  for (const STint& tint : kTints)
    if (tint.iDigit == t) pTint = &tint;

  const int iMethod = pEntity->m_iSkinningMethod;
  if (iMethod != 3 && iMethod != 4) {
    for (int i = 0; i < ROOM_LIGHTS_COUNT; ++i) {
      if (RoomLights[i].Type == 0) {
        pDevice->LightEnable(i, FALSE);
        continue;
      }
      D3DLIGHT9 light = RoomLights[i];
      if (bDim) Dim(light, k);
      if (pTint)
        for (int n = bDim ? 4 : 1; n > 0; --n) Tint(light, *pTint, fBeaconMag);
      pDevice->SetLight(i, &light);
      // The light is set even when disabled; only its enable state follows bLight_Enabled.
      pDevice->LightEnable(i, bLight_Enabled[i] ? TRUE : FALSE);
    }
    return;
  }

  // Shader path: the first six slots as direction, diffuse and specular arrays, never tinted.
  D3DXVECTOR4 avDirection[6], avDiffuse[6], avSpecular[6];
  for (int i = 0; i < 6; ++i) {
    avDirection[i] = avDiffuse[i] = avSpecular[i] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    // Empty or disabled slots among the six stay all-zero vectors.
    if (RoomLights[i].Type == 0 || !bLight_Enabled[i]) continue;
    D3DLIGHT9 light = RoomLights[i];
    if (bDim) Dim(light, k);
    // The light's Position is passed as the direction, with w 0.
    avDirection[i] = D3DXVECTOR4(light.Position.x, light.Position.y, light.Position.z, 0.0f);
    avDiffuse[i] = D3DXVECTOR4(light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, 0.0f);
    avSpecular[i] = D3DXVECTOR4(light.Specular.r, light.Specular.g, light.Specular.b, 0.0f);
  }
  // Only method 4 with an effect loaded uploads the arrays; each is six 16-byte vectors, 96 bytes.
  if (iMethod == 4 && pEntity->m_pEffect) {
    pEntity->m_pEffect->SetValue("g_avLightDirection", avDirection, sizeof(avDirection));
    pEntity->m_pEffect->SetValue("g_avLightDiffuse", avDiffuse, sizeof(avDiffuse));
    pEntity->m_pEffect->SetValue("g_avLightSpecular", avSpecular, sizeof(avSpecular));
  }
}
