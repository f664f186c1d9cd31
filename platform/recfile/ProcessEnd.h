#pragma once
// Internal: the work done once when the process ends (endProgram or a normal exit).
#include <csignal>
#include <memory>

#include "recfile/TextScreen.h"

namespace recfile::detail {

// Registers runProcessEnd with atexit, once.
void registerProcessEnd();
// Runs the exit routines not run yet, releases every module, closes the COBOL
// run-time and finishes the text screen. Safe to run more than once.
void runProcessEnd();
// Finishes the process's text screen if one was made.
void finishScreen();
// The holder of the process's text screen (empty until first use).
std::unique_ptr<TextScreen>& screenHolder();

// The signal caught by endOnSignals() and not acted on yet (0: none).
extern volatile std::sig_atomic_t pendingSignal;
// Runs the process end and ends the process with the pending signal.
void actOnSignal();
// Marks the calling thread as one of the run-time's own workers: it never acts on a
// signal (the program's own thread does, at its next safe point).
void noSignalActionsHere();
bool signalActionsHere();
// The safe points of the run-time call this: cheap when no signal has come.
inline void actOnPendingSignal() {
  if (pendingSignal != 0 && signalActionsHere()) actOnSignal();
}

}  // namespace recfile::detail
