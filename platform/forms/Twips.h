#pragma once
// Twips: the unit of every position and size in the forms layer.
//
// 1440 twips make an inch; a pixel is 1440 / (the screen's logical DPI) twips, so 15 at 96 DPI.
// Positions and sizes are kept in twips as given (fractions included) and rounded to whole
// pixels only where a Qt widget is placed.

class QWidget;

namespace forms {

// Twips per pixel, horizontally and vertically, from the primary screen's logical DPI.
double twipsPerPixelX();
double twipsPerPixelY();

int pixelsX(double twips);
int pixelsY(double twips);
double twipsX(int pixels);
double twipsY(int pixels);

// The primary screen's width in twips.
double screenWidthTwips();

// Test hook: a value above 0 replaces the screen's width; 0 gives the real screen back.
void setScreenWidthTwipsForTests(double twips);

}  // namespace forms
