#pragma once
// Internal: from a caller's name field to a Linux path.
#include <string>
#include <string_view>

#include "platform/recfile/FileStatus.h"

namespace recfile::detail {

// Drops trailing blanks and maps the Windows name through winpath. A blank name or
// one with a NUL byte inside gives "31".
FileStatus linuxPath(std::string_view nameField, std::string& path);

// The status for an errno of open(): "35" missing, "37" permission, else "30".
FileStatus openErrorStatus(int error);

// The same for an open that creates the file (open output): "35" belongs to opens
// of a file that must exist, so a missing folder is "30"; "37" permission.
FileStatus createErrorStatus(int error);

}  // namespace recfile::detail
