/*
 * Turns one fixed-layout contract record into the display texts of a grid row. Each entry of the
 * column table gives a grid column's name, the offset and length of the record field, and a
 * display form. BuildRow walks the table in order, asks the lookup for each name's index and hands
 * the text from Compose to a RowPut. Compose returns a text field as a view into the record and
 * builds every other form in one shared scratch buffer. The standalone *Text functions build the
 * same forms into fresh strings.
 */
#include "quilmera/RowBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "quilmera/ContractRecord.h"

namespace quilmod {
namespace {

enum class Form { Text, Date, Time, Amount, WholeAmount, Cancellation, Role };

// Offset and length index the record without checks, so every entry must lie within the record.
struct Column {
  std::string_view name;
  std::size_t offset;
  std::size_t length;
  Form form;
};

// The columns in the order they are filled; "codi" (the prime code) comes last.
constexpr std::array<Column, 36> kColumns{{
    {"desc", 518, 50, Form::Text},
    {"tape appe", 568, 50, Form::Text},
    {"tipo", 202, 10, Form::Text},
    {"appa codi", 14, 9, Form::Text},
    {"tcne codi", 183, 9, Form::Text},
    {"data stip", 135, 8, Form::Date},
    {"data iniz", 143, 8, Form::Date},
    {"data fine", 151, 8, Form::Date},
    {"data prnt", 159, 8, Form::Date},
    {"data rinn", 167, 8, Form::Date},
    {"iniz paga", 175, 8, Form::Date},
    {"prop", 192, 10, Form::Text},
    {"rube nome", 368, 50, Form::Text},
    {"impo", 212, 18, Form::Amount},
    {"scon", 230, 18, Form::Amount},
    {"tota", 248, 18, Form::Amount},
    {"nume rate", 266, 3, Form::WholeAmount},
    {"tipo rata", 269, 2, Form::WholeAmount},
    {"acco", 271, 18, Form::Amount},
    {"ries", 290, 1, Form::Text},
    {"rinn", 289, 1, Form::Text},
    {"flgx dasc", 291, 1, Form::Text},
    {"flgx prnt", 292, 1, Form::Text},
    {"nume cont", 293, 7, Form::Text},
    {"tecn nome", 309, 50, Form::Text},
    {"data disd", 418, 8, Form::Date},
    {"prnt racc", 427, 8, Form::Date},
    {"tipo disd", 426, 1, Form::Cancellation},
    {"codi disd", 435, 2, Form::Text},
    {"inte", 437, 1, Form::Role},
    {"dele", 658, 1, Form::Text},
    {"inse data", 659, 8, Form::Date},
    {"inse orax", 667, 8, Form::Time},
    {"modi data", 675, 8, Form::Date},
    {"modi orax", 683, 8, Form::Time},
    {"codi", contract::PrimeCode.offset, contract::PrimeCode.length, Form::Text},
}};

// These are the widths of the composed forms. kLongestText must be at least the largest of them,
// because every form is written into the same scratch buffer.
constexpr std::size_t kAmountWidth = 15;
constexpr int kShownIntegerDigits = 10;
constexpr std::size_t kDateWidth = 8;
constexpr std::size_t kTimeWidth = 11;
constexpr std::size_t kCancellationWidth = 30;
constexpr std::size_t kRoleWidth = 20;

// An unknown code gives an empty view, which PaddedInto turns into a field of blanks.
std::string_view CancellationName(char code) {
  switch (code) {
    case '1':
      return "Disdetto dall'azienda";
    case '2':
      return "Disdetto dal cliente";
    case '0':
      return "Non disdetto";
    default:
      return {};
  }
}

// A blank code counts as the client, the same as 'C'.
std::string_view RoleName(char code) {
  switch (code) {
    case 'A':
      return "Amministratore";
    case 'C':
    case ' ':
      return "Cliente";
    case 'P':
      return "Proprietario";
    default:
      return {};
  }
}

// The display forms, each written into `width` characters at `out`.

// `text` cut or padded with spaces to `width`.
void PaddedInto(char* out, std::string_view text, std::size_t width) {
  const std::size_t n = std::min(width, text.size());
  if (n > 0) std::memcpy(out, text.data(), n);  // no text: no pointer to copy from
  std::memset(out + n, ' ', width - n);
}

// Pairs of characters of `field` (blank where it is short) between separators:
// "dd/mm/yy", "hh:mm:ss:hh".
void PairsInto(char* out, std::string_view field, std::size_t pairs, char separator) {
  // Each pair takes three output places (two characters and a separator), except the last pair,
  // which gets no separator. So 3 pairs give 8 characters and 4 give 11, matching kDateWidth and
  // kTimeWidth. Only the first 2*pairs characters are read, so "12345678" becomes "12/34/56" as a
  // date and "12:34:56:78" as a time.
  for (std::size_t p = 0; p < pairs; ++p) {
    for (std::size_t j = 0; j < 2; ++j) {
      const std::size_t from = 2 * p + j;
      out[3 * p + j] = from < field.size() ? field[from] : ' ';
    }
    if (p + 1 < pairs) out[3 * p + 2] = separator;
  }
}

// Example: the 18-character field "000000000012345678" with four decimals has integer part 1234
// and decimals 5678. out[13..14] take "56", significant is 4, and the digits land at places 11,
// 10, 9 and 7, with out[8] set to '.'. The result is "       1.234,56". With decimals 0, the
// decimal places always read "00".
void AmountInto(char* out, std::string_view digits, std::size_t decimals) {
  auto digitAt = [&](std::size_t i) -> char {
    const char d = i < digits.size() ? digits[i] : '0';
    return d >= '0' && d <= '9' ? d : '0';
  };
  const std::size_t integerDigits = digits.size() > decimals ? digits.size() - decimals : 0;
  std::memset(out, ' ', kAmountWidth);
  // Only two decimals are read; any further ones are dropped, not rounded.
  out[14] = decimals >= 2 ? digitAt(integerDigits + 1) : '0';
  out[13] = decimals >= 1 ? digitAt(integerDigits) : '0';
  out[12] = ',';
  // The integer part from the units up: its lowest ten digits, leading zeros blank,
  // the units always shown; "." after the third and the sixth digit when a
  // significant digit stands on its left.
  std::size_t significant = 0;  // how many of the lowest ten digits are shown
  for (std::size_t k = 0; k < integerDigits && k < kShownIntegerDigits; ++k) {
    if (digitAt(integerDigits - 1 - k) != '0') significant = k + 1;
  }
  // An integer part of zero, or one made only of non-digits, still shows one '0' in the units.
  if (significant == 0) significant = 1;
  // This is the output place of the k-th integer digit counted from the units; places 8 and 4 are
  // left free for the separators.
  static constexpr int kPosition[kShownIntegerDigits] = {11, 10, 9, 7, 6, 5, 3, 2, 1, 0};
  // Places above the highest significant digit stay blank from the memset, which is how leading
  // zeros are hidden.
  for (std::size_t k = 0; k < significant; ++k) {
    out[kPosition[k]] = k < integerDigits ? digitAt(integerDigits - 1 - k) : '0';
  }
  if (significant > 3) out[8] = '.';
  if (significant > 6) out[4] = '.';
}

// A display text on its own, `width` characters written by `write`.
template <class Write>
std::string Formed(std::size_t width, Write write) {
  std::string out(width, ' ');
  write(out.data());
  return out;
}

// The longest display text: the cancellation text.
constexpr std::size_t kLongestText = kCancellationWidth;

// The display text of column `c` of `record`: the field itself for the text form, else
// composed in `scratch`.
std::string_view Compose(const Column& c, const char* record, char (&scratch)[kLongestText]) {
  const std::string_view field(record + c.offset, c.length);
  switch (c.form) {
    case Form::Text:
      return field;
    case Form::Date:
      // Every composed form returns a view of `scratch`, valid only until the next Compose call
      // writes over it.
      PairsInto(scratch, field, 3, '/');
      return {scratch, kDateWidth};
    case Form::Time:
      PairsInto(scratch, field, 4, ':');
      return {scratch, kTimeWidth};
    case Form::Amount:
      AmountInto(scratch, field, 4);
      return {scratch, kAmountWidth};
    case Form::WholeAmount:
      AmountInto(scratch, field, 0);
      return {scratch, kAmountWidth};
    case Form::Cancellation:
      // Only the field's first character is read as the code.
      PaddedInto(scratch, CancellationName(field[0]), kCancellationWidth);
      return {scratch, kCancellationWidth};
    case Form::Role:
      PaddedInto(scratch, RoleName(field[0]), kRoleWidth);
      return {scratch, kRoleWidth};
  }
  return {};
}

}  // namespace

std::string AmountText(std::string_view digits, std::size_t decimals) {
  return Formed(kAmountWidth, [&](char* out) { AmountInto(out, digits, decimals); });
}

std::string DateText(std::string_view d) {
  return Formed(kDateWidth, [&](char* out) { PairsInto(out, d, 3, '/'); });
}

std::string TimeText(std::string_view t) {
  return Formed(kTimeWidth, [&](char* out) { PairsInto(out, t, 4, ':'); });
}

std::string CancellationText(char code) {
  return Formed(kCancellationWidth, [&](char* out) { PaddedInto(out, CancellationName(code), kCancellationWidth); });
}

std::string RoleText(char code) {
  return Formed(kRoleWidth, [&](char* out) { PaddedInto(out, RoleName(code), kRoleWidth); });
}

void BuildRow(const char* record, const ColumnLookup& columnIndex, const RowPut& put) {
  // One buffer serves the whole row, since each text is handed to `put` before the next one is
  // composed.
  char scratch[kLongestText];
  for (const Column& c : kColumns) {
    // The lookup runs for every table entry of every row. An index of -1, or one past the array,
    // skips the column.
    const int index = columnIndex(c.name);
    if (index < 0 || static_cast<std::size_t>(index) >= kRowArraySize) continue;
    put(static_cast<std::size_t>(index), Compose(c, record, scratch));
  }
}

// An element reached by a column keeps its string and assigns into it, so a fill that reuses one
// array keeps the strings' storage. Elements that no column reached are emptied afterwards. When
// two names map to the same index, the text of the later table entry stays.
void BuildRow(const char* record, const ColumnLookup& columnIndex, RowArray& row) {
  std::array<bool, kRowArraySize> filled{};
  BuildRow(record, columnIndex, [&row, &filled](std::size_t index, std::string_view text) {
    auto& element = row[index];
    if (!element) element.emplace();
    element->assign(text);
    filled[index] = true;
  });
  for (std::size_t i = 0; i < kRowArraySize; ++i) {
    if (!filled[i]) row[i].reset();
  }
}

RowArray BuildRow(const char* record, const ColumnLookup& columnIndex) {
  RowArray row;
  BuildRow(record, columnIndex, row);
  return row;
}

// The array is built once, on the first call, so index i holds kColumns[i].name.
const std::array<std::string_view, 36>& RowColumnNames() {
  static const std::array<std::string_view, 36> names = [] {
    std::array<std::string_view, 36> n{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) n[i] = kColumns[i].name;
    return n;
  }();
  return names;
}

}  // namespace quilmod
