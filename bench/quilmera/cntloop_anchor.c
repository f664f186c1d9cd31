/* The fill benchmark's anchor, in a process of its own with nothing of the project
 * loaded: GnuCOBOL's run-time calls the COBOL loop cntloop (found along
 * COB_LIBRARY_PATH, as a COBOL CALL finds it) CALLS times over FILE for APPLIANCE, and
 * prints one line per call: its time and its CPU time in milliseconds, and the contracts
 * it counted.
 *   cntloop_anchor FILE APPLIANCE CALLS
 */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* After stddef.h: libcob.h uses size_t without including it. */
#include <libcob.h>

static double millis(const struct timespec* a, const struct timespec* b) {
  return (double)(b->tv_sec - a->tv_sec) * 1e3 + (double)(b->tv_nsec - a->tv_nsec) / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: cntloop_anchor FILE APPLIANCE CALLS\n");
    return 2;
  }
  char name[265];
  char appliance[9];
  char count[9];
  memset(name, ' ', sizeof name);
  memcpy(name, argv[1], strlen(argv[1]) < sizeof name ? strlen(argv[1]) : sizeof name);
  memset(appliance, ' ', sizeof appliance);
  memcpy(appliance, argv[2], strlen(argv[2]) < sizeof appliance ? strlen(argv[2]) : sizeof appliance);
  const int calls = atoi(argv[3]);

  cob_init(0, NULL);
  void* parameters[3] = {name, appliance, count};
  int failed = 0;
  for (int i = 0; i < calls && !failed; ++i) {
    struct timespec start, end, cpuStart, cpuEnd;
    clock_gettime(CLOCK_MONOTONIC, &start);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    failed = cob_call("cntloop", 3, parameters) != 0;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("%.3f %.3f %.9s\n", millis(&start, &end), millis(&cpuStart, &cpuEnd), count);
  }
  cob_tidy();
  return failed;
}
