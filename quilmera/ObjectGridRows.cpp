#include "quilmera/ObjectGridRows.h"

namespace quilmod {

ObjectGridRows::ObjectGridRows(const objrt::RowSet& rows, const objrt::ColumnSet& columns)
    : rows_(rows),
      columns_(columns),
      support_(objrt::findClass<objrt::OleSupportClass>("olesup")),
      arrays_(objrt::findClass<objrt::SafeArrayClass>("olesafea")) {}

int ObjectGridRows::columnWithName(std::string_view name) {
  if (support_) support_->setdispatchtype(0);
  return columns_.getcolwithname(name);
}

// A fill's rows go through one safe array, used again for each row unless someone else
// holds it: the grid copies the texts it keeps. A row with texts in the same elements as
// the row before (every row of a fill) overwrites them, each text as long as the one
// before it in its column; any other row empties the array first.
void ObjectGridRows::appendRow(const RowArray& row) {
  if (!appends_) appends_.emplace(rows_);
  std::array<bool, kRowArraySize> holds{};
  for (std::size_t i = 0; i < row.size(); ++i) holds[i] = row[i].has_value();
  if (rowArray_.isNull() || rowArray_.shared()) {
    rowArray_ = toSafeArray(row);
  } else {
    if (holds != rowArrayHolds_) rowArray_.clear();
    putTexts(row, rowArray_);
  }
  rowArrayHolds_ = holds;
  rows_.append(rowArray_);
}

// The fill's rows: each text goes from the row builder straight into the row's safe
// array. The array of the row before is used again unless someone else holds it: a row
// with texts in the same elements (every row of a fill) writes over them; one with texts
// in other elements is built again in the array emptied.
void ObjectGridRows::appendRecord(const char* record, RowArray&) {
  if (!appends_) appends_.emplace(rows_);
  if (rowArray_.isNull() || rowArray_.shared()) {
    rowArray_ = toSafeArray(RowArray{});
    rowArrayHolds_ = {};
  }
  std::array<bool, kRowArraySize> holds{};
  const auto build = [this, record, &holds] {
    BuildRow(
        record, [this](std::string_view name) { return columnWithName(name); },
        [this, &holds](std::size_t index, std::string_view text) {
          rowArray_.putstringasvariant(static_cast<std::int32_t>(index), static_cast<std::int32_t>(text.size()),
                                       text.data());
          holds[index] = true;
        });
  };
  build();
  if (holds != rowArrayHolds_ && rowArrayHolds_ != std::array<bool, kRowArraySize>{}) {
    rowArray_.clear();
    holds = {};
    build();
  }
  rowArrayHolds_ = holds;
  rows_.append(rowArray_);
}

void ObjectGridRows::resetRows() {
  appends_.reset();
  rows_.reset();
}

objrt::SafeArray ObjectGridRows::toSafeArray(const RowArray& row) const {
  if (!arrays_) return {};
  objrt::SafeArray values = arrays_->new_(12, 1, {static_cast<std::int32_t>(kRowArraySize), 0});
  putTexts(row, values);
  return values;
}

void ObjectGridRows::putTexts(const RowArray& row, objrt::SafeArray& values) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]) {
      values.putstringasvariant(static_cast<std::int32_t>(i), static_cast<std::int32_t>(row[i]->size()),
                                row[i]->data());
    }
  }
}

}  // namespace quilmod
