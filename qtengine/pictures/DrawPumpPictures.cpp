// DrawPumpPictures: the pump performance table (the ruled table under the page's read-outs).
#include "qtengine/pictures/FormPictures.h"
#include "qtengine/pictures/PictureKit.h"

using namespace PictureKit;

// 358 x 225: a double outer frame, four column rules, a head row down to y 82 and seven body rows
// of 20 pixels, one per operating frequency from 60 Hz down to 0 Hz. The read-outs of the page
// cover the empty body cells exactly, so only the frequencies are written into the body.
QImage DrawPumpPerformanceTable() {
  QImage image = NewPicture(358, 225, Qt::white);
  QPainter p(&image);
  p.setPen(QPen(kInk, 1));
  for (const int inset : {0, 2}) p.drawRect(inset, inset, 357 - 2 * inset, 224 - 2 * inset);
  const int columns[] = {91, 155, 219, 283};
  for (const int x : columns) p.drawLine(x, 2, x, 222);
  for (int y = 82; y < 222; y += 20) p.drawLine(2, y, 355, y);

  p.setRenderHint(QPainter::TextAntialiasing);
  const int edges[] = {3, 91, 155, 219, 283, 355};
  const char* const heads[] = {"Operating\nFrequency", "RPM", "Capacity\n[m3/h]", "Total head\n[mLc]",
                               "Actual\nconsumed\npower [kW]"};
  for (int i = 0; i < 5; ++i)
    Text(p, QRectF(edges[i] + 2, 3, edges[i + 1] - edges[i] - 4, 79), heads[i], 9, true, Qt::AlignCenter);
  for (int row = 0; row < 7; ++row)
    Text(p, QRectF(3, 83 + 20 * row, 88, 19), QString::number(60 - 10 * row), 10, false, Qt::AlignCenter);
  return image;
}
