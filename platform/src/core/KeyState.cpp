// Key and mouse-button states as the thread's messages report them (GetKeyState) and as input arrives
// (GetAsyncKeyState).
#include "KeyState.h"

#include <atomic>

#include "platform/Win32Input.h"

namespace TolvekPlatform {
namespace {

// Bit 24 of a key message's lParam is the extended-key flag, which tells right Ctrl and right Alt
// from the left ones.
const LPARAM kExtendedKey = 1 << 24;
const unsigned kRightShiftScanCode = 0x36;

// Bit 0x80: down; bit 0x01: toggled by every press.
struct CKeyTable {
  std::atomic<unsigned char> keys[256];
  CKeyTable() {
    for (auto& k : keys) k = 0;
  }
  // The toggle bit flips only when a key goes from up to down. Old 0x00 becomes 0x81, old 0x01
  // becomes 0x80, and 0x81 stays 0x81.
  void Press(UINT vk) {
    if (vk > 255) return;
    unsigned char old = keys[vk];
    keys[vk] = static_cast<unsigned char>(0x80 | ((old & 0x80) ? (old & 1) : ((old & 1) ^ 1)));
  }
  void Release(UINT vk) {
    // Releasing a key clears the down bit and keeps the toggle bit.
    if (vk <= 255) keys[vk] = keys[vk] & 1;
  }
  void Set(UINT vk, bool bDown) { bDown ? Press(vk) : Release(vk); }
  // The generic modifier follows its two sides.
  void Merge(UINT generic, UINT left, UINT right) {
    // The generic key is down while either side is down. Merge keeps the generic key's toggle bit
    // unchanged.
    const bool bDown = (keys[left] & 0x80) || (keys[right] & 0x80);
    keys[generic] = static_cast<unsigned char>((keys[generic] & 1) | (bDown ? 0x80 : 0));
  }
  SHORT State(int vk) const {
    if (vk < 0 || vk > 255) return 0;
    const unsigned char k = keys[vk];
    // The down bit maps to 0x8000 and the toggle to 0x0001, so 0x81 gives 0x8001, which is
    // negative as a SHORT. Keys outside 0..255 report 0.
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
  }
};

// g_synced changes only as messages are taken from the queue. g_async changes as input arrives.
CKeyTable g_synced;
CKeyTable g_async;

void ApplyKey(CKeyTable& table, UINT vk, LPARAM lParam, bool bDown) {
  const UINT sided = SidedModifierKey(vk, lParam);
  // Suppose the right Ctrl is pressed with the extended bit: VK_RCONTROL goes down, then
  // VK_CONTROL. Releasing it leaves VK_CONTROL down while VK_LCONTROL is still held.
  if (sided != vk) {
    table.Set(sided, bDown);
    table.Merge(vk,
                vk == VK_SHIFT     ? VK_LSHIFT
                : vk == VK_CONTROL ? VK_LCONTROL
                                   : VK_LMENU,
                vk == VK_SHIFT     ? VK_RSHIFT
                : vk == VK_CONTROL ? VK_RCONTROL
                                   : VK_RMENU);
  } else {
    table.Set(vk, bDown);
  }
}

void ApplyButtons(CKeyTable& table, WPARAM wParam) {
  const WPARAM keys = LOWORD(wParam);
  auto set = [&](UINT vk, bool bDown) {
    // Mouse messages carry the full button state in wParam. Only a button whose state differs is
    // set, so moves do not flip toggle bits.
    if (((table.State(static_cast<int>(vk)) & 0x8000) != 0) != bDown) table.Set(vk, bDown);
  };
  set(VK_LBUTTON, keys & MK_LBUTTON);
  set(VK_RBUTTON, keys & MK_RBUTTON);
  set(VK_MBUTTON, keys & MK_MBUTTON);
  set(VK_XBUTTON1, keys & MK_XBUTTON1);
  set(VK_XBUTTON2, keys & MK_XBUTTON2);
}

}  // namespace

UINT SidedModifierKey(UINT uVirtualKey, LPARAM lParam) {
  const bool bExtended = (lParam & kExtendedKey) != 0;
  switch (uVirtualKey) {
    case VK_SHIFT:
      // Shift has no extended bit, so its side comes from the scan code in bits 16..23 of lParam.
      return ((lParam >> 16) & 0xFF) == kRightShiftScanCode ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
      return bExtended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
      return bExtended ? VK_RMENU : VK_LMENU;
    default:
      return uVirtualKey;
  }
}

void UpdateKeyStateFromMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A repeated press (bit 30) leaves the toggle alone.
      if (!(msg.lParam & (1 << 30))) ApplyKey(g_synced, static_cast<UINT>(msg.wParam), msg.lParam, true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      ApplyKey(g_synced, static_cast<UINT>(msg.wParam), msg.lParam, false);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
      ApplyButtons(g_synced, msg.wParam);
      break;
    default:
      break;
  }
}

// Here the key goes in as given, with no split into left and right. Set ignores keys above 255.
void UpdateAsyncKeyState(UINT uVirtualKey, bool bDown) { g_async.Set(uVirtualKey, bDown); }

}  // namespace TolvekPlatform

SHORT GetKeyState(int nVirtKey) { return TolvekPlatform::g_synced.State(nVirtKey); }
