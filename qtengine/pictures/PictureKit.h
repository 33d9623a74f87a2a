// PictureKit: colours and drawing helpers shared by the form's picture drawings.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace PictureKit {

extern const QColor kPanelGround;  // light grey ground of the automation system's pages
extern const QColor kCell;         // #f9f7f8, the value fields' background
extern const QColor kFrame;        // frame lines
extern const QColor kInk;          // dark text
extern const QColor kSeaWater;
extern const QColor kFreshWater;
extern const QColor kGreen;    // the lamps' and enable buttons' green, rgb(133, 164, 7)
extern const QColor kStrip;    // the title strips' blue, rgb(0, 95, 135)
extern const QColor kDarkBar;  // the automation system's dark bars
extern const QColor kHeader;   // dark header rows of tables
extern const QColor kCaption;  // blue caption bands of the set-up boxes

// A picture of the size filled with the ground colour.
QImage NewPicture(int width, int height, const QColor& ground);

// Text in a sans-serif font whose pixel size follows pointSize at 96 dots per inch.
void Text(QPainter& p, const QRectF& r, const QString& text, int pointSize, bool bold = false,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QColor& ink = kInk);

// A rounded panel with a thin frame.
void Panel(QPainter& p, const QRectF& r, const QColor& fill = Qt::white);

// A value cell: the light field a value widget covers, with its unit to the right.
void ValueCell(QPainter& p, const QRectF& field, const QString& unit, int pointSize = 12);

// An entry area around a field with a sample value in it and the unit to its right.
void EntryArea(QPainter& p, const QRectF& area, const QString& sample, const QString& unit,
               const QColor& fill = Qt::white);

// A circular status dot.
void StatusDot(QPainter& p, const QPointF& centre, qreal radius);

// A flat button with a caption, light text on a dark face.
void FlatButton(QPainter& p, const QRectF& r, const QString& caption, const QColor& face = QColor(64, 77, 83),
                int pointSize = 11);

// A three-dot button.
void DotsButton(QPainter& p, const QRectF& r);

// Writes the picture as PNG below folder; false (and a message) when it cannot.
bool Save(const QImage& image, const QString& folder, const QString& name);

}  // namespace PictureKit
