// CMainWindowMessages: the 2D engine's message boxes, owned by its main window.
#pragma once

#include <string>

#include <QMessageBox>
#include <QString>

#include "datatable/DataTableSeams.h"

class QWidget;

// The state table's warnings (a name not found, a 2D button lock timed out, a set-up file that
// cannot be read or written) and the main window's own boxes are shown with the main window as
// parent, so that they stand over it and block it alone, not the host's 3D view. Like every box
// of the program they are logged and, under the test policy, answered and recorded at once.
class CMainWindowMessages : public IDataTableMessages {
 public:
  explicit CMainWindowMessages(QWidget* pOwner) : m_pOwner(pOwner) {}

  // A warning with one button: Ignore, or OK.
  void ShowWarning(const std::string& sTitle, const std::string& sText, EDataTableBoxButton eButton) override;

  // A box with one button over the owner, returning when it is closed.
  static void Show(QWidget* pOwner, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText,
                   QMessageBox::StandardButton eButton);

 private:
  QWidget* m_pOwner;
};
