// Message boxes: a modal QMessageBox, or an immediate answer recorded by the test policy.
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PlatformMessageBox.h"
#include "platform/PlatformTestHooks.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "DialogWindow.h"
#include "NativeWindow.h"
#include "WindowRegistry.h"

namespace {

std::mutex g_recordMutex;
std::vector<SRecordedMessageBox> g_recorded;
int g_iForcedAnswer = 0;

// The buttons of a box type, in order, as answer codes.
std::vector<int> ButtonsOf(UINT uType) {
  switch (uType & 0x0F) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

int DefaultAnswer(UINT uType) {
  std::vector<int> buttons = ButtonsOf(uType);
  size_t index = (uType >> 8) & 0x0F;  // MB_DEFBUTTON1..3
  return index < buttons.size() ? buttons[index] : buttons[0];
}

std::string EscapeLineFeeds(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// The debug output shows the text with its line breaks, as the box shows it; the log file keeps
// one line per box, with the line breaks written as "\n".
void LogBox(const std::string& sCaption, const std::string& sText) {
  std::string sShown;
  for (char c : sText)
    if (c != '\r') sShown += c;
  if (sShown.empty() || sShown.back() != '\n') sShown += '\n';
  OutputDebugStringA(("[MessageBox] " + sCaption + "\n" + sShown).c_str());
  const std::string line = sCaption + "\t" + EscapeLineFeeds(sText) + "\n";
  if (const char* logPath = std::getenv("TOLVEK_MESSAGEBOX_LOG")) {
    if (FILE* f = std::fopen(logPath, "a")) {
      std::fputs(line.c_str(), f);
      std::fclose(f);
    }
  }
}

QMessageBox::StandardButton QtButtonOf(int iAnswer) {
  switch (iAnswer) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::NoButton;
  }
}

// Shows the box and runs the thread's messages until it is answered, as a modal box's loop
// does: timers with procedures, posted and sent messages of the other windows go on. While it is
// up the box is a window of the dialog class titled with its caption, which WM_CLOSE closes.
void RunBoxLoop(QMessageBox& box, HWND hOwner, const std::string& sCaption) {
  const HWND hBox = TolvekPlatform::RegisterDialogWindow(hOwner, sCaption, &box);
  bool bFinished = false;
  QObject::connect(&box, &QDialog::finished, [&bFinished](int) { bFinished = true; });
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  // When the program ends meanwhile, the box goes and the quit goes on to the outer loop.
  if (!TolvekPlatform::RunModalLoop(bFinished, true)) box.done(0);
  TolvekPlatform::UnregisterWindowRecord(hBox);
}

int ShowModalBox(HWND hOwner, const std::string& sCaption, const std::string& sText, UINT uType) {
  if (!QApplication::instance()) return DefaultAnswer(uType);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (uType & 0xF0) {
    case MB_ICONHAND:
      icon = QMessageBox::Critical;
      break;
    case MB_ICONQUESTION:
      icon = QMessageBox::Question;
      break;
    case MB_ICONEXCLAMATION:
      icon = QMessageBox::Warning;
      break;
    case MB_ICONASTERISK:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox box(icon, QString::fromUtf8(sCaption.c_str()), QString::fromUtf8(sText.c_str()));
  const std::vector<int> buttons = ButtonsOf(uType);
  for (int id : buttons) box.addButton(QtButtonOf(id));
  box.setDefaultButton(QtButtonOf(DefaultAnswer(uType)));
  if (uType & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The owner window stays beneath its box.
  if (QWindow* owner = TolvekPlatform::NativeWindowOf(hOwner)) {
    box.winId();
    if (box.windowHandle()) box.windowHandle()->setTransientParent(owner);
  }
  RunBoxLoop(box, hOwner, sCaption);
  QAbstractButton* clicked = box.clickedButton();
  for (int id : buttons)
    if (clicked == box.button(QtButtonOf(id))) return id;
  // Closed without a button: Cancel when the box has one, as Windows answers Escape.
  for (int id : buttons)
    if (id == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 ? buttons[0] : DefaultAnswer(uType);
}

// Logs the box; under the "auto" policy records and answers it, else lets show draw it.
template <class FShow>
int AnswerOrShow(const std::string& sText, const std::string& sCaption, UINT uType, FShow show) {
  LogBox(sCaption, sText);
  const char* policy = std::getenv("TOLVEK_MESSAGEBOX");
  if (policy && std::string(policy) == "auto") {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    // A forced answer the box has no button for cannot be given: the default button answers.
    const std::vector<int> buttons = ButtonsOf(uType);
    const bool bForcedFits = std::find(buttons.begin(), buttons.end(), g_iForcedAnswer) != buttons.end();
    int iAnswer = bForcedFits ? g_iForcedAnswer : DefaultAnswer(uType);
    g_recorded.push_back(SRecordedMessageBox{sCaption, sText, uType, iAnswer});
    return iAnswer;
  }
  return show();
}

int MessageBoxUtf8(HWND hOwner, const std::string& sText, const std::string& sCaption, UINT uType) {
  return AnswerOrShow(sText, sCaption, uType, [&] { return ShowModalBox(hOwner, sCaption, sText, uType); });
}

}  // namespace

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  // Captions of the original default to "Error" when none is given.
  return MessageBoxUtf8(hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType);
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return MessageBoxUtf8(hWnd, PlatformWideToUtf8(lpText),
                        lpCaption ? PlatformWideToUtf8(lpCaption) : std::string("Error"), uType);
}

int PlatformMessageBoxShownBy(LPCSTR lpText, LPCSTR lpCaption, UINT uType, PFN_SHOWMESSAGEBOX pfnShow,
                              void* pContext) {
  return AnswerOrShow(lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType,
                      [&] { return pfnShow ? pfnShow(pContext) : DefaultAnswer(uType); });
}

std::vector<SRecordedMessageBox> PlatformRecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  return g_recorded;
}

void PlatformClearRecordedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  g_recorded.clear();
}

void PlatformSetMessageBoxAnswer(int iAnswer) {
  std::lock_guard<std::mutex> lock(g_recordMutex);
  g_iForcedAnswer = iAnswer;
}
