// The drawing target layer: every operation goes to the printer while ModoStampa is
// true, else to the preview surface Oggetto. On the printer, lines, boxes and pictures
// are scaled by ScalaStampa (never left of or above the origin, never thinner than one
// printer pixel); on the preview the surface carries the page's user scale and pens
// are Ratio times the width, at least one pixel.
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"

namespace engine {
namespace {

struct LineArgs {
  double x1, y1, x2, y2;
};

std::optional<LineArgs> coordinates(std::string_view x1, std::string_view y1, std::string_view x2,
                                    std::string_view y2) {
  const auto a = ToNumber(x1), b = ToNumber(y1), c = ToNumber(x2), d = ToNumber(y2);
  if (!a || !b || !c || !d) return std::nullopt;
  // coordinates are single precision
  return LineArgs{static_cast<float>(*a), static_cast<float>(*b), static_cast<float>(*c), static_cast<float>(*d)};
}

}  // namespace

void Engine::ObjInit(PageSurface& target, bool flag) {
  ModoStampa = flag;
  if (ModoStampa) {
    scaleModeSalvato_ = printer_.ScaleMode();
    printer_.SetScaleMode(kScaleTwips);
    printer_.Print("");  // the first output opens the print job
    return;
  }
  oggetto_ = &target;
  target.SetHeightTwips(kPageHeight * Ratio);
  target.SetWidthTwips(kPageWidth * Ratio);
  target.SetScale(0, 0, kPageWidth, kPageHeight);
  target.Cls();
}

void Engine::ObjCurrentX(double x) {
  if (DrawTarget* t = Target()) t->SetCurrentX(static_cast<float>(x));
}

void Engine::ObjCurrentY(double y) {
  if (DrawTarget* t = Target()) t->SetCurrentY(static_cast<float>(y));
}

void Engine::ObjFontName(const std::string& name) {
  if (DrawTarget* t = Target()) t->SetFontName(name);
}

void Engine::ObjFontSize(double points) {
  if (DrawTarget* t = Target()) t->SetFontSize(static_cast<float>(points));
}

void Engine::ObjStyle(void (DrawTarget::*onTarget)(bool), void (MeasuringLabel::*onLabel)(bool), bool on) {
  if (DrawTarget* t = Target()) (t->*onTarget)(on);
  if (StyleOnLabel1()) (window_.Label1().*onLabel)(on);
}

void Engine::ObjBoldOn() { ObjStyle(&DrawTarget::SetFontBold, &MeasuringLabel::SetFontBold, true); }
void Engine::ObjBoldOff() { ObjStyle(&DrawTarget::SetFontBold, &MeasuringLabel::SetFontBold, false); }
void Engine::ObjItalicOn() { ObjStyle(&DrawTarget::SetFontItalic, &MeasuringLabel::SetFontItalic, true); }
void Engine::ObjItalicOff() { ObjStyle(&DrawTarget::SetFontItalic, &MeasuringLabel::SetFontItalic, false); }
void Engine::ObjUnderlineOn() { ObjStyle(&DrawTarget::SetFontUnderline, &MeasuringLabel::SetFontUnderline, true); }
void Engine::ObjUnderlineOff() { ObjStyle(&DrawTarget::SetFontUnderline, &MeasuringLabel::SetFontUnderline, false); }

void Engine::ObjPrint(const std::string& text) {
  if (DrawTarget* t = Target()) t->Print(text);
}

void Engine::ObjPrint(double number) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.7g", std::fabs(number));
  ObjPrint(std::string(number < 0 ? "-" : " ") + digits + " ");
}

void Engine::ObjScalaStampa(double& x1, double& y1, double& x2, double& y2, double& width) const {
  for (double* v : {&x1, &y1, &x2, &y2}) {
    *v *= ScalaStampa;
    if (*v < 0) *v = 0;
  }
  width *= ScalaStampa;
  if (width < 1000) width = 1000;
}

bool Engine::ObjLine(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                     std::string_view style, std::string_view width) {
  const auto c = coordinates(x1, y1, x2, y2);
  // pen widths and styles are 16-bit whole numbers; a fraction is rounded half to even
  const auto s = ToInt16(style);
  const auto w = ToInt16(width);
  if (!c || !s || !w || *s < kSolid || *s > kInsideSolid) return false;
  ObjLine(c->x1, c->y1, c->x2, c->y2, *s, *w);
  return true;
}

void Engine::ObjLine(double x1, double y1, double x2, double y2, int style, int width) {
  DrawTarget* t = Target();
  if (t == nullptr) return;
  if (ModoStampa) {
    double w = width;
    ObjScalaStampa(x1, y1, x2, y2, w);
    t->SetDrawWidth(RoundHalfEven(w / 1000));
  } else {
    double w = Ratio * width / 1000 / 2;
    if (w < 0.6) w = 0.6;
    t->SetDrawWidth(RoundHalfEven(w));
    if (t->DrawWidth() < 1) t->SetDrawWidth(1);
  }
  t->SetDrawStyle(style);
  t->Line(x1, y1, x2, y2);
}

bool Engine::ObjBox(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                    std::string_view width) {
  const auto c = coordinates(x1, y1, x2, y2);
  const auto w = ToInt16(width);
  if (!c || !w) return false;
  ObjBox(c->x1, c->y1, c->x2, c->y2, *w);
  return true;
}

void Engine::ObjBox(double x1, double y1, double x2, double y2, int width) {
  DrawTarget* t = Target();
  if (t == nullptr) return;
  if (ModoStampa) {
    double w = width;
    ObjScalaStampa(x1, y1, x2, y2, w);
    w /= 1000;
    if (w < 1) w = 1;
    t->SetDrawWidth(RoundHalfEven(w));
    t->SetDrawStyle(kSolid);
  } else {
    double w = Ratio * width / 1000 / 2;
    if (w < 1) w = 1;
    t->SetDrawWidth(RoundHalfEven(w));
    // the style stays the one of the last line drawn on the surface
  }
  t->Line(x1, y1, x2, y1);  // top
  t->Line(x1, y1, x1, y2);  // left
  t->Line(x1, y2, x2, y2);  // bottom
  t->Line(x2, y1, x2, y2);  // right
}

bool Engine::ObjCircle(std::string_view x, std::string_view y, std::string_view radius) {
  const auto cx = ToNumber(x), cy = ToNumber(y), r = ToNumber(radius);
  if (!cx || !cy || !r || *r < 0) return false;  // a negative radius draws no circle
  ObjCircle(static_cast<float>(*cx), static_cast<float>(*cy), static_cast<float>(*r));
  return true;
}

void Engine::ObjCircle(double x, double y, double radius) {
  // no pen of its own and no printer scale
  if (DrawTarget* t = Target()) t->Circle(x, y, radius);
}

bool Engine::ObjPicture(std::string_view x1, std::string_view y1, std::string_view x2, std::string_view y2,
                        const Picture& picture) {
  auto c = coordinates(x1, y1, x2, y2);
  if (!c || picture.isNull()) return false;
  DrawTarget* t = Target();
  if (t == nullptr) return true;
  if (ModoStampa) {
    double unusedWidth = 0;
    ObjScalaStampa(c->x1, c->y1, c->x2, c->y2, unusedWidth);
  }
  PaintPictureRecord(*t, picture, c->x1, c->y1, c->x2, c->y2);
  return true;
}

void Engine::PaintPictureRecord(DrawTarget& target, const Picture& picture, double x1, double y1, double x2,
                                double y2) {
  target.PaintPicture(picture, x1, y1, x2 - x1, y2 - y1);
}

void Engine::ObjEnd() {
  if (!ModoStampa) return;  // the page stays drawn on the surface
  printer_.EndDoc();
  printer_.SetScaleMode(scaleModeSalvato_);
}

}  // namespace engine
