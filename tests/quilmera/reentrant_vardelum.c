/* A vardelum that sends the grid module a command before it returns, as a host's
 * reporting module that refreshes the grid does: on its outer call it sends
 * "TABE FILL" for the data folder of the common area it was given (a folder without
 * the contract file), which the grid module reports through vardelum again, inside
 * this call. Logs each call (modlog) as it comes, and returns 11 from the outer call,
 * 22 from the inner one. */
#include <dlfcn.h>
#include <string.h>

#include "samples/modules/modlog.h"

enum { kGridRecordLength = 5120, kCommandWord = 48, kHostCommonArea = 3190, kHostCommonAreaLength = 443 };

static int calls; /* starts at 0 again after each release */
static int depth;

static void fillAgain(const char* commonArea) {
  void* grid = dlopen(QUILMERA_SO, RTLD_NOW | RTLD_NOLOAD);
  if (grid == NULL) return;
  int (*command)(void*, char*) = (int (*)(void*, char*))dlsym(grid, "quilmera");
  char record[kGridRecordLength];
  memset(record, ' ', sizeof record);
  memcpy(record + kCommandWord, "TABE FILL", 9);
  memcpy(record + kHostCommonArea, commonArea, kHostCommonAreaLength);
  if (command != NULL) command(NULL, record);
  dlclose(grid);
}

int vardelum(char* commonArea, char* operation, char* programTag, char* fileText, char* extraText, char* statusText,
             char* statusKey, char* statusDetail) {
  const struct modlog_param params[] = {
      {"StatusOperation", operation, 2}, {"ProgramTag", programTag, 8},  {"FileText", fileText, 150},
      {"ExtraText", extraText, 150},     {"StatusText", statusText, 12}, {"StatusKey", statusKey, 1},
      {"StatusDetail", statusDetail, 3},
  };
  const int result = depth == 0 ? 11 : 22;
  modlog_write("vardelum", ++calls, params, sizeof params / sizeof params[0], result);
  if (depth++ == 0) fillAgain(commonArea);
  --depth;
  return result;
}
