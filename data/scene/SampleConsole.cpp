// The pump room's console: its desk and monitor, and the pictures its screen draws with.
#include "SampleConsole.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <functional>

#include "SceneParts.h"
#include "SceneTextures.h"

namespace {

// A panel's picture: the screen's 1280 x 1024 pixels, and below them the looks of its buttons,
// which the monitor does not show.
const int PANEL_W = 1280, PANEL_H = 1152, VISIBLE_H = 1024;
const int CELL_W = 16, CELL_H = 20, GLYPH_W = 11;

QFont ConsoleFont(int iPixels, bool bBold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(iPixels);
  font.setBold(bBold);
  return font;
}

const QColor BACKGROUND(24, 34, 52), FRAME(90, 110, 140), TEXT(225, 232, 240), TAB(48, 66, 96),
    TAB_ACTIVE(70, 130, 190);

// The palette: 4 x 4 cells; gauges name their colours by cell, alarm marks use cells (0, 3) and (0, 5).
QImage Palette() {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(QColor(128, 128, 128));
  QPainter p(&image);
  auto Cell = [&](int c, int r, const QColor& colour) { p.fillRect(4 * c, 4 * r, 4, 4, colour); };
  Cell(0, 0, QColor(12, 18, 28));    // gauge background
  Cell(1, 0, QColor(40, 200, 90));   // green bar
  Cell(2, 0, QColor(240, 170, 40));  // amber bar
  Cell(3, 0, QColor(240, 240, 240));
  Cell(0, 3, QColor(255, 220, 0));  // low alarm mark
  Cell(0, 5, QColor(230, 40, 40));  // high alarm mark
  return image;
}

// The LCD font: blocks of 16 x 6 cells of the characters 32 to 127, each in one text colour on
// one background. FBGC_00 to FBGC_03, down the left column, are plain, green, red and yellow text:
// the colours the alarm pages and a state-coloured text box take for the values 0 to 3. They share
// one background, which also fills the rest of the picture: a cell drawn a pixel taller (as the
// alarm pages draw some) takes the top row of the cell below it, that of the next block under the
// last row of characters, and that row stays the background. FBGC_GREEN lies on the right.
QImage LcdFont() {
  const QColor background(20, 30, 46);
  QImage image(512, 512, QImage::Format_ARGB32);
  image.fill(background);
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(17);
  font.setBold(true);
  p.setFont(font);
  struct SBlock {
    int x, y;
    QColor text, back;
  };
  const SBlock aBlocks[] = {{0, 0, TEXT, background},
                            {0, 6 * CELL_H, QColor(60, 200, 90), background},
                            {0, 12 * CELL_H, QColor(240, 70, 60), background},
                            {0, 18 * CELL_H, QColor(240, 210, 40), background},
                            {256, 256, Qt::black, QColor(60, 200, 90)}};
  for (const SBlock& b : aBlocks) {
    p.fillRect(b.x, b.y, 16 * CELL_W, 6 * CELL_H, b.back);
    p.setPen(b.text);
    for (int c = 32; c < 128; ++c) {
      const QRect cell(b.x + (c % 16) * CELL_W, b.y + (c / 16 - 2) * CELL_H, GLYPH_W, CELL_H);
      p.drawText(cell, Qt::AlignCenter, QString(QChar(c)));
    }
  }
  return image;
}

void Tabs(QPainter& p, int iActive) {
  const char* const aszTabs[] = {"PUMPS", "ALARMS"};
  p.setFont(ConsoleFont(24));
  for (int i = 0; i < 2; ++i) {
    const QRect tab(20 + 260 * i, 10, 240, 50);
    p.fillRect(tab, i == iActive ? TAB_ACTIVE : TAB);
    p.setPen(TEXT);
    p.drawText(tab, Qt::AlignCenter, aszTabs[i]);
  }
  const QRect menu(1100, 10, 160, 50);
  p.fillRect(menu, TAB);
  p.drawText(menu, Qt::AlignCenter, "MENU");
  p.setPen(FRAME);
  p.drawLine(0, 66, PANEL_W, 66);
}

// A push-button face in r.
void ButtonFace(QPainter& p, const QRect& r, const char* szText, const QColor& face) {
  p.fillRect(r, FRAME);
  p.fillRect(r.adjusted(3, 3, -3, -3), face);
  p.setPen(Qt::black);
  p.setFont(ConsoleFont(22));
  p.drawText(r, Qt::AlignCenter, szText);
}

// A page of the screen: the tabs with iActiveTab lit, its title, and what drawContent draws.
QImage Page(int iActiveTab, const char* szTitle, const std::function<void(QPainter&)>& drawContent) {
  QImage image(PANEL_W, PANEL_H, QImage::Format_ARGB32);
  image.fill(BACKGROUND);
  QPainter p(&image);
  Tabs(p, iActiveTab);
  p.setPen(TEXT);
  p.setFont(ConsoleFont(30));
  p.drawText(QRect(40, 90, 1200, 60), Qt::AlignLeft | Qt::AlignVCenter, szTitle);
  drawContent(p);
  p.end();
  return image;
}

QImage PumpsPanel() {
  return Page(0, "SEA-WATER COOLING - PUMPS", [](QPainter& p) {
    p.setFont(ConsoleFont(22, false));
    p.drawText(QRect(100, 165, 600, 30), Qt::AlignLeft, "SW PUMP OUTLET PRESSURE (0 - 5 bar)");
    p.drawText(QRect(100, 285, 600, 30), Qt::AlignLeft, "SW COOLER OUTLET TEMPERATURE (0 - 60 C)");
    p.drawText(QRect(100, 405, 600, 30), Qt::AlignLeft, "SW PUMP 1 (START at 100 %, STOP)");
    p.drawText(QRect(100, 525, 600, 30), Qt::AlignLeft, "SW PUMP 2 (opens its start/stop window)");
    p.setPen(FRAME);
    p.drawRect(97, 197, 605, 45);
    p.drawRect(97, 317, 605, 45);
    // Button looks, one frame per value of the pump's running state (0 stopped, 1 running): pump 1's
    // START button (lit while it runs) and STOP button (lit while it stands), then pump 2's state.
    const QColor aFaces[] = {QColor(150, 160, 170), QColor(60, 200, 90), QColor(230, 60, 50)};
    ButtonFace(p, QRect(0, 1028, 240, 60), "START", aFaces[0]);
    ButtonFace(p, QRect(240, 1028, 240, 60), "START", aFaces[1]);
    ButtonFace(p, QRect(480, 1028, 240, 60), "STOP", aFaces[2]);
    ButtonFace(p, QRect(720, 1028, 240, 60), "STOP", aFaces[0]);
    const char* const aszPump2[] = {"PUMP 2 STOPPED", "PUMP 2 RUNNING", "PUMP 2 FAULT"};
    for (int f = 0; f < 3; ++f) ButtonFace(p, QRect(240 * f, 1090, 240, 60), aszPump2[f], aFaces[f]);
  });
}

QImage AlarmsPanel() {
  return Page(1, "ALARM LIST", [](QPainter& p) {
    p.setFont(ConsoleFont(20));
    const int ax[] = {75, 200, 538, 987};
    const char* const aszHeads[] = {"DATE", "TIME", "ALARM", "STATUS"};
    for (int i = 0; i < 4; ++i) p.drawText(QRect(ax[i], 236, 300, 28), Qt::AlignLeft, aszHeads[i]);
    p.setPen(FRAME);
    p.drawRect(72, 266, 1152, 30 * 22 + 6);
  });
}

// The menu window: the two pages with their entry areas, and a close button.
QImage Menus() {
  QImage image(1024, 512, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.fillRect(0, 0, 300, 220, FRAME);
  p.fillRect(3, 3, 294, 214, TAB);
  p.setPen(TEXT);
  p.setFont(ConsoleFont(22));
  p.drawText(QRect(12, 8, 240, 40), Qt::AlignLeft | Qt::AlignVCenter, "PAGES");
  ButtonFace(p, QRect(260, 8, 32, 32), "X", QColor(200, 70, 60));
  ButtonFace(p, QRect(20, 60, 260, 40), "PUMPS", QColor(150, 170, 200));
  ButtonFace(p, QRect(20, 120, 260, 40), "ALARMS", QColor(150, 170, 200));
  return image;
}

// The start/stop window of pump 2 in two variants side by side: stopped (STOP lit) and running
// (START lit).
QImage StartStopWindows() {
  QImage image(1024, 512, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  for (int v = 0; v < 2; ++v) {
    const int x = 360 * v;
    p.fillRect(x, 0, 360, 200, FRAME);
    p.fillRect(x + 3, 3, 354, 194, TAB);
    p.setPen(TEXT);
    p.setFont(ConsoleFont(22));
    p.drawText(QRect(x + 16, 10, 280, 40), Qt::AlignLeft | Qt::AlignVCenter, "SW PUMP 2");
    ButtonFace(p, QRect(x + 320, 8, 32, 32), "X", QColor(200, 70, 60));
    ButtonFace(p, QRect(x + 20, 80, 150, 60), "START", v == 1 ? QColor(60, 200, 90) : QColor(150, 160, 170));
    ButtonFace(p, QRect(x + 190, 80, 150, 60), "STOP", v == 0 ? QColor(230, 60, 50) : QColor(150, 160, 170));
  }
  return image;
}

}  // namespace

void AddConsole(SFrame& room) {
  // On the starboard side beside the pumps, turned towards the room's overview.
  SFrame& console = room.AddChild("SW_Console", SMatrix::Oriented({3.9, 0, 2.0}, {0, 1, 0}, {0.51, 0, 0.86}));
  CMesh& desk = console.AddMesh("SW_Console_Desk", Materials::Painted(0.55, 0.58, 0.6));
  AddBox(desk, {-0.6, 0, -0.35}, {0.6, 0.85, 0.35});
  AddBox(desk, {-0.08, 0.85, 0}, {0.08, 0.95, 0.12});
  CMesh& casing = console.AddMesh("SW_Console_Casing", Materials::Painted(0.2, 0.22, 0.25, 20, 0.3));
  AddBox(casing, {-0.46, 0.9, 0.0}, {0.46, 1.62, 0.08});
  // The screen itself: lit from within, so the panels show their own colours. Its own texture, a
  // small compressed picture of the pumps panel, shows only where the console screen does not run
  // (the screen puts its panel texture in its place).
  SMaterial screen = Materials::Textured("Console_Screen.dds", 4, 0.05);
  screen.emissive = {0.75, 0.75, 0.75, 1};
  SFrame& frame = console.AddChild("SW_Console_Screen");
  CMesh& monitor = frame.AddMesh("SW_Console_Monitor1", screen);
  AddPlateFacingMinusZ(monitor, -0.4, 0.94, 0.4, 1.58, -0.005, 0, 0, 1, double(VISIBLE_H) / PANEL_H);
  AddZoomBox(room, "Console_box01", {3.2, 0, 1.3}, {4.6, 1.7, 2.7});
}

bool WriteConsolePictures(const std::string& sFolder, const std::string& sCommonFolder) {
  std::error_code error;
  std::filesystem::create_directories(sCommonFolder, error);
  bool bOk = WriteDds(Palette(), sCommonFolder + "/ERCScreen_Palette.dds");
  bOk = WriteDds(LcdFont(), sFolder + "/Console_Font.dds") && bOk;
  const QImage pumps = PumpsPanel();
  bOk = WriteDds(pumps, sFolder + "/Console_Pumps.dds") && bOk;
  bOk = WriteCompressedDds(
            pumps.scaled(PANEL_W / 4, PANEL_H / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            sFolder + "/Console_Screen.dds") &&
        bOk;
  bOk = WriteDds(AlarmsPanel(), sFolder + "/Console_Alarms.dds") && bOk;
  bOk = WriteDds(Menus(), sFolder + "/Console_Menus.dds") && bOk;
  bOk = WriteDds(StartStopWindows(), sFolder + "/Console_StartStop.dds") && bOk;
  return bOk;
}
