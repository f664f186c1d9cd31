/*
 * Formats a status for messages, with a run-time condition shown as its number.
 */
#include "platform/recfile/FileStatus.h"

#include <cstdio>

namespace recfile {

std::string FileStatus::text() const {
  if (key1 != '9') return std::string{key1, key2};
  char buf[8];
  // Condition 18 gives "9/018": six characters and the NUL fit in buf.
  std::snprintf(buf, sizeof buf, "9/%03u", static_cast<unsigned>(condition()));
  return buf;
}

}  // namespace recfile
