// Tests of the resources a program registers: menus, accelerator tables, icons and dialogs by id.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/ProgramResources.h"
#include "platform/Windows.h"
#include "WindowTestSupport.h"

namespace {

// Ids of the registered resources; the tests also ask for each id plus one, which is never
// registered, to reach the not-found path.
const UINT kMenu = 7141;
const UINT kAccelerators = 7113;
const UINT kDialog = 7144;

// The buffer starts empty, so a call that writes nothing yields an empty string.
std::string MenuText(HMENU hMenu, UINT uItem, UINT uFlags) {
  char sz[64] = "";
  GetMenuStringA(hMenu, uItem, sz, sizeof(sz), uFlags);
  return sz;
}

// The registration builds a two-level tree: a Tools popup with four items and a plain Help item
// beside it, so the loaded menu has two top items and the popup four.
TEST(ProgramResources, MenuIsBuiltFromItsRegisteredItems) {
  SMenuResourceItem tools;
  tools.sText = "&Tools";
  tools.uFlags = MF_POPUP;
  // Each child is text, command id, flags and its own children; the separator has no text and id
  // 0.
  tools.children = {{"&Run\tF5", 501, MF_STRING, {}},
                    {"&Stop", 502, MF_STRING | MF_GRAYED, {}},
                    {"", 0, MF_SEPARATOR, {}},
                    {"&Quit", 503, MF_STRING, {}}};
  PlatformRegisterMenu(kMenu, {tools, {"&Help", 504, MF_STRING, {}}});

  HMENU hMenu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMenu));
  ASSERT_NE(nullptr, hMenu);
  ASSERT_EQ(2, GetMenuItemCount(hMenu));
  EXPECT_EQ("&Tools", MenuText(hMenu, 0, MF_BYPOSITION));
  EXPECT_EQ(504u, GetMenuItemID(hMenu, 1));
  HMENU hTools = GetSubMenu(hMenu, 0);
  ASSERT_NE(nullptr, hTools);
  ASSERT_EQ(4, GetMenuItemCount(hTools));
  EXPECT_EQ(501u, GetMenuItemID(hTools, 0));
  // Looking up 501 by command from the top menu finds it inside the Tools popup.
  EXPECT_EQ("&Run\tF5", MenuText(hMenu, 501, MF_BYCOMMAND));
  // GetMenuState returns all of an item's flags, so each check masks out the one it tests; 503
  // carries only MF_STRING, which is 0.
  EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(hMenu, 502, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(hTools, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(0u, GetMenuState(hMenu, 503, MF_BYCOMMAND));
  EXPECT_TRUE(DestroyMenu(hMenu));
  EXPECT_FALSE(DestroyMenu(hMenu));

  // A null module is accepted like the program's own; an unregistered id fails with
  // ERROR_RESOURCE_NAME_NOT_FOUND.
  EXPECT_EQ(nullptr, LoadMenuA(nullptr, MAKEINTRESOURCEA(kMenu + 1)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

// Encodes a square, one-colour ARGB image of iSize pixels as PNG bytes in memory, the form of icon
// data registered below.
std::vector<unsigned char> PngOfSize(int iSize) {
  QImage image(iSize, iSize, QImage::Format_ARGB32);
  image.fill(QColor(0x1f, 0x4e, 0x79));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Loading 7102 makes its 40-pixel image the window icon; IDI_APPLICATION then loads the lowest
// registered id, 7101, whose image is 24 pixels.
TEST(ProgramResources, IconBecomesTheWindowIconAndTheLowestIdIsTheApplicationIcon) {
  const std::vector<unsigned char> small = PngOfSize(24);
  const std::vector<unsigned char> large = PngOfSize(40);
  PlatformRegisterIcon(7101, small.data(), small.size());
  PlatformRegisterIcon(7102, large.data(), large.size());

  ASSERT_NE(nullptr, LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7102)));
  EXPECT_EQ(QList<QSize>({QSize(40, 40)}), QGuiApplication::windowIcon().availableSizes());
  ASSERT_NE(nullptr, LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(QList<QSize>({QSize(24, 24)}), QGuiApplication::windowIcon().availableSizes());

  EXPECT_EQ(nullptr, LoadIconA(nullptr, MAKEINTRESOURCEA(7103)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
  // Bytes that are registered but are no image make loading fail with ERROR_INVALID_DATA, which
  // tells them apart from an id never registered.
  const unsigned char garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'};
  PlatformRegisterIcon(7104, garbage, sizeof(garbage));
  EXPECT_EQ(nullptr, LoadIconA(nullptr, MAKEINTRESOURCEA(7104)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());
  EXPECT_NE(nullptr, GetStockObject(BLACK_BRUSH));
}

// Escape gives 601, Alt+Enter 602 and Alt+X 601 again, so two keys share one command. SetUp clears
// the messages the recording window got while being made.
class Accelerators : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformRegisterAccelerators(kAccelerators, {{FVIRTKEY | FNOINVERT, VK_ESCAPE, 601},
                                                 {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, 602},
                                                 {FVIRTKEY | FALT | FNOINVERT, 'X', 601}});
    m_hWnd = MakeRecordingWindow();
    m_hAccel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAccelerators));
    ASSERT_NE(nullptr, m_hAccel);
    Received().clear();
  }
  void TearDown() override { EXPECT_TRUE(DestroyAcceleratorTable(m_hAccel)); }
  // The command the key message became, 0 when it was not translated.
  WPARAM Translate(UINT uMsg, WPARAM vk, LPARAM lParam) {
    // Cleared first so only the WM_COMMAND this translation sends is counted.
    Received().clear();
    MSG msg = {m_hWnd, uMsg, vk, lParam, 0, {0, 0}};
    if (!TranslateAcceleratorA(m_hWnd, m_hAccel, &msg)) return 0;
    auto commands = ReceivedOf({WM_COMMAND});
    EXPECT_EQ(1u, commands.size());
    // The empty check keeps a failed count expectation from indexing an empty vector.
    return commands.empty() ? 0 : commands[0].wParam;
  }
  CWindowTestScope m_Scope;
  HWND m_hWnd = nullptr;
  HACCEL m_hAccel = nullptr;
};

TEST_F(Accelerators, KeysWithTheirModifiersBecomeCommands) {
  // Bit 29 of lParam marks Alt as held, as Windows sets it on WM_SYSKEYDOWN. A translated key
  // arrives with its command in the low word and 1 in the high word, as MAKEWPARAM(601, 1) builds.
  const LPARAM kAltDown = 1 << 29;
  EXPECT_EQ(MAKEWPARAM(601, 1), Translate(WM_KEYDOWN, VK_ESCAPE, 0));
  EXPECT_EQ(MAKEWPARAM(602, 1), Translate(WM_SYSKEYDOWN, VK_RETURN, kAltDown));
  EXPECT_EQ(MAKEWPARAM(601, 1), Translate(WM_SYSKEYDOWN, 'X', kAltDown));
  // Enter and X without Alt match none of their Alt entries; the key-up and character messages for
  // Escape, whose character code is 27, are not translated either.
  EXPECT_EQ(0u, Translate(WM_KEYDOWN, VK_RETURN, 0));
  EXPECT_EQ(0u, Translate(WM_KEYDOWN, 'X', 0));
  EXPECT_EQ(0u, Translate(WM_KEYUP, VK_ESCAPE, 0));
  EXPECT_EQ(0u, Translate(WM_CHAR, 27, 0));
  EXPECT_EQ(nullptr, LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(kAccelerators + 1)));
}

// Records every message, then ends the dialog with the id of OK or Cancel, which DialogBoxParamA
// returns. It returns TRUE only for WM_INITDIALOG, as dialog procedures do to take the default
// focus, and FALSE, not handled, for the rest.
INT_PTR CALLBACK RecordingDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Received().push_back({hDlg, uMsg, wParam, lParam, GetMessageExtraInfo()});
  if (uMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    EndDialog(hDlg, LOWORD(wParam));
  return uMsg == WM_INITDIALOG ? TRUE : FALSE;
}

// A dialog of every control kind: two groups, lists (one sorted), a radio pair, a lone radio
// button and the two buttons.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SDialogResource dialog;
    dialog.sTitle = "Choices";
    dialog.iWidth = 240;
    dialog.iHeight = 240;
    // Each control is kind, id and text; group boxes have id -1, and the layout test expects the
    // controls after a group box to sit inside it until the next group box.
    dialog.controls = {
        {DIALOG_GROUP_BOX, -1, "Source"},         {DIALOG_LIST, 1002, "&Kind:"},
        {DIALOG_SORTED_LIST, 1004, "&Size:"},     {DIALOG_GROUP_BOX, -1, "Mode"},
        {DIALOG_RADIO_BUTTON, 1016, "&Near"},     {DIALOG_RADIO_BUTTON, 1018, "&Far"},
        {DIALOG_RADIO_BUTTON, 1019, "&Off"},      {DIALOG_LIST, 1005, "&Level:"},
        {DIALOG_DEFAULT_PUSH_BUTTON, IDOK, "OK"}, {DIALOG_PUSH_BUTTON, IDCANCEL, "Cancel"},
    };
    PlatformRegisterDialog(kDialog, dialog);
    Received().clear();
  }
  // Clears the driver so a later dialog runs undriven again.
  void TearDown() override { PlatformSetDialogDriver(nullptr); }
  // Runs the dialog with the driver, which posts IDOK or IDCANCEL first so that a failed check
  // still ends the dialog.
  INT_PTR Run(std::function<void(HWND)> driver) {
    PlatformSetDialogDriver(std::move(driver));
    // Runs the dialog modally; the result is the value RecordingDialogProc passed to EndDialog.
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, RecordingDialogProc, 0);
  }
  CWindowTestScope m_Scope;
};

QDialog* ShownDialog(const QString& sTitle) {
  for (QWidget* pWidget : QApplication::topLevelWidgets())
    if (auto* pDialog = qobject_cast<QDialog*>(pWidget))
      if (pDialog->isVisible() && pDialog->windowTitle() == sTitle) return pDialog;
  return nullptr;
}

// Finds the child widget of type T whose controlId property holds the dialog control id, or
// nullptr.
template <typename T>
T* Control(QDialog* pDialog, int iId) {
  for (T* p : pDialog->findChildren<T*>())
    if (p->property("controlId").toInt() == iId) return p;
  return nullptr;
}

TEST_F(Dialogs, AutoPolicyCancelsADialogNobodyDrives) {
  // With no driver the dialog is cancelled; the first message is still WM_INITDIALOG, carrying 77,
  // the init value given to DialogBoxParamA. An unknown dialog id returns -1.
  EXPECT_EQ(IDCANCEL, DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog), nullptr, RecordingDialogProc, 77));
  ASSERT_FALSE(Received().empty());
  EXPECT_EQ(static_cast<UINT>(WM_INITDIALOG), Received()[0].uMsg);
  EXPECT_EQ(77, Received()[0].lParam);
  EXPECT_EQ(-1, DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kDialog + 1), nullptr, RecordingDialogProc, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

TEST_F(Dialogs, ControlsAreLaidOutInTheirGroupsWithLabelsTitleFontAndSize) {
  // Set only after the dialog is found, so a driver that never ran or found no dialog fails the
  // final check.
  bool bChecked = false;
  EXPECT_EQ(IDCANCEL, Run([&](HWND hDlg) {
              // Posted, not sent: it waits in the queue until the driver returns, so the dialog
              // ends even when an ASSERT leaves the lambda early.
              PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
              QDialog* pDialog = ShownDialog("Choices");
              ASSERT_NE(nullptr, pDialog);
              bChecked = true;
              // Dialog units of the 8-point dialog font: 1.5 pixels across, 1.625 down.
              EXPECT_EQ(QSize(360, 390), pDialog->size());
              EXPECT_EQ(8, pDialog->font().pointSize());

              auto* pKind = Control<QComboBox>(pDialog, 1002);
              ASSERT_NE(nullptr, pKind);
              auto* pSource = qobject_cast<QGroupBox*>(pKind->parentWidget());
              ASSERT_NE(nullptr, pSource);
              EXPECT_EQ("Source", pSource->title());
              auto* pForm = qobject_cast<QFormLayout*>(pSource->layout());
              ASSERT_NE(nullptr, pForm);
              auto* pLabel = qobject_cast<QLabel*>(pForm->labelForField(pKind));
              ASSERT_NE(nullptr, pLabel);
              EXPECT_EQ("&Kind:", pLabel->text());
              EXPECT_EQ(pKind, pLabel->buddy());
              EXPECT_FALSE(pKind->property("sorted").toBool());
              EXPECT_TRUE(Control<QComboBox>(pDialog, 1004)->property("sorted").toBool());

              // The radio pair shares a row of the second group; the lone one has its own.
              auto* pNear = Control<QRadioButton>(pDialog, 1016);
              auto* pFar = Control<QRadioButton>(pDialog, 1018);
              auto* pOff = Control<QRadioButton>(pDialog, 1019);
              ASSERT_TRUE(pNear && pFar && pOff);
              auto* pMode = qobject_cast<QGroupBox*>(pNear->parentWidget());
              ASSERT_NE(nullptr, pMode);
              EXPECT_EQ("Mode", pMode->title());
              auto* pModeForm = qobject_cast<QFormLayout*>(pMode->layout());
              ASSERT_NE(nullptr, pModeForm);
              // Rows of the Mode form: 0 holds Near as label and Far as field, 1 holds Off across
              // both columns, and 2 the Level list.
              EXPECT_EQ(pNear, pModeForm->labelForField(pFar));
              int iRow = -1;
              QFormLayout::ItemRole role;
              pModeForm->getWidgetPosition(pOff, &iRow, &role);
              EXPECT_EQ(1, iRow);
              EXPECT_EQ(QFormLayout::SpanningRole, role);
              pModeForm->getWidgetPosition(Control<QComboBox>(pDialog, 1005), &iRow, &role);
              EXPECT_EQ(2, iRow);
              EXPECT_EQ(pMode, pOff->parentWidget());

              auto* pOk = Control<QPushButton>(pDialog, IDOK);
              auto* pCancel = Control<QPushButton>(pDialog, IDCANCEL);
              ASSERT_TRUE(pOk && pCancel);
              EXPECT_TRUE(pOk->isDefault());
              EXPECT_FALSE(pCancel->isDefault());
              EXPECT_EQ("Cancel", pCancel->text());
            }));
  EXPECT_TRUE(bChecked);
}

TEST_F(Dialogs, ListsKeepItemsDataAndSelectionAsListControlsDo) {
  EXPECT_EQ(IDOK, Run([&](HWND hDlg) {
              PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
              HWND hList = GetDlgItem(hDlg, 1002);
              ASSERT_NE(nullptr, hList);
              EXPECT_EQ(1002, GetDlgCtrlID(hList));
              // Adding does not select, not even into an empty list.
              EXPECT_EQ(0, SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta")));
              EXPECT_EQ(1, SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha")));
              EXPECT_EQ(CB_ERR, SendMessageA(hList, CB_GETCURSEL, 0, 0));
              SendMessageA(hList, CB_SETITEMDATA, 1, 0x12345678);
              EXPECT_EQ(1, SendMessageA(hList, CB_SETCURSEL, 1, 0));
              EXPECT_EQ(0x12345678, SendMessageA(hList, CB_GETITEMDATA, 1, 0));
              // Index -1 searches from the start; the match ignores case, so ALPHA finds alpha at
              // 1.
              EXPECT_EQ(1, SendMessageA(hList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>("ALPHA")));
              // A sorted list places items in text order and keeps the selection.
              HWND hSorted = GetDlgItem(hDlg, 1004);
              SendMessageA(hSorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("800 by 600"));
              SendMessageA(hSorted, CB_SETCURSEL, 0, 0);
              // Text order compares characters, so '1' before '8' puts 1024 by 768 first and the
              // selection moves with 800 by 600 to index 1. The length, 11, counts no terminator.
              EXPECT_EQ(0, SendMessageA(hSorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1024 by 768")));
              EXPECT_EQ(1, SendMessageA(hSorted, CB_GETCURSEL, 0, 0));
              char szText[32] = "";
              EXPECT_EQ(11, SendMessageA(hSorted, CB_GETLBTEXTLEN, 0, 0));
              SendMessageA(hSorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szText));
              EXPECT_STREQ("1024 by 768", szText);
              SendMessageA(hSorted, CB_RESETCONTENT, 0, 0);
              EXPECT_EQ(0, SendMessageA(hSorted, CB_GETCOUNT, 0, 0));
              // Radio buttons and enabling.
              CheckRadioButton(hDlg, 1016, 1018, 1018);
              EXPECT_EQ(static_cast<UINT>(BST_CHECKED), IsDlgButtonChecked(hDlg, 1018));
              EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), IsDlgButtonChecked(hDlg, 1016));
              // EnableWindow returns whether the window was disabled before: FALSE the first time,
              // TRUE once it has been disabled.
              EXPECT_FALSE(EnableWindow(hList, FALSE));
              EXPECT_FALSE(IsWindowEnabled(hList));
              EXPECT_TRUE(EnableWindow(hList, TRUE));
            }));
}

}  // namespace
