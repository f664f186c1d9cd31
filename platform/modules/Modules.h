#pragma once
// Modules called by name, exit routines and program end.
//
// A module `name` is the shared object `name.so` found in the folders of
// QUINTREL_MODULE_PATH (colon-separated; default: the folder of the running
// program), called through its entry symbol `name`: every parameter a pointer to
// the caller's fixed-length storage, an int result. A module built with GnuCOBOL
// (cobc -m) works too: its run-time is initialised once before its first call and
// closed at process end (unless a COBOL host had initialised it: that one stays the
// host's), and it is called as GnuCOBOL's CALL calls it, libcob told the number of
// arguments, with the host's libcob call state given back afterwards. A run-time started
// here leaves the process's locale, signal dispositions and environment as they were,
// after its start and after its close; a COBOL module runs, on the calling thread and for
// the length of its call only, in the locale libcob set for it.
//
// A module that cannot be found or loaded gives a message on stderr naming the
// module and the folders searched, and the result kModuleMissing.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <thread>

namespace recfile {

inline constexpr int kModuleMissing = 255;
inline constexpr std::size_t kMaxModuleParameters = 16;

// Loads the module on its first call (or first call after a release) and calls it.
// Trailing blanks of `name` are dropped ("vardelum", "TESSEVAN").
int callModule(std::string_view name, std::initializer_list<void*> parameters);

// Releases the module, so that its next call starts from its initial state:
// a COBOL module is cancelled, then the shared object is closed (which also runs
// the exit routines that the module registered). Releasing a module that is not
// loaded does nothing. A module with a call under way (it called back into its caller,
// which released it) is released when its last active call returns, never under it.
void releaseModule(std::string_view name);

// An exit routine: runs once, when the program or module that owns it is released
// (the object is destroyed: a module's statics at its release) or when the process
// ends (endProgram, or a normal exit), whichever comes first. Declare it after the
// objects it uses, so that it is destroyed, and runs, before them.
//   static recfile::ExitRoutine closeFiles{[] { CloseOpenFiles(); }};
class ExitRoutine {
 public:
  explicit ExitRoutine(std::function<void()> routine);
  ~ExitRoutine();  // runs the routine if it has not run yet
  ExitRoutine(const ExitRoutine&) = delete;
  ExitRoutine& operator=(const ExitRoutine&) = delete;
  void run();  // runs it now, once

 private:
  std::function<void()> routine_;
  bool done_ = false;
};

// Makes SIGTERM, SIGINT, SIGHUP and SIGPIPE (a screen or output whose reader has gone) end
// the program the way endProgram does (the exit routines run: files closed, whole records
// only), then with the signal's own status, whenever the signal comes, also during the
// program's own end. The run-time acts on the signal at its next safe point: a read of a
// sequential file (one that waits for input is cut short), right after a write of one, or
// a write or close that fails. A write that waits for a pipe or FIFO whose reader has
// stopped gives up a second after the signal. SIGXFSZ is ignored: a write past the
// file-size limit fails like one on a full disk. For programs: a module in someone
// else's process leaves the signals alone.
void endOnSignals();

// Starts a thread for the program's background work that leaves the signals of
// endOnSignals() to the program's own thread (so that a read waiting there is the one
// they cut short) and never acts on them itself. When the system starts no more threads
// (a process-count limit, as `ulimit -u` sets), the thread returned is empty (not
// joinable) and `body` does not run: the caller then does the work on its own thread.
std::thread startHelperThread(std::function<void()> body);

// The process's exit status for a return code: the system keeps only its low eight bits
// (modulo 256), so a return code that would become 0 there (256, 512, -256 ...) gives
// 255 instead, and a failure never looks like success.
int exitStatus(int returnCode);

// Ends the program with exitStatus(returnCode) as the process's exit status: runs the
// exit routines not run yet (last registered first), releases every module, closes the
// COBOL run-time if it was started here and is still running, finishes the text screen,
// then exits.
[[noreturn]] void endProgram(int returnCode);

}  // namespace recfile
