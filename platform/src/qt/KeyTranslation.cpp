// Qt keys as Windows virtual-key codes, with the scan code and flags of a key message's lParam.
#include "KeyTranslation.h"

#include <QGuiApplication>

#include "platform/Win32Input.h"

namespace TolvekPlatform {
namespace {

// X keysyms that tell the two sides of a modifier apart.
const quint32 kXkShiftR = 0xffe2;
const quint32 kXkControlR = 0xffe4;
const quint32 kXkAltR = 0xffea;
// Shift with an Alt key gives these on X keyboards (the Alt keys carry Meta on their second level).
const quint32 kXkMetaL = 0xffe7, kXkMetaR = 0xffe8;
const quint32 kXkIsoLevel3Shift = 0xfe03;  // AltGr

// Set-1 scan codes of the modifiers (the side shows in the scan code or the extended flag).
const UINT kScanShiftLeft = 0x2A, kScanShiftRight = 0x36, kScanControl = 0x1D, kScanAlt = 0x38;

// Keys typed with Shift on a US keyboard, as the key they are typed on.
UINT UsShiftedSymbolKey(int key) {
  switch (key) {
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Underscore:
      return VK_OEM_MINUS;
    case Qt::Key_Plus:
      return VK_OEM_PLUS;
    case Qt::Key_BraceLeft:
      return VK_OEM_4;
    case Qt::Key_BraceRight:
      return VK_OEM_6;
    case Qt::Key_Bar:
      return VK_OEM_5;
    case Qt::Key_Colon:
      return VK_OEM_1;
    case Qt::Key_QuoteDbl:
      return VK_OEM_7;
    case Qt::Key_Less:
      return VK_OEM_COMMA;
    case Qt::Key_Greater:
      return VK_OEM_PERIOD;
    case Qt::Key_Question:
      return VK_OEM_2;
    case Qt::Key_AsciiTilde:
      return VK_OEM_3;
    default:
      return 0;
  }
}

UINT KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return VK_DECIMAL;
    case Qt::Key_Slash:
      return VK_DIVIDE;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      return VK_RETURN;
    // Keypad keys without Num Lock.
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Clear:
      return VK_CLEAR;
    default:
      return 0;
  }
}

UINT MainKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Clear:
      return VK_CLEAR;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return VK_MENU;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return VK_LWIN;
    case Qt::Key_Super_R:
      return VK_RWIN;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return VK_OEM_PLUS;
    case Qt::Key_Minus:
      return VK_OEM_MINUS;
    case Qt::Key_Comma:
      return VK_OEM_COMMA;
    case Qt::Key_Period:
      return VK_OEM_PERIOD;
    case Qt::Key_Semicolon:
      return VK_OEM_1;
    case Qt::Key_Slash:
      return VK_OEM_2;
    case Qt::Key_QuoteLeft:
      return VK_OEM_3;
    case Qt::Key_BracketLeft:
      return VK_OEM_4;
    case Qt::Key_Backslash:
      return VK_OEM_5;
    case Qt::Key_BracketRight:
      return VK_OEM_6;
    case Qt::Key_Apostrophe:
      return VK_OEM_7;
    default:
      return UsShiftedSymbolKey(key);
  }
}

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

STranslatedKey TranslateKey(const QKeyEvent& event) {
  STranslatedKey out;
  const int key = event.key();
  const bool bKeypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  out.uVirtualKey = bKeypad ? KeypadKey(key) : 0;
  if (!out.uVirtualKey) out.uVirtualKey = MainKey(key);
  const quint32 keycode = event.nativeScanCode();
  const quint32 keysym = event.nativeVirtualKey();
  if (IsX11() && keycode >= 8) {
    // The digit row by position, whatever symbol the keyboard layout puts on it with Shift
    // (Shift+1 is still the key '1' to Windows). X keycodes are Linux key codes + 8.
    if (keycode >= 10 && keycode <= 19 && !bKeypad)
      out.uVirtualKey = keycode == 19 ? '0' : '1' + (keycode - 10);
    out.uScanCode = (keycode - 8) & 0xFF;
    // An Alt key pressed after Shift reports Meta: to Windows it is still the Alt key, so that
    // Shift+Ctrl+Alt combinations work whichever modifier comes first.
    if (keysym == kXkMetaL || keysym == kXkMetaR) out.uVirtualKey = VK_MENU;
  }
  switch (out.uVirtualKey) {
    case VK_SHIFT:
      out.uScanCode = keysym == kXkShiftR ? kScanShiftRight : kScanShiftLeft;
      break;
    case VK_CONTROL:
      out.uScanCode = kScanControl;
      out.bExtended = keysym == kXkControlR;
      break;
    case VK_MENU:
      out.uScanCode = kScanAlt;
      out.bExtended =
          keysym == kXkAltR || keysym == kXkMetaR || keysym == kXkIsoLevel3Shift || key == Qt::Key_AltGr;
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      out.bExtended = !bKeypad;
      break;
    case VK_DIVIDE:
      out.bExtended = true;
      break;
    case VK_RETURN:
      out.bExtended = bKeypad;
      break;
    default:
      break;
  }
  return out;
}

LPARAM KeyMessageLParam(const STranslatedKey& key, bool bDown, bool bRepeat, bool bAltHeld) {
  uint32_t l = 1;  // repeat count
  l |= (key.uScanCode & 0xFF) << 16;
  if (key.bExtended) l |= 1u << 24;
  if (bAltHeld) l |= 1u << 29;
  if (!bDown || bRepeat) l |= 1u << 30;
  if (!bDown) l |= 1u << 31;
  return static_cast<LPARAM>(static_cast<int32_t>(l));
}

}  // namespace TolvekPlatform
