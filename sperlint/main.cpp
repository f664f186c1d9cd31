// sperlint: print preview of the fixed print-command file "c:\temp\SPERLINT.TXT" written
// by Quintrel (drive C: is the folder named by QUINTREL_DRIVE_C). Arguments are ignored.
#include <QApplication>

#include "FixedProgram.h"
#include "Services.h"

int main(int argc, char** argv) {
  // Qt gets no arguments of its own: the program reads no command line.
  int qtArgc = 1;
  (void)argc;
  QApplication app(qtArgc, argv);
  app.setQuitOnLastWindowClosed(false);  // the program ends when the preview window closes
  sperlint::Program program;
  program.start();
  if (forms::programEnded()) return 0;
  return app.exec();
}
