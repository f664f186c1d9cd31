#pragma once
// The two drawing targets of the engine: the preview's page surface and the printer.
//
// Both take the same drawing operations (DrawTarget); coordinates are in the target's
// current scale: on the page surface the user scale set by SetScale (page units), on
// the printer twips (scale mode kScaleTwips). Texts are UTF-8: the engine decodes the
// file's 8-bit text before it hands it over. Pen width and style, font and current
// position stay set between calls, as on a device context.
#include <string>

#include "engine/Picture.h"

namespace engine {

// Pen styles 0 to 6.
enum DrawStyle : int {
  kSolid = 0,
  kDash = 1,
  kDot = 2,
  kDashDot = 3,
  kDashDotDot = 4,
  kTransparent = 5,
  kInsideSolid = 6,
};

class DrawTarget {
 public:
  virtual ~DrawTarget() = default;

  virtual void SetCurrentX(double x) = 0;
  virtual void SetCurrentY(double y) = 0;
  virtual double CurrentX() const = 0;
  virtual double CurrentY() const = 0;

  virtual void SetFontName(const std::string& name) = 0;  // UTF-8; unknown names fall back (fontconfig)
  virtual void SetFontSize(double points) = 0;
  virtual void SetFontBold(bool on) = 0;
  virtual void SetFontItalic(bool on) = 0;
  virtual void SetFontUnderline(bool on) = 0;

  // Prints the UTF-8 text in the current font with its top left corner at the current position.
  virtual void Print(const std::string& text) = 0;

  // Pen width in whole device pixels (the engine has already rounded it), pen style 0 to 6.
  virtual void SetDrawWidth(int pixels) = 0;
  virtual int DrawWidth() const = 0;
  virtual void SetDrawStyle(int style) = 0;
  virtual int DrawStyle() const = 0;

  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // A full circle; the radius is measured along the x axis of the current scale.
  virtual void Circle(double x, double y, double radius) = 0;
  // Paints the source rectangle of the picture (in picture pixels; srcWidth or srcHeight
  // below 0 means the whole picture) stretched into the destination rectangle.
  virtual void PaintPicture(const Picture& picture, double x, double y, double width, double height, double srcX = 0,
                            double srcY = 0, double srcWidth = -1, double srcHeight = -1) = 0;
};

// The preview's page picture box (Picture1).
class PageSurface : public DrawTarget {
 public:
  // Persistent drawing: what is drawn stays when the window is covered and shown again.
  virtual void SetAutoRedraw(bool on) = 0;
  // Size of the surface in the twips of its window.
  virtual void SetHeightTwips(double height) = 0;
  virtual void SetWidthTwips(double width) = 0;
  virtual double HeightTwips() const = 0;
  virtual double WidthTwips() const = 0;
  // User scale: (left, top) is the surface's top left corner, (right, bottom) its bottom right.
  virtual void SetScale(double left, double top, double right, double bottom) = 0;
  // Clears the surface to its background colour.
  virtual void Cls() = 0;
};

// Scale modes of the printer.
enum ScaleMode : int { kScaleTwips = 1, kScalePixels = 3 };

// The current printer. A print job begins with the first output (Print, Line, ...)
// and ends with EndDoc; NewPage is the page break between pages.
//
// Failures: an implementation that cannot open the job or send a page sets Failed()
// and ErrorText() (a text that names the printer), ignores further drawing, and
// releases the job at EndDoc or KillDoc. Clear() forgets a failure before a new job.
class PrinterDevice : public DrawTarget {
 public:
  virtual int ScaleMode() const = 0;
  virtual void SetScaleMode(int mode) = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  // Drops the job that is open, if any, without sending it.
  virtual void KillDoc() = 0;

  virtual bool Failed() const = 0;
  virtual std::string ErrorText() const = 0;
  virtual void Clear() = 0;
};

}  // namespace engine
