#pragma once
// The one Qt application object of a test program (QApplication for widgets, QGuiApplication
// for painting only). It is made at the first call and never deleted: windows that tests keep
// in statics may outlive any moment it could go. Test programs whose tests make widgets
// without asking for it register QtAppFirst, which makes it before the first test.
#include <QGuiApplication>  // a widget test includes <QApplication> itself
#include <gtest/gtest.h>

namespace quintrel_test {

template <class App>
App& qtApp() {
  static int argc = 1;
  static char name[] = "quintrel-test";
  static char* argv[] = {name, nullptr};
  static App* app = new App(argc, argv);
  return *app;
}

template <class App>
class QtAppFirst : public ::testing::Environment {
 public:
  void SetUp() override { qtApp<App>(); }
};

}  // namespace quintrel_test
