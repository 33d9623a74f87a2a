// CTestMainWindow: a small main window built like the 2D engine's, for the tests of the table's window side.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "datatable/CAlarmSystem.h"
#include "datatable/CDataTableView.h"
#include "datatable/CDataTableWidgets.h"
#include "datatable/CQtDataTable.h"
#include "datatable/DataTableQtText.h"

// A table widget with its header texts.
inline QTableWidget* MakeTable(QWidget* parent, const char* szObjectName, const QStringList& headers) {
  auto* pTable = new QTableWidget(0, headers.size(), parent);
  pTable->setObjectName(szObjectName);
  pTable->setHorizontalHeaderLabels(headers);
  return pTable;
}

// The state table, the alarm system and the tables of the form with their object names; the
// widgets a test binds are made as children of the window (or of pPage) before Start(). The
// slots are those the binding connects, doing what the 2D engine's main window does.
class CTestMainWindow : public QWidget, public CQtDataTable, public CAlarmSystem {
  Q_OBJECT

 public:
  explicit CTestMainWindow(bool bWithTableView = true) {
    pPage = new QWidget(this);
    if (bWithTableView)
      pStateTable = MakeTable(this, "QDTableWidget", {"Name", "Value", "Type", "3D_Object", "Description"});
    pAlarmsTable = MakeTable(this, "QDTableWidget_Alarms", {"No.", "Name", "Started", "Active", "Confirmed"});
    pLogTable = MakeTable(this, "QDTableWidget_Log", {"Time", "Text"});
    pEventLogTable = MakeTable(&eventLogWindow, "QDTableWidget_Log", {"Time", "Event"});
  }

  // As the main window's constructor: the table (description file, binding), then the alarm
  // system, then the plant's states with sorting off, sorting on again.
  void Start(const char* szDescriptionFile = "NoDescriptions.xls", bool bAlarmSystem = true) {
    InitDataTable(this, szDescriptionFile);
    if (bAlarmSystem) InitAlarmSystem(this, &eventLogWindow, 0);
    if (pStateTable) pStateTable->setSortingEnabled(false);
    if (initVar) initVar();
    if (pStateTable) pStateTable->setSortingEnabled(true);
    RebuildRowIndex();
  }

  CDataTableWidgets& Widgets() { return *m_pOwnWidgets; }
  CDataTableView& View() { return *m_pOwnTableView; }
  using CAlarmSystem::m_mapAlarms;
  using CAlarmSystem::m_vecLog;
  using CQtDataTable::m_map3D2ndObjects;
  using CQtDataTable::m_map3DObjects;
  using CQtDataTable::m_mapDescriptions;
  using CQtDataTable::m_setButtons;
  using CQtDataTable::m_setSliders;

  // The log lines go through the state-table interface, as the plant and the host send them.
  using CQtDataTable::AddLogEntry;
  using CQtDataTable::GetLogComment;
  using CQtDataTable::GetLogCommentOffset;
  using CQtDataTable::RemoveLogComment;
  using CQtDataTable::SetLogComment;

  // The alarm system's own operations, called directly. Through the state-table interface the
  // slots of the same names keep their defaults here: the 2D engine's main window serves them.
  using CAlarmSystem::GetAlarms;
  using CAlarmSystem::GetLogCount;
  using CAlarmSystem::GetLogEntry;
  using CAlarmSystem::IsAnyAlarmUnsilenced;
  using CAlarmSystem::SetAlarm;
  using CAlarmSystem::SetAlarms;
  using CAlarmSystem::SetLogList;
  using CAlarmSystem::SilenceAlarms;

  QWidget* pPage = nullptr;
  QTableWidget* pStateTable = nullptr;
  QTableWidget* pAlarmsTable = nullptr;
  QTableWidget* pLogTable = nullptr;
  QWidget eventLogWindow;
  QTableWidget* pEventLogTable = nullptr;
  QWidget otherWindow;  // stands for the dialogs and the floated panel
  bool bIASVisible = false;
  std::string sChosenFile;  // what the file dialog answers
  std::function<void()> initVar;

 public slots:
  void setQDTState(QString name, int value) {
    const std::string sName = DataTableText::ToNarrow(name);
    SS(sName.c_str(), value, false, false, false, false);
    Set2DButtonPressed(sName.c_str(), false);
  }
  void setQDTState(int value) {
    const QString sObjectName = sender() ? sender()->objectName() : QString();
    if (sObjectName.startsWith('_')) setQDTState(sObjectName.mid(1), value);
  }
  void setQDTState(bool value) { setQDTState(value ? 1 : 0); }
  void setQDTMouseDownState() {
    auto* pButton = qobject_cast<QAbstractButton*>(sender());
    if (!pButton || !pButton->objectName().startsWith('_')) return;
    const std::string sName = DataTableText::ToNarrow(pButton->objectName().mid(1));
    SS(sName.c_str(), pButton->isCheckable() ? (pButton->isChecked() ? 0 : 1) : 1, false, false, false,
       false);
    Set2DButtonPressed(sName.c_str(), false);
  }
  void setQDTMouseUpState() {
    auto* pButton = qobject_cast<QAbstractButton*>(sender());
    if (!pButton || pButton->isCheckable() || !pButton->objectName().startsWith('_')) return;
    SS(DataTableText::ToNarrow(pButton->objectName().mid(1)).c_str(), 0, false, false, false, false);
  }
  void onEditBox_editingFinished() {
    auto* pEdit = qobject_cast<QLineEdit*>(sender());
    if (!pEdit || !pEdit->objectName().startsWith('_')) return;
    const std::string sName = DataTableText::ToNarrow(pEdit->objectName().mid(1));
    const double value = std::atof(pEdit->text().toStdString().c_str());
    if (IsParameter(sName.c_str()))
      SP(sName.c_str(), value, true, false, false);
    else
      SS(sName.c_str(), static_cast<int>(value), true, false, false, false);
  }

 protected:
  bool IsOtherWindowVisible() override { return otherWindow.isVisible(); }
  bool IsIASWindowVisible() override { return bIASVisible; }
  std::string ChooseSetupFileName(QWidget*, bool) override { return sChosenFile; }
};

// The text of a cell, empty when the cell has no item.
inline std::string CellText(QTableWidget* pTable, int iRow, int iColumn) {
  QTableWidgetItem* pItem = pTable->item(iRow, iColumn);
  return pItem ? pItem->text().toStdString() : std::string();
}

// The text colour of a cell by name ("red", "blue" and so on), empty without an item.
inline std::string CellColor(QTableWidget* pTable, int iRow, int iColumn) {
  QTableWidgetItem* pItem = pTable->item(iRow, iColumn);
  if (!pItem) return std::string();
  const QColor color = pItem->foreground().color();
  for (const char* szName : {"red", "blue", "green", "black", "grey"})
    if (color == QColor(szName)) return szName;
  return color.name().toStdString();
}

// A local time of the form "HH:MM:SS".
inline bool IsClockTime(const std::string& sTime) {
  if (sTime.size() != 8 || sTime[2] != ':' || sTime[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (sTime[i] < '0' || sTime[i] > '9') return false;
  return true;
}
