#include "FileName.h"

#include <cerrno>

#include "winpath.h"

namespace recfile::detail {

FileStatus linuxPath(std::string_view nameField, std::string& path) {
  std::size_t end = nameField.size();
  while (end > 0 && nameField[end - 1] == ' ') --end;
  const std::string_view name = nameField.substr(0, end);
  if (name.empty() || name.find('\0') != std::string_view::npos) return status::BadFileName;
  path = winpath::toLinux(name);
  return status::Success;
}

FileStatus openErrorStatus(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return status::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return status::PermissionDenied;
    default:
      return status::PermanentError;
  }
}

}  // namespace recfile::detail
