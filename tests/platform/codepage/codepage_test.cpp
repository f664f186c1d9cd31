// The host code page: one rule for the bytes that do not convert, whatever the code page.
#include "platform/codepage/Codepage.h"

#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// The table is worked out once per process, from QUINTREL_CODEPAGE at the first call:
// these cases run with the default, Windows-1252.
TEST(HostCodepage, Windows1252BytesBecomeTheirCharacters) {
  EXPECT_EQ(codepage::HostToUtf8("Qualit\xE0 \x80"), "Qualit\u00E0 \u20AC");
  EXPECT_EQ(codepage::CharacterOf(0xE8), U'\u00E8');
  EXPECT_EQ(codepage::ByteOf(U'\u20AC'), 0x80);
  EXPECT_EQ(codepage::ByteOf(U'A'), 'A');
}

TEST(HostCodepage, UndefinedBytesHaveNoCharacterAndTakeTheReplacement) {
  for (const unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    SCOPED_TRACE(b);
    EXPECT_FALSE(codepage::CharacterOf(b));
    const char c = static_cast<char>(b);
    EXPECT_EQ(codepage::HostToUtf8(std::string(1, c)), "\uFFFD");
    EXPECT_EQ(codepage::HostToUtf8(std::string(1, c), "?"), "?");
  }
  EXPECT_FALSE(codepage::ByteOf(U'\u4E00'));  // no byte for a CJK character
  EXPECT_FALSE(codepage::ByteOf(U'\uFFFD'));  // the replacement is no byte of the file
}

// A code page that maps bytes to C1 controls (ISO-8859-1's 0x80 .. 0x9F): those bytes do
// not convert either. Run in a child so the table of this process stays Windows-1252.
TEST(HostCodepage, C1ControlsDoNotConvert) {
  EXPECT_EXIT(
      {
        setenv("QUINTREL_CODEPAGE", "ISO-8859-1", 1);
        const bool ok = !codepage::CharacterOf(0x85) && codepage::HostToUtf8("\x85\xE8") == "\uFFFD\u00E8";
        exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
