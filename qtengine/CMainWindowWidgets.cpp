// CMainWindowWidgets: binding of the plain input widgets and refresh of their values.
#include "qtengine/CMainWindowWidgets.h"

#include <climits>

#include <QCheckBox>
#include <QDial>
#include <QPushButton>
#include <QSlider>

#include "datatable/CMutexLock.h"
#include "qtengine/MainWindow.h"

namespace {
// A value as a dial's or slider's position: cut toward zero, limited to the int range (the widget
// then limits it to its own range); a value that is not a number leaves the widget at 0.
int SliderPosition(double value) {
  // Only NaN compares unequal to itself. Examples: 2.9 gives 2, -2.9 gives -2, 1e12 gives INT_MAX.
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}
}  // namespace

CMainWindowWidgets::CMainWindowWidgets(MainWindow* pMainWindow) : m_pMainWindow(pMainWindow) {}

void CMainWindowWidgets::BindWidgets() {
  MainWindow& table = *m_pMainWindow;
  // The whole tree, each widget before its own children.
  for (QWidget* pWidget : m_pMainWindow->findChildren<QWidget*>()) {
    const QMetaObject* pClass = pWidget->metaObject();  // the exact class: subclasses do not bind
    const char* szPrefix = nullptr;
    if (pClass == &QPushButton::staticMetaObject)
      szPrefix = "BUTT_";
    else if (pClass == &QCheckBox::staticMetaObject)
      szPrefix = "CBOX_";
    else if (pClass == &QDial::staticMetaObject)
      szPrefix = "DIAL_";
    else if (pClass == &QSlider::staticMetaObject)
      szPrefix = "SLID_";
    // Binding needs both an exact class match and an object name that begins with '_'.
    if (!szPrefix || !pWidget->objectName().startsWith('_')) continue;

    // A slider named "_Speed" binds state "Speed" under the key "SLID_Speed". A check box "_Speed"
    // would take "CBOX_Speed" for the same state. A second slider "_Speed" later in the walk
    // replaces the first in the map.
    const QString qsName = pWidget->objectName().mid(1);
    const std::string sName = qsName.toLatin1().toStdString();
    m_mapWidgets[szPrefix + sName] = pWidget;
    if (auto* pCheckBox = qobject_cast<QCheckBox*>(pWidget)) pCheckBox->setText(qsName);
    pWidget->setToolTip(qsName);

    // An unchecked push-button starts at 0, a checked one at 1, and a dial or slider at its
    // position.
    double dValue = 0;
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
      dValue = pButton->isChecked() ? 1 : 0;
    else if (auto* pSlider = qobject_cast<QAbstractSlider*>(pWidget))
      dValue = pSlider->value();
    {
      // The value map and the button and slider sets are each written under their own mutex.
      CMutexLock lock(table.m_hValuesMutex);
      table.m_mapValues[sName] = dValue;
    }
    table.AddTableRow(sName.c_str(), pClass->className(), false, 0);
    if (pClass == &QPushButton::staticMetaObject) {
      CMutexLock lock(table.m_hButtonsMutex);
      table.m_setButtons.insert(sName);
    } else if (pClass == &QSlider::staticMetaObject) {
      CMutexLock lock(table.m_hSlidersMutex);
      table.m_setSliders.insert(sName);
    }
    // This pushes the value to every widget already bound to the name. For example, a slider
    // "_Speed" at 30 bound after a check box "_Speed" leaves that check box checked.
    RefreshState(sName.c_str(), dValue, true, false, false);

    if (pClass == &QPushButton::staticMetaObject) {
      // A push-button reports its press and its release to separate slots.
      QObject::connect(pWidget, SIGNAL(pressed()), m_pMainWindow, SLOT(setQDTMouseDownState()));
      QObject::connect(pWidget, SIGNAL(released()), m_pMainWindow, SLOT(setQDTMouseUpState()));
    } else if (pClass == &QCheckBox::staticMetaObject) {
      QObject::connect(pWidget, SIGNAL(clicked(bool)), m_pMainWindow, SLOT(setQDTState(bool)));
    } else if (pClass == &QDial::staticMetaObject) {
      QObject::connect(pWidget, SIGNAL(valueChanged(int)), m_pMainWindow, SLOT(setQDTState(int)));
    } else {
      // A slider is connected to both signals, so a drag can reach setQDTState once through each
      // signal for the same step.
      QObject::connect(pWidget, SIGNAL(sliderMoved(int)), m_pMainWindow, SLOT(setQDTState(int)));
      QObject::connect(pWidget, SIGNAL(valueChanged(int)), m_pMainWindow, SLOT(setQDTState(int)));
    }
  }
  // The row index is rebuilt once, after every row has been added.
  table.RebuildRowIndex();
}

void CMainWindowWidgets::RefreshState(const char* name, double value, bool bAlsoPlainWidgets,
                                      bool bNoDeferral, bool bForce) {
  // Nothing happens unless bAlsoPlainWidgets is set. A null name also does nothing.
  if (!bAlsoPlainWidgets || !name) return;
  const std::string sName = name;
  for (const char* szPrefix : {"BUTT_", "CBOX_", "DIAL_", "SLID_"}) {
    // An unbound key gives null, and qobject_cast of null is null, so missing kinds are skipped.
    QWidget* pWidget = BoundWidget(szPrefix + sName);
    // A value such as 0.5 checks the widget. setChecked does not emit clicked, so a check box's
    // own connection is not triggered. A changed slider or dial position does emit valueChanged,
    // which reaches setQDTState.
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
      pButton->setChecked(value != 0);
    else if (auto* pSlider = qobject_cast<QAbstractSlider*>(pWidget))
      pSlider->setValue(SliderPosition(value));
  }
}

void CMainWindowWidgets::BlinkLeds(double dSelector, bool bPhase) {}

QWidget* CMainWindowWidgets::BoundWidget(const std::string& sKey) const {
  // find is used so that a key not found adds no null entry to the map.
  auto it = m_mapWidgets.find(sKey);
  return it == m_mapWidgets.end() ? nullptr : it->second;
}
