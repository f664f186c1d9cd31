/*
 * Converts host code-page bytes to UTF-8 using a 256-entry table built once through iconv. The
 * code page is chosen by QUINTREL_CODEPAGE, falling back to Windows-1252. A UTF-8 code page skips
 * the table and passes bytes through unchanged.
 */
#include "Codepage.h"

#include <iconv.h>

#include <array>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// UTF-8 of every byte of a single-byte code page, worked out once through iconv.
struct ByteTable {
  std::array<std::string, 256> utf8;
  bool passThrough = false;  // the host's code page is UTF-8 itself
};

std::string codepageName() {
  const char* env = std::getenv("QUINTREL_CODEPAGE");
  // An empty variable counts as unset.
  return (env != nullptr && *env != '\0') ? env : "WINDOWS-1252";
}

ByteTable makeTable() {
  ByteTable table;
  const std::string name = codepageName();
  // Only these four spellings are recognised as UTF-8; any other name goes to iconv.
  if (name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8") {
    table.passThrough = true;
    return table;
  }
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  // A name that iconv does not know falls back to Windows-1252.
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "WINDOWS-1252");
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char out[8];
    char* inp = &in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // Resets the conversion state, so each byte converts independently of the byte before it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
      table.utf8[b] = "\xEF\xBF\xBD";  // U+FFFD: the code page leaves this byte undefined
    } else {
      table.utf8[b].assign(out, outp);
    }
  }
  iconv_close(cd);
  return table;
}

const ByteTable& table() {
  // The static local is built on the first call only, and its initialisation is thread-safe.
  static const ByteTable t = makeTable();
  return t;
}

}  // namespace

std::string HostToUtf8(std::string_view bytes) {
  const ByteTable& t = table();
  if (t.passThrough) return std::string(bytes);
  std::string out;
  // Reserves a quarter extra for bytes that expand to several UTF-8 bytes.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) {
    // ASCII bytes are copied as they are, without a table lookup.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out += t.utf8[c];
    }
  }
  return out;
}

}  // namespace engine
