// Common file dialogs: Qt's file dialog behind GetOpenFileNameA and GetSaveFileNameA, with the hook.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QObject>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/PlatformDialogTestHooks.h"
#include "platform/Win32CommonDialogs.h"
#include "platform/Win32Core.h"
#include "platform/Win32System.h"
#include "platform/Win32Window.h"
#include "qt/DialogWindow.h"
#include "qt/NativeWindow.h"
#include "qt/WindowRegistry.h"

namespace TolvekPlatform {
namespace {

// Guards g_sForcedAnswer and g_recordedFileDialogs. g_dwExtendedError is written without it.
std::mutex g_fileDialogMutex;
// Set by PlatformSetFileDialogAnswer. While it is not empty, PolicyAnswer returns it ahead of
// anything in the environment.
std::string g_sForcedAnswer;
// Each dialog the policy answered, appended in call order until PlatformClearRecordedFileDialogs
// empties it.
std::vector<SRecordedFileDialog> g_recordedFileDialogs;
// RunFileDialog sets this to 0 at the start of each call. It becomes CDERR_STRUCTSIZE for a
// rejected record, or FNERR_BUFFERTOOSMALL when the chosen path does not fit.
DWORD g_dwExtendedError = 0;

struct SFilterEntry {
  std::string sDescription;
  std::string sPattern;
};

// Description and pattern pairs up to the empty text that ends the list.
std::vector<SFilterEntry> ReadFilter(LPCSTR szFilter) {
  std::vector<SFilterEntry> entries;
  if (!szFilter) return entries;
  // Each step reads two zero-terminated texts in a row. For "Text\0*.txt\0\0", the description is
  // "Text" and p moves 5 bytes to "*.txt". The pattern is read and p moves 6 bytes onto the final
  // zero, which ends the loop with one entry.
  for (const char* p = szFilter; *p;) {
    SFilterEntry entry;
    entry.sDescription = p;
    p += entry.sDescription.size() + 1;
    // A description with the terminating empty text right after it has no pattern, so it is
    // dropped instead of added.
    if (!*p) break;
    entry.sPattern = p;
    p += entry.sPattern.size() + 1;
    entries.push_back(entry);
  }
  return entries;
}

// The answer of the test policy, empty when the dialog is to be shown.
std::string PolicyAnswer() {
  {
    std::lock_guard<std::mutex> lock(g_fileDialogMutex);
    // Only the forced answer is read under the lock. The environment lookups below run outside it.
    if (!g_sForcedAnswer.empty()) return g_sForcedAnswer;
  }
  // A TOLVEK_FILEDIALOG that is set but empty counts as unset.
  if (const char* szAnswer = std::getenv("TOLVEK_FILEDIALOG"))
    if (*szAnswer) return szAnswer;
  const char* szPolicy = std::getenv("TOLVEK_MESSAGEBOX");
  // With no explicit answer, the "auto" message-box policy cancels every file dialog rather than
  // showing one.
  if (szPolicy && std::string(szPolicy) == "auto") return "cancel";
  return "";
}

// The file part of a path after its last separator.
size_t FileNameOffset(const std::string& sPath) {
  // Either separator counts. In "C:\a/b.txt" the last one is at 4, so the name starts at 5. A path
  // with no separator starts its name at 0.
  const size_t i = sPath.find_last_of("/\\");
  return i == std::string::npos ? 0 : i + 1;
}

// A name typed without an extension gets the default one.
std::string WithDefaultExtension(const std::string& sPath, LPCSTR szDefExt) {
  if (!szDefExt || !*szDefExt) return sPath;
  const size_t iName = FileNameOffset(sPath);
  // Only a dot inside the file name counts. "dir.v2\save" still gets the extension, for example
  // "dir.v2\save.sav", while "save.dat" is left as it is.
  if (sPath.find('.', iName) != std::string::npos) return sPath;
  return sPath + "." + szDefExt;
}

// Puts the chosen path into the caller's record; false when it does not fit.
bool ReturnPath(LPOPENFILENAMEA pOfn, const std::string& sPath) {
  // The needed size includes the terminating zero, so a 10-character path needs an nMaxFile of at
  // least 11.
  if (sPath.size() + 1 > pOfn->nMaxFile) {
    g_dwExtendedError = FNERR_BUFFERTOOSMALL;
    // As on Windows, the first two bytes tell the size the buffer needs.
    if (pOfn->nMaxFile >= 2) {
      // The size is cut to a WORD, so it only holds the true size for paths shorter than 65535
      // characters.
      const WORD wNeeded = static_cast<WORD>(sPath.size() + 1);
      std::memcpy(pOfn->lpstrFile, &wNeeded, sizeof wNeeded);
    }
    return false;
  }
  // Copies the path together with its terminating zero.
  std::memcpy(pOfn->lpstrFile, sPath.c_str(), sPath.size() + 1);
  const size_t iName = FileNameOffset(sPath);
  pOfn->nFileOffset = static_cast<WORD>(iName);
  // The last dot of the whole path is used. A dot that lies before the name, inside a directory,
  // is treated as no extension.
  const size_t iDot = sPath.find_last_of('.');
  // For "C:\d\a.txt", nFileOffset is 5 and nFileExtension is 7, just past the dot. A name without
  // a dot points nFileExtension at the terminating zero.
  pOfn->nFileExtension =
      static_cast<WORD>(iDot == std::string::npos || iDot < iName ? sPath.size() : iDot + 1);
  if (pOfn->lpstrFileTitle && pOfn->nMaxFileTitle > 0) {
    const std::string sTitle = sPath.substr(iName);
    // The title is cut to nMaxFileTitle - 1 characters so the zero always fits.
    const size_t n = std::min(sTitle.size(), static_cast<size_t>(pOfn->nMaxFileTitle - 1));
    std::memcpy(pOfn->lpstrFileTitle, sTitle.data(), n);
    pOfn->lpstrFileTitle[n] = '\0';
  }
  return true;
}

void CallHook(LPOPENFILENAMEA pOfn, HWND hHook, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The hook runs only when OFN_ENABLEHOOK is set and a hook procedure is given. Otherwise every
  // notification is dropped.
  if ((pOfn->Flags & OFN_ENABLEHOOK) && pOfn->lpfnHook) pOfn->lpfnHook(hHook, uMsg, wParam, lParam);
}

// The hook window's own procedure answers 0 to every message.
LRESULT HookWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The dialog's handle (a top-level window owned by the caller's owner) and its hook window.
struct SDialogHandles {
  HWND hDlg = nullptr;
  HWND hHook = nullptr;
  // The dialog window is registered first so the hook window can name it as parent. The destructor
  // removes them in the reverse order.
  SDialogHandles(HWND hOwner, const std::string& sTitle) {
    hDlg = RegisterDialogWindow(hOwner, sTitle, nullptr);
    // The hook window is a child of hDlg on the calling thread. Its handle is the one every
    // CallHook passes to the hook.
    auto pHook = std::make_unique<SWindowRecord>();
    pHook->pfnWndProc = HookWindowProc;
    pHook->hParent = hDlg;
    pHook->dwStyle = WS_CHILD;
    pHook->dwThreadId = GetCurrentThreadId();
    hHook = RegisterWindowRecord(std::move(pHook));
  }
  ~SDialogHandles() {
    UnregisterWindowRecord(hHook);
    UnregisterWindowRecord(hDlg);
  }
  SDialogHandles(const SDialogHandles&) = delete;
  SDialogHandles& operator=(const SDialogHandles&) = delete;
};

// Hands the dialog's repaints to the hook.
class CPaintToHook : public QObject {
 public:
  CPaintToHook(LPOPENFILENAMEA pOfn, HWND hHook) : m_pOfn(pOfn), m_hHook(hHook) {}
  bool eventFilter(QObject* pObject, QEvent* pEvent) override {
    if (pEvent->type() == QEvent::Paint) CallHook(m_pOfn, m_hHook, WM_PAINT, 0, 0);
    // The paint event is only reported to the hook and then handed on unchanged.
    return QObject::eventFilter(pObject, pEvent);
  }

 private:
  LPOPENFILENAMEA m_pOfn;
  HWND m_hHook;
};

// The dialog drawn by Qt; the chosen path, or empty when cancelled.
std::string ShowFileDialog(LPOPENFILENAMEA pOfn, bool bSave, const std::vector<SFilterEntry>& filter,
                           const SDialogHandles& handles) {
  QFileDialog dialog;
  // Qt's own widget dialog is used, so &dialog is the QWidget stored in the dialog's window record
  // below.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(
      QString::fromUtf8(pOfn->lpstrTitle ? pOfn->lpstrTitle : (bSave ? "Save As" : "Open")));
  QStringList nameFilters;
  for (const SFilterEntry& entry : filter) {
    // Qt reads the patterns from the parentheses at the end; a description that already ends with
    // them (as "Setup File (*.ssi)" does) is shown as it stands.
    const QString sPatterns = QString::fromUtf8(entry.sPattern.c_str()).replace(';', ' ');
    const QString sDescription = QString::fromUtf8(entry.sDescription.c_str());
    // Patterns joined by ';' become space-separated. "*.a;*.b" with the description "Data" becomes
    // "Data (*.a *.b)".
    nameFilters << (sDescription.endsWith("(" + sPatterns + ")") ? sDescription
                                                                 : sDescription + " (" + sPatterns + ")");
  }
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    // nFilterIndex counts from 1, and 0 falls back to the first filter. An index past the end
    // leaves Qt's own choice in place.
    const int iIndex = pOfn->nFilterIndex >= 1 ? static_cast<int>(pOfn->nFilterIndex) - 1 : 0;
    if (iIndex < nameFilters.size()) dialog.selectNameFilter(nameFilters[iIndex]);
  }
  if (pOfn->lpstrInitialDir && *pOfn->lpstrInitialDir)
    dialog.setDirectory(QDir::current().absoluteFilePath(
        QString::fromUtf8(PlatformResolvePath(pOfn->lpstrInitialDir).c_str())));
  // Text already in lpstrFile is offered as the preselected name.
  if (pOfn->lpstrFile[0]) dialog.selectFile(QString::fromUtf8(pOfn->lpstrFile));
  dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog, or an open dialog without OFN_FILEMUSTEXIST, accepts any name.
  dialog.setFileMode(bSave || !(pOfn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                                 : QFileDialog::ExistingFile);
  if (!(pOfn->Flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (pOfn->lpstrDefExt) dialog.setDefaultSuffix(QString::fromUtf8(pOfn->lpstrDefExt));
  dialog.resize(dialog.sizeHint());
  dialog.setWindowModality(Qt::ApplicationModal);
  // Creates the native window now, so windowHandle() below is not null.
  dialog.winId();
  if (QWindow* pOwner = NativeWindowOf(pOfn->hwndOwner)) dialog.windowHandle()->setTransientParent(pOwner);
  // While it is shown, the dialog's handle resolves to the widget. The pointer is cleared again
  // before the widget goes out of scope.
  if (SWindowRecord* r = FindWindowRecord(handles.hDlg)) r->pWidget = &dialog;

  // The hook may place the dialog before it is shown.
  CallHook(pOfn, handles.hHook, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(pOfn));
  // A copy of the handle, so the lambdas below capture it by value.
  const HWND hHook = handles.hHook;
  QObject::connect(&dialog, &QFileDialog::currentChanged,
                   [pOfn, hHook](const QString&) { CallHook(pOfn, hHook, WM_NOTIFY, 0, 0); });
  QObject::connect(&dialog, &QFileDialog::directoryEntered,
                   [pOfn, hHook](const QString&) { CallHook(pOfn, hHook, WM_NOTIFY, 0, 0); });
  CPaintToHook paintToHook(pOfn, hHook);
  dialog.installEventFilter(&paintToHook);

  bool bDone = false;
  // finished fires on accept and on reject alike, and ends RunModalLoop's wait.
  QObject::connect(&dialog, &QDialog::finished, [&bDone](int) { bDone = true; });
  dialog.show();
  // When the loop ends without the dialog finishing, the dialog is rejected so the result check
  // below reads it as cancelled.
  if (!RunModalLoop(bDone, true)) dialog.reject();
  dialog.removeEventFilter(&paintToHook);
  if (SWindowRecord* r = FindWindowRecord(handles.hDlg)) r->pWidget = nullptr;
  // Cancelling, or accepting with nothing selected, gives empty text, which RunFileDialog reports
  // as FALSE with no extended error.
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return QDir::toNativeSeparators(dialog.selectedFiles().front()).toUtf8().toStdString();
}

BOOL RunFileDialog(LPOPENFILENAMEA pOfn, bool bSave) {
  g_dwExtendedError = 0;
  // A null record, a wrong size, a null buffer or a zero-length buffer all fail with
  // CDERR_STRUCTSIZE before any window exists.
  if (!pOfn || pOfn->lStructSize != sizeof(OPENFILENAMEA) || !pOfn->lpstrFile || pOfn->nMaxFile == 0) {
    g_dwExtendedError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  const std::vector<SFilterEntry> filter = ReadFilter(pOfn->lpstrFilter);
  const std::string sTitle = pOfn->lpstrTitle ? pOfn->lpstrTitle : (bSave ? "Save As" : "Open");
  // Both windows exist for the whole call, whether answered by the policy or shown, and are
  // removed when it returns.
  const SDialogHandles handles(pOfn->hwndOwner, sTitle);

  std::string sPath;
  const std::string sAnswer = PolicyAnswer();
  if (!sAnswer.empty()) {
    SRecordedFileDialog record;
    record.bSave = bSave;
    record.hOwner = pOfn->hwndOwner;
    record.sTitle = sTitle;
    for (const SFilterEntry& entry : filter)
      record.sFilter += (record.sFilter.empty() ? "" : "|") + entry.sDescription + "|" + entry.sPattern;
    record.sInitialDir = pOfn->lpstrInitialDir ? pOfn->lpstrInitialDir : "";
    record.sDefExt = pOfn->lpstrDefExt ? pOfn->lpstrDefExt : "";
    record.dwFlags = pOfn->Flags;
    record.sAnswer = sAnswer;
    {
      std::lock_guard<std::mutex> lock(g_fileDialogMutex);
      g_recordedFileDialogs.push_back(record);
    }
    OutputDebugStringA(("[FileDialog] " + sTitle + "\t" + sAnswer + "\n").c_str());
    // The dialog comes up, the user moves once, and everything waiting meanwhile is handled.
    CallHook(pOfn, handles.hHook, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(pOfn));
    CallHook(pOfn, handles.hHook, WM_NOTIFY, 0, 0);
    const bool bDone = false;
    // If the loop ends early, the call fails before any path is written to the caller's buffer.
    if (!RunModalLoop(bDone, false)) return FALSE;
    // "cancel" leaves sPath empty, so the call returns FALSE. Any other answer is the path itself,
    // with lpstrDefExt added when its name has no dot.
    if (sAnswer != "cancel") sPath = WithDefaultExtension(sAnswer, pOfn->lpstrDefExt);
  } else if (QCoreApplication::instance()) {
    sPath = ShowFileDialog(pOfn, bSave, filter, handles);
  }
  // A cancelled dialog returns FALSE with g_dwExtendedError left at 0.
  if (sPath.empty()) return FALSE;
  return ReturnPath(pOfn, sPath) ? TRUE : FALSE;
}

}  // namespace
}  // namespace TolvekPlatform

using namespace TolvekPlatform;

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, true); }

// An empty answer makes PolicyAnswer consult the environment again.
void PlatformSetFileDialogAnswer(const std::string& sAnswer) {
  std::lock_guard<std::mutex> lock(g_fileDialogMutex);
  g_sForcedAnswer = sAnswer;
}

std::vector<SRecordedFileDialog> PlatformRecordedFileDialogs() {
  std::lock_guard<std::mutex> lock(g_fileDialogMutex);
  // Returns a copy taken under the lock.
  return g_recordedFileDialogs;
}

void PlatformClearRecordedFileDialogs() {
  std::lock_guard<std::mutex> lock(g_fileDialogMutex);
  g_recordedFileDialogs.clear();
}
