// Windows font measures on Qt's: weights and cell heights.
#include "FontMapping.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace TolvekPlatform {

int QtFontWeight(int iWindowsWeight) {
  if (iWindowsWeight <= 0) return QFont::Normal;
  static const int kWeights[] = {QFont::Thin,   QFont::ExtraLight, QFont::Light,
                                 QFont::Normal, QFont::Medium,     QFont::DemiBold,
                                 QFont::Bold,   QFont::ExtraBold,  QFont::Black};
  // Rounds to the nearest hundred and clamps: 400 gives (450/100)-1=3, Normal; 700 gives 6, Bold;
  // 1000 gives 9, clamped to Black; 1 to 49 clamp to Thin.
  return kWeights[std::min(8, std::max(0, (iWindowsWeight + 50) / 100 - 1))];
}

void SetFontCellHeight(QFont& font, int iCellHeight) {
  font.setPixelSize(iCellHeight);
  const int iLine = QFontMetrics(font).height();
  if (iLine > 0 && iLine != iCellHeight)
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(iCellHeight) * iCellHeight / iLine))));
}

}  // namespace TolvekPlatform
