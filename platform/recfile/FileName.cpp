/*
 * Turns a caller's blank-padded name field into a Linux path through winpath, and maps errno
 * values from open() to file statuses; openErrorStatus adds the missing-file case to the mapping
 * for creating opens.
 */
#include "platform/recfile/FileName.h"

#include <cerrno>

#include "platform/winpath/winpath.h"

namespace recfile::detail {

FileStatus linuxPath(std::string_view nameField, std::string& path) {
  std::size_t end = nameField.size();
  while (end > 0 && nameField[end - 1] == ' ') --end;
  const std::string_view name = nameField.substr(0, end);
  // A field of only blanks trims to empty, so "   " gives "31".
  if (name.empty() || name.find('\0') != std::string_view::npos) return status::BadFileName;
  path = winpath::toLinux(name);
  return status::Success;
}

FileStatus createErrorStatus(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return status::PermissionDenied;
    default:
      return status::PermanentError;
  }
}

FileStatus openErrorStatus(int error) {
  // ENOTDIR also means missing: a path component is not a folder.
  if (error == ENOENT || error == ENOTDIR) return status::FileNotFound;
  return createErrorStatus(error);
}

}  // namespace recfile::detail
