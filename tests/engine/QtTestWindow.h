#pragma once
// A preview window made of the Qt tools (page surface, picture box, measuring label),
// and the QGuiApplication they need, for tests that draw for real.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "PreviewWindow.h"
#include "QtLabels.h"
#include "QtPageSurface.h"

namespace enginetest {

class QtApp : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "quintrel-test";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QGuiApplication* app_ = nullptr;
};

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
