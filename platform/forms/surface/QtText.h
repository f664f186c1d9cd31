#pragma once
// Pieces that the Qt page surface, the measuring label and the printer target share:
// fonts by name and size, pens by width and style, pictures painted into a rectangle.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <string>

#include "Picture.h"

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

// The picture (or its source rectangle, in picture pixels; negative width or height
// means the whole picture) stretched into the rectangle from a to b in device
// coordinates; a rectangle whose b lies left of or above a mirrors the picture.
void paintPictureInto(QPainter& painter, const engine::Picture& picture, QPointF a, QPointF b, double srcX,
                      double srcY, double srcWidth, double srcHeight);

// The picture's pixels as a QImage, without a copy (valid while picture lives).
QImage wrapPicture(const engine::Picture& picture);

}  // namespace forms
