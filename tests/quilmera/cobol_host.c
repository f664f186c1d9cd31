/* A host written in C, no COBOL program, that loads the grid module, sends "TABE FILL"
 * on a data folder (the module then reports through the outside module vardelum, a COBOL
 * one in these tests), and unloads the module. It has its own SIGTERM handler and sets
 * its own locale. It prints what it sees of its process, as a host programmer would look:
 *
 *   cobol_host LOCALE QUILMERA_SO DATA_FOLDER
 *
 * LOCALE is what the host sets with setlocale(LC_ALL, LOCALE) before it loads the module
 * ("C", or "" for the environment's), or "-" to leave the locale as it is. Then, on
 * standard output: its locale; the fill's result; what changed in its locale, signal
 * dispositions and environment between the fill and the unload, and after the unload; its
 * locale, how it writes and reads numbers, and whether LIBC_FATAL_STDERR_ is set. Last it
 * raises SIGTERM: its own handler ends it with status 43. An exit handler of the host prints
 * its locale when the process ends through exit() instead (an outside module that ends
 * the process from inside its call). */
#include <dlfcn.h>
#include <locale.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef COBOL_HOST_NO_MAIN
#define RUN_HOST main
#else
#define RUN_HOST run_cobol_host
#endif

extern char** environ;

enum { kGridRecordLength = 5120, kCommandWord = 48, kApplianceCode = 1255, kDataFolder = 3190 + 82 };

static void onSigterm(int signal) {
  static const char text[] = "the host's own SIGTERM handler\n";
  (void)signal;
  if (write(STDOUT_FILENO, text, sizeof text - 1) < 0) _exit(44);
  _exit(43);
}

static void atExit(void) { printf("at exit: locale %s\n", setlocale(LC_ALL, NULL)); }

/* One line of the host's state per locale category, signal and environment variable. */
struct State {
  char** lines;
  size_t count;
};

static void add(struct State* s, const char* line) {
  s->lines = realloc(s->lines, (s->count + 1) * sizeof *s->lines);
  s->lines[s->count++] = strdup(line);
}

static int byText(const void* a, const void* b) { return strcmp(*(char* const*)a, *(char* const*)b); }

static struct State currentState(void) {
  static const struct {
    int category;
    const char* name;
  } categories[] = {{LC_ALL, "LC_ALL"},
                    {LC_CTYPE, "LC_CTYPE"},
                    {LC_NUMERIC, "LC_NUMERIC"},
                    {LC_TIME, "LC_TIME"},
                    {LC_COLLATE, "LC_COLLATE"},
                    {LC_MONETARY, "LC_MONETARY"},
                    {LC_MESSAGES, "LC_MESSAGES"},
                    {LC_PAPER, "LC_PAPER"},
                    {LC_NAME, "LC_NAME"},
                    {LC_ADDRESS, "LC_ADDRESS"},
                    {LC_TELEPHONE, "LC_TELEPHONE"},
                    {LC_MEASUREMENT, "LC_MEASUREMENT"},
                    {LC_IDENTIFICATION, "LC_IDENTIFICATION"}};
  struct State s = {NULL, 0};
  char line[8192];
  for (size_t i = 0; i < sizeof categories / sizeof categories[0]; ++i) {
    snprintf(line, sizeof line, "locale %s %s", categories[i].name, setlocale(categories[i].category, NULL));
    add(&s, line);
  }
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    if (sigaction(signal, NULL, &action) != 0) continue;
    /* Without the flag the C library sets on every disposition it sets (the kernel's
     * SA_RESTORER): no part of what a program chooses. */
    snprintf(line, sizeof line, "signal %d handler %p flags %#x", signal, (void*)(uintptr_t)action.sa_handler,
             (unsigned)action.sa_flags & ~0x04000000u);
    add(&s, line);
  }
  for (char** e = environ; e != NULL && *e != NULL; ++e) {
    snprintf(line, sizeof line, "environment %s", *e);
    add(&s, line);
  }
  qsort(s.lines, s.count, sizeof *s.lines, byText);
  return s;
}

/* Prints "as before", or each line that went ("-") and came ("+"). */
static void printChanges(const char* when, const struct State* before) {
  const struct State now = currentState();
  size_t i = 0;
  size_t j = 0;
  int changed = 0;
  printf("%s:", when);
  while (i < before->count || j < now.count) {
    const int order = i == before->count ? 1 : j == now.count ? -1 : strcmp(before->lines[i], now.lines[j]);
    if (order == 0) {
      ++i;
      ++j;
      continue;
    }
    printf("\n  %s %s", order < 0 ? "-" : "+", order < 0 ? before->lines[i++] : now.lines[j++]);
    changed = 1;
  }
  printf("%s\n", changed ? "" : " as before");
}

int RUN_HOST(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s LOCALE QUILMERA_SO DATA_FOLDER\n", argv[0]);
    return 2;
  }
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onSigterm;
  sigaction(SIGTERM, &action, NULL);
  atexit(atExit);
  if (strcmp(argv[1], "-") != 0 && setlocale(LC_ALL, argv[1]) == NULL) {
    fprintf(stderr, "no locale \"%s\"\n", argv[1]);
    return 2;
  }
  printf("locale: %s\n", setlocale(LC_ALL, NULL));
  const struct State before = currentState();

  void* module = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  int32_t (*command)(const void*, void*) = (int32_t(*)(const void*, void*))dlsym(module, "quilmera");
  char record[kGridRecordLength];
  memset(record, ' ', sizeof record);
  memcpy(record + kCommandWord, "TABE FILL", 9);
  memcpy(record + kApplianceCode, "000000100", 9);
  memcpy(record + kDataFolder, argv[3], strlen(argv[3]) < 150 ? strlen(argv[3]) : 150);
  fflush(stdout);
  printf("fill: %d\n", (int)command(NULL, record));
  printChanges("between the calls", &before);
  dlclose(module);
  printChanges("after the unload", &before);

  printf("locale: %s\n", setlocale(LC_ALL, NULL));
  printf("numbers: %.2f %.1f\n", 3.14, strtod("2.5", NULL));
  printf("LIBC_FATAL_STDERR_: %s\n", getenv("LIBC_FATAL_STDERR_") == NULL ? "absent" : "present");
  fflush(stdout);
  raise(SIGTERM);
  printf("SIGTERM came back\n");
  return 1;
}
