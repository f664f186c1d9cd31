#pragma once
// A preview window made of the Qt tools (page surface, picture box, measuring label),
// and the QGuiApplication they need, for tests that draw for real.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "engine/PreviewWindow.h"
#include "platform/forms/surface/QtLabels.h"
#include "platform/forms/surface/QtPageSurface.h"
#include "tests/support/QtApp.h"

namespace enginetest {

using QtApp = quintrel_test::QtAppFirst<QGuiApplication>;

class QtWindow : public engine::PreviewWindow {
 public:
  std::string file, grid, zoom = "100";
  forms::QtPageSurface surface;
  forms::QtPictureBox pictureBox;
  forms::QtMeasuringLabel label1;
  engine::CaptionLabel label2;
  bool scroll = false;

  std::string cmdfile() const override { return file; }
  std::string PrintGriglia() const override { return grid; }
  engine::PageSurface& Picture1() override { return surface; }
  engine::PictureBox& Picture2() override { return pictureBox; }
  engine::MeasuringLabel& Label1() override { return label1; }
  engine::TextLabel& Label2() override { return label2; }
  std::string Combo1Text() const override { return zoom; }
  void SetScrollEnabled(bool on) override { scroll = on; }
};

}  // namespace enginetest
