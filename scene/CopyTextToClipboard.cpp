// CopyTextToClipboard: puts a text (a name that was not found) on the system clipboard.
#include "scene/CopyTextToClipboard.h"

#include <cstring>

#include "platform/Windows.h"

void CopyTextToClipboard(const char* szText) {
  if (!szText) return;
  const size_t nLength = std::strlen(szText);
  HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nLength + 1);
  if (!hBlock) return;
  if (void* pText = GlobalLock(hBlock)) {
    std::memcpy(pText, szText, nLength);
    GlobalUnlock(hBlock);
  }
  if (!OpenClipboard(nullptr)) {
    GlobalFree(hBlock);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, hBlock)) GlobalFree(hBlock);
  CloseClipboard();
}
