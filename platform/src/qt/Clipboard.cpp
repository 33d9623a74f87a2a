// The clipboard: Win32 clipboard calls over the desktop clipboard (QClipboard), texts only.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "platform/Win32System.h"
#include "core/GlobalMemory.h"

namespace {

bool g_bOpen = false;
// Blocks handed to SetClipboardData (freed when the clipboard is emptied) and blocks made
// for GetClipboardData (freed when it is closed).
std::vector<HGLOBAL> g_setBlocks;
std::vector<HGLOBAL> g_readBlocks;

void FreeAll(std::vector<HGLOBAL>& blocks) {
  for (HGLOBAL h : blocks) GlobalFree(h);
  blocks.clear();
}

bool RequireOpen() {
  if (g_bOpen) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// The text of a block up to its first terminator (or its end).
template <typename Char>
std::basic_string<Char> BlockText(HANDLE hMem) {
  size_t nBytes = 0;
  const Char* p = static_cast<const Char*>(hMem);
  if (TolvekPlatform::GlobalBlockSize(hMem, nBytes)) {
    const size_t n = nBytes / sizeof(Char);
    size_t len = 0;
    while (len < n && p[len]) ++len;
    return std::basic_string<Char>(p, len);
  }
  return std::basic_string<Char>(p);  // a plain address: a terminated text
}

}  // namespace

BOOL OpenClipboard(HWND) {
  if (g_bOpen || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  g_bOpen = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!RequireOpen()) return FALSE;
  FreeAll(g_readBlocks);
  g_bOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!RequireOpen()) return FALSE;
  FreeAll(g_setBlocks);
  QGuiApplication::clipboard()->clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  if (!RequireOpen()) return nullptr;
  if (!hMem || (uFormat != CF_TEXT && uFormat != CF_UNICODETEXT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string sUtf8 = uFormat == CF_TEXT ? PlatformCp1252ToUtf8(BlockText<char>(hMem))
                                               : PlatformWideToUtf8(BlockText<wchar_t>(hMem).c_str());
  QGuiApplication::clipboard()->setText(QString::fromUtf8(sUtf8.c_str()));
  size_t n = 0;
  if (TolvekPlatform::GlobalBlockSize(hMem, n)) g_setBlocks.push_back(hMem);
  return hMem;
}
