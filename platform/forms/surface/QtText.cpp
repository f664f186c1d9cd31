/*
 * Builds the Qt pieces that the drawing targets share: fonts with a fallback family and a bounded
 * size, black pens with dash patterns stretched for thin lines, and pictures kept as one QImage.
 * paintPictureInto finds the QtPictureData behind a Picture, takes a cut-out of its source
 * rectangle through part(), and draws that into a normalised target rectangle.
 */
#include "platform/forms/surface/QtText.h"

#include <algorithm>
#include <cmath>

namespace forms {

void setFontFamily(QFont& font, const std::string& name) {
  font.setFamily(name.empty() ? QStringLiteral("Sans Serif") : QString::fromUtf8(name));
}

void setFontPoints(QFont& font, double points) {
  // std::clamp passes NaN through unchanged, so non-finite sizes are replaced first: NaN and
  // infinity both become 1, while 5000 becomes 2048.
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
    case 1:
      pattern = {4, 2};
      break;
    case 2:
      pattern = {1, 2};
      break;
    case 3:
      pattern = {4, 2, 1, 2};
      break;
    case 4:
      pattern = {4, 2, 1, 2, 1, 2};
      break;
    case 5:
      pen.setStyle(Qt::NoPen);
      return pen;
    default:
      return pen;  // 0 solid, 6 inside solid
  }
  // For example, a 1-pixel pen with screenPixel 6 gives stretch 6, so style 1 becomes dashes of 24
  // and gaps of 12 pen widths. A pen at least screenPixel wide keeps stretch 1.
  const double stretch = std::max(1.0, screenPixel / width);
  for (qreal& v : pattern) v *= stretch;
  pen.setDashPattern(pattern);
  pen.setCapStyle(Qt::FlatCap);  // keep the gaps open
  return pen;
}

const QImage& QtPictureData::part(const QRect& rect) const {
  // The whole image comes back as it is; any other rect is matched exactly and copied only on its
  // first request.
  if (rect == image_.rect()) return image_;
  for (const auto& [r, image] : parts_) {
    if (r == rect) return image;
  }
  parts_.emplace_back(rect, image_.copy(rect));
  return parts_.back().second;
}

engine::Picture makePicture(QImage image, double twipsPerPixel) {
  engine::Picture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.widthTwips = image.width() * twipsPerPixel;
  picture.heightTwips = image.height() * twipsPerPixel;
  picture.data = std::make_shared<const QtPictureData>(std::move(image));
  return picture;
}

void paintPictureInto(QPainter& painter, const engine::Picture& picture, QPointF a, QPointF b, double srcX, double srcY,
                      double srcWidth, double srcHeight) {
  const auto* data = dynamic_cast<const QtPictureData*>(picture.data.get());
  if (picture.isNull() || data == nullptr || data->image().isNull()) return;
  const QImage& whole = data->image();
  // A negative width or height selects the whole image. Otherwise the rectangle is widened to
  // whole pixels and cut to the image, so (-5,0,10,10) on a 100x100 image becomes (0,0,5,10).
  const QRect source = srcWidth < 0 || srcHeight < 0
                           ? whole.rect()
                           : QRectF(srcX, srcY, srcWidth, srcHeight).toAlignedRect().intersected(whole.rect());
  if (source.isEmpty()) return;
  const QImage& image = data->part(source);
  const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
  const QRectF target(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  if (target.width() <= 0 || target.height() <= 0) return;
  // A mirrored rectangle mirrors the painting, not the image: the image stays the one loaded.
  painter.save();
  if (flipX || flipY) {
    // Translating by left+right and scaling by -1 maps x to left+right-x, so drawing into target
    // lands on the same rectangle, reversed.
    painter.translate(flipX ? target.left() + target.right() : 0, flipY ? target.top() + target.bottom() : 0);
    painter.scale(flipX ? -1 : 1, flipY ? -1 : 1);
  }
  painter.drawImage(target, image);
  painter.restore();
}

}  // namespace forms
