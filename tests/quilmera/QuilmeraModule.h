#pragma once
// quilmera.so loaded into the test's process with dlopen, as a host loads it, and its
// entries found by name.
#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "quilmera/Records.h"
#include "tests/support/TempFolder.h"

namespace quilmeratest {

struct Module {
  void* handle = nullptr;
  std::int32_t (*command)(const quilmod::HostBlock*, quilmod::GridRecord*) = nullptr;
  std::int32_t (*create)(quilmod::GridCreateRecord*) = nullptr;
  std::int32_t (*rectangle)(quilmod::GridCreateRecord*) = nullptr;

  Module() {
    handle = ::dlopen(QUILMERA_SO, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    command = reinterpret_cast<decltype(command)>(::dlsym(handle, "quilmera"));
    create = reinterpret_cast<decltype(create)>(::dlsym(handle, "Cquilmera"));
    rectangle = reinterpret_cast<decltype(rectangle)>(::dlsym(handle, "Rquilmera"));
  }
  ~Module() { unload(); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  // Releases the module as a host does; its entries are gone.
  void unload() {
    if (handle != nullptr) ::dlclose(handle);
    handle = nullptr;
    command = nullptr;
    create = nullptr;
    rectangle = nullptr;
  }
  template <typename F>
  F entry(const char* name) const {
    return reinterpret_cast<F>(::dlsym(handle, name));
  }
};

// How many mappings of the file at `path` the process has (/proc/self/maps).
inline int Mappings(const std::string& path) {
  const std::string file = std::filesystem::canonical(path).string();
  std::istringstream maps(testsupport::readAll("/proc/self/maps"));
  int count = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) ++count;
  }
  return count;
}

}  // namespace quilmeratest
