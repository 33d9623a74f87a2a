// The effect pass a device draws with: set by an effect between BeginPass and EndPass, asked by every draw
// call.
#include "d3d/EffectPassBinding.h"

#include <map>
#include <mutex>

namespace TolvekPlatform {

namespace {
std::mutex g_Mutex;
std::map<IDirect3DDevice9*, IEffectPass*> g_Passes;
}  // namespace

void SetActiveEffectPass(IDirect3DDevice9* pDevice, IEffectPass* pPass) {
  std::lock_guard<std::mutex> lock(g_Mutex);
  if (pPass)
    g_Passes[pDevice] = pPass;
  else
    g_Passes.erase(pDevice);
}

IEffectPass* ActiveEffectPass(IDirect3DDevice9* pDevice) {
  std::lock_guard<std::mutex> lock(g_Mutex);
  auto it = g_Passes.find(pDevice);
  return it == g_Passes.end() ? nullptr : it->second;
}

}  // namespace TolvekPlatform
