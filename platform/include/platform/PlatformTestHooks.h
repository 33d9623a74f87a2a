// Hooks through which tests observe and steer the platform layer (boxes answered, recorded).
#pragma once

#include <string>
#include <vector>

#include "platform/Win32Types.h"

struct SRecordedMessageBox {
  std::string sCaption;  // UTF-8
  std::string sText;     // UTF-8, line feeds kept
  UINT uType = 0;
  int iAnswer = 0;
};

// Boxes answered by the "auto" policy since the last clear, in order.
TOLVEK_PLATFORM_EXPORT std::vector<SRecordedMessageBox> PlatformRecordedMessageBoxes();
TOLVEK_PLATFORM_EXPORT void PlatformClearRecordedMessageBoxes();
// Answer given by the "auto" policy from now on instead of each box's default button;
// 0 goes back to the default button.
TOLVEK_PLATFORM_EXPORT void PlatformSetMessageBoxAnswer(int iAnswer);
