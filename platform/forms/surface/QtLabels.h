#pragma once
// Qt implementations of the engine's hidden tools: the measuring label (Label1) and the
// picture loader (Picture2). Both need a QGuiApplication, no widgets. Widths are in
// twips, twipsPerPixel (15 at 96 DPI) from the screen's logical DPI.
#include <QFont>
#include <QString>

#include "engine/PreviewWindow.h"

namespace forms {

class QtMeasuringLabel : public engine::MeasuringLabel {
 public:
  explicit QtMeasuringLabel(double twipsPerPixel = 15.0);

  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return caption_; }
  void SetFontName(const std::string& name) override;
  void SetFontSize(double points) override;
  void SetFontBold(bool on) override { font_.setBold(on); }
  void SetFontItalic(bool on) override { font_.setItalic(on); }
  void SetFontUnderline(bool on) override { font_.setUnderline(on); }
  bool FontBold() const override { return font_.bold(); }
  bool FontItalic() const override { return font_.italic(); }
  bool FontUnderline() const override { return font_.underline(); }
  void SetAutoSize(bool on) override { autoSize_ = on; }
  // With automatic sizing the caption's width in the label's font (whole pixels, in
  // twips); without it the last width it had.
  double WidthTwips() const override;
  const QFont& font() const { return font_; }

 private:
  double twipsPerPixel_;
  std::string caption_;
  QFont font_;
  bool autoSize_ = false;
  mutable double width_ = 0;
};

class QtPictureBox : public engine::PictureBox {
 public:
  explicit QtPictureBox(double twipsPerPixel = 15.0);

  // On: the box takes the size of each picture it loads (and of the one it holds).
  void SetAutoSize(bool on) override;
  // Any format Qt's image readers know (PNG, BMP, JPEG, GIF, ...). A file that is
  // unchanged since it was last loaded is not decoded again.
  bool LoadPicture(const std::string& path) override;
  const engine::Picture& CurrentPicture() const override { return picture_; }
  // The box's size: its picture's with automatic sizing, else the size it had (0 at first).
  double WidthTwips() const override { return width_; }
  double HeightTwips() const override { return height_; }

 private:
  double twipsPerPixel_;
  bool autoSize_ = false;
  double width_ = 0, height_ = 0;
  engine::Picture picture_;
  std::string loadedPath_;
  long long loadedSize_ = -1, loadedMtime_ = -1;
};

}  // namespace forms
