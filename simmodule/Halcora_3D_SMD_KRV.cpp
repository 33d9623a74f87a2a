// Exported entry points of the simulation-module plug-in Halcora_3D_SMD_KRV.
#include "shared/CCreator.h"
#include "shared/CSimModuleFactory.h"
#include "shared/ExportGuard.h"
#include "simmodule/CVostrel_Module.h"
#include "simmodule/Halcora_3D_SMD_KRV_Export.h"

namespace {

// Enters a new creator of the module under its name; false (creator deleted) when the name is
// taken or nothing could be entered.
bool RegisterVostrelModule(const char* szExport, CSimModuleFactory* pFactory) {
  if (!pFactory) return false;
  return GuardExport(szExport, false, [pFactory] {
    CCreatorBase<CSimModule>* pCreator = new CCreator<CVostrel_Module, CSimModule>();
    return pFactory->Register(g_szVostrelModuleName, pCreator);
  });
}

}  // namespace

extern "C" {

HALCORA_3D_SMD_KRV_EXPORT bool CreateSimModulePlugin(CSimModuleFactory* pFactory) {
  return RegisterVostrelModule("CreateSimModulePlugin", pFactory);
}

HALCORA_3D_SMD_KRV_EXPORT double GetSimModulePluginTolvek3DVersion() { return VOSTREL_TOLVEK3D_VERSION; }

HALCORA_3D_SMD_KRV_EXPORT const char* GetSimModulePluginName() { return g_szVostrelModuleName; }

HALCORA_3D_SMD_KRV_EXPORT bool RegisterSimModulePlugin(CSimModuleFactory* pFactory) {
  return RegisterVostrelModule("RegisterSimModulePlugin", pFactory);
}

// Erases the module's entry from the host's factory and deletes its creator; false when absent.
HALCORA_3D_SMD_KRV_EXPORT bool UnregisterSimModulePlugin(CSimModuleFactory* pFactory) {
  if (!pFactory) return false;
  return GuardExport("UnregisterSimModulePlugin", false,
                     [pFactory] { return pFactory->Unregister(g_szVostrelModuleName); });
}

}  // extern "C"
