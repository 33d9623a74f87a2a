// Tests of the read-only textures shared per device and file.
#include <gtest/gtest.h>

#include "platform/D3D9Texture.h"
#include "scene/SharedTextures.h"

namespace {

// A loader that counts its loads and makes a small texture without device (or none, when told to fail).
struct SCountingLoader {
  int iLoads = 0;
  bool bFail = false;
  IDirect3DTexture9* operator()() {
    ++iLoads;
    IDirect3DTexture9* p = nullptr;
    if (bFail || FAILED(D3DXCreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &p)))
      return nullptr;
    return p;
  }
};

// Only a key: the shared textures never call the device.
IDirect3DDevice9* FakeDevice(uintptr_t u) { return reinterpret_cast<IDirect3DDevice9*>(u); }

TEST(SharedTextures, OneFileOnOneDeviceIsLoadedOnceAndGoesWithItsLastUser) {
  SCountingLoader loader;
  auto Load = [&] { return loader(); };
  IDirect3DTexture9* pFirst = AcquireSharedTexture(FakeDevice(0x100), "a.dds", Load);
  IDirect3DTexture9* pSecond = AcquireSharedTexture(FakeDevice(0x100), "a.dds", Load);
  ASSERT_NE(nullptr, pFirst);
  EXPECT_EQ(pFirst, pSecond);
  EXPECT_EQ(1, loader.iLoads);

  // Another file, or the same file on another device: a texture of its own.
  IDirect3DTexture9* pOtherFile = AcquireSharedTexture(FakeDevice(0x100), "b.dds", Load);
  IDirect3DTexture9* pOtherDevice = AcquireSharedTexture(FakeDevice(0x200), "a.dds", Load);
  EXPECT_EQ(3, loader.iLoads);
  EXPECT_NE(pFirst, pOtherFile);
  EXPECT_NE(pFirst, pOtherDevice);
  ReleaseSharedTexture(pOtherFile);
  ReleaseSharedTexture(pOtherDevice);
  EXPECT_EQ(nullptr, pOtherFile);

  // The texture lives while a user holds it; after the last one the list lets it go, and the
  // next user loads the file again.
  ReleaseSharedTexture(pFirst);
  EXPECT_EQ(nullptr, pFirst);
  D3DSURFACE_DESC desc;
  EXPECT_EQ(D3D_OK, pSecond->GetLevelDesc(0, &desc));
  IDirect3DTexture9* pStill = AcquireSharedTexture(FakeDevice(0x100), "a.dds", Load);
  EXPECT_EQ(pSecond, pStill);
  EXPECT_EQ(3, loader.iLoads);
  ReleaseSharedTexture(pStill);
  ReleaseSharedTexture(pSecond);
  IDirect3DTexture9* pAgain = AcquireSharedTexture(FakeDevice(0x100), "a.dds", Load);
  EXPECT_EQ(4, loader.iLoads);
  ReleaseSharedTexture(pAgain);
}

TEST(SharedTextures, AFailedLoadIsNotKept) {
  SCountingLoader loader;
  loader.bFail = true;
  auto Load = [&] { return loader(); };
  EXPECT_EQ(nullptr, AcquireSharedTexture(FakeDevice(0x100), "missing.dds", Load));
  loader.bFail = false;
  IDirect3DTexture9* p = AcquireSharedTexture(FakeDevice(0x100), "missing.dds", Load);
  EXPECT_NE(nullptr, p);
  EXPECT_EQ(2, loader.iLoads);
  ReleaseSharedTexture(p);
}

}  // namespace
