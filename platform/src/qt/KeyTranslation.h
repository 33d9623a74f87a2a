// Qt keys as Windows virtual-key codes, with the scan code and flags of a key message's lParam.
#pragma once

#include <QKeyEvent>

#include "platform/Win32Types.h"

namespace TolvekPlatform {

struct STranslatedKey {
  UINT uVirtualKey = 0;  // 0: a key without a virtual-key code
  UINT uScanCode = 0;
  bool bExtended = false;
};

STranslatedKey TranslateKey(const QKeyEvent& event);

// The lParam of a key message: repeat count 1, scan code, extended flag, context (Alt held),
// previous state and transition as Windows sets them.
LPARAM KeyMessageLParam(const STranslatedKey& key, bool bDown, bool bRepeat, bool bAltHeld);

}  // namespace TolvekPlatform
