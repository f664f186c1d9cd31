#include "QtText.h"

#include <algorithm>
#include <cmath>

namespace forms {

void setFontFamily(QFont& font, const std::string& name) {
  font.setFamily(name.empty() ? QStringLiteral("Sans Serif") : QString::fromUtf8(name));
}

void setFontPoints(QFont& font, double points) {
  if (!std::isfinite(points)) points = 1;
  font.setPointSizeF(std::clamp(points, 1.0, 2048.0));
}

QFont makeFont(const std::string& name, double points) {
  QFont font;
  setFontFamily(font, name);
  setFontPoints(font, points);
  return font;
}

QPen makePen(double width, int style) {
  QPen pen(Qt::black);
  pen.setWidthF(std::max(1.0, width));
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  switch (style) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    case 5: pen.setStyle(Qt::NoPen); break;
    default: pen.setStyle(Qt::SolidLine); break;  // 0 solid, 6 inside solid
  }
  if (pen.style() != Qt::SolidLine) pen.setCapStyle(Qt::FlatCap);  // keep the gaps open
  return pen;
}

QImage wrapPicture(const engine::Picture& picture) {
  if (picture.isNull() || picture.pixels->size() < static_cast<size_t>(picture.width) * picture.height)
    return {};
  return QImage(reinterpret_cast<const uchar*>(picture.pixels->data()), picture.width, picture.height,
                picture.width * 4, QImage::Format_ARGB32_Premultiplied);
}

void paintPictureInto(QPainter& painter, const engine::Picture& picture, QPointF a, QPointF b, double srcX,
                      double srcY, double srcWidth, double srcHeight) {
  QImage image = wrapPicture(picture);
  if (image.isNull()) return;
  if (srcWidth < 0 || srcHeight < 0) {
    srcX = 0;
    srcY = 0;
    srcWidth = image.width();
    srcHeight = image.height();
  }
  const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
  QRectF target(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  if (target.width() <= 0 || target.height() <= 0) return;
  QRectF source(srcX, srcY, srcWidth, srcHeight);
  if (flipX || flipY) {
    image = image.copy(source.toAlignedRect()).mirrored(flipX, flipY);
    source = QRectF(0, 0, image.width(), image.height());
  }
  painter.drawImage(target, image, source);
}

}  // namespace forms
