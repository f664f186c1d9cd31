#pragma once
// The row builder's and the fill's view of a grid made by the object run-time: column
// lookups through the column set (with the OLE dispatch type set first), rows as
// 37-element safe arrays appended through the row set. The rows appended through one
// ObjectGridRows are told to the grid's view together, when it goes away (a fill's rows
// at the end of the fill) or before the grid changes otherwise.
#include <array>
#include <functional>
#include <optional>

#include "platform/objrt/Classes.h"
#include "quilmera/ContractLoading.h"

namespace quilmod {

class ObjectGridRows : public GridRows {
 public:
  ObjectGridRows(const objrt::RowSet& rows, const objrt::ColumnSet& columns);
  int columnWithName(std::string_view name) override;
  void appendRow(const RowArray& row) override;
  void resetRows() override;
  // The texts put straight into the row's safe array as BuildRow makes them.
  void appendRecord(const char* record, RowArray& row) override;

  // The row as the safe array that the row set takes ("olesafea" "new" with element
  // type 12 and 37 elements from 0, each text put with "putstringasvariant").
  objrt::SafeArray toSafeArray(const RowArray& row) const;

 private:
  // A new, empty 37-element safe array; a null one without the class.
  objrt::SafeArray newRowArray() const;
  // The texts of `row`, each given to `put`.
  static void putTexts(const RowArray& row, const RowPut& put);
  // A row appended from the texts that `putRow` gives to the put it is called with.
  void appendTexts(const std::function<void(const RowPut&)>& putRow);

  objrt::RowSet rows_;
  objrt::ColumnSet columns_;
  objrt::OleSupportClass* support_;
  objrt::SafeArrayClass* arrays_;
  std::optional<objrt::RowSet::AppendBatch> appends_;  // from the first append on
  objrt::SafeArray rowArray_;                          // the array of the last row appended
  std::array<bool, kRowArraySize> rowArrayHolds_{};    // its elements that hold a text
};

}  // namespace quilmod
