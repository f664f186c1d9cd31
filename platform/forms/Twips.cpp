/*
 * Converts between twips and pixels using the primary screen's logical DPI, read anew at each
 * call. It falls back to 96 DPI when there is no screen or the screen reports 0. At 120 DPI a
 * pixel is 12 twips, so 1000 twips round to 83 pixels.
 */
#include "platform/forms/Twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace forms {
namespace {

double g_screenWidthForTests = 0;

double dpi(bool horizontal) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96.0;
  const double d = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return d > 0 ? d : 96.0;
}

}  // namespace

double twipsPerPixelX() { return 1440.0 / dpi(true); }
double twipsPerPixelY() { return 1440.0 / dpi(false); }

// std::lround rounds halves away from zero: at 96 DPI, 7.5 twips is half a pixel and gives 1.
int pixelsX(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelX())); }
int pixelsY(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixelY())); }
double twipsX(int pixels) { return pixels * twipsPerPixelX(); }
double twipsY(int pixels) { return pixels * twipsPerPixelY(); }

double screenWidthTwips() {
  if (g_screenWidthForTests > 0) return g_screenWidthForTests;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen, and with no test width set, the width is 0.
  if (screen == nullptr) return 0;
  return twipsX(screen->geometry().width());
}

void setScreenWidthTwipsForTests(double twips) { g_screenWidthForTests = twips; }

}  // namespace forms
