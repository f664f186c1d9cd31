#pragma once
// The row builder: one contract record becomes one grid row.
//
// BuildRow composes the display text of 35 columns (and the contract's prime code for
// the column "codi") and puts each into a fresh 37-element RowArray at the index of
// the grid column that bears the column's name. Indices are asked of the grid for
// every row, nothing is cached; a name the grid does not have (index -1, or any index
// outside the array) is skipped.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quilmod {

inline constexpr std::size_t kRowArraySize = 37;

// One grid row: each element empty or holding a string of 8-bit characters, kept
// exactly as built (the grid converts them through the host code page for display).
using RowArray = std::array<std::optional<std::string>, kRowArraySize>;

// The grid's column index for a column name, -1 when the grid has no such column.
using ColumnLookup = std::function<int(std::string_view name)>;

// The display forms.
// amount: `digits` with `decimals` decimals (non-digits count as 0), truncated to two
// decimals, integer part grouped by "." with a "," before the decimals, right-aligned
// in 15 characters. Ten integer digits fit (the tenth takes the first position, with no
// separator before the group after it); of a larger amount only the lowest ten are shown.
std::string AmountText(std::string_view digits, std::size_t decimals);
// date: "dd/mm/yy" from the first six of eight digits; time: "hh:mm:ss:hh".
std::string DateText(std::string_view eightDigits);
std::string TimeText(std::string_view eightDigits);
// "tipo disd" code to its text, padded to 30; "inte" code to its text, padded to 20.
std::string CancellationText(char code);
std::string RoleText(char code);

// Where BuildRow puts a row's texts: element `index` (0-36) takes `text`, which holds
// only during the call.
using RowPut = std::function<void(std::size_t index, std::string_view text)>;

// The texts of the row of the 790-character contract record `record`, each given to
// `put` with its column's index, in the order of the column table (indices the array
// has no element for skipped). The elements of no column are left to the caller.
void BuildRow(const char* record, const ColumnLookup& columnIndex, const RowPut& put);
// The row of `record`.
RowArray BuildRow(const char* record, const ColumnLookup& columnIndex);
// The same row in `row`, whatever it held before (the memory of its texts is used
// again: a fill builds its rows in one array).
void BuildRow(const char* record, const ColumnLookup& columnIndex, RowArray& row);

// The column names in the order BuildRow fills them, "codi" last.
const std::array<std::string_view, 36>& RowColumnNames();

}  // namespace quilmod
