// A module that owns an exit routine, as the grid module does: the routine must run
// when the module is released, or when the process ends while it is loaded.
#include <cstdio>
#include <cstdlib>

#include "platform/modules/Modules.h"

namespace {

void note(const char* what) {
  const char* path = std::getenv("EXITMOD_LOG");
  if (path == nullptr) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

int calls = 0;
recfile::ExitRoutine exitRoutine{[] { note("exit routine"); }};

}  // namespace

extern "C" int exitmod(int* value) {
  note(++calls == 1 ? "first call" : "later call");
  return *value * 2;
}
