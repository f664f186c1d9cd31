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

void ObjectGridRows::appendRow(const RowArray& row) { rows_.append(toSafeArray(row)); }

objrt::SafeArray ObjectGridRows::toSafeArray(const RowArray& row) const {
  if (!arrays_) return {};
  objrt::SafeArray values = arrays_->new_(12, 1, {static_cast<std::int32_t>(kRowArraySize), 0});
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]) {
      values.putstringasvariant(static_cast<std::int32_t>(i), static_cast<std::int32_t>(row[i]->size()),
                                row[i]->data());
    }
  }
  return values;
}

}  // namespace quilmod
