#include "platform/modules/Modules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libcob/common.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <list>
#include <string>
#include <system_error>
#include <vector>

#include "platform/modules/HostState.h"
#include "platform/modules/ProcessEnd.h"

namespace recfile {
namespace {

using Entry = int (*)();

struct LoadedModule {
  std::string name;
  void* handle = nullptr;
  void* entry = nullptr;
  bool cobol = false;
  // Calls of the module that have not returned yet: a module that calls back into its
  // caller (a reporting module that refreshes the grid) can be released from inside its
  // own call. The release waits for the last of them.
  int activeCalls = 0;
  bool releaseWhenIdle = false;
};

// The COBOL run-time, reached through the symbols of the first COBOL module loaded.
// Its library stays loaded to the end of the process: cob_tidy must come after
// every cancel and dlclose.
struct CobolRuntime {
  bool started = false;
  // Whether the run-time was initialised here (a host of our own with a COBOL module) or
  // by the host (a COBOL program that called us): only one initialised here is closed
  // (cob_tidy) at the end; a COBOL host closes its own, and a second close frees its
  // storage twice.
  bool initialisedHere = false;
  void (*cancel)(const char*) = nullptr;
  void (*tidy)() = nullptr;
  int (*isInitialized)() = nullptr;
  cob_global* (*globals)() = nullptr;
  // The locale libcob set for COBOL when it was initialised here: the host's own is put
  // back at once, and this one is the calling thread's for the length of each call into
  // COBOL. None when a COBOL host initialised the run-time: its locale is COBOL's already.
  locale_t locale = nullptr;
  // The calls into COBOL under way, and the process's locale when the outermost began: a
  // module that ends the process inside its call (STOP RUN) has libcob close itself, which
  // sets the environment's locale; the process end puts this one back.
  int callsUnderWay = 0;
  std::string hostLocale;
  // False once a COBOL module has shut the run-time down itself (STOP RUN ends the
  // process from inside the call, through exit()): then cob_cancel and cob_tidy must
  // not be called, they crash.
  bool running() const { return started && isInitialized != nullptr && isInitialized() != 0; }
};

struct Registry {
  std::list<LoadedModule> modules;  // a call keeps its module's place while others come and go
  std::vector<ExitRoutine*> exitRoutines;
  CobolRuntime cobol;
};

// Made before the atexit handler is registered (registerProcessEnd), so it is
// destroyed only after the handler has run.
Registry& registry() {
  static Registry r;
  return r;
}

std::string trimmed(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

bool validName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string programFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string(slash == 0 ? "/" : ".") : path.substr(0, slash);
}

std::vector<std::string> moduleFolders() {
  std::vector<std::string> folders;
  if (const char* env = std::getenv("QUINTREL_MODULE_PATH"); env != nullptr) {
    std::string_view rest(env);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string_view part = rest.substr(0, colon);
      if (!part.empty()) folders.emplace_back(part);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (folders.empty()) folders.push_back(programFolder());
  return folders;
}

std::string joined(const std::vector<std::string>& folders) {
  std::string out;
  for (const auto& f : folders) out += (out.empty() ? "" : ":") + f;
  return out;
}

// Starts the COBOL run-time once, from the module's own dependencies, and keeps its
// library loaded for the cancels and the final cob_tidy. Started here, in a host that is
// no COBOL program, it leaves the host as it was: cob_init sets the process's locale
// (LC_CTYPE and LC_NUMERIC "C", the others from the environment), catches SIGHUP, SIGINT,
// SIGQUIT, SIGBUS, SIGFPE, SIGSEGV, SIGPIPE and SIGTERM, and adds LIBC_FATAL_STDERR_ to
// the environment; all of that is put back, and the locale it set is kept for the calls.
void startCobol(void* handle) {
  CobolRuntime& cob = registry().cobol;
  if (cob.started) return;
  void* init = ::dlsym(handle, "cob_init");
  Dl_info info{};
  if (init == nullptr || ::dladdr(init, &info) == 0 || info.dli_fname == nullptr) return;
  void* lib = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
  if (lib == nullptr) return;
  cob.cancel = reinterpret_cast<void (*)(const char*)>(::dlsym(lib, "cob_cancel"));
  cob.tidy = reinterpret_cast<void (*)()>(::dlsym(lib, "cob_tidy"));
  cob.isInitialized = reinterpret_cast<int (*)()>(::dlsym(lib, "cob_is_initialized"));
  cob.globals = reinterpret_cast<cob_global* (*)()>(::dlsym(lib, "cob_get_global_ptr"));
  if (cob.isInitialized == nullptr || cob.isInitialized() == 0) {
    const detail::HostState host;
    reinterpret_cast<void (*)(int, char**)>(init)(0, nullptr);
    cob.locale = ::duplocale(LC_GLOBAL_LOCALE);
    host.restore();
    cob.initialisedHere = true;
  }
  cob.started = true;
}

LoadedModule* findLoaded(const std::string& name) {
  for (auto& m : registry().modules) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

LoadedModule* load(const std::string& name) {
  if (LoadedModule* m = findLoaded(name)) return m;
  const std::vector<std::string> folders = moduleFolders();
  if (!validName(name)) {
    std::fprintf(stderr, "module \"%s\": not a valid module name\n", name.c_str());
    return nullptr;
  }
  for (const auto& folder : folders) {
    const std::string path = folder + "/" + name + ".so";
    if (::access(path.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "module \"%s\": cannot load %s: %s\n", name.c_str(), path.c_str(), ::dlerror());
      return nullptr;
    }
    void* entry = ::dlsym(handle, name.c_str());
    if (entry == nullptr) {
      std::fprintf(stderr, "module \"%s\": %s has no entry \"%s\"\n", name.c_str(), path.c_str(), name.c_str());
      ::dlclose(handle);
      return nullptr;
    }
    detail::registerProcessEnd();
    LoadedModule module{name, handle, entry, ::dlsym(handle, "cob_init") != nullptr};
    if (module.cobol) startCobol(handle);
    return &registry().modules.emplace_back(std::move(module));
  }
  std::fprintf(stderr, "module \"%s\" not found: no %s.so in %s\n", name.c_str(), name.c_str(),
               joined(folders).c_str());
  return nullptr;
}

template <typename... P>
int invoke(void* entry, P... p) {
  return reinterpret_cast<int (*)(P...)>(entry)(p...);
}

int callEntry(void* entry, const std::vector<void*>& a) {
  switch (a.size()) {
    case 0:
      return invoke(entry);
    case 1:
      return invoke(entry, a[0]);
    case 2:
      return invoke(entry, a[0], a[1]);
    case 3:
      return invoke(entry, a[0], a[1], a[2]);
    case 4:
      return invoke(entry, a[0], a[1], a[2], a[3]);
    case 5:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4]);
    case 6:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    case 10:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    case 11:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    case 12:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    case 13:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
    case 14:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13]);
    case 15:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                    a[14]);
    default:
      return invoke(entry, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13],
                    a[14], a[15]);
  }
}

// For the length of a call into COBOL, the calling thread runs in the locale libcob set
// for it (other threads keep the host's). A change of the process's locale made inside
// the call (libcob sets it for a locale named in FUNCTION LOCALE-DATE, say) is taken back
// when the call returns. Nothing when the run-time is a COBOL host's.
class InCobolLocale {
 public:
  InCobolLocale() : cob_(registry().cobol) {
    if (cob_.locale == nullptr) return;
    processLocale_ = detail::processLocale();
    if (cob_.callsUnderWay++ == 0) cob_.hostLocale = processLocale_;
    previous_ = ::uselocale(cob_.locale);
  }
  ~InCobolLocale() {
    if (previous_ == nullptr) return;
    ::uselocale(previous_);
    --cob_.callsUnderWay;
    detail::restoreProcessLocale(processLocale_);
  }
  InCobolLocale(const InCobolLocale&) = delete;
  InCobolLocale& operator=(const InCobolLocale&) = delete;

 private:
  CobolRuntime& cob_;
  locale_t previous_ = nullptr;
  std::string processLocale_;
};

// Calls a COBOL module the way GnuCOBOL's own CALL does: libcob is told the number of
// arguments, and the statement's exception flag is cleared. A COBOL program called from
// inside another COBOL program (a COBOL host that called us) takes its count of
// arguments from libcob and sees every argument past it as omitted: without this it
// would see the host's count. The host's values are given back after the call.
int callCobol(void* entry, const std::vector<void*>& arguments) {
  const CobolRuntime& cob = registry().cobol;
  cob_global* global = cob.globals != nullptr && cob.running() ? cob.globals() : nullptr;
  if (global == nullptr) return callEntry(entry, arguments);
  const int hostCount = global->cob_call_params;
  const unsigned int hostException = global->cob_stmt_exception;
  global->cob_call_params = static_cast<int>(arguments.size());
  global->cob_stmt_exception = 0;
  const InCobolLocale locale;
  const int result = callEntry(entry, arguments);
  global->cob_call_params = hostCount;
  global->cob_stmt_exception = hostException;
  return result;
}

void unload(const LoadedModule& m) {
  const CobolRuntime& cob = registry().cobol;
  if (m.cobol && cob.cancel != nullptr && cob.running()) {
    const InCobolLocale locale;
    cob.cancel(m.name.c_str());
  }
  ::dlclose(m.handle);
}

}  // namespace

int callModule(std::string_view name, std::initializer_list<void*> parameters) {
  const std::string key = trimmed(name);
  if (parameters.size() > kMaxModuleParameters) {
    std::fprintf(stderr, "module \"%s\": %zu parameters, at most %zu\n", key.c_str(), parameters.size(),
                 kMaxModuleParameters);
    return kModuleMissing;
  }
  LoadedModule* m = load(key);
  if (m == nullptr) return kModuleMissing;
  ++m->activeCalls;
  const std::vector<void*> arguments(parameters);
  const int result = m->cobol ? callCobol(m->entry, arguments) : callEntry(m->entry, arguments);
  if (--m->activeCalls == 0 && m->releaseWhenIdle) releaseModule(key);
  return result;
}

void releaseModule(std::string_view name) {
  const std::string key = trimmed(name);
  auto& modules = registry().modules;
  const auto it = std::find_if(modules.begin(), modules.end(), [&](const LoadedModule& m) { return m.name == key; });
  if (it == modules.end()) return;
  if (it->activeCalls > 0) {
    it->releaseWhenIdle = true;  // released when its last active call returns
    return;
  }
  const LoadedModule m = *it;
  modules.erase(it);
  unload(m);
}

ExitRoutine::ExitRoutine(std::function<void()> routine) : routine_(std::move(routine)) {
  detail::registerProcessEnd();
  registry().exitRoutines.push_back(this);
}

ExitRoutine::~ExitRoutine() {
  run();
  auto& list = registry().exitRoutines;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ExitRoutine::run() {
  if (done_) return;
  done_ = true;
  if (routine_) routine_();
}

namespace detail {

void runProcessEnd() {
  Registry& r = registry();
  // Last registered first; a routine may register or remove others, so copy.
  const std::vector<ExitRoutine*> routines(r.exitRoutines.rbegin(), r.exitRoutines.rend());
  for (ExitRoutine* e : routines) {
    if (std::find(r.exitRoutines.begin(), r.exitRoutines.end(), e) != r.exitRoutines.end()) e->run();
  }
  // A module whose call is still under way (the process ends from inside it) stays
  // loaded: the process ends without returning into it, and a COBOL module cannot be
  // cancelled while it is active.
  const auto idle = [](const LoadedModule& m) { return m.activeCalls == 0; };
  for (auto it = std::find_if(r.modules.rbegin(), r.modules.rend(), idle); it != r.modules.rend();
       it = std::find_if(r.modules.rbegin(), r.modules.rend(), idle)) {
    const LoadedModule m = *it;
    r.modules.erase(std::next(it).base());
    unload(m);  // its exit routines may release other modules: look again
  }
  if (r.cobol.initialisedHere && r.cobol.running() && r.cobol.tidy != nullptr) {
    // cob_tidy sets the process's locale to the environment's.
    const HostState host;
    r.cobol.tidy();
    host.restore();
  }
  if (r.cobol.locale != nullptr) {
    if (r.cobol.callsUnderWay > 0) {
      // The process ends inside a call into COBOL (STOP RUN, or an end of ours that a module's
      // call back into its caller reached): the thread leaves COBOL's locale, and the
      // process has the host's again for the exit handlers still to come.
      if (::uselocale(nullptr) == r.cobol.locale) ::uselocale(LC_GLOBAL_LOCALE);
      restoreProcessLocale(r.cobol.hostLocale);
    }
    ::freelocale(r.cobol.locale);
    r.cobol.locale = nullptr;
  }
  r.cobol.started = false;
  r.cobol.initialisedHere = false;
  if (auto& step = lastStep()) step->run();
}

}  // namespace detail

namespace {

// The signals that end the program the way endProgram does. SIGPIPE is among them: a
// screen or output whose reader has gone ends the run like SIGTERM, not midway through a
// write.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

// Written once when a signal is caught, so that a wait for a blocked output wakes up.
int wakeRead = -1;
int wakeWrite = -1;

std::int64_t monotonicNanoseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Catches the signal only; the run-time acts on it at its next safe point.
extern "C" void noteSignal(int signal) {
  int none = 0;
  if (!detail::pendingSignal.compare_exchange_strong(none, signal)) return;
  const int savedErrno = errno;
  detail::signalTime = monotonicNanoseconds();
  if (wakeWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

void blockEndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kEndingSignals) sigaddset(&signals, signal);
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

void endOnSignals() {
  detail::registerProcessEnd();
  if (wakeRead < 0) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = fds[0];
      wakeWrite = fds[1];
    }
  }
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read that waits for input returns at once
  for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
  // A write past the file-size limit fails with EFBIG, as on a full disk, instead of
  // ending the process midway through a record.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::thread startHelperThread(std::function<void()> body) {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &signals, &before);
  std::thread thread;
  try {
    thread = std::thread([body = std::move(body)] {
      detail::noSignalActionsHere();
      body();
    });
  } catch (const std::system_error&) {
    // No thread (a process-count limit): the caller does the work itself.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

namespace detail {

std::atomic<int> pendingSignal{0};
std::atomic<std::int64_t> signalTime{0};

namespace {
thread_local bool workerThread = false;
std::atomic<bool> ending{false};

[[noreturn]] void endWithSignal(int signal) {
  std::fflush(nullptr);
  // Ends with the signal's own status, as if it had not been caught.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}
}  // namespace

void noSignalActionsHere() { workerThread = true; }
bool signalActionsHere() { return !workerThread; }

void actOnSignal() {
  const int signal = pendingSignal;
  if (signal == 0 || ending.exchange(true)) return;
  runProcessEnd();
  endWithSignal(signal);
}

bool waitForOutput(int fd) {
  for (;;) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeRead, POLLIN, 0}};
    nfds_t count = wakeRead >= 0 ? 2 : 1;
    int timeout = -1;
    if (pendingSignal != 0) {
      const std::int64_t left = signalTime + kOutputGraceNanoseconds - monotonicNanoseconds();
      if (left <= 0) return false;
      timeout = static_cast<int>(left / 1'000'000 + 1);
      count = 1;
    }
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0 && errno != EINTR) return true;  // the write shows the error
    if (ready > 0 && fds[0].revents != 0) return true;
  }
}

}  // namespace detail

int exitStatus(int returnCode) {
  const int status = returnCode & 0xFF;
  return returnCode != 0 && status == 0 ? 255 : status;
}

void endProgram(int returnCode) {
  detail::ending = true;
  detail::runProcessEnd();
  std::fflush(nullptr);
  // A signal caught on the way here, at the last write of the close say, ends the program
  // with its own status. From here on no signal is caught: the decision stands.
  blockEndingSignals();
  if (const int signal = detail::pendingSignal; signal != 0) detail::endWithSignal(signal);
  std::exit(exitStatus(returnCode));
}

}  // namespace recfile

namespace recfile::detail {

std::unique_ptr<LastStep>& lastStep() {
  static std::unique_ptr<LastStep> step;
  return step;
}

void registerProcessEnd() {
  static const bool registered = [] {
    registry();
    lastStep();
    std::atexit([] { runProcessEnd(); });
    return true;
  }();
  (void)registered;
}

}  // namespace recfile::detail
