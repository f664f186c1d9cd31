#include "platform/recfile/PrivateLibdb.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/recfile/PageCheck.h"

namespace recfile::detail {
namespace {

// Berkeley DB 5.3 as Debian installs it; the name the dynamic linker finds it by.
constexpr const char* kLibdbName = "libdb-5.3.so";

int ourOpen(const char* path, int flags, ...);
int ourClose(int fd);
ssize_t ourPread(int fd, void* buffer, std::size_t length, off_t at);
ssize_t ourPwrite(int fd, const void* buffer, std::size_t length, off_t at);
int ourSeek(int fd, off_t at, int whence);

// The private copy of libdb: loaded with the first handle, released with the last.
//
// Its lifetime follows the handles, not the layer's: a namespace closed from a module's
// own unload (a dlclose inside the host's dlclose of the module) is never collected by the
// dynamic linker, and namespaces are few (a process has 16). Loading and releasing it
// costs about a millisecond, once for each file opened when no other is open (a fill).
class Instance {
 public:
  int create(DB** db) {
    std::lock_guard lock(mutex_);
    if (library_ == nullptr && !load()) return ELIBACC;
    const int rc = create_(db, nullptr, 0);
    if (rc == 0) {
      ++handles_;
    } else if (handles_ == 0) {
      release();
    }
    return rc;
  }

  void closed() {
    std::lock_guard lock(mutex_);
    if (--handles_ == 0) release();
  }

  // libdb reads the errors of the I/O functions from its own C library's errno.
  void setErrno(int error) const {
    errno = error;
    if (errnoLocation_ != nullptr) *errnoLocation_() = error;
  }

 private:
  template <typename F>
  bool find(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(library_, name));
    return function != nullptr;
  }

  template <typename F>
  bool setFunction(const char* setter, F function) {
    int (*set)(F) = nullptr;
    return find(set, setter) && set(function) == 0;
  }

  bool load() {
    // Bound lazily: the layer calls a small part of libdb, and binding all of it (and of
    // its C library) at each load took a third of the load's time.
    library_ = ::dlmopen(LM_ID_NEWLM, kLibdbName, RTLD_LAZY | RTLD_LOCAL);
    const char* why = library_ == nullptr ? ::dlerror() : nullptr;
    if (library_ != nullptr &&
        !(find(create_, "db_create") && find(errnoLocation_, "__errno_location") &&
          setFunction("db_env_set_func_open", ourOpen) && setFunction("db_env_set_func_close", ourClose) &&
          setFunction("db_env_set_func_pread", ourPread) && setFunction("db_env_set_func_pwrite", ourPwrite) &&
          setFunction("db_env_set_func_seek", ourSeek) && setFunction("db_env_set_func_malloc", ::malloc) &&
          setFunction("db_env_set_func_realloc", ::realloc) && setFunction("db_env_set_func_free", ::free))) {
      why = "a function of it is missing";
      release();
    }
    if (library_ == nullptr) {
      std::fprintf(stderr, "record files: cannot load %s in a namespace of its own: %s\n", kLibdbName,
                   why != nullptr ? why : "unknown error");
    }
    return library_ != nullptr;
  }

  void release() {
    if (library_ != nullptr) ::dlclose(library_);
    library_ = nullptr;
    create_ = nullptr;
    errnoLocation_ = nullptr;
  }

  std::mutex mutex_;
  void* library_ = nullptr;
  int (*create_)(DB**, DB_ENV*, u_int32_t) = nullptr;
  int* (*errnoLocation_)() = nullptr;
  int handles_ = 0;
};

Instance instance;

// A failed call of an I/O function: -1, the error where libdb looks for it.
int fail(int error) {
  instance.setErrno(error);
  return -1;
}

// Our open of a key file: only a regular file is a key file. The file is opened without
// waiting (a FIFO would otherwise block the open until a writer comes) and refused when
// it is anything else, so that the open that names it fails at once. The descriptor is
// closed on exec: it must not reach the programs that the host starts.
int ourOpen(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  int fd;
  do {
    fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
    ::close(fd);
    return fail(EBADMSG);
  }
  forgetFile(fd);
  return fd;
}

// Forgotten before it is closed: once closed, its number may be another's.
int ourClose(int fd) {
  forgetFile(fd);
  return ::close(fd) == 0 ? 0 : fail(errno);
}

// The page a read of this thread refused. libdb takes a failed read of a page for a
// short one and tries again with a seek and a plain read: the seek to the page refused
// fails, so that libdb fails the operation that needed the page.
thread_local struct {
  int fd = -1;
  off_t at = -1;
} refused;

// libdb's seek gives the error itself, not through errno.
int ourSeek(int fd, off_t at, int whence) {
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

// libdb's positioned read of a page: checked once, as it comes into its cache.
ssize_t ourPread(int fd, void* buffer, std::size_t length, off_t at) {
  ssize_t got;
  do {
    got = ::pread(fd, buffer, length, at);
  } while (got < 0 && errno == EINTR);
  const int error = errno;
  if (!acceptPageRead(fd, buffer, length, at, got)) {
    refused = {fd, at};
    return fail(EBADMSG);
  }
  return got < 0 ? fail(error) : got;
}

// libdb's write of a page: what was read from the file before no longer binds what comes
// after.
ssize_t ourPwrite(int fd, const void* buffer, std::size_t length, off_t at) {
  forgetPagesOnWrite(fd);
  ssize_t put;
  do {
    put = ::pwrite(fd, buffer, length, at);
  } while (put < 0 && errno == EINTR);
  return put < 0 ? fail(errno) : put;
}

}  // namespace

int createDatabase(DB** db) { return instance.create(db); }

int closeDatabase(DB* db, u_int32_t flags) {
  const int rc = db->close(db, flags);
  instance.closed();
  return rc;
}

}  // namespace recfile::detail
