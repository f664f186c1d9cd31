#pragma once
// The host's code page: the 8-bit character set of Quintrel's files, records and screen
// texts. It is Windows-1252 unless QUINTREL_CODEPAGE names another (any iconv name); a
// name iconv does not know falls back to Windows-1252. Bytes are kept as read everywhere
// and converted only where a text is drawn or shown, through this module alone.
//
// The one rule for bytes that do not convert: a byte that the code page leaves undefined,
// or that it maps to a C1 control character (U+0080 .. U+009F, which nothing can show),
// has no character. HostToUtf8 puts the replacement text in its place: U+FFFD unless the
// caller names another (the text screen uses "?", one column per byte). A code page named
// UTF-8 passes texts unchanged.
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// The bytes as UTF-8; a byte without a character becomes `replacement` (U+FFFD). (No
// inline variable here: a module that links this must stay unloadable by dlclose.)
std::string HostToUtf8(std::string_view bytes, std::string_view replacement = "\xEF\xBF\xBD");

// The character of one byte; none when the byte has none (bytes below 0x80 are ASCII).
std::optional<char32_t> CharacterOf(unsigned char byte);

// The byte of a character; none when the code page has no byte for it.
std::optional<unsigned char> ByteOf(char32_t character);

}  // namespace codepage
