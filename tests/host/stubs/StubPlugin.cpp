// A stub simulation-module plug-in: its module and exports record what the host does with them.
//   STUB_TAG      text that names this build in the log
//   STUB_NAME     module name it reports and registers
//   STUB_VERSION  host version it reports
#include <string>

#include "shared/CCreator.h"
#include "shared/CSimModule.h"
#include "shared/CSimModuleFactory.h"
#include "shared/CSimModuleHostData.h"
#include "StubLog.h"

// extern "C" keeps the exported names unmangled, and default visibility keeps them exported even
// when the library is built with hidden symbols, so they can be looked up by name.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each host call it receives appends a line that starts with STUB_TAG, so tests read the order of
// the calls from the log.
class CStubModule : public CSimModule {
 public:
  // Copies the host's arguments into the base class fields, sets fixed imports and exports, then
  // logs create before calling Init, so create always comes before init in the log.
  CStubModule(int iModuleNo, const char* szSerializableName, const char* szDll, const char* szPath,
              const char* szQt, const char* szXls, const char* szQtPath, int i_gDT_ID,
              CSimModuleHostData* pData) {
    m_iModuleNo = iModuleNo;
    m_i_gDT_ID = i_gDT_ID;
    m_sSerializableName = szSerializableName;
    m_sSimModulesDllFileName = szDll;
    m_sSimModulePath = szPath;
    m_sTolvek2DQtFileName = szQt;
    m_sSimModule_QDTDescriptionsXlsFileName = szXls;
    m_sTolvek2DQtPath = szQtPath;
    m_sImports = "none";
    m_sExports = "Stub";
    StubLog("%s create %s %d", STUB_TAG, szSerializableName, iModuleNo);
    Init(pData);
  }
  ~CStubModule() override { StubLog("%s delete %s", STUB_TAG, m_sSerializableName.c_str()); }

  void UpdateFrame(float fSeconds) override {
    StubLog("%s update %s %.3f", STUB_TAG, m_sSerializableName.c_str(), fSeconds);
  }
  void Init(CSimModuleHostData* pData) override {
    StubLog("%s init %s", STUB_TAG, m_sSerializableName.c_str());
    // Without host data the init line is still logged, but the module keeps no host pointers.
    if (!pData) return;
    m_pTransformObjects = pData->pTransformObjects;
    m_pUVObjects = pData->pUVObjects;
    m_pApp = pData->pApp;
    m_pSharedValues = pData->pSharedValues;
  }
  void ReleaseObjects() override {}
  void RenderText(ID3DXFont*, int, int, bool) override {}
  // Logs and reports success with 0, as StopWorkers, OnAudioUpdate and the three file hooks also
  // do.
  int CreateDeviceObjects(void*, bool) override {
    StubLog("%s devices %s", STUB_TAG, m_sSerializableName.c_str());
    return 0;
  }
  int StopWorkers() override {
    StubLog("%s stop %s", STUB_TAG, m_sSerializableName.c_str());
    return 0;
  }
  void OnSceneLoaded() override { StubLog("%s scene %s", STUB_TAG, m_sSerializableName.c_str()); }
  int OnAudioUpdate(int) override {
    StubLog("%s audio %s", STUB_TAG, m_sSerializableName.c_str());
    return 0;
  }
  // Logs key-downs with the key code, the three mouse button messages with the message number, and
  // WM_USER commands with their parameter; other messages are not logged.
  int HandleWindowMessage(void*, UINT uMsg, WPARAM wParam, LPARAM) override {
    if (uMsg == WM_KEYDOWN)
      StubLog("%s key %s %d", STUB_TAG, m_sSerializableName.c_str(), static_cast<int>(wParam));
    else if (uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONUP || uMsg == WM_RBUTTONDOWN)
      StubLog("%s mouse %s %u", STUB_TAG, m_sSerializableName.c_str(), uMsg);
    else if (uMsg == WM_USER)
      StubLog("%s command %s %d", STUB_TAG, m_sSerializableName.c_str(), static_cast<int>(wParam));
    // Returns 7 for every message, logged or not.
    return 7;
  }
  // Logs the data folder and the path the host passed.
  int WriteDataFile(const char* szDataFolder, const char* szPath) override {
    StubLog("%s slavefiles %s %s", STUB_TAG, szDataFolder, szPath);
    return 0;
  }
  int ProcessMasterFiles(const char* szDataFolder, const char* szPath) override {
    StubLog("%s masterfiles %s %s", STUB_TAG, szDataFolder, szPath);
    return 0;
  }
  int WriteRecord(const char* szDataFolder, const char* szPath) override {
    StubLog("%s record %s %s", STUB_TAG, szDataFolder, szPath);
    return 0;
  }
  // Left empty: no hook is handled and nothing is saved or loaded.
  bool ReservedHook(int, int) override { return false; }
  void Save(boost::property_tree::ptree&, const char*) override {}
  void Load(const boost::property_tree::ptree&, const char*) override {}
};

// Logs when the library leaves the process.
struct CUnloadLog {
  // The destructor of this static object runs when the library is unloaded or the process ends,
  // and that produces the unload line.
  ~CUnloadLog() { StubLog("%s unload", STUB_TAG); }
} g_UnloadLog;

}  // namespace

STUB_EXPORT const char* GetSimModulePluginName() { return STUB_NAME; }

#ifndef STUB_NO_VERSION
// Absent when STUB_NO_VERSION is defined, for builds that must lack this export.
STUB_EXPORT double GetSimModulePluginTolvek3DVersion() { return STUB_VERSION; }
#endif

STUB_EXPORT bool RegisterSimModulePlugin(CSimModuleFactory* pFactory) {
  // Registers a creator under STUB_NAME, logs 1 or 0 for the factory's answer, and returns that
  // answer unchanged.
  bool bRegistered = pFactory->Register(STUB_NAME, new CCreator<CStubModule, CSimModule>());
  StubLog("%s register %d", STUB_TAG, bRegistered ? 1 : 0);
  return bRegistered;
}

STUB_EXPORT bool UnregisterSimModulePlugin(CSimModuleFactory* pFactory) {
  // Unregisters by the same name and logs whether the factory erased it.
  bool bErased = pFactory->Unregister(STUB_NAME);
  StubLog("%s unregister %d", STUB_TAG, bErased ? 1 : 0);
  return bErased;
}
