#pragma once
// CNTEELEN.DAT, Quintrel's contract file: indexed, fixed 790-character records,
// a prime key and four alternate keys, each alternate key ending with the prime key
// (so every key value is unique).
//
// Digit fields hold decimal digits, right-aligned and zero-filled; text fields hold
// 8-bit characters, blank-padded. Offsets are 0-based.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/recfile/IndexedFile.h"

namespace quilmod {

inline constexpr std::size_t kContractRecordLength = 790;
// The file name that the data folder is joined with (no separator added).
inline constexpr std::string_view kContractFileBase = "CNTEELEN.DAT";

struct RecordField {
  std::size_t offset;
  std::size_t length;
};

// The fields the module itself reads or writes.
namespace contract {
inline constexpr RecordField PrimeCode{0, 9};
inline constexpr RecordField ApplianceCode{14, 9};  // "appa codi"
inline constexpr RecordField AltKey4Prefix{23, 4};
inline constexpr RecordField AltKey4Code{27, 9};
inline constexpr RecordField SigningDate{135, 8};  // "data stip"
inline constexpr RecordField StartDate{143, 8};    // "data iniz"
inline constexpr RecordField AltKey3Code{359, 9};
inline constexpr RecordField PayeeName{368, 50};  // "rube nome"
inline constexpr RecordField ChangeDate{675, 8};  // "modi data"
inline constexpr RecordField ChangeTime{683, 8};  // "modi orax"
}  // namespace contract

// Every field of the record, in order, with its kind: the record area is initialised
// field by field (digits to zeros, text to spaces) before the start on key 1.
struct LayoutField {
  RecordField field;
  bool digits;
};

inline constexpr std::array<LayoutField, 46> kContractLayout{{
    {{0, 9}, true},     {{9, 5}, true},     {{14, 9}, true},    {{23, 4}, false},   {{27, 9}, true},
    {{36, 99}, false},  {{135, 8}, true},   {{143, 8}, true},   {{151, 8}, true},   {{159, 8}, true},
    {{167, 8}, true},   {{175, 8}, true},   {{183, 9}, true},   {{192, 10}, false}, {{202, 10}, false},
    {{212, 18}, true},  {{230, 18}, true},  {{248, 18}, true},  {{266, 3}, true},   {{269, 2}, true},
    {{271, 18}, true},  {{289, 1}, true},   {{290, 1}, true},   {{291, 1}, true},   {{292, 1}, true},
    {{293, 7}, false},  {{300, 9}, true},   {{309, 50}, false}, {{359, 9}, true},   {{368, 50}, false},
    {{418, 8}, true},   {{426, 1}, true},   {{427, 8}, true},   {{435, 2}, false},  {{437, 1}, false},
    {{438, 80}, false}, {{518, 50}, false}, {{568, 50}, false}, {{618, 40}, false}, {{658, 1}, true},
    {{659, 8}, true},   {{667, 8}, true},   {{675, 8}, true},   {{683, 8}, true},   {{691, 6}, true},
    {{697, 93}, false},
}};

// The record area as FillTable prepares it before the start: digits to zeros, text
// to spaces.
void InitialiseContractRecord(char* record);

// Key numbers for IndexedFile::start: 0 the prime key, 1..4 the alternate keys.
inline constexpr int kAltKey1 = 1;  // "appa codi", "data iniz", prime code
inline constexpr std::size_t kAltKey1Length = 26;

// A contract file object with the five keys, not open.
recfile::IndexedFile MakeContractFile();

}  // namespace quilmod
