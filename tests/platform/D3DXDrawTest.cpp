// Tests of drawing on a device: meshes through the fixed-function pipeline, textures, and the scene effect.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/D3D9.h"
#include "platform/D3D9TestHooks.h"
#include "platform/D3D9Texture.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXMesh.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/DdsWriter.h"
#include "tests/support/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// A texture from a picture file in memory, with the defaults of a plain load.
HRESULT CreateTextureFromMemory(IDirect3DDevice9* pDevice, LPCVOID pData, UINT nSize,
                                LPDIRECT3DTEXTURE9* ppTexture) {
  return D3DXCreateTextureFromFileInMemoryEx(pDevice, pData, nSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                             0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                             0, nullptr, nullptr, ppTexture);
}

const D3DCOLOR kClear = D3DCOLOR_XRGB(10, 20, 30);
const D3DCOLOR kRed = D3DCOLOR_XRGB(255, 0, 0), kGreen = D3DCOLOR_XRGB(0, 255, 0);
const D3DCOLOR kBlue = D3DCOLOR_XRGB(0, 0, 255), kWhite = D3DCOLOR_XRGB(255, 255, 255);

struct SVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

// A device on a 64 x 64 window whose view looks down +z at the square -1..1 (an orthographic
// projection, so that one unit is 32 pixels and the point (x, y) lands at pixel
// (32 + 32 x, 32 - 32 y)).
class D3DXDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hWnd = MakeRecordingWindow(50, 50, 64, 64);
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, m_pD3D);
    D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
    ASSERT_EQ(D3D_OK, CreateTestDevice(m_pD3D, params, &m_pDevice));
    D3DXMATRIX mProjection;
    mProjection = OrthoProjection(2, 2, 0.1f, 10);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &mProjection);
    m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
  }
  void TearDown() override {
    for (IUnknown* p : m_aOwned) p->Release();
    if (m_pDevice) m_pDevice->SetTexture(0, nullptr);
    if (m_pDevice) {
      EXPECT_EQ(0u, m_pDevice->Release());
    }
    if (m_pD3D) m_pD3D->Release();
  }
  template <class T>
  T* Own(T* p) {
    m_aOwned.push_back(p);
    return p;
  }

  // The colour at a point of the -1..1 square, without alpha.
  D3DCOLOR At(float x, float y) { return PresentedPixel(m_pDevice, int(32 + 32 * x), int(32 - 32 * y)); }

  // A square of two triangles at depth z, clockwise as seen from the camera, texture (0, 0)
  // at the top left; the left triangle is subset 0, the right one subset 1.
  ID3DXMesh* Square(float fLeft, float fTop, float fSize, float z,
                    DWORD dwFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1) {
    const SVertex a[4] = {{fLeft, fTop, z, 0, 0, -1, 0, 0},
                          {fLeft + fSize, fTop, z, 0, 0, -1, 1, 0},
                          {fLeft + fSize, fTop - fSize, z, 0, 0, -1, 1, 1},
                          {fLeft, fTop - fSize, z, 0, 0, -1, 0, 1}};
    ID3DXMesh* pMesh = nullptr;
    EXPECT_EQ(PlatformD3DCreateMeshFVF(2, 4, D3DXMESH_MANAGED, dwFVF, m_pDevice, &pMesh), D3D_OK);
    BYTE* pV = nullptr;
    pMesh->LockVertexBuffer(0, (void**)&pV);
    const DWORD dwStride = pMesh->GetNumBytesPerVertex();
    for (int i = 0; i < 4; ++i) {
      std::memcpy(pV + i * dwStride, &a[i].x, 12);
      std::memcpy(pV + i * dwStride + dwStride - 20, &a[i].nx, 20);  // normal and texture coordinates last
    }
    pMesh->UnlockVertexBuffer();
    WORD* pI = nullptr;
    pMesh->LockIndexBuffer(0, (void**)&pI);
    const WORD aIndices[6] = {0, 2, 3, 0, 1, 2};
    std::memcpy(pI, aIndices, sizeof(aIndices));
    pMesh->UnlockIndexBuffer();
    DWORD* pA = nullptr;
    pMesh->LockAttributeBuffer(0, &pA);
    pA[0] = 0;
    pA[1] = 1;
    pMesh->UnlockAttributeBuffer();
    return Own(pMesh);
  }

  // Light 0, enabled: directional along +z (onto the squares, which face -z), of that colour.
  void EnableLightAlongZ(const D3DCOLORVALUE& diffuse) {
    D3DLIGHT9 light;
    std::memset(&light, 0, sizeof(light));
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = diffuse;
    light.Direction = {0, 0, 1};
    m_pDevice->SetLight(0, &light);
    m_pDevice->LightEnable(0, TRUE);
  }

  // A 2 x 2 texture: red, green on top; blue, white below.
  IDirect3DTexture9* Quadrants() {
    IDirect3DTexture9* pTexture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(m_pDevice, 2, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
    D3DLOCKED_RECT r;
    pTexture->LockRect(0, &r, nullptr, 0);
    const D3DCOLOR a[4] = {kRed, kGreen, kBlue, kWhite};
    std::memcpy(r.pBits, a, 8);
    std::memcpy(static_cast<BYTE*>(r.pBits) + r.Pitch, a + 2, 8);
    pTexture->UnlockRect(0);
    return Own(pTexture);
  }

  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  std::vector<IUnknown*> m_aOwned;
};

}  // namespace

TEST_F(D3DXDraw, SubsetOfATexturedMeshShowsItsTexelsWhereItLies) {
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  m_pDevice->SetTexture(0, Quadrants());
  ASSERT_EQ(pMesh->DrawSubset(0), D3D_OK);  // the lower-left triangle
  EXPECT_EQ(At(-0.8f, -0.2f), kBlue & 0xFFFFFF) << "lower left texel";
  EXPECT_EQ(At(-0.9f, 0.5f), kRed & 0xFFFFFF) << "upper left texel, inside the triangle";
  EXPECT_EQ(At(0.8f, 0.6f), kClear & 0xFFFFFF) << "the other subset is not drawn";
  ASSERT_EQ(pMesh->DrawSubset(1), D3D_OK);
  EXPECT_EQ(At(0.8f, 0.6f), kGreen & 0xFFFFFF);
  EXPECT_EQ(At(0.6f, -0.8f), kWhite & 0xFFFFFF);
  EXPECT_EQ(pMesh->DrawSubset(7), D3D_OK) << "a subset without faces draws nothing";

  // Texels written after the texture was drawn show in the next draw.
  IDirect3DTexture9* pTexture = nullptr;
  m_pDevice->GetTexture(0, reinterpret_cast<IDirect3DBaseTexture9**>(&pTexture));
  ASSERT_NE(nullptr, pTexture);
  D3DLOCKED_RECT r;
  ASSERT_EQ(pTexture->LockRect(0, &r, nullptr, 0), D3D_OK);
  static_cast<D3DCOLOR*>(r.pBits)[0] = kWhite;
  pTexture->UnlockRect(0);
  pTexture->Release();
  ASSERT_EQ(pMesh->DrawSubset(0), D3D_OK);
  EXPECT_EQ(At(-0.9f, 0.5f), kWhite & 0xFFFFFF) << "upper left texel, written again";
  EXPECT_EQ(At(-0.8f, -0.2f), kBlue & 0xFFFFFF) << "lower left texel, as it was";
}

TEST_F(D3DXDraw, DxtTexturesShowTheirDecodedColoursWithOrWithoutCompressedUpload) {
  // A 4 x 4 texture of one block: red, blue on top, the two mixes below (one quadrant each).
  const std::string sColourBlock = MakeDxtColourBlock(0xF800, 0x001F, 0xFAFA5050);
  struct SCase {
    const char* szWhat;
    std::string sFile;
    bool bCompressedUpload;
  };
  const SCase aCases[] = {
      {"DXT1 as blocks", MakeDdsHeader(4, 4, 0, kDdsDxt1) + sColourBlock, true},
      {"DXT5 as blocks",
       MakeDdsHeader(4, 4, 0, kDdsDxt5) + std::string("\xff\xff", 2) + std::string(6, '\0') + sColourBlock,
       true},
      {"DXT1 decoded at upload", MakeDdsHeader(4, 4, 0, kDdsDxt1) + sColourBlock, false},
  };
  // Interpolated colours may round apart by a step between decoders.
  auto Near = [](D3DCOLOR a, D3DCOLOR b) {
    for (int iShift = 0; iShift < 24; iShift += 8)
      if (std::abs(int((a >> iShift) & 0xFF) - int((b >> iShift) & 0xFF)) > 2) return false;
    return true;
  };
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    PlatformD3DAllowCompressedTextureUpload(c.bCompressedUpload);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemoryEx(
                          m_pDevice, c.sFile.data(), UINT(c.sFile.size()), 0, 0, 1, 0, D3DFMT_UNKNOWN,
                          D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pTexture));
    Own(pTexture);
    m_pDevice->SetTexture(0, pTexture);
    pMesh->DrawSubset(0);
    pMesh->DrawSubset(1);
    EXPECT_EQ(At(-0.5f, 0.5f), kRed & 0xFFFFFF);
    EXPECT_EQ(At(0.5f, 0.5f), kBlue & 0xFFFFFF);
    EXPECT_PRED2(Near, At(-0.5f, -0.5f), D3DCOLOR_XRGB(170, 0, 85));
    EXPECT_PRED2(Near, At(0.5f, -0.5f), D3DCOLOR_XRGB(85, 0, 170));

    // Blocks written after the texture was drawn show in the next draw: green for red.
    D3DLOCKED_RECT r;
    ASSERT_EQ(D3D_OK, pTexture->LockRect(0, &r, nullptr, 0));
    BYTE* pColour = static_cast<BYTE*>(r.pBits) + (c.sFile.size() - 128 - 8);
    pColour[0] = 0xE0;
    pColour[1] = 0x07;
    pTexture->UnlockRect(0);
    pMesh->DrawSubset(0);
    pMesh->DrawSubset(1);
    EXPECT_EQ(At(-0.5f, 0.5f), kGreen & 0xFFFFFF);
    EXPECT_EQ(At(0.5f, 0.5f), kBlue & 0xFFFFFF);
  }
  PlatformD3DAllowCompressedTextureUpload(true);
}

TEST_F(D3DXDraw, CountClockwiseFacesAreCulledAndLightingUsesTheMaterial) {
  // Mirrored in x, the square runs counter-clockwise on screen: culled by default.
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  D3DXMATRIX mMirror;
  D3DXMatrixScaling(&mMirror, -1, 1, 1);
  m_pDevice->SetTransform(D3DTS_WORLD, &mMirror);
  pMesh->DrawSubset(0);
  EXPECT_EQ(At(0.8f, -0.8f), kClear & 0xFFFFFF);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  pMesh->DrawSubset(0);
  EXPECT_EQ(At(0.8f, -0.8f), kWhite & 0xFFFFFF) << "no texture reads white";

  // Lit: a light shining along +z onto the square facing -z, a green diffuse material and a
  // little red emissive.
  D3DXMATRIX mIdentity;
  m_pDevice->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&mIdentity));
  m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  EnableLightAlongZ({1, 1, 1, 1});
  D3DMATERIAL9 material;
  std::memset(&material, 0, sizeof(material));
  material.Diffuse = {0, 1, 0, 1};
  material.Emissive = {0.5f, 0, 0, 0};
  m_pDevice->SetMaterial(&material);
  pMesh->DrawSubset(1);
  const D3DCOLOR c = At(0.8f, 0.6f);
  EXPECT_NEAR(int((c >> 16) & 0xFF), 128, 2);
  EXPECT_EQ((c >> 8) & 0xFF, 255u);
}

TEST_F(D3DXDraw, HighlightsComeFromTheEnabledLightsWhoseSpecularColourIsNotBlack) {
  // Directional lights along +z in the given slots (only their specular colours differ) onto a
  // square of a white specular material and nothing else: what shows is the highlight alone.
  struct SCase {
    const char* szWhat;
    int aiSlot[2];
    D3DCOLORVALUE aSpecular[2];
    D3DCOLOR expected;  // of the top left quarter's centre, at a tolerance of 2
  };
  const D3DCOLORVALUE kBlack = {0, 0, 0, 0}, kGreenLight = {0, 1, 0, 0}, kRedLight = {1, 0, 0, 0};
  const SCase aCases[] = {
      {"black first, green second", {0, 1}, {kBlack, kGreenLight}, kGreen},
      {"green first, black second", {0, 1}, {kGreenLight, kBlack}, kGreen},
      {"slots apart, black first", {1, 3}, {kBlack, kGreenLight}, kGreen},
      {"both coloured", {2, 5}, {kRedLight, kGreenLight}, D3DCOLOR_XRGB(255, 255, 0)},
      {"both black", {0, 1}, {kBlack, kBlack}, D3DCOLOR_XRGB(0, 0, 0)},
  };
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  D3DMATERIAL9 material;
  std::memset(&material, 0, sizeof(material));
  material.Diffuse.a = 1;
  material.Specular = {1, 1, 1, 1};
  material.Power = 1;
  m_pDevice->SetMaterial(&material);
  // The eye far off along -z, so that every highlight is at its full strength.
  D3DXMATRIX mView, mProjection;
  m_pDevice->SetTransform(D3DTS_VIEW, D3DXMatrixTranslation(&mView, 0, 0, 1000));
  m_pDevice->SetTransform(D3DTS_PROJECTION, &(mProjection = OrthoProjection(2, 2, 0.1f, 2000)));
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    for (DWORD i = 0; i < 8; ++i) m_pDevice->LightEnable(i, FALSE);
    for (int n = 0; n < 2; ++n) {
      D3DLIGHT9 light;
      std::memset(&light, 0, sizeof(light));
      light.Type = D3DLIGHT_DIRECTIONAL;
      light.Specular = c.aSpecular[n];
      light.Direction = {0, 0, 1};
      m_pDevice->SetLight(DWORD(c.aiSlot[n]), &light);
      m_pDevice->LightEnable(DWORD(c.aiSlot[n]), TRUE);
    }
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    pMesh->DrawSubset(0);
    pMesh->DrawSubset(1);
    const D3DCOLOR got = At(-0.5f, 0.5f);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 2) << "channel at " << shift;
  }
}

TEST_F(D3DXDraw, VertexBlendingMovesVerticesByTheirWeights) {
  // A blended square (one weight per vertex, 0): every vertex follows the second matrix.
  ID3DXMesh* pMesh = Square(-1, 1, 1, 1, D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_TEX1);
  D3DXMATRIX mIdentity, mShift;
  D3DXMatrixIdentity(&mIdentity);
  D3DXMatrixTranslation(&mShift, 1, -1, 0);
  m_pDevice->SetTransform(D3DTS_WORLDMATRIX(0), &mIdentity);
  m_pDevice->SetTransform(D3DTS_WORLDMATRIX(1), &mShift);
  m_pDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS);
  pMesh->DrawSubset(0);
  pMesh->DrawSubset(1);
  EXPECT_EQ(At(-0.5f, 0.5f), kClear & 0xFFFFFF);
  EXPECT_EQ(At(0.5f, -0.5f), kWhite & 0xFFFFFF);
}

TEST_F(D3DXDraw, TexturesLoadFromFilesAndReportTheirFormat) {
  // A 4 x 2 uncompressed DDS file with alpha.
  const std::string sDir = MakeTempDir();
  WriteBytes(sDir + "/Gauge.dds", MakeArgbDds(4, 2, std::vector<uint32_t>(8, kGreen)));

  IDirect3DTexture9* pTexture = nullptr;
  D3DXIMAGE_INFO info;
  ASSERT_EQ(D3DXCreateTextureFromFileExA(m_pDevice, (sDir + "\\GAUGE.DDS").c_str(), D3DX_DEFAULT,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &pTexture),
            D3D_OK);
  Own(pTexture);
  EXPECT_EQ(info.Width, 4u);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
  EXPECT_EQ(pTexture->GetLevelCount(), 3u) << "4 x 2, 2 x 1, 1 x 1";
  D3DSURFACE_DESC desc;
  pTexture->GetLevelDesc(2, &desc);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  D3DLOCKED_RECT r;
  pTexture->LockRect(2, &r, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(*static_cast<D3DCOLOR*>(r.pBits), kGreen) << "mip levels filtered from the image";
  pTexture->UnlockRect(2);

  IDirect3DTexture9* pMissing = reinterpret_cast<IDirect3DTexture9*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileA(m_pDevice, (sDir + "/none.dds").c_str(), &pMissing),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(pMissing, nullptr);
  EXPECT_EQ(CreateTextureFromMemory(m_pDevice, "not an image", 12, &pMissing), D3DXERR_INVALIDDATA);

  // What is no texture file is refused without reading it: a device or a pipe never ends (and a
  // pipe without a writer would block the opening), a folder has no bytes, and a (sparse) file of
  // 3 GB is larger than any texture.
  ASSERT_EQ(mkfifo((sDir + "/Pipe.dds").c_str(), 0600), 0);
  const std::string sHuge = sDir + "/Huge.dds";
  WriteBytes(sHuge, "DDS ");
  ASSERT_EQ(truncate(sHuge.c_str(), off_t(3) << 30), 0);
  for (const std::string& sPath : {std::string("/dev/zero"), sDir + "/Pipe.dds", sDir, sHuge}) {
    SCOPED_TRACE(sPath);
    EXPECT_EQ(D3DXCreateTextureFromFileA(m_pDevice, sPath.c_str(), &pMissing), D3DXERR_INVALIDDATA);
    EXPECT_EQ(pMissing, nullptr);
  }
}

// A BMP file of 32-bit texels, bottom row first, with the size its header claims; the texels
// given (possibly fewer than the size needs: a short file).
std::vector<char> BmpFile(int32_t iWidth, int32_t iHeight, const std::vector<D3DCOLOR>& texels) {
  std::vector<char> a(54 + texels.size() * 4, 0);
  auto Put32 = [&a](size_t at, uint32_t u) {
    for (int i = 0; i < 4; ++i) a[at + i] = char(u >> (8 * i));
  };
  a[0] = 'B';
  a[1] = 'M';
  Put32(2, uint32_t(a.size()));
  Put32(10, 54);
  Put32(14, 40);
  Put32(18, uint32_t(iWidth));
  Put32(22, uint32_t(iHeight));
  a[26] = 1;   // planes
  a[28] = 32;  // bits per texel
  for (size_t i = 0; i < texels.size(); ++i) Put32(54 + i * 4, texels[i]);
  return a;
}

const char kWideGif[] =
    "GIF89a N\x00\x00\xf0\x00\x00\x01\x00\x00\x00\x00\x00,\x04\x00,\x04\x00\x00\x00 "
    ",\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00yyDDS;";

// Common pictures go through Qt's decoders once their header's size has been read: a picture
// whose size is within the limits loads, and one that claims more (a file of a few bytes can
// claim gigabytes) is refused before anything is decoded.
TEST_F(D3DXDraw, PicturesAreRefusedByTheSizeTheirHeaderClaims) {
  const std::vector<char> small = BmpFile(2, 1, {kRed, kBlue});
  IDirect3DTexture9* pTexture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, small.data(), UINT(small.size()), D3DX_DEFAULT,
                                                D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &pTexture),
            D3D_OK);
  Own(pTexture);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  D3DLOCKED_RECT r;
  pTexture->LockRect(0, &r, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(static_cast<D3DCOLOR*>(r.pBits)[1] & 0xFFFFFF, kBlue & 0xFFFFFF);
  pTexture->UnlockRect(0);

  const struct {
    const char* szCase;
    std::vector<char> file;
  } refused[] = {{"67 bytes claiming 16384 x 16384 (a gigabyte of texels)", BmpFile(16384, 16384, {0, 0, 0})},
                 {"a side longer than a DDS file's", BmpFile(16385, 1, {})},
                 {"8192 x 8193, one row more than the texels allowed", BmpFile(8192, 8193, {})},
                 // A GIF is no texture file; this one's header gives 4 x 9260, its frame decodes to
                 // 20000 x 9260.
                 {"57 bytes of a GIF", std::vector<char>(kWideGif, kWideGif + sizeof(kWideGif) - 1)}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.szCase);
    IDirect3DTexture9* pRefused = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(CreateTextureFromMemory(m_pDevice, c.file.data(), UINT(c.file.size()), &pRefused),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(pRefused, nullptr);
  }
}

TEST_F(D3DXDraw, EachProgramReceivesTheValuesOfTheStateItDrawsWith) {
  // The colour comes from the texture factor; unlit and lit draws use programs of their own.
  ID3DXMesh* pMesh = Square(-1, 1, 1, 1);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, kRed);
  pMesh->DrawSubset(0);
  pMesh->DrawSubset(1);
  EXPECT_EQ(At(-0.5f, 0.5f), kRed & 0xFFFFFF) << "unlit";

  EnableLightAlongZ({0, 0, 0, 0});
  m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, kGreen);
  D3DXMATRIX mShift;
  m_pDevice->SetTransform(D3DTS_WORLD, D3DXMatrixTranslation(&mShift, 1, 0, 0));
  pMesh->DrawSubset(0);
  pMesh->DrawSubset(1);
  EXPECT_EQ(At(0.5f, 0.5f), kGreen & 0xFFFFFF) << "lit, moved right";

  // Back to the unlit program: it gets the green factor and the moved square the lit one had
  // last, though they were sent to another program since it drew.
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetTransform(D3DTS_WORLD, D3DXMatrixTranslation(&mShift, 1, -1, 0));
  pMesh->DrawSubset(0);
  pMesh->DrawSubset(1);
  EXPECT_EQ(At(0.5f, -0.5f), kGreen & 0xFFFFFF) << "unlit again, moved down";
  EXPECT_EQ(At(-0.5f, -0.5f), kClear & 0xFFFFFF);

  // A reset device starts from the default state, drawn with what it sets now.
  D3DPRESENT_PARAMETERS params = TestPresentParameters(m_hWnd);
  ASSERT_EQ(m_pDevice->Reset(&params), D3D_OK);
  D3DXMATRIX mProjection;
  m_pDevice->SetTransform(D3DTS_PROJECTION, &(mProjection = OrthoProjection(2, 2, 0.1f, 10)));
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, kBlue);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
  pMesh->DrawSubset(0);
  pMesh->DrawSubset(1);
  EXPECT_EQ(At(-0.5f, 0.5f), kBlue & 0xFFFFFF) << "after a reset, at the identity world";
}

TEST_F(D3DXDraw, AlphaBlendingMixesWhereverTheAlphaMayBeBelowOne) {
  // Drawn over the cleared square with source-alpha blending: the colour shows whole where the
  // fragment's alpha is 1 and mixed with the background wherever it is less.
  struct SVertexColor {
    float x, y, z;
    D3DCOLOR c;
  };
  IDirect3DTexture9* pOpaque = Quadrants();  // X8R8G8B8: its alpha reads 1
  IDirect3DTexture9* pClearTexels = nullptr;
  ASSERT_EQ(D3DXCreateTexture(m_pDevice, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pClearTexels),
            D3D_OK);
  Own(pClearTexels);
  D3DLOCKED_RECT r;
  pClearTexels->LockRect(0, &r, nullptr, 0);
  *static_cast<D3DCOLOR*>(r.pBits) = D3DCOLOR_ARGB(0, 255, 255, 255);
  pClearTexels->UnlockRect(0);
  D3DMATERIAL9 material;
  std::memset(&material, 0, sizeof(material));
  EnableLightAlongZ({1, 1, 1, 1});

  struct SCase {
    const char* szWhat;
    IDirect3DTexture9* pTexture;
    float fMaterialAlpha;  // lit with a white material of that alpha; < 0: unlit vertex colours
    DWORD dwAlphaArg;
    D3DCOLOR dwFactor;
    bool bWhole;  // the texel (red, white without texture or for the transparent texel) whole
  };
  const SCase aCases[] = {
      {"opaque texels, opaque material", pOpaque, 1, D3DTA_TEXTURE, kWhite, true},
      {"half-transparent material", pOpaque, 0.5f, D3DTA_TEXTURE, kWhite, false},
      {"transparent texels", pClearTexels, 1, D3DTA_TEXTURE, kWhite, false},
      {"complemented opaque texels", pOpaque, 1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, kWhite, false},
      {"half-transparent texture factor", pOpaque, 1, D3DTA_TFACTOR, D3DCOLOR_ARGB(128, 255, 255, 255),
       false},
      {"transparent vertex colours", nullptr, -1, D3DTA_DIFFUSE, kWhite, false},
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pDevice->SetTexture(0, c.pTexture);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.dwAlphaArg);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, c.dwFactor);
    if (c.fMaterialAlpha >= 0) {
      material.Diffuse = {1, 1, 1, c.fMaterialAlpha};
      m_pDevice->SetMaterial(&material);
      m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
      ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
      pMesh->DrawSubset(0);
      pMesh->DrawSubset(1);
    } else {
      m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
      const SVertexColor aV[4] = {{-1, 1, 1, D3DCOLOR_ARGB(0, 255, 255, 255)},
                                  {1, 1, 1, D3DCOLOR_ARGB(0, 255, 255, 255)},
                                  {1, -1, 1, D3DCOLOR_ARGB(0, 255, 255, 255)},
                                  {-1, -1, 1, D3DCOLOR_ARGB(0, 255, 255, 255)}};
      const WORD aIndices[6] = {0, 1, 2, 0, 2, 3};
      m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
      ASSERT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, aIndices, D3DFMT_INDEX16, aV,
                                                  sizeof(SVertexColor)),
                D3D_OK);
    }
    const D3DCOLOR dwShown = At(-0.5f, 0.5f);  // a red texel where there is a texture
    const D3DCOLOR dwWhole = c.pTexture == pOpaque ? kRed & 0xFFFFFF : kWhite & 0xFFFFFF;
    if (c.bWhole)
      EXPECT_EQ(dwShown, dwWhole);
    else
      EXPECT_NE(dwShown, dwWhole);
  }
}

TEST_F(D3DXDraw, TexelsLockedAfterADrawShowThereAndTheOthersStay) {
  // An 8 x 8 texture of four 4 x 4 quadrants (one DXT block each): red, blue on top; white, black
  // below. After a first draw, two locked rectangles are written: the top right quadrant green, and
  // for 32 bits one texel of the lower left red; the texels around them stay as they were.
  // A texture kept in the driver gives its texels up at the first draw and reads them back at the lock.
  struct SCase {
    const char* szWhat;
    D3DFORMAT eFormat;
    bool bCompressedUpload;
    bool bKeepInDriver;
  };
  const SCase aCases[] = {{"32-bit", D3DFMT_A8R8G8B8, true, false},
                          {"32-bit kept in the driver", D3DFMT_A8R8G8B8, true, true},
                          {"32-bit without alpha kept in the driver", D3DFMT_X8R8G8B8, true, true},
                          {"DXT1 as blocks", D3DFMT_DXT1, true, false},
                          {"DXT1 decoded at upload", D3DFMT_DXT1, false, false}};
  // The quadrants' colours, and green written later.
  const uint16_t awColours[5] = {0xF800, 0x001F, 0xFFFF, 0x0000, 0x07E0};
  const D3DCOLOR adwColours[5] = {kRed, kBlue, kWhite, D3DCOLOR_XRGB(0, 0, 0), kGreen};
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  // The colour shown at the centre of texel (x, y).
  auto Texel = [&](int x, int y) { return At(-1 + (x + 0.5f) / 4, 1 - (y + 0.5f) / 4); };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    PlatformD3DAllowCompressedTextureUpload(c.bCompressedUpload);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 8, 8, 1, 0, c.eFormat, D3DPOOL_MANAGED, &pTexture), D3D_OK);
    Own(pTexture);
    const bool bBlocks = c.eFormat == D3DFMT_DXT1;
    // Writes a colour over the locked rectangle (whole 4 x 4 blocks for DXT1).
    auto Fill = [&](const RECT* pRect, int iColour) {
      D3DLOCKED_RECT r;
      ASSERT_EQ(pTexture->LockRect(0, &r, pRect, 0), D3D_OK);
      const RECT rc = pRect ? *pRect : RECT{0, 0, 8, 8};
      for (LONG y = 0; y < rc.bottom - rc.top; y += bBlocks ? 4 : 1)
        for (LONG x = 0; x < rc.right - rc.left; x += bBlocks ? 4 : 1) {
          BYTE* pRow = static_cast<BYTE*>(r.pBits) + (bBlocks ? y / 4 : y) * r.Pitch;
          if (bBlocks)
            std::memcpy(pRow + x / 4 * 8, MakeDxtColourBlock(awColours[iColour], 0, 0).data(), 8);
          else
            std::memcpy(pRow + x * 4, &adwColours[iColour], 4);
        }
      pTexture->UnlockRect(0);
    };
    for (int q = 0; q < 4; ++q) {
      const RECT rc{q % 2 * 4, q / 2 * 4, q % 2 * 4 + 4, q / 2 * 4 + 4};
      Fill(&rc, q);
    }
    if (c.bKeepInDriver) PlatformD3DKeepTexelsInDriver(pTexture);
    m_pDevice->SetTexture(0, pTexture);
    pMesh->DrawSubset(0);
    pMesh->DrawSubset(1);
    ASSERT_EQ(Texel(5, 1), kBlue & 0xFFFFFF);
    ASSERT_EQ(Texel(1, 6), kWhite & 0xFFFFFF);
    const size_t nBytes = bBlocks ? 32 : 8 * 8 * 4;
    EXPECT_EQ(PlatformD3DTextureTexelBytes(pTexture), c.bKeepInDriver ? 0 : nBytes);

    const RECT rcTopRight{4, 0, 8, 4};
    Fill(&rcTopRight, 4);
    if (!bBlocks) {
      // Single texels too: one red, and the bottom row blue one by one, more rectangles than a
      // level keeps apart.
      const RECT rcOne{1, 6, 2, 7};
      Fill(&rcOne, 0);
      for (LONG x = 0; x < 8; ++x) {
        const RECT rcBottom{x, 7, x + 1, 8};
        Fill(&rcBottom, 1);
      }
    }
    pMesh->DrawSubset(0);
    pMesh->DrawSubset(1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        D3DCOLOR dwExpected = adwColours[y / 4 * 2 + x / 4] & 0xFFFFFF;
        if (x >= 4 && y < 4) dwExpected = kGreen & 0xFFFFFF;
        if (!bBlocks && x == 1 && y == 6) dwExpected = kRed & 0xFFFFFF;
        if (!bBlocks && y == 7) dwExpected = kBlue & 0xFFFFFF;
        EXPECT_EQ(Texel(x, y), dwExpected) << "texel " << x << ", " << y;
      }
    // Texels read back stay in memory, with the alpha they were written with.
    EXPECT_EQ(PlatformD3DTextureTexelBytes(pTexture), nBytes);
    if (!bBlocks) {
      D3DLOCKED_RECT r;
      ASSERT_EQ(pTexture->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
      D3DCOLOR dwTopLeft, dwBottomRight;
      std::memcpy(&dwTopLeft, r.pBits, 4);
      std::memcpy(&dwBottomRight, static_cast<BYTE*>(r.pBits) + 7 * r.Pitch + 7 * 4, 4);
      pTexture->UnlockRect(0);
      EXPECT_EQ(dwTopLeft, kRed);
      EXPECT_EQ(dwBottomRight, kBlue);
    }
  }
  PlatformD3DAllowCompressedTextureUpload(true);
}

TEST_F(D3DXDraw, DxtTexturesDecodedByTheDriverShowExactlyWhatTheirBlocksShow) {
  // Textures of random blocks in each DXT format, a full chain of 32 x 32 texels, filtered
  // linearly between texels and levels: drawn magnified over the window and minified in its
  // middle, once sent as blocks and once as the texels the driver decodes from them (copied from
  // scratch textures, and drawn into the texture itself); then again after a locked block of the
  // first level is written. Every pixel (alpha too) is the same.
  struct SCase {
    const char* szWhat;
    D3DFORMAT eFormat;
    size_t nBlockBytes;
  };
  const SCase aCases[] = {{"DXT1", D3DFMT_DXT1, 8}, {"DXT3", D3DFMT_DXT3, 16}, {"DXT5", D3DFMT_DXT5, 16}};
  ID3DXMesh* pWhole = Square(-1, 1, 2, 1);
  ID3DXMesh* pMiddle = Square(-0.25f, 0.25f, 0.5f, 0.5f);
  for (DWORD dwFilter : {DWORD(D3DSAMP_MINFILTER), DWORD(D3DSAMP_MAGFILTER), DWORD(D3DSAMP_MIPFILTER)})
    m_pDevice->SetSamplerState(0, D3DSAMPLERSTATETYPE(dwFilter), D3DTEXF_LINEAR);
  auto Image = [&] {
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    EXPECT_TRUE(PlatformD3DReadPresentedImage(m_pDevice, pixels, w, h));
    return pixels;
  };
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    const char* const aszModes[] = {"as blocks", "decoded by the driver, copied",
                                    "decoded by the driver in place"};
    std::vector<uint32_t> aImages[3][2];  // [mode][before, after the lock]
    for (int iMode = 0; iMode < 3; ++iMode) {
      SCOPED_TRACE(aszModes[iMode]);
      PlatformD3DAllowDriverDecodedTextureUpload(iMode != 0);
      PlatformD3DAllowDecodedTexelCopy(iMode != 2);
      std::mt19937 random(7);
      IDirect3DTexture9* pTexture = nullptr;
      ASSERT_EQ(D3DXCreateTexture(m_pDevice, 32, 32, 0, 0, c.eFormat, D3DPOOL_MANAGED, &pTexture), D3D_OK);
      Own(pTexture);
      // Writes random blocks over a rectangle of a level (whole blocks).
      auto Fill = [&](UINT uLevel, const RECT* pRect) {
        D3DLOCKED_RECT r;
        ASSERT_EQ(pTexture->LockRect(uLevel, &r, pRect, 0), D3D_OK);
        D3DSURFACE_DESC desc;
        pTexture->GetLevelDesc(uLevel, &desc);
        const RECT rc = pRect ? *pRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
        for (LONG y = 0; y < (rc.bottom - rc.top + 3) / 4; ++y)
          for (size_t i = 0; i < size_t((rc.right - rc.left + 3) / 4) * c.nBlockBytes; ++i)
            static_cast<BYTE*>(r.pBits)[y * r.Pitch + LONG(i)] = BYTE(random());
        pTexture->UnlockRect(uLevel);
      };
      for (UINT uLevel = 0; uLevel < pTexture->GetLevelCount(); ++uLevel) Fill(uLevel, nullptr);
      m_pDevice->SetTexture(0, pTexture);
      for (int iImage = 0; iImage < 2; ++iImage) {
        if (iImage == 1) {
          const RECT rcBlock{8, 4, 12, 8};
          Fill(0, &rcBlock);
        }
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        for (ID3DXMesh* pMesh : {pWhole, pMiddle}) {
          pMesh->DrawSubset(0);
          pMesh->DrawSubset(1);
        }
        aImages[iMode][iImage] = Image();
      }
      m_pDevice->SetTexture(0, nullptr);
    }
    EXPECT_NE(aImages[0][0], aImages[0][1]) << "the locked block shows";
    for (int iMode = 1; iMode < 3; ++iMode)
      for (int iImage = 0; iImage < 2; ++iImage) {
        const std::vector<uint32_t>&a = aImages[0][iImage], &b = aImages[iMode][iImage];
        ASSERT_EQ(a.size(), b.size());
        size_t nDiffering = 0;
        for (size_t i = 0; i < a.size(); ++i) nDiffering += a[i] != b[i];
        EXPECT_EQ(nDiffering, 0u) << aszModes[iMode] << (iImage ? ", after the lock" : ", first upload");
      }
  }
  PlatformD3DAllowDriverDecodedTextureUpload(true);
  PlatformD3DAllowDecodedTexelCopy(true);
}

TEST_F(D3DXDraw, AnOpaqueTextureDrawsWholeWithBlendingUntilALockMakesItTransparent) {
  // An 8 x 8 texture, opaque red, drawn with source-alpha blending over the cleared square: red
  // whole. A lock then makes its top left block transparent red (DXT1: transparent black): there the
  // background shows; a last lock makes it opaque again.
  struct SCase {
    const char* szWhat;
    D3DFORMAT eFormat;
  };
  const SCase aCases[] = {{"32-bit", D3DFMT_A8R8G8B8}, {"DXT1", D3DFMT_DXT1}, {"DXT5", D3DFMT_DXT5}};
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 8, 8, 1, 0, c.eFormat, D3DPOOL_MANAGED, &pTexture), D3D_OK);
    Own(pTexture);
    // Writes the 4 x 4 texels (one block) at (x, y) red, opaque or transparent.
    auto Write = [&](LONG x, LONG y, bool bOpaque) {
      const RECT rc{x, y, x + 4, y + 4};
      D3DLOCKED_RECT r;
      ASSERT_EQ(pTexture->LockRect(0, &r, &rc, 0), D3D_OK);
      std::string sBlock;
      if (c.eFormat == D3DFMT_DXT1)  // transparent: the three-colour mode's fourth colour everywhere
        sBlock = bOpaque ? MakeDxtColourBlock(0xF800, 0, 0) : MakeDxtColourBlock(0, 0xF800, 0xFFFFFFFF);
      else if (c.eFormat == D3DFMT_DXT5)
        sBlock =
            std::string(2, bOpaque ? '\xff' : '\0') + std::string(6, '\0') + MakeDxtColourBlock(0xF800, 0, 0);
      for (int iRow = 0; iRow < 4; ++iRow) {
        if (!sBlock.empty()) {
          std::memcpy(r.pBits, sBlock.data(), sBlock.size());
          break;
        }
        const D3DCOLOR dwTexel = bOpaque ? kRed : D3DCOLOR_ARGB(0, 255, 0, 0);
        for (int x = 0; x < 4; ++x)
          std::memcpy(static_cast<BYTE*>(r.pBits) + iRow * r.Pitch + x * 4, &dwTexel, 4);
      }
      pTexture->UnlockRect(0);
    };
    auto Draw = [&]() {
      m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
      pMesh->DrawSubset(0);
      pMesh->DrawSubset(1);
    };
    for (LONG y = 0; y < 8; y += 4)
      for (LONG x = 0; x < 8; x += 4) Write(x, y, true);
    m_pDevice->SetTexture(0, pTexture);
    Draw();
    EXPECT_TRUE(PlatformD3DTextureIsOpaque(pTexture));
    EXPECT_EQ(At(-0.5f, 0.5f), kRed & 0xFFFFFF);
    EXPECT_EQ(At(0.5f, -0.5f), kRed & 0xFFFFFF);

    Write(0, 0, false);
    Draw();
    EXPECT_FALSE(PlatformD3DTextureIsOpaque(pTexture));
    EXPECT_EQ(At(-0.5f, 0.5f), kClear & 0xFFFFFF) << "the transparent block blends";
    EXPECT_EQ(At(0.5f, -0.5f), kRed & 0xFFFFFF);

    Write(0, 0, true);
    Draw();
    EXPECT_TRUE(PlatformD3DTextureIsOpaque(pTexture));
    EXPECT_EQ(At(-0.5f, 0.5f), kRed & 0xFFFFFF);
  }
}

TEST_F(D3DXDraw, DxtBlocksAreOpaqueWhereEveryTexelShownHasAlpha255) {
  const std::string sAlpha255(8, '\xff');
  // A DXT5 alpha block: end alphas a0, a1 and every texel at one index.
  auto Dxt5Alpha = [](uint8_t a0, uint8_t a1, unsigned uIndex) {
    std::string s{char(a0), char(a1)};
    uint64_t uBits = 0;
    for (int t = 0; t < 16; ++t) uBits |= uint64_t(uIndex) << (3 * t);
    for (int i = 0; i < 6; ++i) s += char(uBits >> (8 * i) & 0xFF);
    return s;
  };
  const std::string sColour = MakeDxtColourBlock(0xF800, 0x001F, 0);
  struct SCase {
    const char* szWhat;
    D3DFORMAT eFormat;
    UINT uSize;
    std::string sBlock;
    bool bOpaque;
  };
  const SCase aCases[] = {
      {"DXT1 four colours, fourth colour", D3DFMT_DXT1, 4, MakeDxtColourBlock(0xF800, 0x001F, 0xFFFFFFFF),
       true},
      {"DXT1 three colours, transparent texel", D3DFMT_DXT1, 4, MakeDxtColourBlock(0x001F, 0xF800, 3u << 30),
       false},
      {"DXT1 three colours, transparent only outside a 2 x 2 level", D3DFMT_DXT1, 2,
       MakeDxtColourBlock(0x001F, 0xF800, 3u << 30), true},
      {"DXT3 alpha 15", D3DFMT_DXT3, 4, sAlpha255 + sColour, true},
      {"DXT3 one texel alpha 14", D3DFMT_DXT3, 4, "\xfe" + std::string(7, '\xff') + sColour, false},
      {"DXT5 first end alpha 255", D3DFMT_DXT5, 4, Dxt5Alpha(255, 0, 0) + sColour, true},
      {"DXT5 interpolated between 255 and 0", D3DFMT_DXT5, 4, Dxt5Alpha(255, 0, 2) + sColour, false},
      {"DXT5 six-alpha mode's 255", D3DFMT_DXT5, 4, Dxt5Alpha(0, 10, 7) + sColour, true},
      {"DXT5 six-alpha mode's 0", D3DFMT_DXT5, 4, Dxt5Alpha(0, 10, 6) + sColour, false},
  };
  ID3DXMesh* pMesh = Square(-1, 1, 2, 1);
  for (const SCase& c : aCases) {
    SCOPED_TRACE(c.szWhat);
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, c.uSize, c.uSize, 1, 0, c.eFormat, D3DPOOL_MANAGED, &pTexture),
              D3D_OK);
    Own(pTexture);
    D3DLOCKED_RECT r;
    ASSERT_EQ(pTexture->LockRect(0, &r, nullptr, 0), D3D_OK);
    std::memcpy(r.pBits, c.sBlock.data(), c.sBlock.size());
    pTexture->UnlockRect(0);
    m_pDevice->SetTexture(0, pTexture);
    pMesh->DrawSubset(0);
    EXPECT_EQ(PlatformD3DTextureIsOpaque(pTexture), c.bOpaque);
  }
}
