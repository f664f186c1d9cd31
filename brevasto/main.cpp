// brevasto: salvages archive records from the ten dump files on drive O: into
// ARGTELEN.SEQ. No parameters, no input; ends with the return code of the last
// file-status report that called vardelum (0 when none did).
#include "brevasto/SalvageRun.h"
#include "platform/modules/Modules.h"

int main() {
  recfile::endOnSignals();  // SIGTERM, SIGINT, SIGHUP, SIGPIPE: the found records still reach the file
  static brevasto::SalvageRun run;
  recfile::endProgram(run.RunSalvage());
}
