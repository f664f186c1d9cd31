/*
 * Describes how contract records are laid out, filled and indexed: a compile-time check that the
 * layout fields tile the record, an initial fill by field kind, and the indexed file with its
 * prime key and four alternate keys.
 */
#include "quilmera/ContractRecord.h"

#include <cstring>

namespace quilmod {
namespace {

constexpr bool LayoutIsContiguous() {
  std::size_t next = 0;
  for (const LayoutField& f : kContractLayout) {
    if (f.field.offset != next) return false;
    next += f.field.length;
  }
  return next == kContractRecordLength;
}
static_assert(LayoutIsContiguous(), "the contract layout covers the 790 characters once");

recfile::KeyDefinition Key(std::initializer_list<RecordField> fields) {
  recfile::KeyDefinition key;
  for (const RecordField& f : fields) key.components.push_back({f.offset, f.length});
  return key;
}

}  // namespace

void InitialiseContractRecord(char* record) {
  for (const LayoutField& f : kContractLayout) {
    // Digit fields start as '0' and the rest as spaces, so a fresh record's numeric key parts are
    // zeros.
    std::memset(record + f.field.offset, f.digits ? '0' : ' ', f.field.length);
  }
}

recfile::IndexedFile MakeContractFile() {
  using namespace contract;
  return recfile::IndexedFile(
      kContractRecordLength, Key({PrimeCode}),
      {Key({ApplianceCode, StartDate, PrimeCode}), Key({ChangeDate, ChangeTime, PrimeCode}),
       Key({PayeeName, AltKey3Code, SigningDate, PrimeCode}), Key({AltKey4Prefix, AltKey4Code, PrimeCode})});
}

}  // namespace quilmod
