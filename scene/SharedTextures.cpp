// Read-only textures (sprite sheets, LCD fonts, console palettes) loaded once per device and file and
// shared by their users.
#include "scene/SharedTextures.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

using TKey = std::pair<IDirect3DDevice9*, std::string>;

std::mutex g_sharedMutex;
// Each texture here holds one reference of the list's own besides its users'.
std::map<TKey, IDirect3DTexture9*> g_sharedTextures;

// Lets go of the textures that only the list still holds (their users gave back their references,
// some perhaps with a plain Release).
void DropUnusedLocked() {
  for (auto it = g_sharedTextures.begin(); it != g_sharedTextures.end();) {
    IDirect3DTexture9* p = it->second;
    p->AddRef();
    if (p->Release() == 1) {
      p->Release();
      it = g_sharedTextures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

IDirect3DTexture9* AcquireSharedTexture(IDirect3DDevice9* pDevice, const std::string& sKey,
                                        const std::function<IDirect3DTexture9*()>& fnLoad) {
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  DropUnusedLocked();
  const TKey key(pDevice, sKey);
  auto it = g_sharedTextures.find(key);
  if (it != g_sharedTextures.end()) {
    it->second->AddRef();
    return it->second;
  }
  IDirect3DTexture9* p = fnLoad();
  if (!p) return nullptr;
  p->AddRef();
  g_sharedTextures.emplace(key, p);
  return p;
}

void ReleaseSharedTexture(IDirect3DTexture9*& p) {
  if (!p) return;
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  p->Release();
  p = nullptr;
  DropUnusedLocked();
}
