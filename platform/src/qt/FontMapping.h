// Windows font measures on Qt's: weights and cell heights, shared by GDI fonts and device fonts.
#pragma once

#include <QFont>

namespace TolvekPlatform {

// A Windows weight (0 to 1000, 0 for the default) on Qt's scale, to the nearest hundred.
int QtFontWeight(int iWindowsWeight);

// Gives the font a pixel size whose line (ascent plus descent) is about iCellHeight pixels, as a
// positive Windows font height asks.
void SetFontCellHeight(QFont& font, int iCellHeight);

}  // namespace TolvekPlatform
