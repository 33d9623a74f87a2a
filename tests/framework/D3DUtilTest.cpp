// Tests of the Direct3D value utilities: materials, lights and format names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/D3DUtil.h"

namespace {

// Checks the helpers that fill Direct3D values. FormatName maps a format to its name with or
// without the D3DFMT_ prefix, and MakeMaterial and MakeLight fill a whole structure and return the
// pointer they were given. The structures are first filled with 0x7f bytes, so a field a helper
// left unset would not read 0 and the zero checks would fail.
TEST(D3DUtil, FormatNameWithAndWithoutPrefix) {
  struct SCase {
    D3DFORMAT format;
    const char* szWithPrefix;
    const char* szWithout;
  };
  const SCase cases[] = {
      {D3DFMT_D24S8, "D3DFMT_D24S8", "D24S8"},
      {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", "X8R8G8B8"},
      {D3DFMT_UNKNOWN, "D3DFMT_UNKNOWN", "UNKNOWN"},
      {D3DFMT_DXT5, "D3DFMT_DXT5", "DXT5"},
      {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8", "MULTI2_ARGB8"},
      {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", "CxV8U8"},
      {static_cast<D3DFORMAT>(1000), "Unknown format", "Unknown format"},
      // Declared by Direct3D but not among the names the statistics show.
      {D3DFMT_D24FS8, "Unknown format", "Unknown format"},
  };
  for (const SCase& c : cases) {
    EXPECT_STREQ(c.szWithPrefix, FormatName(c.format, true));
    EXPECT_STREQ(c.szWithout, FormatName(c.format, false));
  }
}

TEST(D3DUtil, MakeMaterialSetsDiffuseAndAmbientOnly) {
  D3DMATERIAL9 material;
  std::memset(&material, 0x7f, sizeof(material));
  // All four components of 1.0 go to both diffuse and ambient; specular, emissive and power are
  // zeroed.
  EXPECT_EQ(&material, MakeMaterial(&material, 1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(1.0f, material.Diffuse.r);
  EXPECT_EQ(1.0f, material.Ambient.a);
  EXPECT_EQ(0.0f, material.Specular.g);
  EXPECT_EQ(0.0f, material.Emissive.b);
  EXPECT_EQ(0.0f, material.Power);
}

TEST(D3DUtil, MakeLightPointsFromTheOriginEvenForALightAtTheOrigin) {
  D3DLIGHT9 light;
  std::memset(&light, 0x7f, sizeof(light));
  EXPECT_EQ(&light, MakeLight(&light, D3DLIGHT_POINT, 0.0f, 0.0f, 0.0f, 0.8f, 0.3f));
  EXPECT_EQ(D3DLIGHT_POINT, light.Type);
  // A point light at the origin still gets a unit direction, (-1,-1,-1)/sqrt(3), each component
  // about -0.57735.
  EXPECT_NEAR(-0.57735f, light.Direction.x, 1e-5f);
  EXPECT_NEAR(-0.57735f, light.Direction.y, 1e-5f);
  EXPECT_NEAR(-0.57735f, light.Direction.z, 1e-5f);
  EXPECT_EQ(0.8f, light.Diffuse.g);
  // Diffuse alpha stays 0 even though the colour is set.
  EXPECT_EQ(0.0f, light.Diffuse.a);
  EXPECT_EQ(0.3f, light.Specular.b);
  EXPECT_EQ(0.0f, light.Ambient.r);
  EXPECT_EQ(1000.0f, light.Range);
  EXPECT_EQ(0.0f, light.Attenuation0);

  // A directional light at (0,10,0) points along its normalised position, (0,1,0), and keeps that
  // position.
  MakeLight(&light, D3DLIGHT_DIRECTIONAL, 0.0f, 10.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NEAR(1.0f, light.Direction.y, 1e-6f);
  EXPECT_EQ(10.0f, light.Position.y);
}

}  // namespace
