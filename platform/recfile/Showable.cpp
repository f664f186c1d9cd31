/*
 * Converts bytes by table lookup: the table is built once, on first use, by running each of the
 * 256 byte values through iconv, so the code page stays fixed for the rest of the process.
 */
#include "Showable.h"

#include <iconv.h>

#include <array>
#include <cstdlib>

namespace recfile::detail {
namespace {

std::string convertByte(iconv_t cd, unsigned char byte) {
  if (byte < 0x20 || byte == 0x7F) return ".";
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outPtr == out) return "?";
  std::string text(out, static_cast<std::size_t>(outPtr - out));
  // UTF-8 C2 80 through C2 9F encodes U+0080 to U+009F.
  if (text.size() == 2 && static_cast<unsigned char>(text[0]) == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0)
    return "?";  // a C1 control character: the code page leaves the byte undefined
  return text;
}

const std::array<std::string, 256>& table() {
  // The environment is read only here, so a later change to QUINTREL_CODEPAGE has no effect.
  static const std::array<std::string, 256> t = [] {
    const char* env = std::getenv("QUINTREL_CODEPAGE");
    const char* codepage = env != nullptr && *env != '\0' ? env : "WINDOWS-1252";
    iconv_t cd = ::iconv_open("UTF-8", codepage);
    std::array<std::string, 256> out;
    for (int b = 0; b < 256; ++b) out[b] = convertByte(cd, static_cast<unsigned char>(b));
    if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
    return out;
  }();
  return t;
}

}  // namespace

std::string showable(std::string_view bytes) {
  const auto& t = table();
  std::string out;
  out.reserve(bytes.size());
  // A byte of 0x80 or above may become several output bytes, so the reserve is only a lower bound.
  for (char c : bytes) out += t[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace recfile::detail
