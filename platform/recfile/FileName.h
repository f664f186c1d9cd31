#pragma once
// Internal: from a caller's name field to a Linux path.
#include <string>
#include <string_view>

#include "recfile/FileStatus.h"

namespace recfile::detail {

// Drops trailing blanks and maps the Windows name through winpath. A blank name or
// one with a NUL byte inside gives "31".
FileStatus linuxPath(std::string_view nameField, std::string& path);

// The status for an errno of open(): "35" missing, "37" permission, else "30".
FileStatus openErrorStatus(int error);

}  // namespace recfile::detail
