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

void ObjectGridRows::appendRow(const RowArray& row) {
  appendTexts([&row](const RowPut& put) { putTexts(row, put); });
}

void ObjectGridRows::appendRecord(const char* record, RowArray&) {
  appendTexts([this, record](const RowPut& put) {
    BuildRow(
        record, [this](std::string_view name) { return columnWithName(name); }, put);
  });
}

// A fill's rows go through one safe array, used again for each row unless someone else
// holds it (the grid copies the texts it keeps). A row with texts in the same elements as
// the row before (every row of a fill) writes over them, each text as long as the one
// before it in its column; a row with texts in other elements is put again into the
// array emptied.
void ObjectGridRows::appendTexts(const std::function<void(const RowPut&)>& putRow) {
  if (!appends_) appends_.emplace(rows_);
  if (rowArray_.isNull() || rowArray_.shared()) {
    rowArray_ = newRowArray();
    rowArrayHolds_ = {};
  }
  std::array<bool, kRowArraySize> holds{};
  const RowPut put = [this, &holds](std::size_t index, std::string_view text) {
    rowArray_.putstringasvariant(static_cast<std::int32_t>(index), static_cast<std::int32_t>(text.size()), text.data());
    holds[index] = true;
  };
  putRow(put);
  if (holds != rowArrayHolds_ && rowArrayHolds_ != std::array<bool, kRowArraySize>{}) {
    rowArray_.clear();
    holds = {};
    putRow(put);
  }
  rowArrayHolds_ = holds;
  rows_.append(rowArray_);
}

void ObjectGridRows::resetRows() {
  appends_.reset();
  rows_.reset();
}

objrt::SafeArray ObjectGridRows::newRowArray() const {
  return arrays_ ? arrays_->new_(12, 1, {static_cast<std::int32_t>(kRowArraySize), 0}) : objrt::SafeArray();
}

objrt::SafeArray ObjectGridRows::toSafeArray(const RowArray& row) const {
  objrt::SafeArray values = newRowArray();
  putTexts(row, [&values](std::size_t index, std::string_view text) {
    values.putstringasvariant(static_cast<std::int32_t>(index), static_cast<std::int32_t>(text.size()), text.data());
  });
  return values;
}

void ObjectGridRows::putTexts(const RowArray& row, const RowPut& put) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]) put(i, *row[i]);
  }
}

}  // namespace quilmod
