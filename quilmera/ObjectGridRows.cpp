#include "ObjectGridRows.h"

namespace quilmera {

int ObjectGridRows::columnWithName(std::string_view name) {
  if (auto* support = objrt::findClass<objrt::OleSupportClass>("olesup")) support->setdispatchtype(0);
  return columns_.getcolwithname(name);
}

void ObjectGridRows::appendRow(const RowArray& row) { rows_.append(ToSafeArray(row)); }

objrt::SafeArray ToSafeArray(const RowArray& row) {
  auto* arrays = objrt::findClass<objrt::SafeArrayClass>("olesafea");
  if (!arrays) return {};
  objrt::SafeArray values = arrays->new_(12, 1, {static_cast<std::int32_t>(kRowArraySize), 0});
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i]) values.putstringasvariant(static_cast<std::int32_t>(i), static_cast<std::int32_t>(row[i]->size()),
                                          row[i]->data());
  }
  return values;
}

}  // namespace quilmera
