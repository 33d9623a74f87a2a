// Readers of a room's RoomLCDScreens lists: LCD fonts, menu and start/stop windows, and the elements of one
// panel.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include "scene/CLCDFontDescription.h"

class CERCScreen;
struct IDirect3D9;
struct IDirect3DDevice9;

// Fills the four font slots from the LCDFonts list (a fifth and later entries are ignored).
void ReadSdiLCDFonts(const boost::property_tree::ptree& screens,
                     CLCDFontDescription (&aFonts)[LCD_FONT_SLOTS]);

// The character widths of one font: the sixteen rows joined (at most 1023 characters) and read
// as one comma-separated list into at most 256 widths; what lies beyond is ignored and
// reported once on the debugger output.
void ReadSdiCharWidths(const boost::property_tree::ptree& font, int8_t (&acWidths)[LCD_FONT_WIDTHS_COUNT]);

// Creates the screen's menu-window and start/stop-window holders from MenuWindows and
// StartStopWindows and raises the screen's save-under area for every window.
void ReadSdiScreenWindows(const boost::property_tree::ptree& screens, CERCScreen& screen, IDirect3D9* pD3D,
                          IDirect3DDevice9* const apDevices[16], bool bMultiMonitor3D,
                          int iMultiMonitorsMaxCount);

// Adds the gauges, bitmap boxes and text boxes of one ScreenPanels child under its number.
void ReadSdiScreenElements(const boost::property_tree::ptree& panel, int iPanel, CERCScreen& screen);
