#pragma once
// The saved control state of the contract grid that the stand-alone quilmera shows:
// the column "codi" and the 35 columns of the row builder, with Italian headings.
#include <string_view>

namespace quilmod {

extern const std::string_view kContractGridState;

}  // namespace quilmod
