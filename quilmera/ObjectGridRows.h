#pragma once
// The row builder's and the fill's view of a grid made by the object run-time: column
// lookups through the column set (with the OLE dispatch type set first), rows as
// 37-element safe arrays appended through the row set.
#include "platform/objrt/Classes.h"
#include "quilmera/ContractLoading.h"

namespace quilmod {

class ObjectGridRows : public GridRows {
 public:
  ObjectGridRows(const objrt::RowSet& rows, const objrt::ColumnSet& columns);
  int columnWithName(std::string_view name) override;
  void appendRow(const RowArray& row) override;
  void resetRows() override { rows_.reset(); }

  // The row as the safe array that the row set takes ("olesafea" "new" with element
  // type 12 and 37 elements from 0, each text put with "putstringasvariant").
  objrt::SafeArray toSafeArray(const RowArray& row) const;

 private:
  objrt::RowSet rows_;
  objrt::ColumnSet columns_;
  objrt::OleSupportClass* support_;
  objrt::SafeArrayClass* arrays_;
};

}  // namespace quilmod
