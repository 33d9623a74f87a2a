// FormPictures: the drawing of each picture of the main window form's resources.
#pragma once

#include <QImage>

// Automation system panel: bars, pages and icons. A picture that a label shows at a page offset
// is drawn in page coordinates, so that its cells fall under the form's widgets.
QImage DrawMenuDown();
QImage DrawMenuUp();
QImage DrawAlarmIcon();
QImage DrawSeaWaterTab();
QImage DrawIasMain();
QImage DrawBackFlush(bool active);
QImage DrawParameters();
QImage DrawManual();
QImage DrawAlarmList();
QImage DrawSetup();

// Set-up panels of the automation system (500 x 550).
QImage DrawPopUpTrend();
QImage DrawPopUpPid();
QImage DrawPopUpScale();
QImage DrawPopUpAlarm();
QImage DrawPopUpParameter();

// The map of the sea-water cooling plant.
QImage DrawMap();

// The pump performance page's ruled table (358 x 225).
QImage DrawPumpPerformanceTable();
