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

QPen makePen(double width, int style, double screenPixel) {
  QPen pen(Qt::black);
  width = std::max(1.0, width);
  pen.setWidthF(width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  // dash patterns in pen widths, as Qt's own; a thin pen keeps the pattern's length of
  // one screen pixel wide pen, so that a dashed hairline on paper still shows its gaps
  QList<qreal> pattern;
  switch (style) {
    case 1: pattern = {4, 2}; break;
    case 2: pattern = {1, 2}; break;
    case 3: pattern = {4, 2, 1, 2}; break;
    case 4: pattern = {4, 2, 1, 2, 1, 2}; break;
    case 5: pen.setStyle(Qt::NoPen); return pen;
    default: return pen;  // 0 solid, 6 inside solid
  }
  const double stretch = std::max(1.0, screenPixel / width);
  for (qreal& v : pattern) v *= stretch;
  pen.setDashPattern(pattern);
  pen.setCapStyle(Qt::FlatCap);  // keep the gaps open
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
