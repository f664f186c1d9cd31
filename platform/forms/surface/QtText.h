#pragma once
// Pieces that the Qt page surface, the measuring label and the printer target share:
// fonts by name and size, pens by width and style, pictures painted into a rectangle.
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "engine/Picture.h"

namespace forms {

// Sets the family; a name that the system lacks falls back through fontconfig's
// aliases (Arial to Liberation Sans, Times New Roman to Liberation Serif, ...); a blank
// name keeps the default sans-serif font.
void setFontFamily(QFont& font, const std::string& name);
// Point size, kept between 1 and 2048 points.
void setFontPoints(QFont& font, double points);
QFont makeFont(const std::string& name, double points);

// A pen of `width` device pixels (at least 1) in style 0..6 (5 draws nothing).
// screenPixel: device pixels in one pixel of a 96 DPI screen (1 on the screen), which
// sets the shortest dash.
QPen makePen(double width, int style, double screenPixel = 1.0);

// A picture as the Qt targets keep it: one QImage, painted as it is every time, so that a
// PDF holds it once. A part of it cut out for painting is kept too, for the same reason.
class QtPictureData : public engine::PictureData {
 public:
  explicit QtPictureData(QImage image) : image_(std::move(image)) {}
  const QImage& image() const { return image_; }
  // The part of the image inside rect (in its pixels), the same QImage for the same rect.
  const QImage& part(const QRect& rect) const;

 private:
  QImage image_;
  mutable std::vector<std::pair<QRect, QImage>> parts_;
};

// The picture as the Qt targets load it: size and twips from the image.
engine::Picture makePicture(QImage image, double twipsPerPixel);

// The picture (or its source rectangle, in picture pixels; negative width or height
// means the whole picture) stretched into the rectangle from a to b in device
// coordinates; a rectangle whose b lies left of or above a mirrors the picture. A picture
// not loaded by the Qt targets paints nothing.
void paintPictureInto(QPainter& painter, const engine::Picture& picture, QPointF a, QPointF b, double srcX, double srcY,
                      double srcWidth, double srcHeight);

}  // namespace forms
