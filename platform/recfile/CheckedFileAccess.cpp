#include "platform/recfile/CheckedFileAccess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <db.h>

#include "platform/recfile/PageCheck.h"

namespace recfile::detail {
namespace {

// libdb's global values, where it keeps the I/O functions set. It has no call that reads
// them back; to put back the functions set before ours (a host's own), the place of each
// is found once, by setting ours and looking where it landed.
struct LibdbGlobals {
  unsigned char* base = nullptr;
  std::size_t size = 0;
};

LibdbGlobals findLibdbGlobals() {
  Dl_info library{};
  if (::dladdr(reinterpret_cast<void*>(&db_env_set_func_open), &library) == 0 || library.dli_fname == nullptr)
    return {};
  void* handle = ::dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return {};
  LibdbGlobals globals;
  void* values = ::dlsym(handle, "__db_global_values");
  Dl_info where{};
  ElfW(Sym)* symbol = nullptr;
  if (values != nullptr && ::dladdr1(values, &where, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) != 0 &&
      symbol != nullptr)
    globals = {static_cast<unsigned char*>(values), static_cast<std::size_t>(symbol->st_size)};
  ::dlclose(handle);
  return globals;
}

// One of libdb's I/O functions: ours, and the one set before ours (null: libdb's own
// system calls).
template <typename F>
struct IoFunction {
  int (*set)(F);
  F ours;
  F before = nullptr;
  F* place = nullptr;  // in libdb's global values, once found
  bool searched = false;

  void install(const LibdbGlobals& globals) {
    if (searched) {
      before = place != nullptr ? *place : nullptr;
      set(ours);
      return;
    }
    searched = true;
    const std::vector<unsigned char> was(globals.base, globals.base + globals.size);
    set(ours);
    for (std::size_t at = 0; at + sizeof(F) <= globals.size; at += alignof(F)) {
      F now;
      F then;
      std::memcpy(&now, globals.base + at, sizeof now);
      std::memcpy(&then, was.data() + at, sizeof then);
      if (now == ours && then != ours) {
        place = reinterpret_cast<F*>(globals.base + at);
        before = then;
        return;
      }
    }
    before = nullptr;
  }
  // Puts back the function set before ours, unless another has been set since ours.
  void uninstall() {
    if (place == nullptr || *place == ours) set(before);
  }
};

int ourOpen(const char* path, int flags, ...);
int ourClose(int fd);
ssize_t ourPread(int fd, void* buffer, std::size_t length, off_t at);
ssize_t ourPwrite(int fd, const void* buffer, std::size_t length, off_t at);
int ourSeek(int fd, off_t at, int whence);

// Guards what follows: the calls under way, the functions and our descriptors.
std::mutex accessMutex;
int callsUnderWay = 0;  // threads in a CheckedFileAccess
LibdbGlobals libdbGlobals;
bool globalsSearched = false;
IoFunction<int (*)(const char*, int, ...)> openFunction{db_env_set_func_open, ourOpen};
IoFunction<int (*)(int)> closeFunction{db_env_set_func_close, ourClose};
IoFunction<ssize_t (*)(int, void*, std::size_t, off_t)> preadFunction{db_env_set_func_pread, ourPread};
IoFunction<ssize_t (*)(int, const void*, std::size_t, off_t)> pwriteFunction{db_env_set_func_pwrite, ourPwrite};
IoFunction<int (*)(int, off_t, int)> seekFunction{db_env_set_func_seek, ourSeek};
std::vector<int> ourDescriptors;  // opened by our calls, not closed yet

// Trivially destructible thread-locals (one with a destructor would pin the module).
thread_local int callsOnThisThread = 0;  // CheckedFileAccess held by this thread

void installFunctions() {
  if (!globalsSearched) {
    libdbGlobals = findLibdbGlobals();
    globalsSearched = true;
  }
  openFunction.install(libdbGlobals);
  closeFunction.install(libdbGlobals);
  preadFunction.install(libdbGlobals);
  pwriteFunction.install(libdbGlobals);
  seekFunction.install(libdbGlobals);
}

void uninstallFunctions() {
  openFunction.uninstall();
  closeFunction.uninstall();
  preadFunction.uninstall();
  pwriteFunction.uninstall();
  seekFunction.uninstall();
}

// Whether `fd` is one our calls opened; else `before` is the function to pass it to.
template <typename F>
bool ourDescriptor(int fd, const IoFunction<F>& function, F& before) {
  std::lock_guard lock(accessMutex);
  before = function.before;
  return std::find(ourDescriptors.begin(), ourDescriptors.end(), fd) != ourDescriptors.end();
}

// What libdb 5.3 does itself when no function of the application is set (its os layer),
// for the descriptors that are not ours.
constexpr int kLibdbRetries = 100;

// A system call retried as libdb retries it: on EAGAIN, EBUSY, EINTR and EIO, up to
// 100 times in all. 0, or the error.
template <typename Call>
int retriedAsLibdb(Call failed) {
  for (int left = kLibdbRetries;;) {
    if (!failed()) return 0;
    const int error = errno;
    if ((error == EAGAIN || error == EBUSY || error == EINTR || error == EIO) && --left > 0) continue;
    return error;
  }
}

// Three tries, with a pause of 2, 4 and 6 seconds after a lack of descriptors or space,
// and up to 100 more on EAGAIN, EBUSY and EINTR; the descriptor closed on exec.
int libdbOpen(const char* path, int flags, int mode) {
  int fd = -1;
  int error = 0;
  for (unsigned repeat = 1, retries = 0; repeat < 4; ++repeat) {
    fd = ::open(path, flags, mode);
    if (fd != -1) break;
    error = errno;
    if (error == EMFILE || error == ENFILE || error == ENOSPC) {
      std::this_thread::sleep_for(std::chrono::seconds(2 * repeat));
    } else if (error == EAGAIN || error == EBUSY || error == EINTR) {
      if (++retries < kLibdbRetries) --repeat;
    } else {
      break;
    }
  }
  if (fd == -1) {
    errno = error;
    return -1;
  }
  const int descriptorFlags = ::fcntl(fd, F_GETFD);
  if (descriptorFlags == -1 || ::fcntl(fd, F_SETFD, descriptorFlags | FD_CLOEXEC) == -1) {
    error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Our open of a key file: only a regular file is a key file. The file is opened without
// waiting (a FIFO would otherwise block the open until a writer comes) and refused when
// it is anything else, so that the open that names it fails at once.
int regularFileOpen(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
    ::close(fd);
    errno = EBADMSG;
    return -1;
  }
  return fd;
}

// An open made by one of our calls (on this thread) is of one of our key files.
int ourOpen(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (callsOnThisThread == 0) {
    std::unique_lock lock(accessMutex);
    const auto before = openFunction.before;
    lock.unlock();
    return before != nullptr ? before(path, flags, mode) : libdbOpen(path, flags, static_cast<int>(mode));
  }
  const int fd = regularFileOpen(path, flags, mode);
  if (fd < 0) return fd;
  forgetFile(fd);
  std::lock_guard lock(accessMutex);
  ourDescriptors.push_back(fd);
  return fd;
}

// Forgotten before it is closed: once closed, its number may be another's.
int ourClose(int fd) {
  decltype(closeFunction.before) before;
  if (!ourDescriptor(fd, closeFunction, before)) {
    return before != nullptr ? before(fd) : retriedAsLibdb([&] { return ::close(fd) != 0; });
  }
  forgetFile(fd);
  {
    std::lock_guard lock(accessMutex);
    ourDescriptors.erase(std::find(ourDescriptors.begin(), ourDescriptors.end(), fd));
  }
  return ::close(fd);
}

// The page a read of this thread refused. libdb takes a failed read of a page for a
// short one and tries again with a seek and a plain read: the seek to the page refused
// fails, so that libdb fails the operation that needed the page.
thread_local struct {
  int fd = -1;
  off_t at = -1;
} refused;

int ourSeek(int fd, off_t at, int whence) {
  decltype(seekFunction.before) before;
  if (!ourDescriptor(fd, seekFunction, before)) {
    return before != nullptr ? before(fd, at, whence) : retriedAsLibdb([&] { return ::lseek(fd, at, whence) == -1; });
  }
  if (fd == refused.fd && at == refused.at && whence == SEEK_SET) {
    refused = {};
    return EBADMSG;
  }
  refused = {};
  while (::lseek(fd, at, whence) == -1) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// libdb's positioned read of a page of ours: checked once, as it comes into its cache.
ssize_t ourPread(int fd, void* buffer, std::size_t length, off_t at) {
  decltype(preadFunction.before) before;
  if (!ourDescriptor(fd, preadFunction, before)) {
    return before != nullptr ? before(fd, buffer, length, at) : ::pread(fd, buffer, length, at);
  }
  ssize_t got;
  do {
    got = ::pread(fd, buffer, length, at);
  } while (got < 0 && errno == EINTR);
  if (!acceptPageRead(fd, buffer, length, at, got)) {
    refused = {fd, at};
    errno = EBADMSG;
    return -1;
  }
  return got;
}

// libdb's write of a page of ours: what was read from the file before no longer binds
// what comes after.
ssize_t ourPwrite(int fd, const void* buffer, std::size_t length, off_t at) {
  decltype(pwriteFunction.before) before;
  if (!ourDescriptor(fd, pwriteFunction, before)) {
    return before != nullptr ? before(fd, buffer, length, at) : ::pwrite(fd, buffer, length, at);
  }
  forgetPagesOnWrite(fd);
  ssize_t put;
  do {
    put = ::pwrite(fd, buffer, length, at);
  } while (put < 0 && errno == EINTR);
  return put;
}

}  // namespace

CheckedFileAccess::CheckedFileAccess() {
  if (callsOnThisThread++ > 0) return;
  std::lock_guard lock(accessMutex);
  if (callsUnderWay++ == 0) installFunctions();
}

CheckedFileAccess::~CheckedFileAccess() {
  if (--callsOnThisThread > 0) return;
  std::lock_guard lock(accessMutex);
  if (--callsUnderWay == 0) uninstallFunctions();
}

}  // namespace recfile::detail
