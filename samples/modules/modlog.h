/* Logging for the reference modules: one line per call, appended to the file named
 * by QUINTREL_MODULE_LOG, else written to stderr. */
#ifndef MODLOG_H
#define MODLOG_H

#include <stddef.h>

struct modlog_param {
  const char* name;
  const void* data;
  size_t length;
};

/* The result the module returns: QUINTREL_MODULE_RESULT_<module> when set, else `fallback`. */
int modlog_result(const char* module, int fallback);

/* Writes "<module> call=<n> <name>(<length>)=[<bytes>] ... result=<r>". Bytes outside
 * printable ASCII are written as \xHH, a backslash as \\, trailing blanks are dropped. */
void modlog_write(const char* module, int call, const struct modlog_param* params, size_t count, int result);

#endif
