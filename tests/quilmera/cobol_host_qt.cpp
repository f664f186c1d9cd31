// The host of cobol_host.c as a Qt application: the application object sets the locale
// from the environment before the module is loaded, as every Qt host's does.
#include <QCoreApplication>

extern "C" int run_cobol_host(int argc, char** argv);

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return run_cobol_host(argc, argv);
}
