#include "platform/modules/HostState.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

extern char** environ;

namespace recfile::detail {
namespace {

// The name of an environment entry "NAME=value" ("" for an entry without '=').
std::string_view nameOf(const char* entry) {
  const char* equals = std::strchr(entry, '=');
  return equals == nullptr ? std::string_view() : std::string_view(entry, static_cast<std::size_t>(equals - entry));
}

// The entries of the environment by name, first one of a name only (the one getenv sees).
std::map<std::string_view, char*> entriesByName() {
  std::map<std::string_view, char*> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (const std::string_view name = nameOf(*e); !name.empty()) entries.emplace(name, *e);
  }
  return entries;
}

// The flag (the kernel's SA_RESTORER) with which the C library marks every disposition it
// sets, its own return path from a handler: no part of what the host chose.
constexpr int kLibraryFlag = 0x04000000;

// The mask signal by signal: the C library fills only the kernel's part of a mask it answers.
bool sameDisposition(const struct sigaction& a, const struct sigaction& b) {
  if (a.sa_handler != b.sa_handler || (a.sa_flags & ~kLibraryFlag) != (b.sa_flags & ~kLibraryFlag)) return false;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&a.sa_mask, signal) != sigismember(&b.sa_mask, signal)) return false;
  }
  return true;
}

}  // namespace

std::string processLocale() {
  const char* name = std::setlocale(LC_ALL, nullptr);
  return name == nullptr ? std::string() : std::string(name);
}

void restoreProcessLocale(const std::string& name) {
  if (!name.empty() && processLocale() != name) std::setlocale(LC_ALL, name.c_str());
}

HostState::HostState() : locale_(processLocale()) {
  // Every signal the process may set; those that cannot be asked about (the C library's
  // own) are left out.
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) == 0) dispositions_.emplace_back(signal, action);
  }
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) environment_.push_back(*e);
}

void HostState::restore() const {
  restoreProcessLocale(locale_);
  for (const auto& [signal, before] : dispositions_) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) == 0 && !sameDisposition(now, before)) ::sigaction(signal, &before, nullptr);
  }
  std::map<std::string_view, char*> before;
  for (char* entry : environment_) {
    if (const std::string_view name = nameOf(entry); !name.empty()) before.emplace(name, entry);
  }
  std::vector<std::string> added;
  for (const auto& [name, entry] : entriesByName()) {
    if (before.find(name) == before.end()) added.emplace_back(name);
  }
  for (const std::string& name : added) ::unsetenv(name.c_str());
  const std::map<std::string_view, char*> now = entriesByName();
  for (const auto& [name, entry] : before) {
    const auto it = now.find(name);
    if (it == now.end() || it->second != entry) ::putenv(entry);
  }
}

}  // namespace recfile::detail
