#include "platform/winpath/winpath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/codepage/Codepage.h"

namespace winpath {
namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The component's bytes as UTF-8, converted from the host code page; empty when they are
// the same (plain ASCII, or a UTF-8 code page) or when a byte has no character there.
std::string utf8Form(const std::string& component) {
  bool ascii = true;
  for (const char c : component) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) continue;
    ascii = false;
    if (!codepage::CharacterOf(byte)) return std::string();
  }
  if (ascii) return std::string();
  std::string utf8 = codepage::HostToUtf8(component);
  return utf8 == component ? std::string() : utf8;
}

// The entry of `folder` that `name` names: the exact spelling when it exists, else the
// first entry equal to it ignoring case.
std::optional<std::string> findEntry(const std::string& base, const std::string& name) {
  if (exists(base + "/" + name)) return name;
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    if (equalsIgnoreCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The entry of `folder` that `component` names as written; failing that, the entry that
// its UTF-8 form names (Quintrel writes names in its code page, folders made on Linux
// have UTF-8 names); else the component as written. Bytes as written come first, so
// names that programs created with those bytes still match.
std::string matchEntry(const std::string& folder, const std::string& component) {
  const std::string base = folder.empty() ? "." : folder;
  if (std::optional<std::string> entry = findEntry(base, component)) return *entry;
  if (const std::string utf8 = utf8Form(component); !utf8.empty()) {
    if (std::optional<std::string> entry = findEntry(base, utf8)) return *entry;
  }
  return component;
}

std::vector<std::string> splitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

std::string join(const std::string& folder, const std::string& component) {
  if (folder.empty()) return component;
  if (folder.back() == '/') return folder + component;
  return folder + "/" + component;
}

}  // namespace

std::string driveFolder(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const std::string var = std::string("QUINTREL_DRIVE_") + upper;
  if (const char* v = std::getenv(var.c_str()); v != nullptr && *v != '\0') return v;
  std::string root;
  if (const char* r = std::getenv("QUINTREL_ROOT"); r != nullptr && *r != '\0') {
    root = r;
  } else {
    const char* home = std::getenv("HOME");
    root = std::string(home != nullptr ? home : "") + "/.quintrel";
  }
  return join(root, std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))));
}

std::string toLinux(std::string_view windowsName) {
  if (windowsName.empty()) return std::string();
  if (windowsName.front() == '/') return std::string(windowsName);

  std::string folder;  // the resolved part so far; empty means the working folder
  bool resolving = true;
  const bool hasDrive =
      windowsName.size() >= 2 && windowsName[1] == ':' && std::isalpha(static_cast<unsigned char>(windowsName[0]));
  if (hasDrive) {
    folder = driveFolder(windowsName[0]);
    windowsName.remove_prefix(2);
    resolving = isDirectory(folder);
  }
  for (const std::string& component : splitComponents(windowsName)) {
    std::string entry = component;
    if (resolving && component != "." && component != "..") {
      entry = matchEntry(folder, component);
      resolving = exists(join(folder.empty() ? "." : folder, entry));
    }
    folder = join(folder, entry);
  }
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace winpath
