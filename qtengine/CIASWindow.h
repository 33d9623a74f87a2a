// CIASWindow: the "Control Panel" window into which the main window moves its automation-system panel.
#pragma once

#include <QDialog>

#include "datatable/CQtDataTable.h"

class QCloseEvent;
class QMouseEvent;
class Ui_IASWindow;

// An empty frame of fixed size (1280 x 798), kept above other windows, with a close button as
// its only title-bar button. It is also a state table, which nobody uses: the main window uses
// it as a widget only. Every close (the close button, a right click, Escape, the main window)
// passes through closeEvent and emits dialogClosed once, on which the main window takes the
// panel back. It is centred on the screen at its first showing and comes back where it was (or
// where the trainee moved it) at every later one.
class CIASWindow : public QDialog, public CQtDataTable {
  Q_OBJECT

 public:
  CIASWindow();
  ~CIASWindow() override;

  Ui_IASWindow* ui;

 signals:
  void dialogClosed();

 public slots:
  // Escape (and any other rejection) closes the window like its close button, so that the
  // panel never stays behind in a hidden window.
  void reject() override;

 protected:
  // A right-button press closes the window, and opens no menu; other buttons are ignored.
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
