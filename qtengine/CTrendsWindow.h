// CTrendsWindow: the "Trends" dialog with its Time/Event table.
#pragma once

#include <QDialog>

class Ui_TrendsWindow;

// A two-column table under the title "Trends"; nothing in the system writes rows into it.
// Close hides the dialog. The loops' trend plots themselves live on the loop set-up panel.
class CTrendsWindow : public QDialog {
 public:
  CTrendsWindow();
  ~CTrendsWindow() override;

  Ui_TrendsWindow* ui;
};
