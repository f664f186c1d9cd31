/*
 * Holds the position, font, pen width and draw style that the Base drawing interface sets and
 * reads between calls. The setters only store values, and the getters, font() and the protected
 * fields hand them back unchanged.
 */
#pragma once
// The state that both Qt drawing targets keep between calls: current position, font,
// pen width and style. Base is engine::PageSurface or engine::PrinterDevice.
#include <string>

#include <QFont>

#include "engine/Targets.h"
#include "platform/forms/surface/QtText.h"

namespace forms {

template <class Base>
class QtTargetState : public Base {
 public:
  // The empty name makes the default sans-serif family, at 10 points.
  QtTargetState() : font_(makeFont("", 10)) {}

  void SetCurrentX(double x) override { currentX_ = x; }
  void SetCurrentY(double y) override { currentY_ = y; }
  double CurrentX() const override { return currentX_; }
  double CurrentY() const override { return currentY_; }
  void SetFontName(const std::string& name) override { setFontFamily(font_, name); }
  // An out-of-range size is clamped to 1..2048 points by setFontPoints rather than rejected.
  void SetFontSize(double points) override { setFontPoints(font_, points); }
  void SetFontBold(bool on) override { font_.setBold(on); }
  void SetFontItalic(bool on) override { font_.setItalic(on); }
  void SetFontUnderline(bool on) override { font_.setUnderline(on); }
  // Stored as given, with no lower bound applied here.
  void SetDrawWidth(int pixels) override { drawWidth_ = pixels; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawStyle(int style) override { drawStyle_ = style; }
  int DrawStyle() const override { return drawStyle_; }
  const QFont& font() const { return font_; }

 protected:
  double currentX_ = 0, currentY_ = 0;
  int drawWidth_ = 1;
  int drawStyle_ = engine::kSolid;
  QFont font_;
};

}  // namespace forms
