// Dialogs: modal dialogs from the program's dialog resources, with list, radio and push-button controls.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/Win32Core.h"
#include "platform/Win32Ui.h"
#include "platform/Win32Window.h"
#include "platform/Win32TestObservers.h"
#include "qt/NativeWindow.h"
#include "qt/WindowRegistry.h"
#include "ui/DialogTemplate.h"
#include "ui/ProgramResources.h"
#include "qt/WindowInternals.h"

namespace TolvekPlatform {

namespace {

struct SDialog;

// The Qt dialog: closing, Esc and Enter become WM_COMMAND messages of the dialog; only
// EndDialog ends it.
class CDialogWidget : public QDialog {
 public:
  HWND m_hDlg = nullptr;
  // Qt calls these for Esc and the default button. Instead of closing, they send IDCANCEL or IDOK
  // to the dialog procedure, which may then call EndDialog.
  void reject() override { SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
  void accept() override { SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

 protected:
  // Ignoring the event keeps the window open, and the close box becomes an IDCANCEL command.
  void closeEvent(QCloseEvent* pEvent) override {
    pEvent->ignore();
    reject();
  }
};

// bEnded and iResult are written by EndDialog and read by the loop in DialogBoxParamA. The two
// maps key a control's widget and its handle by dialog-item id.
struct SDialog {
  HWND hDlg = nullptr;
  DLGPROC pfnDialogProc = nullptr;
  std::unique_ptr<QDialog> pWidget;
  std::map<int, QWidget*> controls;  // by dialog-item id
  std::map<int, HWND> controlHandles;
  bool bEnded = false;
  INT_PTR iResult = 0;
};

std::map<HWND, SDialog*>& Dialogs() {
  static std::map<HWND, SDialog*> m;
  return m;
}
// A control's dialog and id.
std::map<HWND, std::pair<SDialog*, int>>& Controls() {
  static std::map<HWND, std::pair<SDialog*, int>> m;
  return m;
}

// When set, the modal loop calls it with the dialog handle each time the queue is empty, instead
// of waiting.
std::function<void(HWND)>& Driver() {
  static std::function<void(HWND)> f;
  return f;
}

SDialog* DialogOf(HWND hDlg) {
  auto it = Dialogs().find(hDlg);
  return it == Dialogs().end() ? nullptr : it->second;
}

// Two lookups: the handle gives the dialog and id, and the id gives the widget. Returns null for
// handles that are not dialog controls, including the dialog's own handle.
QWidget* ControlOf(HWND hWnd) {
  auto it = Controls().find(hWnd);
  if (it == Controls().end()) return nullptr;
  auto itControl = it->second.first->controls.find(it->second.second);
  return itControl == it->second.first->controls.end() ? nullptr : itControl->second;
}

// Once DestroyDialog has removed the dialog, messages still sent to its handle return 0.
LRESULT DialogWindowProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  SDialog* pDialog = DialogOf(hDlg);
  if (!pDialog || !pDialog->pfnDialogProc) return 0;
  return static_cast<LRESULT>(pDialog->pfnDialogProc(hDlg, uMsg, wParam, lParam));
}

// wParam is the item index for every message that takes one; messages not listed return 0.
LRESULT ComboMessage(QComboBox& combo, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const int iCount = combo.count();
  const int iIndex = static_cast<int>(wParam);
  switch (uMsg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const QString sText = QString::fromUtf8(lParam ? reinterpret_cast<const char*>(lParam) : "");
      int iAt = iCount;
      // An out-of-range index, such as -1, appends. CB_INSERTSTRING never sorts.
      if (uMsg == CB_INSERTSTRING && iIndex >= 0 && iIndex <= iCount) iAt = iIndex;
      if (uMsg == CB_ADDSTRING && combo.property("sorted").toBool()) {
        // Steps past every item that compares less or equal, ignoring case, so equal strings keep
        // the order they were added. With apple and Cherry in the box, banana gets 1 and APPLE
        // also gets 1.
        iAt = 0;
        while (iAt < iCount && QString::compare(combo.itemText(iAt), sText, Qt::CaseInsensitive) <= 0) ++iAt;
      }
      // Keeps the same item current: if item 2 is current and an item is inserted at 1, item 3
      // becomes current. An empty selection stays empty.
      const int iCurrent = combo.currentIndex();
      combo.insertItem(iAt, sText, QVariant(static_cast<qlonglong>(0)));
      // A new item is not selected by being added, not even into an empty list.
      combo.setCurrentIndex(iCurrent < 0 ? -1 : (iCurrent >= iAt ? iCurrent + 1 : iCurrent));
      return iAt;
    }
    case CB_DELETESTRING:
      if (iIndex < 0 || iIndex >= iCount) return CB_ERR;
      combo.removeItem(iIndex);
      return combo.count();
    case CB_GETCOUNT:
      return iCount;
    case CB_GETCURSEL:
      return combo.currentIndex() < 0 ? CB_ERR : combo.currentIndex();
    case CB_SETCURSEL:
      // An out-of-range index, such as -1, clears the selection and still returns CB_ERR.
      if (iIndex < 0 || iIndex >= iCount) {
        combo.setCurrentIndex(-1);
        return CB_ERR;
      }
      combo.setCurrentIndex(iIndex);
      return iIndex;
    case CB_GETLBTEXT: {
      if (iIndex < 0 || iIndex >= iCount || !lParam) return CB_ERR;
      const QByteArray text = combo.itemText(iIndex).toUtf8();
      // Copies the UTF-8 text and its terminating zero, so the buffer must hold CB_GETLBTEXTLEN
      // plus one bytes. The return value excludes the zero.
      std::memcpy(reinterpret_cast<char*>(lParam), text.constData(), static_cast<size_t>(text.size()) + 1);
      return text.size();
    }
    case CB_GETLBTEXTLEN:
      if (iIndex < 0 || iIndex >= iCount) return CB_ERR;
      return combo.itemText(iIndex).toUtf8().size();
    case CB_RESETCONTENT:
      combo.clear();
      return 0;
    case CB_GETITEMDATA:
      if (iIndex < 0 || iIndex >= iCount) return CB_ERR;
      return static_cast<LRESULT>(combo.itemData(iIndex).toLongLong());
    case CB_SETITEMDATA:
      if (iIndex < 0 || iIndex >= iCount) return CB_ERR;
      combo.setItemData(iIndex, QVariant(static_cast<qlonglong>(lParam)));
      return 0;
    case CB_FINDSTRINGEXACT: {
      const QString sText = QString::fromUtf8(lParam ? reinterpret_cast<const char*>(lParam) : "");
      // Starts after the wParam index, or at 0 when wParam is negative, and does not wrap: wParam
      // 2 searches from item 3 to the end.
      for (int i = iIndex < 0 ? 0 : iIndex + 1; i < iCount; ++i)
        if (QString::compare(combo.itemText(i), sText, Qt::CaseInsensitive) == 0) return i;
      return CB_ERR;
    }
  }
  return 0;
}

LRESULT ControlWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  QWidget* pControl = ControlOf(hWnd);
  if (auto* pCombo = qobject_cast<QComboBox*>(pControl)) return ComboMessage(*pCombo, uMsg, wParam, lParam);
  if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
    if (uMsg == BM_GETCHECK) return pButton->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    if (uMsg == BM_SETCHECK) {
      // Any value other than BST_CHECKED, such as BST_INDETERMINATE, unchecks the button.
      pButton->setChecked(wParam == BST_CHECKED);
      return 0;
    }
  }
  return 0;
}

// The record gets pfnProc as its window procedure and has no framework window or widget. Controls
// are WS_CHILD of the dialog; a dialog is WS_POPUP.
HWND RegisterHandle(WNDPROC pfnProc, HWND hOwner, HWND hParent, int iId) {
  auto pRecord = std::make_unique<SWindowRecord>();
  pRecord->pfnWndProc = pfnProc;
  pRecord->hOwner = hOwner;
  pRecord->hParent = hParent;
  pRecord->lId = iId;
  pRecord->dwStyle = hParent ? WS_CHILD : WS_POPUP;
  return RegisterWindowRecord(std::move(pRecord));
}

// Builds the dialog, its handle and its controls' handles, and wires the user's actions to
// the messages the dialog procedure expects.
std::unique_ptr<SDialog> CreateDialogOf(UINT uId, HWND hOwner, DLGPROC pfnDialogProc) {
  SDialogResource dialog;
  if (!FindDialogTemplate(uId, dialog)) return nullptr;
  auto pWidget = std::make_unique<CDialogWidget>();
  BuildDialogFromTemplate(dialog, pWidget.get());
  auto pDialog = std::make_unique<SDialog>();
  pDialog->pfnDialogProc = pfnDialogProc;
  pDialog->hDlg = RegisterHandle(DialogWindowProc, hOwner, nullptr, 0);
  Dialogs()[pDialog->hDlg] = pDialog.get();
  const HWND hDlg = pDialog->hDlg;
  pWidget->m_hDlg = hDlg;
  // findChildren searches the whole widget tree, so controls inside group boxes are found. Only
  // widgets carrying controlId get handles, so labels and group boxes get none.
  for (QWidget* pChild : pWidget->findChildren<QWidget*>()) {
    const QVariant id = pChild->property("controlId");
    if (!id.isValid()) continue;
    const int iId = id.toInt();
    const HWND hControl = RegisterHandle(ControlWindowProc, nullptr, hDlg, iId);
    pDialog->controls[iId] = pChild;
    pDialog->controlHandles[iId] = hControl;
    Controls()[hControl] = {pDialog.get(), iId};
    if (auto* pCombo = qobject_cast<QComboBox*>(pChild)) {
      // activated fires only on the user's choice, so CB_SETCURSEL raises no CBN_SELCHANGE. The
      // lambdas capture the handles and id, not the dialog.
      QObject::connect(pCombo, QOverload<int>::of(&QComboBox::activated), [hDlg, hControl, iId](int) {
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hControl));
      });
    } else if (auto* pButton = qobject_cast<QAbstractButton*>(pChild)) {
      // setChecked does not emit clicked, so BM_SETCHECK and CheckRadioButton send no BN_CLICKED.
      QObject::connect(pButton, &QAbstractButton::clicked, [hDlg, hControl, iId](bool) {
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED), reinterpret_cast<LPARAM>(hControl));
      });
    }
  }
  pDialog->pWidget = std::move(pWidget);
  return pDialog;
}

// Only hides the widget; the widget is destroyed when the caller releases the SDialog.
void DestroyDialog(SDialog* pDialog) {
  for (auto& entry : pDialog->controlHandles) {
    Controls().erase(entry.second);
    UnregisterWindowRecord(entry.second);
  }
  Dialogs().erase(pDialog->hDlg);
  UnregisterWindowRecord(pDialog->hDlg);
  pDialog->pWidget->hide();
}

bool IsAutoPolicy() {
  // Read again on every idle pass; only the exact value auto turns the policy on.
  const char* szPolicy = std::getenv("TOLVEK_MESSAGEBOX");
  return szPolicy && std::string(szPolicy) == "auto";
}

}  // namespace

}  // namespace TolvekPlatform

using namespace TolvekPlatform;

void PlatformSetDialogDriver(std::function<void(HWND hDlg)> driver) { Driver() = std::move(driver); }

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  if (!IS_INTRESOURCE(lpTemplateName) || !lpDialogFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::unique_ptr<SDialog> pDialog = CreateDialogOf(LOWORD(lpTemplateName), hWndParent, lpDialogFunc);
  if (!pDialog) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  const HWND hDlg = pDialog->hDlg;
  QDialog* pWidget = pDialog->pWidget.get();
  pWidget->setWindowModality(Qt::ApplicationModal);
  // winId creates the native window, so windowHandle is non-null before the transient parent is
  // set.
  pWidget->winId();
  // An owner without a framework window, such as another dialog, gets no transient parent.
  if (QWindow* pOwner = hWndParent ? NativeWindowOf(hWndParent) : nullptr)
    pWidget->windowHandle()->setTransientParent(pOwner);

  // Sent before show, so the dialog procedure fills its controls while the dialog is still hidden.
  SendMessageA(hDlg, WM_INITDIALOG, 0, dwInitParam);
  pWidget->show();

  bool bQuit = false;
  WPARAM uQuitCode = 0;
  // Dispatches messages for every window, not only the dialog's, until EndDialog sets bEnded.
  while (!pDialog->bEnded) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The program is ending: the dialog ends as cancelled and the quit goes on to the
        // outer loop.
        bQuit = true;
        uQuitCode = msg.wParam;
        pDialog->iResult = IDCANCEL;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    // Runs only when the queue is empty. A driver comes first, then the automatic policy;
    // otherwise the loop sleeps until a message arrives.
    if (Driver()) {
      Driver()(hDlg);
    } else if (IsAutoPolicy()) {
      OutputDebugStringA("Dialog answered with Cancel by the automatic policy.\n");
      EndDialog(hDlg, IDCANCEL);
    } else {
      WaitMessage();
    }
  }
  const INT_PTR iResult = pDialog->iResult;
  DestroyDialog(pDialog.get());
  pDialog.reset();
  // Posted again only after the dialog is gone, so the outer loop gets WM_QUIT with the same code.
  if (bQuit) PostQuitMessage(static_cast<int>(uQuitCode));
  return iResult;
}

// Only records the result; the loop ends at its next check of bEnded, and a second call before
// that overwrites the result.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  SDialog* pDialog = DialogOf(hDlg);
  if (!pDialog) return FALSE;
  pDialog->bEnded = true;
  pDialog->iResult = nResult;
  return TRUE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  SDialog* pDialog = DialogOf(hDlg);
  if (!pDialog) return nullptr;
  auto it = pDialog->controlHandles.find(nIDDlgItem);
  return it == pDialog->controlHandles.end() ? nullptr : it->second;
}

int GetDlgCtrlID(HWND hWnd) {
  auto it = Controls().find(hWnd);
  return it == Controls().end() ? 0 : it->second.second;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!DialogOf(hDlg)) return FALSE;
  // The range is inclusive, and ids that are missing or not buttons are skipped. An nIDCheckButton
  // outside the range leaves every button in the range unchecked.
  for (int i = nIDFirstButton; i <= nIDLastButton; ++i)
    if (HWND hButton = GetDlgItem(hDlg, i)) {
      auto* pButton = qobject_cast<QAbstractButton*>(ControlOf(hButton));
      if (!pButton) continue;
      // Radio buttons of one group uncheck each other only when one is checked.
      const bool bExclusive = pButton->autoExclusive();
      // An auto-exclusive button refuses setChecked(false) while it is the checked one in its
      // group, so exclusivity is switched off around the change.
      pButton->setAutoExclusive(false);
      pButton->setChecked(i == nIDCheckButton);
      pButton->setAutoExclusive(bExclusive);
    }
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND hButton = GetDlgItem(hDlg, nIDButton);
  return hButton ? static_cast<UINT>(SendMessageA(hButton, BM_GETCHECK, 0, 0)) : 0;
}

// Returns whether the window was disabled before. It tries a dialog control first, then a dialog,
// then a framework window's style.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  QWidget* pWidget = ControlOf(hWnd);
  if (!pWidget)
    if (SDialog* pDialog = DialogOf(hWnd)) pWidget = pDialog->pWidget.get();
  if (pWidget) {
    const BOOL bWasDisabled = pWidget->isEnabled() ? FALSE : TRUE;
    pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
  }
  // A framework window keeps the state in its style.
  if (!TolvekPlatform::IsLiveWindow(hWnd)) return FALSE;
  const LONG lStyle = GetWindowLongA(hWnd, GWL_STYLE);
  const BOOL bWasDisabled = (lStyle & WS_DISABLED) ? TRUE : FALSE;
  SetWindowLongA(
      hWnd, GWL_STYLE,
      bEnable ? (lStyle & ~static_cast<LONG>(WS_DISABLED)) : (lStyle | static_cast<LONG>(WS_DISABLED)));
  return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  // isEnabled is also false while an ancestor is disabled, so a control of a disabled dialog
  // reports FALSE.
  if (QWidget* pWidget = ControlOf(hWnd)) return pWidget->isEnabled() ? TRUE : FALSE;
  if (SDialog* pDialog = DialogOf(hWnd)) return pDialog->pWidget->isEnabled() ? TRUE : FALSE;
  if (!TolvekPlatform::IsLiveWindow(hWnd)) return FALSE;
  return (GetWindowLongA(hWnd, GWL_STYLE) & WS_DISABLED) ? FALSE : TRUE;
}
