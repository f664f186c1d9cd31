#pragma once
// The 8-bit text of print-command files is in the host's code page: Windows-1252 unless
// QUINTREL_CODEPAGE names another (an iconv name). Bytes are kept as read; they are
// decoded only where a text is drawn or shown. Bytes that the code page leaves
// undefined become U+FFFD.
#include <string>
#include <string_view>

namespace engine {

std::string HostToUtf8(std::string_view bytes);

}  // namespace engine
