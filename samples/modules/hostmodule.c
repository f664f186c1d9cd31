/* Reference host module called when the grid module runs as a main program: logs
 * the host block and the grid record; returns QUINTREL_MODULE_RESULT_<name>
 * (default 0). Built twice, as rimboque and rimbolit (MODULE_NAME). */
#include "samples/modules/modlog.h"

#define TEXT2(x) #x
#define TEXT(x) TEXT2(x)

static int calls;

int MODULE_NAME(char* hostBlock, char* gridRecord) {
  const struct modlog_param params[] = {{"HostBlock", hostBlock, 83}, {"GridRecord", gridRecord, 5120}};
  const int result = modlog_result(TEXT(MODULE_NAME), 0);
  modlog_write(TEXT(MODULE_NAME), ++calls, params, 2, result);
  return result;
}
