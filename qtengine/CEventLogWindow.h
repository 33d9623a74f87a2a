// CEventLogWindow: the "Event Log" dialog, a second view of the alarm system's event log.
#pragma once

#include <QDialog>

class Ui_EventLogWindow;

// Provides the two-column table "QDTableWidget_Log" (time, event) that the alarm system finds by
// name and fills beside the main window's log table. Close (or the window's close button)
// hides the dialog; only the alarm system clears the table.
class CEventLogWindow : public QDialog {
 public:
  CEventLogWindow();
  ~CEventLogWindow() override;

  Ui_EventLogWindow* ui;
};
