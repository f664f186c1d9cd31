#pragma once
// The columns of the print-command file's lines, named once. Every reader of a record
// (the drawers, the loader, the preview's document name, the fixed-file engine, the
// tests' record builders) cuts its fields through these.
#include <string_view>

#include "engine/Text.h"

namespace engine {

// A field: its first column (1-based) and its width.
struct Column {
  int first;
  int width;
};

// What is present of a field in a line.
inline std::string_view Field(std::string_view line, Column column) { return Field(line, column.first, column.width); }

// Every record starts with its keyword, a word padded with blanks to 10 characters.
inline constexpr Column Keyword{1, 10};
inline constexpr std::string_view kTextKeyword = "TEXT      ";
inline constexpr std::string_view kLineKeyword = "LINE      ";
inline constexpr std::string_view kBoxPiKeyword = "BOXPI     ";
inline constexpr std::string_view kBoxKeyword = "BOX       ";
inline constexpr std::string_view kCircleKeyword = "CIRCLE    ";
inline constexpr std::string_view kPictureKeyword = "PICTURE   ";
inline constexpr std::string_view kFileKeyword = "FILE      ";

// "PAG" and the page number: the page separator.
namespace PageSeparator {
inline constexpr Column Mark{1, 3};
inline constexpr Column PageNumber{4, 3};
}  // namespace PageSeparator

namespace TextRecord {
inline constexpr Column X{11, 5};
inline constexpr Column Y{16, 5};
inline constexpr Column FontName{21, 15};
inline constexpr Column FontSize{36, 6};  // thousandths of a point
inline constexpr Column Align{42, 1};     // "C" centred, "R" right-aligned
inline constexpr Column Bold{43, 1};      // "S" on
inline constexpr Column Italic{44, 1};
inline constexpr Column Underline{45, 1};
inline constexpr Column Text{46, 200};
}  // namespace TextRecord

// LINE and BOXPI; BOX and PICTURE use the corners (and BOX the width) too.
namespace LineRecord {
inline constexpr Column X1{11, 5};
inline constexpr Column Y1{16, 5};
inline constexpr Column X2{21, 5};
inline constexpr Column Y2{26, 5};
inline constexpr Column Width{31, 6};  // thousandths of a printer pixel
inline constexpr Column Style{37, 1};  // pen style 0 .. 6
}  // namespace LineRecord

namespace CircleRecord {
inline constexpr Column X{11, 5};
inline constexpr Column Y{16, 5};
inline constexpr Column Radius{21, 5};
}  // namespace CircleRecord

namespace PictureRecord {
inline constexpr Column Path{31, 50};
}  // namespace PictureRecord

namespace FileRecord {
inline constexpr Column Title{11, 40};
}  // namespace FileRecord

}  // namespace engine
