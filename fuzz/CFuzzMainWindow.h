// CFuzzMainWindow: a main window built like the 2D engine's around the state table and the alarm system,
// with the tables they fill, for the fuzz targets of the 2D engine's files.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include "datatable/CAlarmSystem.h"
#include "datatable/CQtDataTable.h"

class CFuzzMainWindow : public QWidget, public CQtDataTable, public CAlarmSystem {
 public:
  CFuzzMainWindow() {
    Table(this, "QDTableWidget", {"Name", "Value", "Type", "3D_Object", "Description"});
    Table(this, "QDTableWidget_Alarms", {"No.", "Name", "Started", "Active", "Confirmed"});
    Table(this, "QDTableWidget_Log", {"Time", "Text"});
    Table(&m_EventLogWindow, "QDTableWidget_Log", {"Time", "Event"});
  }

  // As the 2D engine's main window starts: the state table with its description file, then the
  // alarm system.
  void Start(const char* szDescriptionFile) {
    InitDataTable(this, szDescriptionFile);
    InitAlarmSystem(this, &m_EventLogWindow, 0);
  }

 private:
  static void Table(QWidget* pParent, const char* szName, const QStringList& headers) {
    auto* pTable = new QTableWidget(0, headers.size(), pParent);
    pTable->setObjectName(szName);
    pTable->setHorizontalHeaderLabels(headers);
  }

  QWidget m_EventLogWindow;
};
