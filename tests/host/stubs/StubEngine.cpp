// A stub 2D engine library: its state table and entry points record what the host does with them.
//   STUB_TAG     text that names this build in the log
//   STUB_STATES  the number of states its table reports
#include "shared/CQtDataTable_Interface.h"
#include "StubLog.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CStubTable final : public CQtDataTable_Interface {
 public:
  int GetStatesCount() override { return STUB_STATES; }
  void QueueAllObjectStates() override { StubLog("%s queue", STUB_TAG); }
  void SetDoNotShowNotFoundMessages() override { StubLog("%s quiet", STUB_TAG); }
  void WriteDuplicatedAssigmentsInXLS() override { StubLog("%s duplicates", STUB_TAG); }
  int GS(const char*) override { return 42; }
};

CStubTable* g_pTable = nullptr;

struct CUnloadLog {
  ~CUnloadLog() { StubLog("%s unload", STUB_TAG); }
} g_UnloadLog;

}  // namespace

STUB_EXPORT CQtDataTable_Interface* CreateTolvek2QtDDL(const char* szDescriptionFile) {
  StubLog("%s create %s", STUB_TAG, szDescriptionFile);
  if (!g_pTable) g_pTable = new CStubTable;
  return g_pTable;
}

STUB_EXPORT void DestroyTolvek2QtDDL() {
  StubLog("%s destroy", STUB_TAG);
  delete g_pTable;
  g_pTable = nullptr;
}

STUB_EXPORT double GetTolvek2QtDDLVersion() { return 1.04; }

STUB_EXPORT void ToggleVisibleTolvek2QtDDLWindow() { StubLog("%s toggle", STUB_TAG); }
