#pragma once
// The run-time's own: the work done once when the process ends (endProgram or a normal
// exit), and the signal state that the file and screen layers act on at their safe points.
#include <atomic>
#include <cstdint>
#include <memory>

namespace recfile::detail {

// Registers runProcessEnd with atexit, once.
void registerProcessEnd();
// Runs the exit routines not run yet, releases every module whose calls have all
// returned, closes the COBOL run-time if it was started here and runs the last step
// (finishes the text screen). Safe to run more than once.
void runProcessEnd();

// The last step of the process end, after the exit routines and the modules: the text
// screen sets it to finish the process's screen. It owns what it finishes.
class LastStep {
 public:
  virtual ~LastStep() = default;
  virtual void run() = 0;
};
// The holder of the last step (empty until set). Made before the atexit handler is
// registered, so that the step and what it owns outlive the handler.
std::unique_ptr<LastStep>& lastStep();

// The signal caught by endOnSignals() and not acted on yet (0: none), and when it came
// (CLOCK_MONOTONIC, nanoseconds).
extern std::atomic<int> pendingSignal;
extern std::atomic<std::int64_t> signalTime;
// Runs the process end and ends the process with the pending signal (nothing while the
// program is already ending: endProgram then ends it with the signal).
void actOnSignal();
// Marks the calling thread as one of the run-time's own workers: it never acts on a
// signal (the program's own thread does, at its next safe point).
void noSignalActionsHere();
bool signalActionsHere();
// The safe points of the run-time call this: cheap when no signal has come.
inline void actOnPendingSignal() {
  if (pendingSignal.load(std::memory_order_relaxed) != 0 && signalActionsHere()) actOnSignal();
}

// How long, after a signal, writes still wait for an output that takes no more bytes (a
// pipe or FIFO whose reader has stopped): a reader that still reads gets the records, one
// that has stopped does not hold up the end of the program.
inline constexpr std::int64_t kOutputGraceNanoseconds = 1'000'000'000;
// Waits until `fd` (non-blocking) takes more bytes, or a signal comes. True: try the
// write again. False: a signal ends the program and the output has not taken the bytes
// within kOutputGraceNanoseconds of it.
bool waitForOutput(int fd);

}  // namespace recfile::detail
