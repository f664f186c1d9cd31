/*
 * Draws the engine's page into a white QImage whose pixel size follows the page size in twips. One
 * QPainter stays open across the drawing calls and is ended before the image is read or replaced.
 * Engine coordinates pass through the scale set by SetScale, which maps the scale's rectangle onto
 * the whole image. Print draws at the current position, which Cls moves back to the scale's
 * top-left corner.
 */
#include "platform/forms/surface/QtPageSurface.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "platform/forms/surface/QtText.h"

namespace forms {

QtPageSurface::QtPageSurface(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}

QtPageSurface::~QtPageSurface() = default;

const QImage& QtPageSurface::image() const {
  // Ending the painter finishes its work on the image before the caller reads it; the next drawing
  // call opens a new one.
  painter_.reset();  // finishes the drawing so far
  return image_;
}

void QtPageSurface::SetHeightTwips(double height) {
  heightTwips_ = height;
  resizeImage();
}

void QtPageSurface::SetWidthTwips(double width) {
  widthTwips_ = width;
  resizeImage();
}

// The image follows the size in twips; what is drawn stays where it is.
void QtPageSurface::resizeImage() {
  // Out-of-range sizes are clamped to between 0 and kMaxPixels; 12000 twips at 15 twips per pixel
  // give 800 pixels.
  const int w = std::clamp(static_cast<int>(std::lround(widthTwips_ / twipsPerPixel_)), 0, kMaxPixels);
  const int h = std::clamp(static_cast<int>(std::lround(heightTwips_ / twipsPerPixel_)), 0, kMaxPixels);
  painter_.reset();
  const int dotsPerMeter = static_cast<int>(std::lround(1440.0 / twipsPerPixel_ / 0.0254));
  // Nothing changes, and no resize is reported, when size and resolution are already right.
  if (image_.width() == w && image_.height() == h && image_.dotsPerMeterX() == dotsPerMeter) return;
  // At least one pixel each way, so the image is never null once it has been sized.
  QImage next(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  next.fill(Qt::white);
  next.setDotsPerMeterX(dotsPerMeter);
  next.setDotsPerMeterY(dotsPerMeter);
  // The old drawing is copied at the top-left corner; the part of a larger image outside it stays
  // white.
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
  if (onResized_) onResized_(image_.size());
}

void QtPageSurface::SetScale(double left, double top, double right, double bottom) {
  scaleLeft_ = left;
  scaleTop_ = top;
  // Only the width and height of the scale are kept: SetScale(0, 0, 12000, 8000) gives a width of
  // 12000 and a height of 8000.
  scaleWidth_ = right - left;
  scaleHeight_ = bottom - top;
}

void QtPageSurface::Cls() {
  painter_.reset();
  // Sizes the image first when nothing has been drawn yet, so the fill has an image to act on.
  if (image_.isNull()) resizeImage();
  image_.fill(Qt::white);
  currentX_ = scaleLeft_;
  currentY_ = scaleTop_;
}

QPointF QtPageSurface::toPixels(double x, double y) const {
  // Pixels per scale unit: with a scale width of 12000 and an 800-pixel image, x = 6000 maps to
  // 400 pixels. A scale width of zero falls back to one pixel per unit.
  const double sx = scaleWidth_ != 0 ? image_.width() / scaleWidth_ : 1.0;
  const double sy = scaleHeight_ != 0 ? image_.height() / scaleHeight_ : 1.0;
  return {(x - scaleLeft_) * sx, (y - scaleTop_) * sy};
}

QPainter& QtPageSurface::painter() {
  if (!painter_) {
    if (image_.isNull()) resizeImage();
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  }
  return *painter_;
}

void QtPageSurface::Print(const std::string& text) {
  QPainter& p = painter();
  p.setFont(font_);
  p.setPen(QPen(Qt::black));
  const QPointF at = toPixels(currentX_, currentY_);
  const QFontMetricsF metrics(font_, &image_);
  const QString s = QString::fromUtf8(text);
  // The current position is the top of the text, so the baseline is drawn one ascent lower.
  p.drawText(QPointF(at.x(), at.y() + metrics.ascent()), s);
}

void QtPageSurface::Line(double x1, double y1, double x2, double y2) {
  // A transparent draw style draws nothing, and no painter is opened.
  if (drawStyle_ == engine::kTransparent) return;
  QPainter& p = painter();
  p.setPen(makePen(drawWidth_, drawStyle_));
  p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
}

void QtPageSurface::Circle(double x, double y, double radius) {
  if (drawStyle_ == engine::kTransparent) return;
  QPainter& p = painter();
  p.setPen(makePen(drawWidth_, drawStyle_));
  p.setBrush(Qt::NoBrush);
  // The radius is scaled with the horizontal factor alone; with a scale width of zero it is taken
  // as pixels.
  const double r = scaleWidth_ != 0 ? std::fabs(radius * image_.width() / scaleWidth_) : radius;
  p.drawEllipse(toPixels(x, y), r, r);
}

void QtPageSurface::PaintPicture(const engine::Picture& picture, double x, double y, double width, double height,
                                 double srcX, double srcY, double srcWidth, double srcHeight) {
  // A null picture draws nothing.
  if (picture.isNull()) return;
  const QPointF a = toPixels(x, y);
  const QPointF b = toPixels(x + width, y + height);
  paintPictureInto(painter(), picture, a, b, srcX, srcY, srcWidth, srcHeight);
}

}  // namespace forms
