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

void ObjectGridRows::appendRow(RowArray row) {
  if (!appends_) appends_.emplace(rows_);
  rows_.append(toSafeArray(std::move(row)));
}

void ObjectGridRows::resetRows() {
  appends_.reset();
  rows_.reset();
}

objrt::SafeArray ObjectGridRows::toSafeArray(const RowArray& row) const { return toSafeArray(RowArray(row)); }

objrt::SafeArray ObjectGridRows::toSafeArray(RowArray&& row) const {
  if (!arrays_) return {};
  objrt::SafeArray values = arrays_->new_(12, 1, {static_cast<std::int32_t>(kRowArraySize), 0});
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]) values.putstringasvariant(static_cast<std::int32_t>(i), std::move(*row[i]));
  }
  return values;
}

}  // namespace quilmod
