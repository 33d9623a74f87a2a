// Accelerator tables: keys that become menu commands before the message is dispatched.
#include <mutex>
#include <set>
#include <vector>

#include "platform/Win32Core.h"
#include "platform/Win32Input.h"
#include "platform/Win32Ui.h"
#include "ui/ProgramResources.h"

namespace {

struct SAcceleratorTable {
  std::vector<ACCEL> entries;
};

std::mutex& TablesMutex() {
  static std::mutex m;
  return m;
}
// A handle is accepted only while its pointer is in this set, so a destroyed or unknown handle is
// refused instead of read.
std::set<SAcceleratorTable*>& Tables() {
  static std::set<SAcceleratorTable*> s;
  return s;
}

// The handle is the table's own address.
HACCEL Register(std::vector<ACCEL> entries) {
  auto* pTable = new SAcceleratorTable{std::move(entries)};
  std::lock_guard<std::mutex> lock(TablesMutex());
  Tables().insert(pTable);
  return reinterpret_cast<HACCEL>(pTable);
}

// GetKeyState sets the high bit while the key is held.
bool IsDown(int iVirtualKey) { return (GetKeyState(iVirtualKey) & 0x8000) != 0; }

}  // namespace

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR lpTableName) {
  std::vector<ACCEL> entries;
  // Only integer resource ids are looked up; a named table fails the same way as a missing one.
  if (!IS_INTRESOURCE(lpTableName) ||
      !TolvekPlatform::FindAcceleratorTemplate(LOWORD(lpTableName), entries)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return Register(std::move(entries));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  auto* pTable = reinterpret_cast<SAcceleratorTable*>(hAccel);
  {
    std::lock_guard<std::mutex> lock(TablesMutex());
    if (!Tables().erase(pTable)) return FALSE;
  }
  delete pTable;
  return TRUE;
}

int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (!hWnd || !lpMsg) return 0;
  std::vector<ACCEL> entries;
  {
    std::lock_guard<std::mutex> lock(TablesMutex());
    auto* pTable = reinterpret_cast<SAcceleratorTable*>(hAccTable);
    if (!Tables().count(pTable)) return 0;
    // Copied under the lock so that the lock is not held while SendMessageA runs the window
    // procedure, which may destroy this table.
    entries = pTable->entries;
  }
  const UINT uMsg = lpMsg->message;
  const bool bKeyDown = uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN;
  const bool bChar = uMsg == WM_CHAR || uMsg == WM_SYSCHAR;
  if (!bKeyDown && !bChar) return 0;
  // Alt shows in the context bit of a system key message as well as in the key state.
  const bool bAlt =
      ((uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSCHAR) && (lpMsg->lParam & (1 << 29))) || IsDown(VK_MENU);
  const bool bControl = IsDown(VK_CONTROL);
  const bool bShift = IsDown(VK_SHIFT);
  for (const ACCEL& a : entries) {
    const bool bVirtual = (a.fVirt & FVIRTKEY) != 0;
    // Virtual-key entries match only key-down messages, and character entries match only character
    // messages. Modifier flags are checked only for virtual keys: {FVIRTKEY|FCONTROL, 'S'} matches
    // WM_KEYDOWN 'S' with Ctrl held and Alt and Shift up.
    if (bVirtual != bKeyDown || a.key != static_cast<WORD>(lpMsg->wParam)) continue;
    if (bVirtual && (((a.fVirt & FALT) != 0) != bAlt || ((a.fVirt & FCONTROL) != 0) != bControl ||
                     ((a.fVirt & FSHIFT) != 0) != bShift))
      continue;
    // The first matching entry wins; a high word of 1 marks the command as coming from an
    // accelerator.
    SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
