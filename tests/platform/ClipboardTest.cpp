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

TEST(Clipboard, TextReachesTheDesktopClipboardAndComesBack) {
  ASSERT_TRUE(CopyText("MyTransformObject 'V\xe4lve 1'"));  // Windows-1252 'ä'
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "MyTransformObject 'V\xc3\xa4lve 1'");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

  QGuiApplication::clipboard()->setText(QString::fromUtf8("Pump \xe2\x82\xac 2"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE narrow = GetClipboardData(CF_TEXT);
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(narrow, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "Pump \x80 2");
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), L"Pump \u20ac 2");
  EXPECT_TRUE(CloseClipboard());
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
  EXPECT_EQ(GlobalSize(h), 4u);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // a second free is refused
}
