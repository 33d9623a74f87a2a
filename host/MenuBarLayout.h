// MenuBarLayout: where the buttons of the menu bar and the pieces of the About panel sit on monitor 0.
#pragma once

#include <vector>

#include "framework/CHostConfig.h"
#include "scene/CMySpriteButton.h"

// One button of the menu container as the layout places it, in design units (the container
// scales them by the UI scale): its id, place and size, the origin of its four looks in the
// button sheet, its callback and enable state.
struct SMenuBarButton {
  int iId;
  int x;
  int y;
  int iWidth;
  int iHeight;
  int iSrcX;
  int iSrcY;
  PFN_SPRITEBUTTON_CALLBACK pfnCallback;
  int eEnabled;
};

// How far the right and bottom edges of the 1024 x 768 design screen move on monitor 0's window,
// in design units, and the UI scale those units are drawn with.
struct SMenuBarOffsets {
  int ox;
  int oy;
  int iUIScale;
};

// The offsets for a window of W x H with the configured iUI4kScale_ManualSetup: -1 keeps
// iUIScale and counts W x H unscaled; 0 (and any other negative value) picks 2 from 3840 x 2160
// and 4 from 7680 x 4320, else keeps iUIScale; any other value N scales by N.
SMenuBarOffsets ComputeMenuBarOffsets(int iUI4kScale_ManualSetup, int W, int H, int iUIScale);

// The arrangement of the bar, 1 to 5: a column at the right edge (1 single monitor, 3 without
// exit) when the zoom-out button is shown, else a row along the bottom edge (2 single monitor,
// 4 without exit, 5 with exit).
int ChooseMenuBarArrangement(const CHostConfig& c);

// The bar's buttons in the configured arrangement, in the order they are added (their drawing
// order); a button the configuration does not show is left out and takes no place.
std::vector<SMenuBarButton> LayOutMenuBar(const CHostConfig& c, int ox, int oy);

// The About panel: four pieces 1024 units wide in the centre and strips of at most 100 units
// out to both edges, all showing the panel picture from its left edge.
std::vector<SMenuBarButton> LayOutAboutPanel(int ox, int oy);
