// CMainWindowWidgets: binds the main window's plain input widgets to states and shows state values on them.
#pragma once

#include <string>
#include <unordered_map>

#include "datatable/DataTableSeams.h"

class MainWindow;
class QWidget;

// The state table's widget side for the main window. Binding walks the window's widget tree
// once: every push-button, check box, dial and slider whose object name begins with "_" is bound
// to the state named by the rest of its object name. The state takes the widget's value (checked
// as 1, a dial's or slider's position), push-buttons join the table's buttons and sliders its
// sliders, and the widget's user actions are connected to the main window's state slots. A
// refresh sets every widget bound to the name: checked when the value is not 0, a dial or slider
// moved to it.
class CMainWindowWidgets : public IDataTableWidgets {
 public:
  explicit CMainWindowWidgets(MainWindow* pMainWindow);

  void BindWidgets() override;
  void RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                    bool bForce) override;
  void BlinkLeds(double dSelector, bool bPhase) override;

  // The widget bound under the kind prefix ("BUTT_", "CBOX_", "DIAL_", "SLID_") and name, or null.
  QWidget* BoundWidget(const std::string& sKey) const;

 private:
  MainWindow* m_pMainWindow;
  std::unordered_map<std::string, QWidget*> m_mapWidgets;
};
