// CResourcesWindow: the resources sliders, their scales and their parameters.
#include "qtengine/CResourcesWindow.h"

#include <algorithm>
#include <cmath>

#include <QSlider>

#include "datatable/CQtDataTable.h"
#include "qtengine/DialogPlace.h"
#include "ui_resourceswindow.h"

namespace {

// Receivers in steps of 0.03 bar, the air buffer and working air tanks in steps of 0.000712;
// every other slider is a level in tenths of a per cent.
bool IsReceiver(const QString& sName) {
  return sName == "pCA_Rec1Press" || sName == "pCA_Rec2Press" || sName == "pCA_AuxRecPress";
}
bool IsAirTank(const QString& sName) {
  return sName == "pCA_AirBufTankPress" || sName == "pCA_WAirTankPress";
}

const double RECEIVER_STEP = 0.03;
const double AIR_TANK_STEP = 0.000712;

QList<QSlider*> Sliders(const QDialog* pDialog) { return pDialog->findChildren<QSlider*>(); }

}  // namespace

const char* const CResourcesWindow::CHANGED_STYLE = "background-color: rgb(230, 230, 230);";

CResourcesWindow::CResourcesWindow() : QDialog(nullptr), ui(new Ui_ResourcesWindow) {
  ui->setupUi(this);
  m_pDataTable = nullptr;
  setWindowFlags(Qt::WindowStaysOnTopHint);
  KeepPlaceAfterFirstShowing(this);
  for (QSlider* pSlider : Sliders(this))
    connect(pSlider, SIGNAL(valueChanged(int)), this, SLOT(activateSlider(int)));
}

CResourcesWindow::~CResourcesWindow() { delete ui; }

int CResourcesWindow::SliderPosition(const QString& sName, double dValue) {
  // The value is held in single precision before it is scaled; the slider's range bounds it.
  const double f = static_cast<float>(dValue);
  double dPosition;
  if (IsReceiver(sName))
    dPosition = f / RECEIVER_STEP;
  else if (IsAirTank(sName))
    dPosition = f / AIR_TANK_STEP;
  else
    dPosition = f * 10;
  if (!(dPosition > 0)) return 0;  // negative, or not a number
  return static_cast<int>(std::min(std::trunc(dPosition), 1000.0));
}

double CResourcesWindow::ParameterValue(const QString& sName, int iPosition) {
  if (IsReceiver(sName)) return iPosition * RECEIVER_STEP;
  if (IsAirTank(sName)) return iPosition * AIR_TANK_STEP;
  return iPosition / 10;  // whole per cents
}

void CResourcesWindow::loadSlidersFromStates() {
  for (QSlider* pSlider : Sliders(this)) {
    const QString sName = pSlider->toolTip();
    if (!sName.isEmpty() && m_pDataTable) {
      // None of these is a name of the sample plant: the read creates a missing one with 0, as
      // every read of a missing name does, without a row in the variables table and without a
      // box for each.
      const QByteArray name = sName.toLatin1();
      pSlider->setValue(SliderPosition(sName, m_pDataTable->GP(name.constData(), true)));
    }
    pSlider->setStyleSheet(QString());
  }
}

void CResourcesWindow::activateSlider(int) {
  if (auto* pSlider = qobject_cast<QWidget*>(sender())) pSlider->setStyleSheet(CHANGED_STYLE);
}

void CResourcesWindow::setStatesFromSliders() {
  for (QSlider* pSlider : Sliders(this)) {
    const QString sName = pSlider->toolTip();
    if (pSlider->styleSheet().isEmpty() || sName.isEmpty() || !m_pDataTable) continue;
    m_pDataTable->SP(sName.toLatin1().constData(), ParameterValue(sName, pSlider->value()), true, false,
                     false);
  }
  if (isVisible()) close();
}
