// CMainWindowMessages: message boxes with the main window as parent, through the platform's box policy.
#include "qtengine/CMainWindowMessages.h"

#include <QWidget>

#include "platform/PlatformMessageBox.h"
#include "platform/Windows.h"
#include "datatable/DataTableQtText.h"

namespace {

// The box's arguments travel to DrawBox through a void pointer. The request lives on Show's stack,
// so it is valid only while PlatformMessageBoxShownBy runs.
struct SBoxRequest {
  QWidget* pOwner;
  QMessageBox::Icon eIcon;
  QString sTitle;
  QString sText;
  QMessageBox::StandardButton eButton;
};

int DrawBox(void* pContext) {
  auto* pRequest = static_cast<SBoxRequest*>(pContext);
  // exec blocks until the box is closed.
  QMessageBox box(pRequest->eIcon, pRequest->sTitle, pRequest->sText, pRequest->eButton, pRequest->pOwner);
  box.exec();
  // Whichever way the box closes, whether by Ok, Ignore or its close button, the answer is IDOK.
  return IDOK;  // its one button, or its closing: the same
}

// The recorded box's kind: its icon with the one button.
UINT RecordedType(QMessageBox::Icon eIcon) {
  // NoIcon, and any icon not listed, records a plain MB_OK.
  switch (eIcon) {
    case QMessageBox::Warning:
      return MB_OK | MB_ICONWARNING;
    case QMessageBox::Question:
      return MB_OK | MB_ICONQUESTION;
    case QMessageBox::Critical:
      return MB_OK | MB_ICONERROR;
    case QMessageBox::Information:
      return MB_OK | MB_ICONINFORMATION;
    default:
      return MB_OK;
  }
}

}  // namespace

void CMainWindowMessages::Show(QWidget* pOwner, QMessageBox::Icon eIcon, const QString& sTitle,
                               const QString& sText, QMessageBox::StandardButton eButton) {
  SBoxRequest request{pOwner, eIcon, sTitle, sText, eButton};
  // The toUtf8 temporaries live until the end of this full expression, so their pointers stay
  // valid for the whole call.
  PlatformMessageBoxShownBy(sText.toUtf8().constData(), sTitle.toUtf8().constData(), RecordedType(eIcon),
                            DrawBox, &request);
}

void CMainWindowMessages::ShowWarning(const std::string& sTitle, const std::string& sText,
                                      EDataTableBoxButton eButton) {
  // DATATABLE_BOX_IGNORE gives an Ignore button; any other value gives Ok.
  Show(m_pOwner, QMessageBox::Warning, DataTableText::ToQString(sTitle), DataTableText::ToQString(sText),
       eButton == DATATABLE_BOX_IGNORE ? QMessageBox::Ignore : QMessageBox::Ok);
}
