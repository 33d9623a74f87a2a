// The room maps of the sample installation: deck plans, read-out fields, map-button symbols and view markers.
#include "SampleMaps.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <vector>

#include "SceneTextures.h"

namespace {

// The map in its texture, and the room's deck plan in the map (its title band is the overview's
// spot). The scene description gives the same rectangle (iRoomMap_...). The map starts at the
// texture's corner: the host finds a hot spot under the pointer from the map's source corner
// multiplied by the map's fit to the monitor, which is not 1 here, so only a source at 0, 0 keeps the
// hot spots where the map shows them.
const QRect kMap(0, 0, 1760, 960);
const QRect kPlan(300, 330, 600, 450);
const int kPlanTitleHeight = 45;

// The map buttons' looks, each a strip of four looks side by side (normal, under the pointer,
// pressed, pressed under the pointer), as the scene description's map buttons (iposUpX/Y, isizeX/Y)
// and the host's horizontal strips take them. A valve's or pump's symbol is 24 x 24 and lies beside
// the map. A button that opens a window is its symbol and its window's name beside it, so that the
// name takes a click as the symbol does: each look is the symbol at its left and, over the name,
// nothing (the map's name shows through) or the frame of the whole button. Its strip, as wide as
// four buttons, lies below the map, right of the overview's marker.
const int kSymbol = 24;
const QPoint kValveSymbols(1770, 10);    // a valve that is open
const QPoint kRunningSymbols(1770, 40);  // a pump that runs
const QSize kCommandButton(232, kSymbol);
const QPoint kCommandLooks(620, 976);

// A spot of the deck plan: a part of the room, lit by the view marker drawn below the maps while the
// camera is at its view (iBoxViewDiagDestX/Y are the spot's corner, iBoxViewDiagX/Y the marker's).
// Each spot is a view of the room, which a click on it enters.
struct SSpot {
  QRect rcSpot;
  QColor fill;
  QString sText;
  QPoint ptMarker;
};

// A door of the room on its deck plan. A spot of the map enters a view of the map's own room, and a
// map button of a room sends a command: neither can enter the other room's overview as the door's
// zoom box does in the room. The door is therefore drawn as a door, not as a spot; the map's room
// buttons (GO TO) lead to the other room.
struct SDoor {
  QRect rcDoor;
  QString sText;
};

// Where the module draws its read-outs on the map texture (the text's top left corner), and the
// labels of their fields.
struct SReadoutField {
  QPoint ptText;
  QString sUnit;
  QString sLabel;
};
const SReadoutField kReadoutFields[] = {
    {{587, 156}, QStringLiteral("°C"), QStringLiteral("FW after the 3-way valve")},
    {{552, 205}, QStringLiteral("%"), QStringLiteral("3-way valve position")},
    {{1010, 766}, QStringLiteral("°C"), QStringLiteral("SW outlet of the coolers")},
    {{1036, 899}, QStringLiteral("bar"), QStringLiteral("SW after the coolers")},
    {{1113, 698}, QStringLiteral("bar"), QStringLiteral("SW pump outlet")},
    {{1630, 567}, QStringLiteral("°C"), QString()},
};

// A map button of the room: a command button beside its label, or a valve or pump on the deck plan,
// drawn there as an empty symbol, which the button covers while the valve is open or the pump runs.
enum class EButton { Valve, Pump, Command };
struct SButtonPlace {
  EButton eKind;
  QPoint ptButton;
  QString sLabel;  // a command's
};

const QColor kSea(90, 170, 100), kMachine(120, 150, 190), kPanel(200, 200, 200);
const QColor kInk(20, 30, 50), kFrame(30, 50, 90);

class CMapPainter {
 public:
  explicit CMapPainter(QImage& image) : m_Painter(&image) { m_Painter.setRenderHint(QPainter::Antialiasing); }

  // The map's ground, its title and the boxes of its fields and buttons.
  void Ground(const QString& sTitle) {
    m_Painter.fillRect(kMap, QColor(235, 240, 245, 240));
    m_Painter.setPen(QPen(kFrame, 3));
    m_Painter.setBrush(Qt::NoBrush);
    m_Painter.drawRect(kMap.adjusted(2, 2, -3, -3));
    Text(QRect(kMap.left() + 16, kMap.top() + 12, 900, 26), 20, true, sTitle, Qt::AlignLeft);
    Box(QRect(532, 118, 338, 132), QStringLiteral("FRESH WATER"));
    Box(QRect(16, 50, 240, 112), QStringLiteral("GO TO"));
    Box(QRect(16, 180, 240, 112), QStringLiteral("SET-UPS"));
    Box(QRect(990, 660, 430, 280), QStringLiteral("SEA-WATER SYSTEM"));
    Box(QRect(1570, 520, 175, 80), QStringLiteral("SEA WATER"));
    for (const SReadoutField& field : kReadoutFields) Field(field);
  }

  // A frame with a heading along its top.
  void Box(const QRect& r, const QString& sHeading) {
    m_Painter.setPen(QPen(QColor(120, 135, 160), 2));
    m_Painter.setBrush(QColor(250, 251, 253));
    m_Painter.drawRoundedRect(QRectF(r), 6, 6);
    Text(QRect(r.left() + 10, r.top() + 4, r.width() - 20, 18), 13, true, sHeading, Qt::AlignLeft);
  }

  // A read-out's field: a white value box under the module's text, then the unit and the label.
  void Field(const SReadoutField& field) {
    const QRect rcValue(field.ptText.x() - 5, field.ptText.y() - 3, 58, 21);
    m_Painter.setPen(QPen(QColor(90, 100, 120), 1.5));
    m_Painter.setBrush(Qt::white);
    m_Painter.drawRect(rcValue);
    Text(QRect(rcValue.right() + 6, rcValue.top(), 240, rcValue.height()), 13, true,
         field.sUnit + QStringLiteral("   ") + field.sLabel, Qt::AlignLeft | Qt::AlignVCenter);
  }

  // The deck plan: the room's outline, its title band, its parts and its door.
  void Plan(const QString& sTitle, const std::vector<SSpot>& spots, const SDoor& door) {
    m_Painter.setPen(QPen(kFrame, 3));
    m_Painter.setBrush(QColor(225, 230, 236));
    m_Painter.drawRect(kPlan);
    m_Painter.fillRect(QRect(kPlan.topLeft(), QSize(kPlan.width(), kPlanTitleHeight)), QColor(200, 212, 230));
    Text(QRect(kPlan.topLeft(), QSize(kPlan.width(), kPlanTitleHeight)), 24, true, sTitle, Qt::AlignCenter);
    for (const SSpot& spot : spots) Block(spot.rcSpot, spot.fill, spot.sText);
    Door(door);
  }

  // A door as a plan draws it: the leaf swung open on its hinge with the arc it sweeps, and beside
  // it, in plain grey type, where it leads. No box, no fill: nothing that looks like a spot.
  void Door(const SDoor& door) {
    const QRect& r = door.rcDoor;
    const int iLeaf = 30;
    const QPointF hinge(r.left() + 6, r.top() + 8);
    m_Painter.setBrush(Qt::NoBrush);
    m_Painter.setPen(QPen(kFrame, 5, Qt::SolidLine, Qt::FlatCap));
    m_Painter.drawLine(hinge + QPointF(-6, 0), hinge);
    m_Painter.drawLine(hinge + QPointF(iLeaf, 0), hinge + QPointF(iLeaf + 6, 0));
    m_Painter.setPen(QPen(QColor(90, 100, 120), 2));
    m_Painter.drawLine(hinge, hinge + QPointF(0, iLeaf));
    m_Painter.setPen(QPen(QColor(90, 100, 120), 1.5, Qt::DashLine));
    m_Painter.drawArc(QRectF(hinge.x() - iLeaf, hinge.y() - iLeaf, 2 * iLeaf, 2 * iLeaf), 0, -90 * 16);
    m_Painter.setPen(QColor(80, 90, 110));
    QFont font = SceneFont(14, false);
    font.setItalic(true);
    m_Painter.setFont(font);
    m_Painter.drawText(QRect(r.left() + iLeaf + 14, r.top(), r.width() - iLeaf - 14, r.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, door.sText);
  }

  void Block(const QRect& r, const QColor& fill, const QString& sText) {
    m_Painter.setPen(QPen(QColor(40, 40, 40), 2));
    m_Painter.setBrush(fill);
    m_Painter.drawRect(r);
    Text(r, 17, true, sText, Qt::AlignCenter | Qt::TextWordWrap);
  }

  // The view markers: each spot (and the title band) drawn lit, in amber with a red frame.
  void Markers(const QString& sTitle, const std::vector<SSpot>& spots) {
    Marker(QRect(kTitleMarker, QSize(kPlan.width(), kPlanTitleHeight)), 24, sTitle);
    for (const SSpot& spot : spots) Marker(QRect(spot.ptMarker, spot.rcSpot.size()), 17, spot.sText);
  }

  // The map buttons' places: a command's name right of its symbol, inside its button, a valve's or
  // pump's empty symbol.
  void ButtonPlaces(const std::vector<SButtonPlace>& places) {
    for (const SButtonPlace& place : places) {
      const QRect r(place.ptButton, QSize(kSymbol, kSymbol));
      if (place.eKind == EButton::Valve) {
        Bowtie(r, Qt::transparent, QColor(90, 90, 90));
      } else if (place.eKind == EButton::Pump) {
        m_Painter.setPen(QPen(QColor(90, 90, 90), 2));
        m_Painter.setBrush(Qt::NoBrush);
        m_Painter.drawEllipse(QRectF(r).adjusted(4, 4, -4, -4));
      } else {
        const QRect rcButton(place.ptButton, kCommandButton);
        Text(QRect(r.right() + 10, r.top(), rcButton.right() - r.right() - 14, kSymbol), 14, true,
             place.sLabel, Qt::AlignLeft | Qt::AlignVCenter);
      }
    }
  }

  // The three strips of looks and the key to the symbols.
  void Symbols() {
    for (int i = 0; i < 4; ++i) {
      const bool bOver = i % 2 == 1, bPressed = i >= 2;
      Bowtie(QRect(kValveSymbols + QPoint(i * kSymbol, 0), QSize(kSymbol, kSymbol)),
             bOver ? QColor(120, 230, 130) : QColor(60, 190, 80), QColor(20, 20, 20));
      const QRectF rcRunning(QRect(kRunningSymbols + QPoint(i * kSymbol, 0), QSize(kSymbol, kSymbol)));
      m_Painter.setPen(QPen(QColor(20, 60, 20), 2));
      m_Painter.setBrush(bOver ? QColor(140, 255, 150) : QColor(40, 220, 60));
      m_Painter.drawEllipse(rcRunning.adjusted(4, 4, -4, -4));
      // A window button's look: under the pointer or pressed, a frame round the symbol and the
      // name, kept a texel inside the look so that its neighbour's does not bleed in.
      const QRect rcLook(kCommandLooks + QPoint(i * kCommandButton.width(), 0), kCommandButton);
      if (bOver || bPressed) {
        m_Painter.setPen(QPen(bPressed ? QColor(200, 120, 20) : QColor(60, 110, 190), 2));
        m_Painter.setBrush(bPressed ? QColor(240, 170, 30, 60) : QColor(110, 160, 235, 50));
        m_Painter.drawRoundedRect(QRectF(rcLook).adjusted(2, 2, -2, -2), 4, 4);
      }
      const QRect rcCommand(rcLook.topLeft(), QSize(kSymbol, kSymbol));
      m_Painter.setPen(QPen(QColor(20, 30, 60), 2));
      m_Painter.setBrush(bPressed ? QColor(240, 170, 30)
                         : bOver  ? QColor(110, 160, 235)
                                  : QColor(60, 110, 190));
      m_Painter.drawRoundedRect(QRectF(rcCommand).adjusted(2, 2, -2, -2), 4, 4);
      // A window's frame with its title bar.
      const QRectF rcWindow = QRectF(rcCommand).adjusted(6, 7, -6, -7);
      m_Painter.setPen(QPen(Qt::white, 1.5));
      m_Painter.setBrush(Qt::NoBrush);
      m_Painter.drawRect(rcWindow);
      m_Painter.drawLine(rcWindow.topLeft() + QPointF(0, 3), rcWindow.topRight() + QPointF(0, 3));
    }
    // The key, at the map's top right.
    const QRect rcKey(900, 60, 300, 200);
    Box(rcKey, QStringLiteral("KEY"));
    const int x = rcKey.left() + 12;
    Bowtie(QRect(x, rcKey.top() + 30, kSymbol, kSymbol), QColor(60, 190, 80), QColor(20, 20, 20));
    Text(QRect(x + 34, rcKey.top() + 30, 180, kSymbol), 13, false, QStringLiteral("valve open"),
         Qt::AlignLeft | Qt::AlignVCenter);
    m_Painter.setPen(QPen(QColor(20, 60, 20), 2));
    m_Painter.setBrush(QColor(40, 220, 60));
    m_Painter.drawEllipse(QRectF(x + 4, rcKey.top() + 64, 16, 16));
    Text(QRect(x + 34, rcKey.top() + 60, 180, kSymbol), 13, false, QStringLiteral("pump running"),
         Qt::AlignLeft | Qt::AlignVCenter);
    m_Painter.setPen(QPen(QColor(200, 30, 20), 3));
    m_Painter.setBrush(QColor(255, 185, 30));
    m_Painter.drawRect(QRect(x + 2, rcKey.top() + 94, 20, 16));
    Text(QRect(x + 34, rcKey.top() + 90, 180, kSymbol), 13, false, QStringLiteral("where you are"),
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(QRect(x, rcKey.top() + 122, 205, 60), 13, false,
         QStringLiteral("Click a part of the room to go there; the right button closes the map."),
         Qt::AlignLeft | Qt::TextWordWrap);
  }

 private:
  static constexpr QPoint kTitleMarker{0, 970};  // below the map

  void Text(const QRect& r, int iPixels, bool bBold, const QString& sText, int iFlags) {
    m_Painter.setPen(kInk);
    m_Painter.setFont(SceneFont(iPixels, bBold));
    m_Painter.drawText(r, iFlags, sText);
  }

  void Marker(const QRect& r, int iFontPixels, const QString& sText) {
    m_Painter.setPen(QPen(QColor(200, 30, 20), 4));
    m_Painter.setBrush(QColor(255, 185, 30));
    m_Painter.drawRect(QRectF(r).adjusted(2, 2, -2, -2));
    Text(r, iFontPixels, true, sText, Qt::AlignCenter | Qt::TextWordWrap);
  }

  void Bowtie(const QRect& r, const QColor& fill, const QColor& line) {
    m_Painter.setPen(QPen(line, 2));
    m_Painter.setBrush(fill);
    QPainterPath bowtie;
    bowtie.moveTo(r.left() + 2, r.top() + 4);
    bowtie.lineTo(r.right() - 2, r.bottom() - 4);
    bowtie.lineTo(r.right() - 2, r.top() + 4);
    bowtie.lineTo(r.left() + 2, r.bottom() - 4);
    bowtie.closeSubpath();
    m_Painter.drawPath(bowtie);
  }

  QPainter m_Painter;
};

QImage RoomMap(const QString& sTitle, const std::vector<SSpot>& spots, const SDoor& door,
               const std::vector<SButtonPlace>& places) {
  QImage image(2048, 1024, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 0, 0));
  CMapPainter map(image);
  map.Ground(QStringLiteral("SEA-WATER COOLING SYSTEM  -  ") + sTitle);
  map.Box(QRect(1230, 60, 300, 200), QStringLiteral("WINDOWS"));
  map.Plan(sTitle, spots, door);
  map.ButtonPlaces(places);
  map.Symbols();
  map.Markers(sTitle, spots);
  return image;
}

}  // namespace

QImage PumpRoomMap() {
  return RoomMap(QStringLiteral("SW PUMP ROOM"),
                 {{QRect(330, 420, 105, 225), kSea, QStringLiteral("SEA CHESTS"), {1770, 100}},
                  {QRect(525, 510, 105, 90), kMachine, QStringLiteral("SW PUMP 1"), {1885, 100}},
                  {QRect(660, 510, 105, 90), kMachine, QStringLiteral("SW PUMP 2"), {1885, 200}},
                  {QRect(450, 390, 180, 60), kPanel, QStringLiteral("STARTER PANEL"), {1770, 340}}},
                 {QRect(720, 381, 135, 69), QStringLiteral("door to the cooler room")},
                 {{EButton::Valve, {566, 630}, {}},
                  {EButton::Valve, {701, 630}, {}},
                  {EButton::Pump, {565, 480}, {}},
                  {EButton::Pump, {700, 480}, {}},
                  {EButton::Command, {1246, 100}, QStringLiteral("TRENDS")},
                  {EButton::Command, {1246, 140}, QStringLiteral("CONTROL PANEL")},
                  {EButton::Command, {1246, 180}, QStringLiteral("EVENT LOG")}});
}

QImage CoolerRoomMap() {
  return RoomMap(QStringLiteral("CENTRAL COOLER ROOM"),
                 {{QRect(435, 495, 255, 135), kMachine, QStringLiteral("CENTRAL COOLERS 1 + 2"), {1770, 100}},
                  {QRect(720, 525, 135, 75), kPanel, QStringLiteral("COOLER PANEL"), {1770, 250}},
                  {QRect(750, 390, 120, 90), kSea, QStringLiteral("OVERBOARD"), {1915, 250}}},
                 {QRect(735, 675, 135, 69), QStringLiteral("door to the pump room")},
                 {{EButton::Valve, {470, 640}, {}},
                  {EButton::Valve, {798, 492}, {}},
                  {EButton::Command, {1246, 100}, QStringLiteral("FAULTS SIMULATION")}});
}
