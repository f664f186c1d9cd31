#include "platform/textscreen/Showable.h"

#include <array>

#include "platform/codepage/Codepage.h"

namespace recfile::detail {
namespace {

// What each byte shows as, worked out once.
const std::array<std::string, 256>& table() {
  static const std::array<std::string, 256> t = [] {
    std::array<std::string, 256> out;
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      // A control character would move the cursor: one dot in its column.
      if (b < 0x20 || b == 0x7F)
        out[b] = ".";
      else if (!codepage::CharacterOf(static_cast<unsigned char>(b)))
        out[b] = "?";
      else
        out[b] = codepage::HostToUtf8(std::string_view(&c, 1));
    }
    return out;
  }();
  return t;
}

}  // namespace

std::string showable(std::string_view bytes) {
  const auto& t = table();
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) out += t[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace recfile::detail
