#pragma once
// What the engine needs of its host window, the preview window: two public variables
// and six controls, reached by name. The preview window implements PreviewWindow; the
// engine reads the members at the moments it needs them, never caching them.
//
// Texts are UTF-8. cmdfile is a Windows or Linux name (winpath maps it).
#include <string>

#include "engine/Picture.h"
#include "engine/Targets.h"

namespace engine {

// A label that only holds a caption (Label2).
class TextLabel {
 public:
  virtual ~TextLabel() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
};

// A hidden label that sizes itself to its caption in its font (Label1): its width is
// the width of the text as drawn, measured with the screen's fonts, in twips.
class MeasuringLabel : public TextLabel {
 public:
  virtual void SetFontName(const std::string& name) = 0;
  virtual void SetFontSize(double points) = 0;
  virtual void SetFontBold(bool on) = 0;
  virtual void SetFontItalic(bool on) = 0;
  virtual void SetFontUnderline(bool on) = 0;
  virtual bool FontBold() const = 0;
  virtual bool FontItalic() const = 0;
  virtual bool FontUnderline() const = 0;
  virtual void SetAutoSize(bool on) = 0;
  virtual double WidthTwips() const = 0;
};

// A hidden picture box that loads picture files (Picture2).
class PictureBox {
 public:
  virtual ~PictureBox() = default;
  virtual void SetAutoSize(bool on) = 0;
  // Loads the picture file at the Linux path. False when the file is missing, unreadable
  // or not a picture; the box then keeps the picture it held.
  virtual bool LoadPicture(const std::string& path) = 0;
  virtual const Picture& CurrentPicture() const = 0;
  // The box's size in twips (the picture's own size when automatic sizing is on).
  virtual double WidthTwips() const = 0;
  virtual double HeightTwips() const = 0;
};

class PreviewWindow {
 public:
  virtual ~PreviewWindow() = default;

  // Public variables.
  virtual std::string cmdfile() const = 0;       // path of the print-command file
  virtual std::string PrintGriglia() const = 0;  // "S" draws the positioning grid

  // Controls.
  virtual PageSurface& Picture1() = 0;              // the page surface of the preview
  virtual PictureBox& Picture2() = 0;               // loads the pictures of PICTURE records
  virtual MeasuringLabel& Label1() = 0;             // measures texts
  virtual TextLabel& Label2() = 0;                  // holds a font name while it is trimmed
  virtual std::string Combo1Text() const = 0;       // the screen zoom box's text, a percentage
  virtual void SetScrollEnabled(bool enabled) = 0;  // the horizontal scroll bar Scroll
};

// A plain caption holder, enough for Label2.
class CaptionLabel : public TextLabel {
 public:
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  std::string Caption() const override { return caption_; }

 private:
  std::string caption_;
};

}  // namespace engine
