#pragma once
// Two-character file statuses, as COBOL programs keep them.
//
// Character 1 is the status key ('0' success, '1' end of file, '2' key condition,
// '3' permanent error, '4' logic error, '9' run-time condition).
// Character 2 is a digit, except after '9', where it is a binary byte (0-255)
// holding the run-time's condition number.
#include <cstdint>
#include <string>
#include <string_view>

namespace recfile {

struct FileStatus {
  char key1 = '0';
  char key2 = '0';

  constexpr FileStatus() = default;
  constexpr FileStatus(char k1, char k2) : key1(k1), key2(k2) {}

  // '9' followed by the binary condition number.
  static constexpr FileStatus runtime(std::uint8_t condition) { return FileStatus('9', static_cast<char>(condition)); }

  constexpr bool operator==(const FileStatus&) const = default;
  // True when the status reads `two` ("10", "46" ...).
  constexpr bool is(std::string_view two) const { return two.size() == 2 && two[0] == key1 && two[1] == key2; }
  constexpr bool successful() const { return key1 == '0'; }
  constexpr bool isRuntime() const { return key1 == '9'; }
  constexpr std::uint8_t condition() const { return static_cast<std::uint8_t>(key2); }

  // Copies the two characters into a caller's 2-character field.
  void copyTo(char* field) const {
    field[0] = key1;
    field[1] = key2;
  }
  // "35", or "9/018" for a run-time condition; for messages and test output.
  std::string text() const;
};

// Every status this run-time gives.
namespace status {
inline constexpr FileStatus Success{'0', '0'};
inline constexpr FileStatus DuplicateAlternateKey{'0', '2'};  // write stored a duplicate alternate key
inline constexpr FileStatus EndOfFile{'1', '0'};
inline constexpr FileStatus DuplicateKey{'2', '2'};    // write: prime or unique alternate key exists
inline constexpr FileStatus KeyNotFound{'2', '3'};     // start: no key not less than the value
inline constexpr FileStatus PermanentError{'3', '0'};  // I/O error, damaged file, missing key file
inline constexpr FileStatus BadFileName{'3', '1'};     // blank name, or a name with a NUL byte
inline constexpr FileStatus NoSpace{'3', '4'};         // write: the disk is full
inline constexpr FileStatus FileNotFound{'3', '5'};    // open input or input-output: no such file
inline constexpr FileStatus PermissionDenied{'3', '7'};
inline constexpr FileStatus AttributeConflict{'3', '9'};  // open: records of another length
inline constexpr FileStatus AlreadyOpen{'4', '1'};
inline constexpr FileStatus NotOpen{'4', '2'};          // close of a file that is not open
inline constexpr FileStatus RecordTooLong{'4', '3'};    // read: stored record of another length
inline constexpr FileStatus NoNextRecord{'4', '6'};     // read next after end of file or failed start
inline constexpr FileStatus ReadNotAllowed{'4', '7'};   // read or start: not open input or input-output
inline constexpr FileStatus WriteNotAllowed{'4', '8'};  // write: not open output or input-output
// Run-time conditions.
inline constexpr FileStatus PartialRecord = FileStatus::runtime(18);  // read: end of file inside a record
}  // namespace status

}  // namespace recfile
