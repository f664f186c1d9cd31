#include "sperlinw/Startup.h"

#include <QApplication>

#include "platform/forms/Services.h"
#include "sperlinw/Program.h"

namespace sperlinw {
namespace {

// The command line after the program name as one text: the arguments joined by blanks,
// as they stood on the command line before the shell split them.
std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace

void PrepareApplication() {
  QApplication::setQuitOnLastWindowClosed(false);
  forms::loadQtItalianTranslations();
}

int RunProgram(int argc, char** argv, const ProgramDesign& design) {
  const std::string arguments = ArgumentText(argc, argv);
  int qtArgc = 1;  // Qt gets no arguments of its own
  QApplication app(qtArgc, argv);
  PrepareApplication();
  Program program(arguments, design);
  program.start();
  if (forms::programEnded()) return 0;
  return app.exec();
}

}  // namespace sperlinw
