/*
 * Supports the reference modules: modlog_result takes each module's return value from the
 * environment, and modlog_write logs one escaped line per call, opening and closing the log each
 * time.
 */
#include "samples/modules/modlog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int modlog_result(const char* module, int fallback) {
  char var[64];
  snprintf(var, sizeof var, "QUINTREL_MODULE_RESULT_%s", module);
  const char* value = getenv(var);
  /* Unset or empty gives the fallback; atoi makes non-numeric text 0. */
  return value != NULL && *value != '\0' ? atoi(value) : fallback;
}

static void write_bytes(FILE* out, const unsigned char* p, size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == '\\') {
      fputs("\\\\", out);
    } else if (p[i] < 0x20 || p[i] >= 0x7F) {
      fprintf(out, "\\x%02X", p[i]);
    } else {
      fputc(p[i], out);
    }
  }
}

void modlog_write(const char* module, int call, const struct modlog_param* params, size_t count, int result) {
  const char* path = getenv("QUINTREL_MODULE_LOG");
  /* Falls back to stderr when the variable is unset or empty, or the file cannot be opened. */
  FILE* out = path != NULL && *path != '\0' ? fopen(path, "a") : NULL;
  FILE* to = out != NULL ? out : stderr;
  fprintf(to, "%s call=%d", module, call);
  for (size_t i = 0; i < count; ++i) {
    fprintf(to, " %s(%zu)=[", params[i].name, params[i].length);
    if (params[i].data == NULL) {
      fputs("<null>", to);
    } else {
      write_bytes(to, (const unsigned char*)params[i].data, params[i].length);
    }
    fputc(']', to);
  }
  fprintf(to, " result=%d\n", result);
  if (out != NULL) fclose(out);
}
