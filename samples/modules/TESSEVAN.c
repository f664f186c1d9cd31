/* Reference module for a grid command word that is not known: logs the common area,
 * the message record and its trailer; returns QUINTREL_MODULE_RESULT_TESSEVAN
 * (default 1). */
#include "samples/modules/modlog.h"

static int calls;

int TESSEVAN(char* commonArea, char* messageRecord, char* trailer) {
  const struct modlog_param params[] = {
      {"CommonArea", commonArea, 444}, {"MessageRecord", messageRecord, 964}, {"Trailer", trailer, 183}};
  const int result = modlog_result("TESSEVAN", 1);
  modlog_write("TESSEVAN", ++calls, params, 3, result);
  return result;
}
