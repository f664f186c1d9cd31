#pragma once
// Internal: the work done once when the process ends (endProgram or a normal exit).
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

}  // namespace recfile::detail
