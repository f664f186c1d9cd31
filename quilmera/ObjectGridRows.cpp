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

// A fill's rows go through one safe array, emptied for each row unless someone else
// holds it: the grid copies the texts it keeps, and the array keeps the memory of its
// texts for the next row.
void ObjectGridRows::appendRow(const RowArray& row) {
  if (!appends_) appends_.emplace(rows_);
  if (rowArray_.isNull() || rowArray_.shared()) {
    rowArray_ = toSafeArray(row);
  } else {
    rowArray_.clear();
    putTexts(row, rowArray_);
  }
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
