#pragma once
// Recording implementations of the targets and of the window interface, for tests,
// benchmarks and the fuzz target: they draw nothing and keep the calls they receive.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/PreviewWindow.h"
#include "engine/Targets.h"

namespace engine {

// One call received by a recording target: its name, its numbers, its text.
struct Call {
  std::string op;  // "Line", "Circle", "Print", "SetDrawWidth", "NewPage", ...
  std::vector<double> args;
  std::string text;
  bool operator==(const Call&) const = default;
};
std::string ToString(const Call& call);  // "Line 0 100 12000 100", "Print \" 1000 \""

// Keeps the target's state (position, font, pen) and logs every call.
template <class Base>
class Recorder : public Base {
 public:
  std::vector<Call> calls;
  bool keepLog = true;  // false: count calls only (long print runs)
  long callCount = 0;

  std::string fontName;
  double fontSize = 0;
  bool bold = false, italic = false, underline = false;

  void SetCurrentX(double x) override {
    x_ = x;
    log("SetCurrentX", {x});
  }
  void SetCurrentY(double y) override {
    y_ = y;
    log("SetCurrentY", {y});
  }
  double CurrentX() const override { return x_; }
  double CurrentY() const override { return y_; }
  void SetFontName(const std::string& name) override {
    fontName = name;
    log("SetFontName", {}, name);
  }
  void SetFontSize(double points) override {
    fontSize = points;
    log("SetFontSize", {points});
  }
  void SetFontBold(bool on) override {
    bold = on;
    log("SetFontBold", {double(on)});
  }
  void SetFontItalic(bool on) override {
    italic = on;
    log("SetFontItalic", {double(on)});
  }
  void SetFontUnderline(bool on) override {
    underline = on;
    log("SetFontUnderline", {double(on)});
  }
  void Print(const std::string& text) override { log("Print", {x_, y_}, text); }
  void SetDrawWidth(int pixels) override {
    width_ = pixels;
    log("SetDrawWidth", {double(pixels)});
  }
  int DrawWidth() const override { return width_; }
  void SetDrawStyle(int style) override {
    style_ = style;
    log("SetDrawStyle", {double(style)});
  }
  int DrawStyle() const override { return style_; }
  void Line(double x1, double y1, double x2, double y2) override { log("Line", {x1, y1, x2, y2}); }
  void Circle(double x, double y, double r) override { log("Circle", {x, y, r}); }
  void PaintPicture(const Picture& p, double x, double y, double w, double h, double sx, double sy, double sw,
                    double sh) override {
    log("PaintPicture", {x, y, w, h, sx, sy, sw, sh, double(p.width), double(p.height)});
  }

  // The calls named op, in order.
  std::vector<Call> named(const std::string& op) const;
  void clear() {
    calls.clear();
    callCount = 0;
  }

 protected:
  void log(const char* op, std::initializer_list<double> args, const std::string& text = {}) {
    ++callCount;
    if (keepLog) calls.push_back(Call{op, std::vector<double>(args), text});
  }

 private:
  double x_ = 0, y_ = 0;
  int width_ = 1, style_ = kSolid;
};

class RecordingSurface : public Recorder<PageSurface> {
 public:
  double scaleLeft = 0, scaleTop = 0, scaleRight = 0, scaleBottom = 0;
  bool autoRedraw = false;

  void SetAutoRedraw(bool on) override {
    autoRedraw = on;
    log("SetAutoRedraw", {double(on)});
  }
  void SetHeightTwips(double h) override {
    h_ = h;
    log("SetHeightTwips", {h});
  }
  void SetWidthTwips(double w) override {
    w_ = w;
    log("SetWidthTwips", {w});
  }
  double HeightTwips() const override { return h_; }
  double WidthTwips() const override { return w_; }
  void SetScale(double l, double t, double r, double b) override;
  void Cls() override { log("Cls", {}); }

 private:
  double w_ = 0, h_ = 0;
};

// A printer that can be told to fail: when opening the job (first output), or at the
// page break after page failAtPage of a job (1-based), or at EndDoc.
class RecordingPrinter : public Recorder<PrinterDevice> {
 public:
  std::string name = "RECORDER";
  bool failOpen = false;
  int failAtPage = 0;
  bool failEnd = false;
  int jobsSent = 0;  // jobs ended without failure
  int jobsKilled = 0;
  bool jobOpen = false;

  int ScaleMode() const override { return mode_; }
  void SetScaleMode(int mode) override {
    mode_ = mode;
    log("SetScaleMode", {double(mode)});
  }
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;
  bool Failed() const override { return failed_; }
  std::string ErrorText() const override { return error_; }
  void Clear() override {
    failed_ = false;
    error_.clear();
  }

  void Print(const std::string& text) override {
    open();
    Recorder::Print(text);
  }
  void Line(double x1, double y1, double x2, double y2) override {
    open();
    Recorder::Line(x1, y1, x2, y2);
  }
  void Circle(double x, double y, double r) override {
    open();
    Recorder::Circle(x, y, r);
  }
  void PaintPicture(const Picture& p, double x, double y, double w, double h, double sx, double sy, double sw,
                    double sh) override {
    open();
    Recorder::PaintPicture(p, x, y, w, h, sx, sy, sw, sh);
  }

 private:
  void open();
  void fail(const std::string& what);
  int mode_ = kScaleTwips;
  int pagesInJob_ = 0;
  bool failed_ = false;
  std::string error_;
};

// Label1 without fonts: every character is half the font size wide (10 twips per point
// and character), bold adds a tenth.
class RecordingLabel : public MeasuringLabel {
 public:
  std::string caption, fontName;
  double fontSize = 0;
  bool bold = false, italic = false, underline = false, autoSize = false;

  void SetCaption(const std::string& c) override { caption = c; }
  std::string Caption() const override { return caption; }
  void SetFontName(const std::string& n) override { fontName = n; }
  void SetFontSize(double p) override { fontSize = p; }
  void SetFontBold(bool on) override { bold = on; }
  void SetFontItalic(bool on) override { italic = on; }
  void SetFontUnderline(bool on) override { underline = on; }
  bool FontBold() const override { return bold; }
  bool FontItalic() const override { return italic; }
  bool FontUnderline() const override { return underline; }
  void SetAutoSize(bool on) override { autoSize = on; }
  double WidthTwips() const override;
};

// Picture2 without Qt: reads the size of PNG and BMP files from their headers.
class RecordingPictureBox : public PictureBox {
 public:
  std::vector<std::string> loaded;  // every path it was asked to load
  bool autoSize = false;

  void SetAutoSize(bool on) override { autoSize = on; }
  bool LoadPicture(const std::string& path) override;
  const Picture& CurrentPicture() const override { return picture_; }
  double WidthTwips() const override { return picture_.widthTwips; }
  double HeightTwips() const override { return picture_.heightTwips; }

 private:
  Picture picture_;
};

// The whole window interface, with public members that tests set.
class RecordingWindow : public PreviewWindow {
 public:
  std::string cmdfileValue;
  std::string printGriglia;
  std::string combo1 = "120";
  bool scrollEnabled = false;
  RecordingSurface surface;
  RecordingPictureBox pictureBox;
  RecordingLabel label1;
  CaptionLabel label2;

  std::string cmdfile() const override { return cmdfileValue; }
  std::string PrintGriglia() const override { return printGriglia; }
  PageSurface& Picture1() override { return surface; }
  PictureBox& Picture2() override { return pictureBox; }
  MeasuringLabel& Label1() override { return label1; }
  TextLabel& Label2() override { return label2; }
  std::string Combo1Text() const override { return combo1; }
  void SetScrollEnabled(bool enabled) override { scrollEnabled = enabled; }
};

template <class Base>
std::vector<Call> Recorder<Base>::named(const std::string& op) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace engine
