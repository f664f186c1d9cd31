// The row builder: display forms and the placing of texts by column name.
#include "quilmera/RowBuilder.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "quilmera/ContractRecord.h"

using namespace quilmod;

namespace {

std::string Pad(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}

// A record with every field at its initial value, then the given fields set.
std::string Record(std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
  std::string r(kContractRecordLength, ' ');
  InitialiseContractRecord(r.data());
  for (const auto& [offset, text] : fields) r.replace(offset, text.size(), text);
  return r;
}

// A grid whose columns carry the row builder's names at the given indices.
struct Columns {
  std::map<std::string, int, std::less<>> index;
  ColumnLookup lookup() const {
    return [this](std::string_view name) {
      auto it = index.find(name);
      return it == index.end() ? -1 : it->second;
    };
  }
};

// Every name of the row builder at its position in the fill order.
Columns AllColumns() {
  Columns c;
  int i = 0;
  for (std::string_view name : RowColumnNames()) c.index.emplace(std::string(name), i++);
  return c;
}

}  // namespace

TEST(RowBuilder, AmountForms) {
  struct Case {
    std::string_view digits;
    std::size_t decimals;
    std::string_view shown;  // right-aligned in 15
  } const cases[] = {
      {"000000000000000000", 4, "0,00"},
      {"000000000000120000", 4, "12,00"},
      {"000000000012345678", 4, "1.234,56"},  // truncated, not rounded
      {"000000000009999999", 4, "999,99"},
      {"000000000010000000", 4, "1.000,00"},
      {"000000001000000000", 4, "100.000,00"},
      {"000000010000000000", 4, "1.000.000,00"},
      {"000001234567890000", 4, "123.456.789,00"},
      {"000009999999999999", 4, "999.999.999,99"},
      {"000010000000000000", 4, "1000.000.000,00"},  // the tenth digit takes the first position
      {"000099999999999999", 4, "9999.999.999,99"},
      {"000123456789012345", 4, "2345.678.901,23"},  // beyond ten digits: the lowest ten
      {"000100000000050000", 4, "5,00"},
      {"                  ", 4, "0,00"},  // an uninitialised area counts as zero
      {"012", 0, "12,00"},                // "nume rate"
      {"00", 0, "0,00"},                  // "tipo rata"
      {"99", 0, "99,00"},
      {"999", 0, "999,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits));
    EXPECT_EQ(AmountText(c.digits, c.decimals), Pad(c.shown, 15));
  }
}

TEST(RowBuilder, DatesTimesAndCodes) {
  EXPECT_EQ(DateText("31122024"), "31/12/20");
  EXPECT_EQ(DateText("00000000"), "00/00/00");
  EXPECT_EQ(TimeText("13454599"), "13:45:45:99");
  EXPECT_EQ(TimeText("00000000"), "00:00:00:00");

  const std::pair<char, std::string_view> cancellations[] = {
      {'0', "Non disdetto"},
      {'1', "Disdetto dall'azienda"},
      {'2', "Disdetto dal cliente"},
      {' ', ""},
      {'3', ""},
      {'9', ""},
  };
  for (const auto& [code, text] : cancellations) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CancellationText(code), std::string(text) + std::string(30 - text.size(), ' '));
  }
  const std::pair<char, std::string_view> roles[] = {
      {'A', "Amministratore"}, {'C', "Cliente"}, {' ', "Cliente"}, {'P', "Proprietario"}, {'X', ""}, {'c', ""},
  };
  for (const auto& [code, text] : roles) {
    SCOPED_TRACE(code);
    EXPECT_EQ(RoleText(code), std::string(text) + std::string(20 - text.size(), ' '));
  }
}

TEST(RowBuilder, EveryColumnAtItsGridIndex) {
  const std::string r = Record({
      {0, "000012345"},
      {14, "000000042"},
      {135, "01022023"},
      {143, "15032023"},
      {151, "14032026"},
      {159, "02022023"},
      {167, "15032024"},
      {175, "01042023"},
      {183, "000000777"},
      {192, "PROP A    "},
      {202, "FULL      "},
      {212, "000000012345678900"},
      {230, "000000000001234500"},
      {248, "000000012344444400"},
      {266, "012"},
      {269, "03"},
      {271, "000000000500000000"},
      {289, "1"},
      {290, "2"},
      {291, "3"},
      {292, "4"},
      {293, "AB12345"},
      {309, "Rossi Mario"},
      {368, "Bianchi Srl"},
      {418, "30062025"},
      {426, "1"},
      {427, "01072025"},
      {435, "XY"},
      {437, "P"},
      {518, "Caldaia murale"},
      {568, "Via Roma 1"},
      {658, "0"},
      {659, "10012023"},
      {667, "08151234"},
      {675, "11012023"},
      {683, "17300000"},
  });
  // The grid has the columns in reverse order, from index 36 down; index 0 has none.
  Columns grid;
  int i = 36;
  for (std::string_view name : RowColumnNames()) grid.index.emplace(std::string(name), i--);
  const RowArray row = BuildRow(r.data(), grid.lookup());

  const std::map<std::string_view, std::string> expected{
      {"desc", "Caldaia murale" + std::string(36, ' ')},
      {"tape appe", "Via Roma 1" + std::string(40, ' ')},
      {"tipo", "FULL      "},
      {"appa codi", "000000042"},
      {"tcne codi", "000000777"},
      {"data stip", "01/02/20"},
      {"data iniz", "15/03/20"},
      {"data fine", "14/03/20"},
      {"data prnt", "02/02/20"},
      {"data rinn", "15/03/20"},
      {"iniz paga", "01/04/20"},
      {"prop", "PROP A    "},
      {"rube nome", "Bianchi Srl" + std::string(39, ' ')},
      {"impo", Pad("1.234.567,89", 15)},
      {"scon", Pad("123,45", 15)},
      {"tota", Pad("1.234.444,44", 15)},
      {"nume rate", Pad("12,00", 15)},
      {"tipo rata", Pad("3,00", 15)},
      {"acco", Pad("50.000,00", 15)},
      {"ries", "2"},
      {"rinn", "1"},
      {"flgx dasc", "3"},
      {"flgx prnt", "4"},
      {"nume cont", "AB12345"},
      {"tecn nome", "Rossi Mario" + std::string(39, ' ')},
      {"data disd", "30/06/20"},
      {"prnt racc", "01/07/20"},
      {"tipo disd", "Disdetto dall'azienda" + std::string(9, ' ')},
      {"codi disd", "XY"},
      {"inte", "Proprietario" + std::string(8, ' ')},
      {"dele", "0"},
      {"inse data", "10/01/20"},
      {"inse orax", "08:15:12:34"},
      {"modi data", "11/01/20"},
      {"modi orax", "17:30:00:00"},
      {"codi", "000012345"},  // the prime code, for the click and selection events
  };
  ASSERT_EQ(expected.size(), 36u);
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(std::string(name));
    const auto& cell = row[static_cast<std::size_t>(grid.index.find(name)->second)];
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(*cell, text);
  }
  EXPECT_FALSE(row[0].has_value());
}

TEST(RowBuilder, ColumnsTheGridLacksAreSkipped) {
  const std::string r = Record({{0, "000000001"}, {518, "Boiler"}});
  Columns grid = AllColumns();
  grid.index.erase("desc");
  grid.index.erase("codi");
  grid.index["tipo"] = 37;  // outside the array
  grid.index["inte"] = -5;
  const RowArray row = BuildRow(r.data(), grid.lookup());
  int filled = 0;
  for (const auto& cell : row) filled += cell.has_value();
  EXPECT_EQ(filled, 32);
  EXPECT_FALSE(row[0].has_value());   // "desc" was there
  EXPECT_FALSE(row[35].has_value());  // "codi" was there
  EXPECT_EQ(row[3], "000000000");     // "appa codi" still at its place

  // A grid without any of the names gets an array of empty values.
  const RowArray none = BuildRow(r.data(), [](std::string_view) { return -1; });
  for (const auto& cell : none) EXPECT_FALSE(cell.has_value());
}

TEST(RowBuilder, TwoNamesOnOneIndexLeaveTheLaterText) {
  const std::string r = Record({{202, "TIPO      "}, {192, "PROP      "}});
  Columns grid;
  grid.index = {{"tipo", 4}, {"prop", 4}};  // "prop" is filled after "tipo"
  EXPECT_EQ(BuildRow(r.data(), grid.lookup())[4], "PROP      ");
}

TEST(RowBuilder, EachBuildGivesAFreshArray) {
  const Columns grid = AllColumns();
  const std::string first = Record({{0, "000000001"}, {426, "0"}, {437, "A"}});
  const std::string second = Record({{0, "000000002"}, {426, "2"}, {437, " "}});
  const RowArray a = BuildRow(first.data(), grid.lookup());
  const RowArray copyOfA = a;
  const RowArray b = BuildRow(second.data(), grid.lookup());
  EXPECT_EQ(a, copyOfA);
  EXPECT_NE(a, b);
  EXPECT_EQ(b[35], "000000002");
  EXPECT_EQ(a[27], CancellationText('0'));
  EXPECT_EQ(b[27], CancellationText('2'));
  EXPECT_EQ(b[29], RoleText('C'));
}

// A fill builds its rows in one array: a build into an array that held another row gives
// exactly the row a fresh build gives, whatever columns the grid has.
TEST(RowBuilder, ABuildIntoAUsedArrayGivesTheFreshRow) {
  const std::string before = Record({{0, "000000001"}, {518, std::string(50, 'D')}, {426, "1"}, {437, "P"}});
  const std::string after = Record({{0, "000000002"}, {518, "Short"}, {426, "X"}, {437, "X"}});
  Columns fewer = AllColumns();
  fewer.index.erase("desc");
  fewer.index.erase("codi");
  Columns shifted;
  int i = 1;
  for (std::string_view name : RowColumnNames()) shifted.index.emplace(std::string(name), i++);
  Columns none;
  for (const Columns* grid : {&fewer, &shifted, &none}) {
    RowArray row = BuildRow(before.data(), AllColumns().lookup());
    BuildRow(after.data(), grid->lookup(), row);
    EXPECT_EQ(row, BuildRow(after.data(), grid->lookup()));
  }
}

TEST(RowBuilder, LooksUpEveryColumnForEveryRow) {
  int lookups = 0;
  const ColumnLookup counting = [&lookups](std::string_view) { return ++lookups % 37 - 1; };
  const std::string r = Record({});
  BuildRow(r.data(), counting);
  BuildRow(r.data(), counting);
  EXPECT_EQ(lookups, 72);
}
