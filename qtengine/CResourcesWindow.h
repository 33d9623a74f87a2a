// CResourcesWindow: the "Resources" dialog in which an instructor sets the tanks' levels and the receivers'
// pressures.
#pragma once

#include <QDialog>
#include <QString>

class CQtDataTable;
class QSlider;
class Ui_ResourcesWindow;

// One vertical slider per tank or receiver on eight pages, bound to a parameter by its tool-tip.
// Opening loads every slider from its parameter; a slider the user moves is marked grey; OK
// writes the marked sliders to their parameters in slider order and closes; Cancel writes
// nothing. The bindings are the form's: two sliders carry the same parameter and two bilge
// labels stand over each other's tanks, as other stations know them.
class CResourcesWindow : public QDialog {
  Q_OBJECT

 public:
  // The mark of a moved slider.
  static const char* const CHANGED_STYLE;

  CResourcesWindow();
  ~CResourcesWindow() override;

  void setDataTable(CQtDataTable* pDataTable) { m_pDataTable = pDataTable; }
  // Every slider from its parameter, read quietly (a parameter that is missing is created with
  // 0, and reported nowhere); afterwards no slider is marked.
  void loadSlidersFromStates();

  // The scale between a parameter's value and its slider's position (0 to 1000), by name.
  static int SliderPosition(const QString& sName, double dValue);
  static double ParameterValue(const QString& sName, int iPosition);

  Ui_ResourcesWindow* ui;
  CQtDataTable* m_pDataTable = nullptr;

 public slots:
  // Marks the slider that sent the change.
  void activateSlider(int);
  // OK: writes every marked slider's parameter, then closes.
  void setStatesFromSliders();
};
