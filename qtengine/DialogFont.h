// DialogFont: the dialog font the 2D engine's forms were laid out for, and the face that draws it here.
#pragma once

#include <QFont>

#include <initializer_list>

class QWidget;

// The face that draws the forms' dialog font ("MS Shell Dlg 2", "MS Shell Dlg") and their small
// raster font ("Small Fonts") here. Of the faces the install step offers, Roboto Condensed is the
// one closest to the dialog font's widths with which every fixed-size label of the forms keeps its
// text whole ("11:24:05" takes 38 pixels at 8.25 points): wider faces cut "2 - Remote" in its
// 51-pixel legend, and Carlito, as narrow, spaces its lines so wide that the tops of the resources
// window's three-line captions are cut.
extern const char* const DIALOG_FONT_FACE;

// "MS Shell Dlg 2" at 8.25 points: the font the forms were laid out for, the one their rich-text
// legends name as their document font.
QFont DialogFont();

// Makes the forms' font families stand for DIALOG_FONT_FACE (no other part of the program names
// them) and gives each window the dialog font: the window itself, and every widget in it whose
// family its form leaves open, at that widget's own size. Each widget is given the family itself,
// since one under a style sheet, or one that becomes a window of its own (a panel floated as a
// pop-up, a menu), would otherwise take the process's default font. That default, which the
// host's own boxes and dialogs use, is left as it is.
void UseDialogFont(std::initializer_list<QWidget*> windows);
