#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <db.h>
#include <gtest/gtest.h>

#include "platform/recfile/IndexedFile.h"
#include "tests/support/TempFolder.h"

using recfile::FileStatus;
using recfile::IndexedFile;
using recfile::KeyDefinition;
namespace status = recfile::status;
using testsupport::TempFolder;

namespace {

// A 30-byte record: prime key 0/4; alternate key 1 = 10/3 + 4/2 + 0/4 (unique);
// alternate key 2 = 20/2 with duplicates.
constexpr std::size_t kLength = 30;

IndexedFile makeFile() {
  return IndexedFile(kLength, KeyDefinition{{{0, 4}}},
                     {KeyDefinition{{{10, 3}, {4, 2}, {0, 4}}}, KeyDefinition{{{20, 2}}, true}});
}

std::string record(const std::string& prime, const std::string& b, const std::string& c, const std::string& d) {
  std::string r(kLength, '.');
  r.replace(0, 4, prime);
  r.replace(4, 2, b);
  r.replace(10, 3, c);
  r.replace(20, 2, d);
  return r;
}

void fill(const std::string& name, const std::vector<std::string>& records) {
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openOutput(name), status::Success);
  for (const auto& r : records) ASSERT_TRUE(f.write(r.data()).successful());
  ASSERT_EQ(f.close(), status::Success);
}

// Prime keys read from the current position to the end, then the two statuses after.
std::vector<std::string> readRest(IndexedFile& f) {
  std::vector<std::string> out;
  std::string r(kLength, ' ');
  FileStatus st;
  while ((st = f.readNext(r.data())).is("00")) out.push_back(r.substr(0, 4));
  out.push_back(st.text());
  out.push_back(f.readNext(r.data()).text());
  return out;
}

std::size_t openDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

void replaceByFifo(const std::string& path) {
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

const std::vector<std::string> kRecords = {
    record("0003", "BB", "CCC", "D1"),
    record("0001", "AA", "CCC", "D2"),
    record("0002", "AA", "AAA", "D1"),
    record("0004", "ZZ", "BBB", "D1"),
};

}  // namespace

TEST(IndexedFile, ReadsInTheOrderOfEachKey) {
  TempFolder dir;
  fill(dir.file("ix.dat"), kRecords);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInput(dir.file("ix.dat")), status::Success);
  EXPECT_EQ(readRest(f), (std::vector<std::string>{"0001", "0002", "0003", "0004", "10", "46"}));
  const std::string low(kLength, '\0');
  ASSERT_EQ(f.start(1, low.data()), status::Success);
  // CCC+AA+0001 < CCC+BB+0003: the components are joined in the order listed.
  EXPECT_EQ(readRest(f), (std::vector<std::string>{"0002", "0004", "0001", "0003", "10", "46"}));
  ASSERT_EQ(f.start(2, low.data()), status::Success);
  // Duplicates come back in the order they were written.
  EXPECT_EQ(readRest(f), (std::vector<std::string>{"0003", "0002", "0004", "0001", "10", "46"}));
}

// Keys are ordered as libdb orders them with no comparison of its own: unsigned bytes, a
// key before the longer keys it begins. A prime key file written here is searched with
// libdb's own order (every key found), and the reading order is the same.
TEST(IndexedFile, KeysAreInLibdbsOwnOrder) {
  TempFolder dir;
  const std::vector<std::string> primes = {"A\x80zz", "A\x7Fzz", "B   ", "A\xFF\x01z", "A   ", "\xE9\x01 z", "A\xFF z"};
  std::vector<std::string> records;
  for (const auto& p : primes) records.push_back(record(p, "AA", "CCC", "D1"));
  fill(dir.file("ix.dat"), records);
  std::vector<std::string> sorted = primes;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInput(dir.file("ix.dat")), status::Success);
  std::vector<std::string> expected = sorted;
  expected.insert(expected.end(), {"10", "46"});
  EXPECT_EQ(readRest(f), expected);
  ASSERT_EQ(f.start(0, record("A\x80  ", "  ", "   ", "  ").data(), 2), status::Success);  // "A" + 0x80 and on
  EXPECT_EQ(readRest(f).front(), "A\x80zz");
  ASSERT_EQ(f.close(), status::Success);

  DB* db = nullptr;
  ASSERT_EQ(db_create(&db, nullptr, 0), 0);
  ASSERT_EQ(db->open(db, nullptr, dir.file("ix.dat").c_str(), nullptr, DB_BTREE, DB_RDONLY, 0), 0);
  for (const auto& p : primes) {
    DBT k{};
    k.data = const_cast<char*>(p.data());
    k.size = static_cast<u_int32_t>(p.size());
    DBT d{};
    EXPECT_EQ(db->get(db, nullptr, &k, &d, 0), 0) << p;
  }
  DBC* c = nullptr;
  ASSERT_EQ(db->cursor(db, nullptr, &c, 0), 0);
  std::vector<std::string> read;
  DBT k{}, d{};
  while (c->get(c, &k, &d, DB_NEXT) == 0) read.emplace_back(static_cast<const char*>(k.data), k.size);
  c->close(c);
  db->close(db, 0);
  EXPECT_EQ(read, sorted);
}

TEST(IndexedFile, StartKeyNotLessThan) {
  TempFolder dir;
  fill(dir.file("ix.dat"), kRecords);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInputOutput(dir.file("ix.dat")), status::Success);
  struct Case {
    int key;
    std::string value;  // a record holding the key value
    std::size_t length;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {1, record("0000", "AA", "BBB", "  "), 0, {"0004", "0001", "0003", "10", "46"}},
      {1, record("0001", "AA", "CCC", "  "), 0, {"0001", "0003", "10", "46"}},
      {1, record("9999", "AA", "CCC", "  "), 5, {"0001", "0003", "10", "46"}},  // only CCC+AA compared
      {0, record("0003", "  ", "   ", "  "), 0, {"0003", "0004", "10", "46"}},
      {1, record("0000", "AA", "ZZZ", "  "), 0, {"23", "46"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const FileStatus st = f.start(c.key, c.value.data(), c.length);
    if (!st.is("00")) {
      std::string r(kLength, ' ');
      EXPECT_EQ((std::vector<std::string>{st.text(), f.readNext(r.data()).text()}), c.expected);
    } else {
      EXPECT_EQ(readRest(f), c.expected);
    }
  }
}

TEST(IndexedFile, WriteStatuses) {
  TempFolder dir;
  fill(dir.file("ix.dat"), kRecords);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInputOutput(dir.file("ix.dat")), status::Success);
  EXPECT_EQ(f.write(record("0001", "XX", "XXX", "X1").data()), status::DuplicateKey);  // prime key
  EXPECT_EQ(f.write(record("0009", "AA", "AAA", "X1").data()).text(), "00");           // alt 1 differs in prime
  EXPECT_EQ(f.write(record("0010", "QQ", "QQQ", "D1").data()), status::DuplicateAlternateKey);
  EXPECT_EQ(f.close(), status::Success);
  // A unique alternate key that exists already.
  IndexedFile u(kLength, KeyDefinition{{{0, 4}}}, {KeyDefinition{{{10, 3}}}});
  ASSERT_EQ(u.openOutput(dir.file("u.dat")), status::Success);
  EXPECT_EQ(u.write(record("0001", "AA", "CCC", "D1").data()), status::Success);
  EXPECT_EQ(u.write(record("0002", "AA", "CCC", "D1").data()), status::DuplicateKey);
  std::string r(kLength, ' ');
  EXPECT_EQ(u.readNext(r.data()), status::ReadNotAllowed);  // output only
  EXPECT_EQ(u.close(), status::Success);
  EXPECT_EQ(u.close(), status::NotOpen);
}

TEST(IndexedFile, ReadOnlyOpenRefusesWrites) {
  TempFolder dir;
  fill(dir.file("ix.dat"), kRecords);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInput(dir.file("ix.dat")), status::Success);
  EXPECT_EQ(f.write(record("0009", "AA", "AAA", "X1").data()), status::WriteNotAllowed);
  EXPECT_EQ(f.openInput(dir.file("ix.dat")), status::AlreadyOpen);
}

// Damaged files: every one gives an error status on open, and nothing is created.
TEST(IndexedFile, DamagedFilesGiveErrorStatuses) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"missing file",
       [](const std::string& n) {
         for (auto s : {"", ".1", ".2"}) std::filesystem::remove(n + s);
       },
       "35"},
      {"missing key file", [](const std::string& n) { std::filesystem::remove(n + ".2"); }, "30"},
      {"key file of random bytes",
       [](const std::string& n) { testsupport::writeAll(n + ".1", std::string(8192, 'Q')); }, "30"},
      {"prime file of random bytes", [](const std::string& n) { testsupport::writeAll(n, std::string(100, '\x07')); },
       "30"},
      {"truncated prime file", [](const std::string& n) { std::filesystem::resize_file(n, 100); }, "30"},
      {"empty key file",
       [](const std::string& n) {
         IndexedFile other(kLength, KeyDefinition{{{0, 4}}}, {KeyDefinition{{{10, 3}, {4, 2}, {0, 4}}}});
         other.openOutput(n + ".tmp");
         other.close();
         std::filesystem::rename(n + ".tmp.1", n + ".1");
       },
       "30"},
      {"key file without duplicates where they are declared",
       [](const std::string& n) {
         IndexedFile other(kLength, KeyDefinition{{{0, 4}}}, {KeyDefinition{{{20, 2}}}});
         other.openOutput(n + ".tmp");
         other.write(kRecords[0].data());
         other.close();
         std::filesystem::rename(n + ".tmp.1", n + ".2");
       },
       "30"},
      // Not regular files: refused at once (a FIFO would block the open until a writer came).
      {"key file that is a FIFO", [](const std::string& n) { replaceByFifo(n + ".1"); }, "30"},
      {"prime file that is a FIFO", [](const std::string& n) { replaceByFifo(n); }, "30"},
      {"key file that is a folder",
       [](const std::string& n) {
         std::filesystem::remove(n + ".2");
         std::filesystem::create_directory(n + ".2");
       },
       "30"},
  };
  const std::size_t openFiles = openDescriptors();
  ::alarm(20);  // a blocked open ends the test run instead of hanging it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string name = dir.file("ix.dat");
    fill(name, kRecords);
    {
      IndexedFile good = makeFile();
      ASSERT_EQ(good.openInput(name), status::Success);
    }
    c.damage(name);
    for (int mode = 0; mode < 2; ++mode) {
      IndexedFile f = makeFile();
      const FileStatus st = mode == 0 ? f.openInput(name) : f.openInputOutput(name);
      EXPECT_EQ(st.text(), c.expected);
      EXPECT_FALSE(f.isOpen());
    }
    EXPECT_EQ(std::filesystem::exists(name + ".2"),
              std::string(c.what) != "missing key file" && std::string(c.what) != "missing file");
  }
  ::alarm(0);
  EXPECT_EQ(openDescriptors(), openFiles);  // a failed open leaves no key file open
}

// The open statuses GnuCOBOL gives: "35" only when a file that must exist is missing.
TEST(IndexedFile, OpenStatuses) {
  struct Case {
    const char* what;
    std::function<FileStatus(IndexedFile&, const TempFolder&)> open;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"input of a missing file", [](IndexedFile& f, const TempFolder& d) { return f.openInput(d.file("none")); },
       "35"},
      {"input-output of a missing file",
       [](IndexedFile& f, const TempFolder& d) { return f.openInputOutput(d.file("none")); }, "35"},
      {"input-output in a missing folder",
       [](IndexedFile& f, const TempFolder& d) { return f.openInputOutput(d.file("no/such/ix")); }, "35"},
      {"output in a missing folder",
       [](IndexedFile& f, const TempFolder& d) { return f.openOutput(d.file("no/such/ix")); }, "30"},
      {"output below a file",
       [](IndexedFile& f, const TempFolder& d) {
         testsupport::writeAll(d.file("plain"), "abc");
         return f.openOutput(d.file("plain/ix"));
       },
       "30"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    IndexedFile f = makeFile();
    EXPECT_EQ(c.open(f, dir).text(), c.expected) << c.what;
    EXPECT_FALSE(f.isOpen()) << c.what;
  }
}

TEST(IndexedFile, RecordsOfAnotherLength) {
  TempFolder dir;
  fill(dir.file("ix.dat"), kRecords);
  IndexedFile longer(kLength + 1, KeyDefinition{{{0, 4}}},
                     {KeyDefinition{{{10, 3}, {4, 2}, {0, 4}}}, KeyDefinition{{{20, 2}}, true}});
  EXPECT_EQ(longer.openInput(dir.file("ix.dat")), status::AttributeConflict);
}

// An alternate key file whose entries name records that the prime file lacks (left over
// from an older state of the file, or taken from another file): it opens, and the read
// at such an entry gives 23, as GnuCOBOL's does; the next read goes on after it.
TEST(IndexedFile, StaleOrForeignAlternateEntriesRead23) {
  struct Case {
    const char* what;
    std::vector<std::string> primeRecords;  // the records of the file whose key files are replaced
    std::vector<std::string> key1Records;   // the records whose key file 1 takes their place
    std::vector<std::string> expected;      // prime keys (or statuses) read on key 1
  };
  const std::vector<Case> cases = {
      {"stale: one record gone",
       {kRecords[0], kRecords[1], kRecords[3]},
       kRecords,
       {"23", "0004", "0001", "0003", "10", "46"}},
      {"foreign",
       kRecords,
       {record("0007", "AA", "CCC", "D1"), record("0008", "AA", "DDD", "D1")},
       {"23", "23", "10", "46"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    fill(dir.file("ix.dat"), c.primeRecords);
    fill(dir.file("other.dat"), c.key1Records);
    std::filesystem::rename(dir.file("other.dat.1"), dir.file("ix.dat.1"));
    IndexedFile f = makeFile();
    ASSERT_EQ(f.openInput(dir.file("ix.dat")), status::Success);
    const std::string low(kLength, '\0');
    ASSERT_EQ(f.start(1, low.data()), status::Success);
    std::vector<std::string> read;
    std::string r(kLength, ' ');
    for (FileStatus st; !st.is("46") && read.size() < 10;) {
      st = f.readNext(r.data());
      read.push_back(st.is("00") ? r.substr(0, 4) : st.text());
    }
    EXPECT_EQ(read, c.expected);
  }
}

// Pages that libdb would read past, or follow round in a circle: the read that needs the
// page gives 30. The open reads only the pages on the way to the first entry of each key:
// it succeeds unless the damage lies there (the root).
TEST(IndexedFile, DamagedPagesGive30OnTheReadThatMeetsThem) {
  TempFolder dir;
  const std::string name = dir.file("ix.dat");
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i) {
    char prime[8];
    std::snprintf(prime, sizeof prime, "%04d", i);
    many.push_back(record(prime, "AA", "CCC", i % 2 ? "D1" : "D2"));
  }
  fill(name, many);
  const std::string good = testsupport::readAll(name);
  std::uint32_t pageSize = 0;
  std::memcpy(&pageSize, good.data() + 20, 4);
  // The last leaf page of the prime key, and the root (page 1), which is internal here.
  std::size_t lastLeaf = 0;
  for (std::size_t at = pageSize; at + pageSize <= good.size(); at += pageSize)
    if (good[at + 25] == 5) lastLeaf = at;
  ASSERT_GT(lastLeaf, pageSize);
  ASSERT_EQ(good[pageSize + 25], 3) << "root is not an internal page";
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
    const char* open = "00";
  };
  std::uint16_t firstItem = 0;
  std::memcpy(&firstItem, good.data() + lastLeaf + 26, 2);
  std::uint16_t rootItem = 0;
  std::memcpy(&rootItem, good.data() + pageSize + 26 + 2, 2);
  const std::vector<Case> cases = {
      {"item length past the page", lastLeaf + firstItem, "\xF0\x7F"},
      {"item offset inside the item table", lastLeaf + 26, std::string("\x1C\x00", 2)},
      {"odd item count on a leaf", lastLeaf + 20, "\x03"},
      {"unknown page type", lastLeaf + 25, "\x0D"},
      {"child pointer to the page itself", pageSize + rootItem + 4, std::string("\x01\x00\x00\x00", 4), "30"},
      {"internal page without items", pageSize + 20, std::string("\x00\x00", 2), "30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = good;
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    testsupport::writeAll(name, damaged);
    IndexedFile f = makeFile();
    ASSERT_EQ(f.openInput(name).text(), c.open);
    if (!f.isOpen()) continue;
    std::string r(kLength, ' ');
    FileStatus st;
    int read = 0;
    while ((st = f.readNext(r.data())).is("00")) ++read;
    EXPECT_EQ(st.text(), "30") << read << " records read";
    const std::string last(kLength, '9');
    EXPECT_TRUE(f.start(0, last.data()).is("30") || c.at < lastLeaf) << "start on the damaged page";
  }
}

// Keys and records longer than libdb keeps on a leaf are chains of overflow pages (a record
// of 10,000 bytes takes three pages of 4,096): every record reads back whole in the order
// of each key. The middle page of a record's chain with its data length lowered (libdb
// would leave the record's last bytes as the record before left them) gives 30 on the read
// that meets it.
TEST(IndexedFile, OverflowChainsReadWholeAndOneShortOfItsItemGives30) {
  TempFolder dir;
  const std::string name = dir.file("long.dat");
  constexpr std::size_t kLong = 10000;
  constexpr std::size_t kKey = 2000;
  constexpr int kCount = 60;
  const auto makeLong = [] {
    return IndexedFile(kLong, KeyDefinition{{{0, kKey}}}, {KeyDefinition{{{kKey, 2}}, true}});
  };
  std::vector<std::string> records;
  for (int i = 0; i < kCount; ++i) {
    std::string r(kLong, static_cast<char>('a' + i % 26));
    char prime[8];
    std::snprintf(prime, sizeof prime, "%04d", (i * 37) % kCount);
    r.replace(0, 4, prime);
    r.replace(kKey, 2, "D1");
    records.push_back(r);
  }
  {
    IndexedFile f = makeLong();
    ASSERT_EQ(f.openOutput(name), status::Success);
    for (const auto& r : records) ASSERT_TRUE(f.write(r.data()).successful());
    ASSERT_EQ(f.close(), status::Success);
  }
  std::sort(records.begin(), records.end());
  // The records read in the order of `key`, and the status that ended the reading.
  const auto readAllOf = [&](int key) {
    IndexedFile f = makeLong();
    std::vector<std::string> read;
    if (const FileStatus open = f.openInput(name); !open.is("00")) return std::make_pair(read, "OPEN " + open.text());
    const std::string low(kLong, '\0');
    FileStatus st = f.start(key, low.data());
    std::string r(kLong, ' ');
    while (st.is("00") && (st = f.readNext(r.data())).is("00") && read.size() <= records.size()) read.push_back(r);
    return std::make_pair(read, st.text());
  };
  EXPECT_EQ(readAllOf(0), std::make_pair(records, std::string("10")));
  std::vector<std::string> inWritingOrder = readAllOf(1).first;
  std::sort(inWritingOrder.begin(), inWritingOrder.end());
  EXPECT_EQ(inWritingOrder, records);

  const std::string good = testsupport::readAll(name);
  std::uint32_t pageSize = 0;
  std::memcpy(&pageSize, good.data() + 20, 4);
  std::size_t middle = 0;  // the last overflow page with a page before and after it in its chain
  for (std::size_t at = pageSize; at + pageSize <= good.size(); at += pageSize) {
    std::uint32_t prev = 0;
    std::uint32_t next = 0;
    std::memcpy(&prev, good.data() + at + 12, 4);
    std::memcpy(&next, good.data() + at + 16, 4);
    if (good[at + 25] == 7 && prev != 0 && next != 0) middle = at;
  }
  ASSERT_GT(middle, 0u) << "no chain of three overflow pages";
  std::string bytes = good;
  std::uint16_t length = 0;
  std::memcpy(&length, bytes.data() + middle + 22, 2);
  length = static_cast<std::uint16_t>(length - 100);
  std::memcpy(bytes.data() + middle + 22, &length, 2);
  testsupport::writeAll(name, bytes);
  for (const int key : {0, 1}) {
    SCOPED_TRACE("key " + std::to_string(key));
    const auto [read, status] = readAllOf(key);
    EXPECT_EQ(status, "30") << read.size() << " records read";
  }
}

// A record count of a tree of duplicates that says more than the tree holds (a child's
// count on its root, or the root's total): libdb would take the surplus as item numbers
// past a leaf's end. A count that is not what it counts is damage: the open or the read
// that meets it gives 30, and no item past a leaf is read.
TEST(IndexedFile, DuplicateCountPastItsLeafGives30) {
  TempFolder dir;
  const std::string name = dir.file("ix.dat");
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i) {
    char prime[8];
    std::snprintf(prime, sizeof prime, "%04d", i);
    many.push_back(record(prime, "AA", "CCC", "D1"));  // one key value: a tree of duplicates
  }
  fill(name, many);
  const std::string good = testsupport::readAll(name + ".2");
  std::string bytes = good;
  std::uint32_t pageSize = 0;
  std::memcpy(&pageSize, bytes.data() + 20, 4);
  std::size_t root = 0;
  for (std::size_t at = pageSize; at + pageSize <= bytes.size(); at += pageSize)
    if (bytes[at + 25] == 4) root = at;  // the internal page of the tree of duplicates
  ASSERT_GT(root, 0u);
  std::uint16_t item = 0;
  std::memcpy(&item, bytes.data() + root + 26, 2);
  const std::pair<const char*, std::size_t> cases[] = {
      {"the first child's count grows by 65,536", root + item + 6},
      {"the tree's total, kept on its root, grows by 65,536", root + 14},
  };
  for (const auto& [what, at] : cases) {
    SCOPED_TRACE(what);
    bytes = good;
    bytes[at] = static_cast<char>(bytes[at] + 1);
    testsupport::writeAll(name + ".2", bytes);
    IndexedFile f = makeFile();
    const FileStatus open = f.openInput(name);
    if (!open.is("00")) {
      EXPECT_EQ(open.text(), "30");
      continue;
    }
    const std::string low(kLength, '\0');
    FileStatus st = f.start(2, low.data());
    std::string r(kLength, ' ');
    int read = 0;
    while (st.is("00") && (st = f.readNext(r.data())).is("00") && read < 5000) ++read;
    EXPECT_EQ(st.text(), "30");
    EXPECT_LT(read, 2000);
  }
}

// A tree of duplicates of three levels: the count that the root keeps for a child that is
// itself an internal page, and the root's total, both lowered by one (the root agrees
// with itself, and the child's own counts agree with its leaves): the child no longer
// holds what its parent says, and the read that meets it gives 30 instead of leaving
// records out. Built with libdb directly (thousands of duplicates of one value).
TEST(IndexedFile, DuplicateCountOfAnInternalChildGives30) {
  TempFolder dir;
  const std::string name = dir.file("ix.dat");
  fill(name, {});
  constexpr std::uint32_t kRecords = 160000;
  {
    DB* dbs[3] = {};
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(db_create(&dbs[k], nullptr, 0), 0);
      if (k == 2) {
        ASSERT_EQ(dbs[k]->set_flags(dbs[k], DB_DUP), 0);
      }
      const std::string file = k == 0 ? name : name + "." + std::to_string(k);
      ASSERT_EQ(dbs[k]->open(dbs[k], nullptr, file.c_str(), nullptr, DB_BTREE, 0, 0), 0);
    }
    for (std::uint32_t i = 0; i < kRecords; ++i) {
      const char prime[4] = {static_cast<char>(i >> 24), static_cast<char>(i >> 16), static_cast<char>(i >> 8),
                             static_cast<char>(i)};
      std::string r = record(std::string(prime, 4), "AA", "CCC", "D1");
      std::string key1 = "CCCAA" + r.substr(0, 4);
      std::string dup = r.substr(0, 4);
      for (int b = 0; b < 4; ++b) dup.push_back(static_cast<char>((i + 1) >> (8 * b)));
      std::pair<std::string, std::string> entries[] = {{r.substr(0, 4), r}, {key1, r.substr(0, 4)}, {"D1", dup}};
      for (int k = 0; k < 3; ++k) {
        DBT key{};
        DBT data{};
        key.data = entries[k].first.data();
        key.size = static_cast<u_int32_t>(entries[k].first.size());
        data.data = entries[k].second.data();
        data.size = static_cast<u_int32_t>(entries[k].second.size());
        ASSERT_EQ(dbs[k]->put(dbs[k], nullptr, &key, &data, 0), 0);
      }
    }
    for (DB* db : dbs) db->close(db, 0);
  }
  const std::string good = testsupport::readAll(name + ".2");
  std::uint32_t pageSize = 0;
  std::memcpy(&pageSize, good.data() + 20, 4);
  std::size_t root = 0;
  for (std::size_t at = pageSize; at + pageSize <= good.size(); at += pageSize)
    if (good[at + 25] == 4 && good[at + 24] == 3) root = at;  // internal, level 3: the root of the tree
  ASSERT_GT(root, 0u) << "no tree of three levels";
  {
    IndexedFile f = makeFile();
    ASSERT_EQ(f.openInput(name), status::Success);
    const std::string low(kLength, '\0');
    ASSERT_EQ(f.start(2, low.data()), status::Success);
    std::string r(kLength, ' ');
    std::uint32_t read = 0;
    while (f.readNext(r.data()).is("00")) ++read;
    ASSERT_EQ(read, kRecords);
  }
  std::string bytes = good;
  std::uint16_t item = 0;
  std::memcpy(&item, bytes.data() + root + 26 + 2, 2);  // the second child
  for (const std::size_t at : {root + item + 4, root + 12}) {
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + at, 4);
    --count;
    std::memcpy(bytes.data() + at, &count, 4);
  }
  testsupport::writeAll(name + ".2", bytes);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInput(name), status::Success);
  const std::string low(kLength, '\0');
  ASSERT_EQ(f.start(2, low.data()), status::Success);
  std::string r(kLength, ' ');
  FileStatus st;
  std::uint32_t read = 0;
  while ((st = f.readNext(r.data())).is("00")) ++read;
  EXPECT_EQ(st.text(), "30") << read << " records read";
  EXPECT_LT(read, kRecords);
}
