// Common file dialogs, FindWindow and message boxes as windows: the test policy and the drawn dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/PlatformTestHooks.h"
#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> g_Seen;
HWND g_hOwner = nullptr;
POINT g_ptPlace = {0, 0};

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_APP) g_Seen.push_back("owner got the posted message");
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Records what the hook sees: the window chain and the messages; places the dialog when asked.
UINT_PTR RecordingHook(HWND hHook, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const HWND hDialog = GetParent(hHook);
    char szTitle[64] = "";
    GetWindowTextA(hDialog, szTitle, sizeof szTitle);
    const auto* pOfn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
    g_Seen.push_back(std::string("init ") + szTitle +
                     (GetParent(hDialog) == g_hOwner ? " owned" : " unowned") +
                     (FindWindowA("#32770", szTitle) == hDialog ? " found" : "") +
                     (pOfn && pOfn->lCustData == 7 ? " record" : ""));
    if (g_ptPlace.x || g_ptPlace.y)
      SetWindowPos(hDialog, nullptr, g_ptPlace.x, g_ptPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PostMessageA(g_hOwner, WM_APP, 0, 0);
  } else if (uMsg == WM_NOTIFY) {
    g_Seen.push_back("notify");
  }
  return 0;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Seen.clear();
    g_ptPlace = {0, 0};
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "File dialog owner";
    RegisterClassExA(&wc);
    g_hOwner = CreateWindowExA(0, "File dialog owner", "Owner", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
    PlatformClearRecordedFileDialogs();
  }
  void TearDown() override {
    PlatformSetFileDialogAnswer("");
    DestroyWindow(g_hOwner);
  }
  OPENFILENAMEA Record(char* szFile, DWORD nMaxFile) {
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_hOwner;
    ofn.lpstrFilter = "Setup File (*.ssi)\0*.ssi\0All files\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = nMaxFile;
    ofn.lpstrInitialDir = ".\\Setups";
    ofn.lpstrTitle = "Pick one";
    ofn.lpstrDefExt = "ssi";
    ofn.lpfnHook = RecordingHook;
    ofn.lCustData = 7;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
    return ofn;
  }
};

}  // namespace

// Under the policy the dialog is answered at once: its hook first sees it come up (a window owned
// by the owner, found by its title) and the user's first move, and the messages waiting then are
// handled; a name without extension gets the default one; "cancel" chooses nothing.
TEST_F(FileDialogTest, PolicyAnswersAfterTheHookAndTheWaitingMessages) {
  char szFile[256] = "";
  OPENFILENAMEA ofn = Record(szFile, sizeof szFile);
  PlatformSetFileDialogAnswer("Setups\\Plant");
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  EXPECT_STREQ(szFile, "Setups\\Plant.ssi");
  EXPECT_EQ(ofn.nFileOffset, 7);
  EXPECT_EQ(ofn.nFileExtension, 13);
  EXPECT_EQ(g_Seen, (std::vector<std::string>{"init Pick one owned found record", "notify",
                                              "owner got the posted message"}));

  PlatformSetFileDialogAnswer("cancel");
  szFile[0] = '\0';
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_STREQ(szFile, "");

  const std::vector<SRecordedFileDialog> dialogs = PlatformRecordedFileDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(dialogs[0].bSave);
  EXPECT_FALSE(dialogs[1].bSave);
  EXPECT_EQ(dialogs[1].sFilter, "Setup File (*.ssi)|*.ssi|All files|*.*");
  EXPECT_EQ(dialogs[1].sInitialDir, ".\\Setups");
  EXPECT_EQ(FindWindowA("#32770", "Pick one"), nullptr);
}

// A path that does not fit the caller's buffer, and a record of another size, are failures.
TEST_F(FileDialogTest, PathThatDoesNotFitAndBadRecordFail) {
  char szFile[8] = "";
  OPENFILENAMEA ofn = Record(szFile, sizeof szFile);
  PlatformSetFileDialogAnswer("Setups\\Long name.ssi");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  ofn.lStructSize = 88;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
}

namespace {

RECT g_rcShown = {0, 0, 0, 0};
bool g_bTimerSawDialog = false;

// Timer of the owner while a drawn dialog is up: measures the dialog and closes it.
void CloseDialogProc(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
  KillTimer(hWnd, idEvent);
  if (HWND hDialog = FindWindowA("#32770", "Pick one")) {
    g_bTimerSawDialog = IsWindowVisible(hDialog) != FALSE;
    GetWindowRect(hDialog, &g_rcShown);
    PostMessageA(hDialog, WM_CLOSE, 0, 0);
  }
}

}  // namespace

// Drawn for real: the hook places the dialog before it shows, the owner's timers run in the
// dialog's loop, and WM_CLOSE cancels it.
TEST_F(FileDialogTest, DrawnDialogIsPlacedByTheHookAndClosedByWmClose) {
  CScopedEnvironment policy("TOLVEK_MESSAGEBOX", nullptr);
  CScopedEnvironment answer("TOLVEK_FILEDIALOG", nullptr);
  char szFile[256] = "";
  OPENFILENAMEA ofn = Record(szFile, sizeof szFile);
  g_ptPlace = {123, 77};
  g_bTimerSawDialog = false;
  SetTimer(g_hOwner, 5, 300, CloseDialogProc);
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_TRUE(g_bTimerSawDialog);
  EXPECT_EQ(g_rcShown.left, 123);
  EXPECT_EQ(g_rcShown.top, 77);
  EXPECT_EQ(g_Seen.front(), "init Pick one owned found record");
  EXPECT_EQ(FindWindowA("#32770", "Pick one"), nullptr);
}

namespace {

void CloseBoxProc(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
  KillTimer(hWnd, idEvent);
  const HWND hBox = FindWindowA("#32770", "Drawn box");
  g_Seen.push_back(hBox && GetParent(hBox) == hWnd ? "box owned by the window" : "no box");
  if (hBox) PostMessageA(hBox, WM_CLOSE, 0, 0);
}

}  // namespace

// A drawn message box is a window of the class "#32770" titled with its caption and owned by
// its owner while it is up; the thread's timers run in its loop, and WM_CLOSE answers it.
TEST_F(FileDialogTest, DrawnMessageBoxIsAWindowThatWmCloseAnswers) {
  CScopedEnvironment policy("TOLVEK_MESSAGEBOX", nullptr);
  SetTimer(g_hOwner, 6, 100, CloseBoxProc);
  EXPECT_EQ(MessageBoxA(g_hOwner, "Closes by its timer.", "Drawn box", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(g_Seen, std::vector<std::string>{"box owned by the window"});
  EXPECT_EQ(FindWindowA(nullptr, "Drawn box"), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "Owner"), g_hOwner);
  EXPECT_EQ(FindWindowA("File dialog owner", "Owner"), g_hOwner);
  EXPECT_EQ(FindWindowA("#32770", "Owner"), nullptr);
}
