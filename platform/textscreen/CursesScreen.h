#pragma once
// Internal: the text screen on a terminal.
#include <memory>

#include "platform/textscreen/TextScreen.h"

namespace recfile::detail {

// An ncurses screen on stdout; null when the terminal cannot be set up.
std::unique_ptr<TextScreen> makeCursesScreen();

}  // namespace recfile::detail
