/* Reference file-status reporting module: logs its eight parameters and returns
 * QUINTREL_MODULE_RESULT_vardelum (default 1). The common area is 394 characters
 * when the caller's program tag is "BREVASTO", 444 otherwise. */
#include <string.h>

#include "samples/modules/modlog.h"

static int calls; /* starts at 0 again after each release */

int vardelum(char* commonArea, char* operation, char* programTag, char* fileText, char* extraText, char* statusText,
             char* statusKey, char* statusDetail) {
  const size_t commonLength = memcmp(programTag, "BREVASTO", 8) == 0 ? 394 : 444;
  const struct modlog_param params[] = {
      {"CommonArea", commonArea, commonLength},
      {"StatusOperation", operation, 2},
      {"ProgramTag", programTag, 8},
      {"FileText", fileText, 150},
      {"ExtraText", extraText, 150},
      {"StatusText", statusText, 12},
      {"StatusKey", statusKey, 1},
      {"StatusDetail", statusDetail, 3},
  };
  const int result = modlog_result("vardelum", 1);
  modlog_write("vardelum", ++calls, params, sizeof params / sizeof params[0], result);
  return result;
}
