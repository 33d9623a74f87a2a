// SharedValueTable: the value table shared by the host processes, in named shared memory.
#include "host/SharedValueTable.h"

#include <mutex>

#include "platform/SharedMemory.h"
#include "platform/Windows.h"

CSharedValue* g_SharedValueTable = nullptr;

namespace {

// The shared section: the lock byte, then every slot.
struct SSharedValueSection {
  char cLock;
  CSharedValue aSlots[SHARED_VALUE_COUNT];
};

// Name of the shared memory: one table for every host process of the session.
const char* const kSectionName = "Tolvek3D_KRV g_SharedValueTable";

CSharedMemory g_SectionMemory;
SSharedValueSection g_PrivateSection;  // used when the shared memory cannot be opened

}  // namespace

CSharedValue* MapSharedValueTable() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] {
    SSharedValueSection* pSection = &g_PrivateSection;
    if (g_SectionMemory.Open(kSectionName, sizeof(SSharedValueSection)))
      pSection = static_cast<SSharedValueSection*>(g_SectionMemory.Data());
    else
      OutputDebugStringA("The shared value table cannot be shared; this process keeps its own.\n");
    for (CSharedValue& slot : pSection->aSlots) slot.Init(&pSection->cLock);
    g_SharedValueTable = &pSection->aSlots[0];
  });
  return g_SharedValueTable;
}

CSharedValue* SharedValueSlot(int iBlock, int iSlot) {
  if (iBlock < 0 || iBlock >= SHARED_VALUE_BLOCKS || iSlot < 0 || iSlot >= SHARED_VALUES_PER_BLOCK)
    return nullptr;
  CSharedValue* pTable = MapSharedValueTable();
  return pTable + iBlock * SHARED_VALUES_PER_BLOCK + iSlot;
}
