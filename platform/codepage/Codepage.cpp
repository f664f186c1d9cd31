/*
 * Builds a 256-entry table, once per process, of the UTF-8 text and Unicode value of each byte of
 * the host's code page, and HostToUtf8, CharacterOf and ByteOf read that table. table() builds it
 * on its first call, so QUINTREL_CODEPAGE is read only then. Bytes below 0x80 are taken as ASCII
 * without iconv. Bytes that are undefined or map to a C1 control get an empty text and kNone, and
 * the two fields always agree on this.
 */
#include "platform/codepage/Codepage.h"

#include <iconv.h>

#include <array>
#include <cstdlib>

namespace codepage {
namespace {

// A marker above every Unicode value, for a byte that has no character.
constexpr char32_t kNone = 0xFFFFFFFF;

// UTF-8 and the character of every byte, worked out once through iconv.
struct ByteTable {
  std::array<std::string, 256> utf8;  // empty: the byte has no character
  std::array<char32_t, 256> character{};
  bool passThrough = false;  // the host's code page is UTF-8 itself: texts pass unchanged
};

std::string codepageName() {
  const char* env = std::getenv("QUINTREL_CODEPAGE");
  return (env != nullptr && *env != '\0') ? env : "WINDOWS-1252";
}

// The Unicode value of one UTF-8 sequence (a whole one, as iconv writes it).
char32_t decode(const std::string& s) {
  // Bytes are read as unsigned so the masks below never see sign-extended values; for example 0xC3
  // 0xA9 gives ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xE9.
  const auto u = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  // The sequence length picks the formula; an empty text or one longer than four bytes gives
  // kNone.
  switch (s.size()) {
    case 1:
      return u(0);
    case 2:
      return ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
    case 3:
      return ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
    case 4:
      return ((u(0) & 0x07) << 18) | ((u(1) & 0x3F) << 12) | ((u(2) & 0x3F) << 6) | (u(3) & 0x3F);
    default:
      return kNone;
  }
}

std::string convertByte(iconv_t cd, unsigned char byte) {
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  char in = static_cast<char>(byte);
  char out[8];
  char* inPtr = &in;
  char* outPtr = out;
  size_t inLeft = 1, outLeft = sizeof out;
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // A failed call, an input byte left unconsumed, or no output at all each count as an undefined
  // byte.
  if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 || outPtr == out)
    return {};  // the code page leaves the byte undefined
  return std::string(out, outPtr);
}

ByteTable makeTable() {
  ByteTable table;
  const std::string name = codepageName();
  // Only these four spellings pass through; any other UTF-8 alias is handled through the table.
  table.passThrough = name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  // passThrough is still taken from the requested name, not from the code page that was finally
  // opened.
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = ::iconv_open("UTF-8", "WINDOWS-1252");
  for (int b = 0; b < 256; ++b) {
    std::string text = convertByte(cd, static_cast<unsigned char>(b));
    char32_t c = text.empty() ? kNone : decode(text);
    if (c >= 0x80 && c <= 0x9F) c = kNone;  // a C1 control: nothing can show it
    // Clearing the text keeps utf8 empty exactly where character is kNone: HostToUtf8 tests the
    // text and CharacterOf tests the value.
    if (c == kNone) text.clear();
    table.utf8[b] = std::move(text);
    table.character[b] = c;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
  return table;
}

const ByteTable& table() {
  // Built on the first call; a later change to the environment variable has no effect.
  static const ByteTable t = makeTable();
  return t;
}

}  // namespace

std::string HostToUtf8(std::string_view bytes, std::string_view replacement) {
  const ByteTable& t = table();
  if (t.passThrough) return std::string(bytes);
  std::string out;
  // This only sizes the buffer for multi-byte expansions; longer output still grows the string.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else if (t.utf8[c].empty()) {
      out += replacement;
    } else {
      out += t.utf8[c];
    }
  }
  return out;
}

std::optional<char32_t> CharacterOf(unsigned char byte) {
  const char32_t c = table().character[byte];
  if (c == kNone) return std::nullopt;
  return c;
}

std::optional<unsigned char> ByteOf(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  const ByteTable& t = table();
  // A linear search over the 128 high bytes, where the lowest byte carrying the character wins if
  // two bytes map to it.
  for (int b = 0x80; b < 256; ++b) {
    if (t.character[b] == character) return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}

}  // namespace codepage
