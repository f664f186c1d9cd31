#pragma once
// What a run-time started inside someone else's process must leave as it found it: the
// process's locale (every category), its signal dispositions and its environment.
#include <signal.h>

#include <string>
#include <utility>
#include <vector>

namespace recfile::detail {

// The process's locale, every category, as setlocale names it ("C", or
// "LC_CTYPE=C;LC_NUMERIC=C;..." when the categories differ).
std::string processLocale();

// Sets the process's locale back to `name` (an answer of processLocale()) when it is
// not that now.
void restoreProcessLocale(const std::string& name);

// A copy of the process's locale, signal dispositions and environment, taken when it is
// made; restore() puts back whatever differs from it.
class HostState {
 public:
  HostState();
  // The locale by name; the disposition of every signal that differs; the environment
  // entry by entry: a variable added since is removed, one changed or removed is given
  // back its very entry (the host's own string, so that a string the host put with putenv
  // stays the one in the environment).
  void restore() const;

 private:
  std::string locale_;
  std::vector<std::pair<int, struct sigaction>> dispositions_;
  std::vector<char*> environment_;
};

}  // namespace recfile::detail
