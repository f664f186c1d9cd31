// The stand-alone quilmera: see StandaloneHost.h.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QApplication>

#include "platform/modules/Modules.h"
#include "quilmera/ModuleStorage.h"
#include "quilmera/standalone/StandaloneHost.h"

int main(int argc, char** argv) {
  using namespace quilmod::standalone;
  std::string error;
  const std::optional<Options> options = ParseArguments(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "quilmera: %s\n", error.c_str());
    return 2;
  }
  const bool print = options->print || !HasDisplay();
  if (print) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication app(argc, argv);
  // The command entry runs as this process's main program: after each command word it
  // calls the host modules rimboque and rimbolit.
  quilmod::Storage().RunsAsMainProgram = true;
  StandaloneHost host(*options, std::cout);
  if (!print) host.show();
  const std::int32_t returnCode = host.start();
  if (print) {
    std::cout << host.rowsText() << std::flush;
    recfile::endProgram(returnCode);
  }
  app.exec();
  recfile::endProgram(quilmod::Storage().ReturnCode);
}
