// sperlinw: print preview of a print-command file written by Quintrel.
//
//   sperlinw [path of the print-command file]
//
// The whole argument text is the path, blanks included; a path between double quotes
// loses them. Without one the program shows "C:\quintrlw\temp\sperlinw.tqw".
#include <QApplication>

#include <string>

#include "Program.h"
#include "Services.h"

namespace {

// The command line after the program name as one text: the arguments joined by blanks,
// as they stood on the command line before the shell split them.
std::string argumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string arguments = argumentText(argc, argv);
  // Qt gets no arguments of its own: every argument belongs to the file name.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  app.setQuitOnLastWindowClosed(false);  // the program ends when the preview window closes
  forms::loadQtItalianTranslations();
  sperlinw::Program program(arguments);
  program.start();
  if (forms::programEnded()) return 0;
  return app.exec();
}
