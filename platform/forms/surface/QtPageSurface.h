#pragma once
// The preview's page surface over Qt: a picture box that paints into a QImage, which the
// preview window shows (and repaints after each engine call). Sizes are in the twips of
// the window: twipsPerPixel is 15 at 96 DPI (set it from the screen's logical DPI).
// Lines are not antialiased (pens are whole pixels, as on a screen DC); texts are.
#include <functional>
#include <memory>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "engine/Targets.h"
#include "platform/forms/surface/QtTargetState.h"

namespace forms {

class QtPageSurface : public QtTargetState<engine::PageSurface> {
 public:
  static constexpr int kMaxPixels = 8192;  // largest side of the image (zoom 1200 %)

  explicit QtPageSurface(double twipsPerPixel = 15.0);
  ~QtPageSurface() override;

  // The page as drawn so far; white where nothing is drawn.
  const QImage& image() const;
  double twipsPerPixel() const { return twipsPerPixel_; }
  // Called when the surface changes its pixel size (the window resizes its view).
  void setOnResized(std::function<void(QSize)> callback) { onResized_ = std::move(callback); }

  // engine::PageSurface
  // The drawing is always kept (in the image), so the persistent drawing asked for is there.
  void SetAutoRedraw(bool) override {}
  void SetHeightTwips(double height) override;
  void SetWidthTwips(double width) override;
  double HeightTwips() const override { return heightTwips_; }
  double WidthTwips() const override { return widthTwips_; }
  void SetScale(double left, double top, double right, double bottom) override;
  void Cls() override;

  // engine::DrawTarget (state: QtTargetState)
  void Print(const std::string& text) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Circle(double x, double y, double radius) override;
  void PaintPicture(const engine::Picture& picture, double x, double y, double width, double height, double srcX,
                    double srcY, double srcWidth, double srcHeight) override;

 private:
  void resizeImage();
  QPointF toPixels(double x, double y) const;
  QPainter& painter();  // stays open between drawing calls, ended by image() and resizing

  double twipsPerPixel_;
  double widthTwips_ = 0, heightTwips_ = 0;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
  QImage image_;
  mutable std::unique_ptr<QPainter> painter_;
  std::function<void(QSize)> onResized_;
};

}  // namespace forms
