// DrawFormPictures: draws the main window form's pictures (automation panel, set-up panels, map, pump
// table) as PNG files at build time.
//
// Usage: TolvekDrawFormPictures <folder of :/IAS/pic> [file ...]
// Every picture is written below the folder under its resource path; each file named after the
// folder must then exist (the build passes the files that mainwindow.qrc lists, so a picture the
// form's resources expect but nobody draws fails the build instead of loading empty).

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "qtengine/pictures/FormPictures.h"
#include "qtengine/pictures/PictureKit.h"

namespace {
struct SPicture {
  const char* path;  // below :/IAS/pic/
  std::function<QImage()> draw;
};

const SPicture kPictures[] = {
    {"ias/menu_down.png", DrawMenuDown},
    {"ias/menu_up.png", DrawMenuUp},
    {"ias/alarm_ico.png", DrawAlarmIcon},
    {"ias/main2.png", DrawSeaWaterTab},
    {"ias/main.png", DrawIasMain},
    {"ias/back_flush_off.png", [] { return DrawBackFlush(false); }},
    {"ias/back_flush_on.png", [] { return DrawBackFlush(true); }},
    {"ias/parameters.png", DrawParameters},
    {"ias/manual.png", DrawManual},
    {"ias/alarm_list.png", DrawAlarmList},
    {"ias/setup.png", DrawSetup},
    {"ias/PopUp_Trend.png", DrawPopUpTrend},
    {"ias/PopUp_PID.png", DrawPopUpPid},
    {"ias/PopUp_Scale.png", DrawPopUpScale},
    {"ias/PopUp_Alarm.png", DrawPopUpAlarm},
    {"ias/PopUp_Parameter.png", DrawPopUpParameter},
    {"Map_Halcora_2d.png", DrawMap},
    {"pump_performance_table.png", DrawPumpPerformanceTable},
};
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder of :/IAS/pic> [file ...]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (const SPicture& picture : kPictures) ok = PictureKit::Save(picture.draw(), folder, picture.path) && ok;
  for (int i = 2; i < argc; ++i) {
    if (QFileInfo::exists(QString::fromLocal8Bit(argv[i]))) continue;
    std::fprintf(stderr, "no drawing makes %s\n", argv[i]);
    ok = false;
  }
  return ok ? 0 : 1;
}
