// The clipboard: Windows-1252 and wide texts through the desktop clipboard, and its open/close rules.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string>

#include "platform/Windows.h"

namespace {
// Copies text the way the simulator's CopyTextToClipboard does: a movable, zero-filled block.
bool CopyText(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::strlen(text) + 1);
  if (!h) return false;
  std::memcpy(GlobalLock(h), text, std::strlen(text));
  GlobalUnlock(h);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(h);
    return false;
  }
  EmptyClipboard();
  const bool ok = SetClipboardData(CF_TEXT, h) != nullptr;
  CloseClipboard();
  return ok;
}
}  // namespace

TEST(Clipboard, TextReachesTheDesktopClipboard) {
  ASSERT_TRUE(CopyText("MyTransformObject 'V\xe4lve 1'"));  // Windows-1252 'ä'
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "MyTransformObject 'V\xc3\xa4lve 1'");
}

TEST(Clipboard, CallsNeedTheClipboardOpenAndOneOpenerAtATime) {
  HGLOBAL h = GlobalAlloc(GHND, 4);
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // a second free is refused
}
