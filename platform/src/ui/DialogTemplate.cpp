// A registered dialog resource built into a Qt dialog: title, font, size, laid-out controls.
#include "ui/DialogTemplate.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace TolvekPlatform {

namespace {

// Dialog units of the 8-point dialog font at 96 dots per inch: a quarter of its average
// character width (6 pixels) across, an eighth of its height (13 pixels) down. Other sizes
// scale with the point size.
int DialogUnitsToPixels(int iUnits, double dBaseUnit, int iFontPoints) {
  return static_cast<int>(std::lround(iUnits * dBaseUnit * iFontPoints / 8.0));
}

QFont DialogFont(const SDialogResource& dialog, const QFont& base) {
  QFont font(base);
  // "MS Shell Dlg" names the system's dialog font, which is the application's own here.
  if (!dialog.sFontName.empty() && dialog.sFontName.rfind("MS Shell Dlg", 0) != 0)
    font.setFamily(QString::fromStdString(dialog.sFontName));
  if (dialog.iFontPoints > 0) font.setPointSize(dialog.iFontPoints);
  return font;
}

}  // namespace

void BuildDialogFromTemplate(const SDialogResource& dialog, QDialog* pDialog) {
  const int iPoints = dialog.iFontPoints > 0 ? dialog.iFontPoints : 8;
  pDialog->resize(DialogUnitsToPixels(dialog.iWidth, 6.0 / 4, iPoints),
                  DialogUnitsToPixels(dialog.iHeight, 13.0 / 8, iPoints));
  pDialog->setWindowTitle(QString::fromStdString(dialog.sTitle));
  pDialog->setFont(DialogFont(dialog, pDialog->font()));

  auto* pMain = new QVBoxLayout(pDialog);
  QFormLayout* pForm = nullptr;       // the current group's rows
  QRadioButton* pRowStart = nullptr;  // a radio button waiting for a second in its row
  QHBoxLayout* pButtons = nullptr;
  auto form = [&]() {
    if (!pForm) {
      pForm = new QFormLayout();
      pMain->addLayout(pForm);
    }
    return pForm;
  };
  for (const SDialogResourceControl& control : dialog.controls) {
    const QString sText = QString::fromStdString(control.sText);
    QWidget* pWidget = nullptr;
    // A radio button left alone in its row takes the row by itself.
    if (pRowStart && control.eKind != DIALOG_RADIO_BUTTON) {
      form()->addRow(pRowStart);
      pRowStart = nullptr;
    }
    switch (control.eKind) {
      case DIALOG_GROUP_BOX: {
        auto* pGroup = new QGroupBox(sText, pDialog);
        pForm = new QFormLayout(pGroup);
        pMain->addWidget(pGroup);
        break;
      }
      case DIALOG_LIST:
      case DIALOG_SORTED_LIST: {
        auto* pCombo = new QComboBox(pDialog);
        if (control.eKind == DIALOG_SORTED_LIST) pCombo->setProperty("sorted", true);
        auto* pLabel = new QLabel(sText, pDialog);
        pLabel->setBuddy(pCombo);
        form()->addRow(pLabel, pCombo);
        pWidget = pCombo;
        break;
      }
      case DIALOG_RADIO_BUTTON: {
        auto* pRadio = new QRadioButton(sText, pDialog);
        if (pRowStart) {
          form()->addRow(pRowStart, pRadio);
          pRowStart = nullptr;
        } else {
          pRowStart = pRadio;
        }
        pWidget = pRadio;
        break;
      }
      case DIALOG_PUSH_BUTTON:
      case DIALOG_DEFAULT_PUSH_BUTTON: {
        if (!pButtons) {
          pButtons = new QHBoxLayout();
          pButtons->addStretch();
        }
        auto* pButton = new QPushButton(sText, pDialog);
        const bool bDefault = control.eKind == DIALOG_DEFAULT_PUSH_BUTTON;
        pButton->setDefault(bDefault);
        pButton->setAutoDefault(bDefault);
        pButtons->addWidget(pButton);
        pWidget = pButton;
        break;
      }
    }
    if (pWidget) pWidget->setProperty("controlId", control.iId);
  }
  if (pRowStart) form()->addRow(pRowStart);
  if (pButtons) pMain->addLayout(pButtons);
}

}  // namespace TolvekPlatform
