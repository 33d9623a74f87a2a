// MakeConsolePictures: draws the pump room console's palette, LCD font, panels and pop-up windows as DDS
// files and writes the console's mesh (an X file), into the run folder given as its one argument.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const int PANEL_W = 1280, PANEL_H = 1024;
const int CELL_W = 16, CELL_H = 20, GLYPH_W = 11;

// An uncompressed 32-bit DDS file (A8R8G8B8, one level).
bool WriteDds(const QImage& source, const std::string& sPath) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  uint32_t header[32] = {};
  header[0] = 0x20534444;  // "DDS "
  header[1] = 124;
  header[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8;  // caps, height, width, pixel format, pitch
  header[3] = uint32_t(image.height());
  header[4] = uint32_t(image.width());
  header[5] = uint32_t(image.width()) * 4;
  header[19] = 32;          // pixel format size
  header[20] = 0x41;        // RGB with alpha
  header[22] = 32;          // bits per pixel
  header[23] = 0x00FF0000;  // red
  header[24] = 0x0000FF00;  // green
  header[25] = 0x000000FF;  // blue
  header[26] = 0xFF000000;  // alpha
  header[27] = 0x1000;      // texture
  std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
  const std::string sTemp = sPath + ".part";
  {
    std::ofstream out(sTemp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int y = 0; y < image.height(); ++y)
      out.write(reinterpret_cast<const char*>(image.constScanLine(y)), std::streamsize(image.width()) * 4);
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(sTemp, sPath, error);
  return !error;
}

QFont Font(int iPixels, bool bBold = true) {
  QFont font("DejaVu Sans");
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
  Cell(2, 0, QColor(240, 170, 40));  // amber pointer
  Cell(3, 0, QColor(240, 240, 240));
  Cell(0, 3, QColor(255, 220, 0));  // low alarm mark
  Cell(0, 5, QColor(230, 40, 40));  // high alarm mark
  return image;
}

// The LCD font: blocks of 16 x 6 cells of the characters 32 to 127, each in one text colour on
// one background: FBGC_00 to FBGC_03 down the left column, FBGC_GREEN on the right.
QImage LcdFont() {
  QImage image(512, 512, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(17);
  font.setBold(true);
  p.setFont(font);
  struct SBlock {
    int x, y;
    QColor text, back;
  };
  const SBlock aBlocks[] = {{0, 0, TEXT, QColor(20, 30, 46)},
                            {0, 6 * CELL_H, QColor(200, 205, 210), QColor(60, 66, 76)},
                            {0, 12 * CELL_H, Qt::white, QColor(190, 30, 30)},
                            {0, 18 * CELL_H, Qt::black, QColor(240, 210, 40)},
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
  p.setFont(Font(24));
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

// A push-button image of w x h: lit or dark.
void ButtonFace(QPainter& p, const QRect& r, const char* szText, const QColor& face) {
  p.fillRect(r, FRAME);
  p.fillRect(r.adjusted(3, 3, -3, -3), face);
  p.setPen(Qt::black);
  p.setFont(Font(22));
  p.drawText(r, Qt::AlignCenter, szText);
}

QImage PumpsPanel() {
  QImage image(PANEL_W, PANEL_H, QImage::Format_ARGB32);
  image.fill(BACKGROUND);
  QPainter p(&image);
  Tabs(p, 0);
  p.setPen(TEXT);
  p.setFont(Font(30));
  p.drawText(QRect(40, 90, 1200, 60), Qt::AlignLeft | Qt::AlignVCenter, "SEA-WATER COOLING - PUMPS");
  p.setFont(Font(22, false));
  p.drawText(QRect(100, 165, 600, 30), Qt::AlignLeft, "SW PUMP OUTLET PRESSURE (0 - 5 bar)");
  p.drawText(QRect(100, 285, 600, 30), Qt::AlignLeft, "SW COOLER OUTLET TEMPERATURE (0 - 60 C)");
  p.drawText(QRect(100, 405, 600, 30), Qt::AlignLeft, "SW PUMP 1");
  p.drawText(QRect(100, 525, 600, 30), Qt::AlignLeft, "SW PUMP 2 (opens its start/stop window)");
  p.setPen(FRAME);
  p.drawRect(97, 197, 605, 45);
  p.drawRect(97, 317, 605, 45);
  // Button frames: pump 1's START button (stopped, running, fault) and pump 2's state.
  const char* const aszPump[] = {"START PUMP 1", "PUMP 1 RUNNING", "PUMP 1 FAULT"};
  const QColor aFaces[] = {QColor(150, 160, 170), QColor(60, 200, 90), QColor(230, 60, 50)};
  for (int f = 0; f < 3; ++f) ButtonFace(p, QRect(240 * f, 900, 240, 60), aszPump[f], aFaces[f]);
  const char* const aszPump2[] = {"PUMP 2 STOPPED", "PUMP 2 RUNNING", "PUMP 2 FAULT"};
  for (int f = 0; f < 3; ++f) ButtonFace(p, QRect(240 * f, 962, 240, 60), aszPump2[f], aFaces[f]);
  return image;
}

QImage AlarmsPanel() {
  QImage image(PANEL_W, PANEL_H, QImage::Format_ARGB32);
  image.fill(BACKGROUND);
  QPainter p(&image);
  Tabs(p, 1);
  p.setPen(TEXT);
  p.setFont(Font(30));
  p.drawText(QRect(40, 90, 1200, 60), Qt::AlignLeft | Qt::AlignVCenter, "ALARM LIST");
  p.setFont(Font(20));
  const int ax[] = {75, 200, 538, 987};
  const char* const aszHeads[] = {"DATE", "TIME", "ALARM", "STATUS"};
  for (int i = 0; i < 4; ++i) p.drawText(QRect(ax[i], 236, 300, 28), Qt::AlignLeft, aszHeads[i]);
  p.setPen(FRAME);
  p.drawRect(72, 266, 1152, 30 * 22 + 6);
  return image;
}

// The menu window: the two pages with their entry areas, and a close button.
QImage Menus() {
  QImage image(1024, 512, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.fillRect(0, 0, 300, 220, FRAME);
  p.fillRect(3, 3, 294, 214, TAB);
  p.setPen(TEXT);
  p.setFont(Font(22));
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
    p.setFont(Font(22));
    p.drawText(QRect(x + 16, 10, 280, 40), Qt::AlignLeft | Qt::AlignVCenter, "SW PUMP 2");
    ButtonFace(p, QRect(x + 320, 8, 32, 32), "X", QColor(200, 70, 60));
    ButtonFace(p, QRect(x + 20, 80, 150, 60), "START", v == 1 ? QColor(60, 200, 90) : QColor(150, 160, 170));
    ButtonFace(p, QRect(x + 190, 80, 150, 60), "STOP", v == 0 ? QColor(230, 60, 50) : QColor(150, 160, 170));
  }
  return image;
}

// A box from lo to hi as 6 quads (24 vertices) of an X-file mesh named sName.
std::string XBox(const std::string& sName, double x0, double y0, double z0, double x1, double y1, double z1,
                 const char* szTexture) {
  struct SFace {
    double n[3];
    double v[4][3];
  };
  const SFace aFaces[] = {
      {{0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
      {{0, 0, 1}, {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}},
      {{-1, 0, 0}, {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}},
      {{1, 0, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
      {{0, 1, 0}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
      {{0, -1, 0}, {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}},
  };
  char sz[160];
  std::string s = "  Mesh " + sName + " {\n    24;\n";
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 4; ++i) {
      std::snprintf(sz, sizeof(sz), "    %g;%g;%g;%s\n", aFaces[f].v[i][0], aFaces[f].v[i][1],
                    aFaces[f].v[i][2], f == 5 && i == 3 ? ";" : ",");
      s += sz;
    }
  s += "    6;\n";
  for (int f = 0; f < 6; ++f) {
    std::snprintf(sz, sizeof(sz), "    4;%d,%d,%d,%d;%s\n", 4 * f, 4 * f + 1, 4 * f + 2, 4 * f + 3,
                  f == 5 ? ";" : ",");
    s += sz;
  }
  s += "    MeshNormals {\n      6;\n";
  for (int f = 0; f < 6; ++f) {
    std::snprintf(sz, sizeof(sz), "      %g;%g;%g;%s\n", aFaces[f].n[0], aFaces[f].n[1], aFaces[f].n[2],
                  f == 5 ? ";" : ",");
    s += sz;
  }
  s += "      6;\n";
  for (int f = 0; f < 6; ++f) {
    std::snprintf(sz, sizeof(sz), "      4;%d,%d,%d,%d;%s\n", f, f, f, f, f == 5 ? ";" : ",");
    s += sz;
  }
  s += "    }\n    MeshTextureCoords {\n      24;\n";
  for (int i = 0; i < 24; ++i) s += i == 23 ? "      0;0;;\n" : "      0;0;,\n";
  s += "    }\n";
  s += "    MeshMaterialList {\n      1;\n      6;\n      0,0,0,0,0,0;\n      Material {\n        "
       "0.55;0.58;0.6;1;;\n"
       "        8;\n        0.2;0.2;0.2;;\n        0;0;0;;\n        TextureFilename { \"" +
       std::string(szTexture) + "\"; }\n      }\n    }\n  }\n";
  return s;
}

// The console: a desk with a monitor whose screen shows the panels (texture coordinates (0, 0) at
// the screen's top left), standing in the pump room with its screen towards -Z.
std::string ConsoleX() {
  std::string s =
      "xof 0303txt 0032\n// The pump room's console, made by MakeConsolePictures.\n\n"
      "Frame SW_Console {\n  FrameTransformMatrix {\n    1,0,0,0,0,1,0,0,0,0,1,0,1.0,0,-3.0,1;;\n  }\n";
  s += XBox("SW_Console_Desk", -0.6, 0, -0.35, 0.6, 0.85, 0.35, "Steel.dds");
  s += XBox("SW_Console_Casing", -0.46, 0.9, 0.0, 0.46, 1.62, 0.08, "Steel.dds");
  // The screen in a frame of its own: the screens replace the texture of a frame's first mesh.
  s += "  Frame SW_Console_Screen {\n    FrameTransformMatrix {\n      1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n   "
       " }\n";
  s += "  Mesh SW_Console_Monitor1 {\n    4;\n    -0.42;0.94;-0.005;,\n    -0.42;1.58;-0.005;,\n"
       "    0.42;1.58;-0.005;,\n    0.42;0.94;-0.005;;\n    2;\n    3;0,1,2;,\n    3;0,2,3;;\n"
       "    MeshNormals {\n      1;\n      0;0;-1;;\n      2;\n      3;0,0,0;,\n      3;0,0,0;;\n    }\n"
       "    MeshTextureCoords {\n      4;\n      0;1;,\n      0;0;,\n      1;0;,\n      1;1;;\n    }\n"
       "    MeshMaterialList {\n      1;\n      2;\n      0,0;\n      Material {\n        1;1;1;1;;\n        "
       "0;\n"
       "        0;0;0;;\n        0.9;0.9;0.9;;\n        TextureFilename { \"Console_Pumps.dds\"; }\n      "
       "}\n    }\n"
       "  }\n  }\n}\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <run folder>\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);  // fonts
  const std::string sRun = argv[1];
  bool bOk = WriteDds(Palette(), sRun + "/GFX/_Common/ERCScreen_Palette.dds");
  bOk = WriteDds(LcdFont(), sRun + "/Halcora/Console_Font.dds") && bOk;
  bOk = WriteDds(PumpsPanel(), sRun + "/Halcora/Console_Pumps.dds") && bOk;
  bOk = WriteDds(AlarmsPanel(), sRun + "/Halcora/Console_Alarms.dds") && bOk;
  bOk = WriteDds(Menus(), sRun + "/Halcora/Console_Menus.dds") && bOk;
  bOk = WriteDds(StartStopWindows(), sRun + "/Halcora/Console_StartStop.dds") && bOk;
  {
    std::ofstream out(sRun + "/Halcora/SW_Console.x", std::ios::binary);
    out << ConsoleX();
    bOk = bool(out) && bOk;
  }
  if (!bOk) {
    std::fprintf(stderr, "MakeConsolePictures: could not write into %s\n", sRun.c_str());
    return 1;
  }
  return 0;
}
