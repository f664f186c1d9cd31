/*
 * Measures caption widths and loads pictures for the engine, in twips, without any widget. The
 * measuring label keeps a font and a caption, and reports the caption's width against a one-pixel
 * image that has the screen's resolution. The picture box reads an image file into an engine
 * picture, and with automatic sizing takes that picture's size.
 */
#include "platform/forms/surface/QtLabels.h"

#include <sys/stat.h>

#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>

#include "platform/forms/surface/QtText.h"

namespace forms {
namespace {

// A paint device with the screen's resolution, for measuring.
const QImage& screenDevice(double twipsPerPixel) {
  // Kept across calls and rebuilt only when the resolution asked for differs from the one it has.
  static QImage device;
  // 1440 twips make an inch: at 15 twips per pixel that is 96 dots per inch, 96 / 0.0254 ≈ 3779.5,
  // rounded to 3780 dots per meter.
  const int dotsPerMeter = static_cast<int>(std::lround(1440.0 / twipsPerPixel / 0.0254));
  if (device.isNull() || device.dotsPerMeterX() != dotsPerMeter) {
    device = QImage(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
  }
  return device;
}

}  // namespace

QtMeasuringLabel::QtMeasuringLabel(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) { font_ = makeFont("", 8); }

void QtMeasuringLabel::SetCaption(const std::string& caption) { caption_ = caption; }

void QtMeasuringLabel::SetFontName(const std::string& name) { setFontFamily(font_, name); }

void QtMeasuringLabel::SetFontSize(double points) { setFontPoints(font_, points); }

double QtMeasuringLabel::WidthTwips() const {
  if (autoSize_) {
    const QFontMetricsF metrics(font_, &screenDevice(twipsPerPixel_));
    // Rounded up to whole pixels: an advance of 40.3 pixels at 15 twips per pixel gives 41 × 15 =
    // 615 twips.
    width_ = std::ceil(metrics.horizontalAdvance(QString::fromUtf8(caption_))) * twipsPerPixel_;
  }
  return width_;
}

QtPictureBox::QtPictureBox(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}

bool QtPictureBox::LoadPicture(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The modification time in nanoseconds, compared with size and path to tell whether the file
  // changed.
  const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (path == loadedPath_ && st.st_size == loadedSize_ && mtime == loadedMtime_) return true;
  QImageReader reader(QString::fromUtf8(path));
  QImage image = reader.read();
  // An unreadable file returns false and leaves the held picture and its cache keys as they were.
  if (image.isNull()) return false;
  picture_ = makePicture(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), twipsPerPixel_);
  // Takes the new picture's size when automatic sizing is on.
  SetAutoSize(autoSize_);
  loadedPath_ = path;
  loadedSize_ = st.st_size;
  loadedMtime_ = mtime;
  return true;
}

void QtPictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on) {
    width_ = picture_.widthTwips;
    height_ = picture_.heightTwips;
  }
}

}  // namespace forms
