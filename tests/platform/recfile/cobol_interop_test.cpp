// Indexed files written by a cobc-compiled program are read here and the other way
// round; both sides run the same script and must print the same transcript.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recfile/IndexedFile.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

using recfile::FileStatus;
using recfile::IndexedFile;
using recfile::KeyDefinition;
using testsupport::TempFolder;

namespace {

constexpr std::size_t kLength = 30;
constexpr std::size_t kLongLength = 1500;  // ixhold's records when compiled with -D IXLONG

const char* const kWriteTranscript =
    "OPEN 00\n"
    "WRITE 0003 00\n"
    "WRITE 0001 00\n"
    "WRITE 0002 02\n"
    "WRITE 0004 02\n"
    "WRITE 0001 22\n"
    "CLOSE 00\n";

const char* const kReadTranscript =
    "OPEN 00\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 00 0002AA....AAA.......D1........\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 00 0004ZZ....BBB.......D1........\n"
    "READ 10\n"
    "READ 46\n"
    "START 1 00\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 10\n"
    "READ 46\n"
    "START 2 00\n"
    "READ 00 0003BB....CCC.......D1........\n"
    "READ 00 0002AA....AAA.......D1........\n"
    "READ 00 0004ZZ....BBB.......D1........\n"
    "READ 00 0001AA....CCC.......D2........\n"
    "READ 10\n"
    "READ 46\n"
    "START 1 23\n"
    "READ 46\n"
    "CLOSE 00\n";

IndexedFile makeFile(std::size_t length = kLength) {
  return IndexedFile(length, KeyDefinition{{{0, 4}}},
                     {KeyDefinition{{{10, 3}, {4, 2}, {0, 4}}}, KeyDefinition{{{20, 2}}, true}});
}

std::string ourWrite(const std::string& name) {
  IndexedFile f = makeFile();
  std::string out = "OPEN " + f.openOutput(name).text() + "\n";
  for (const char* r :
       {"0003BB....CCC.......D1........", "0001AA....CCC.......D2........", "0002AA....AAA.......D1........",
        "0004ZZ....BBB.......D1........", "0001XX....XXX.......X1........"}) {
    out += "WRITE " + std::string(r, 4) + " " + f.write(r).text() + "\n";
  }
  return out + "CLOSE " + f.close().text() + "\n";
}

// As ixread's READ-TO-END: reads while the last status (that of the start) is "00",
// then once more.
std::string readToEnd(IndexedFile& f, FileStatus last = recfile::status::Success) {
  std::string out;
  std::string r(kLength, ' ');
  FileStatus st = last;
  while (st.is("00")) {
    st = f.readNext(r.data());
    out += "READ " + st.text() + (st.is("00") ? " " + r : "") + "\n";
  }
  return out + "READ " + f.readNext(r.data()).text() + "\n";
}

std::string ourRead(const std::string& name) {
  IndexedFile f = makeFile();
  std::string out = "OPEN " + f.openInputOutput(name).text() + "\n";
  if (!f.isOpen()) return out;
  out += readToEnd(f);
  std::string key(kLength, '\0');
  key.replace(10, 3, "CCC");
  FileStatus st = f.start(1, key.data());
  out += "START 1 " + st.text() + "\n";
  out += readToEnd(f, st);
  key.assign(kLength, '\0');
  st = f.start(2, key.data());
  out += "START 2 " + st.text() + "\n";
  out += readToEnd(f, st);
  key.replace(10, 3, "ZZZ");
  out += "START 1 " + f.start(1, key.data()).text() + "\n";
  std::string r(kLength, ' ');
  out += "READ " + f.readNext(r.data()).text() + "\n";
  return out + "CLOSE " + f.close().text() + "\n";
}

std::string run(const std::string& command) { return testsupport::Shell(command); }

// A COBOL program that writes `count` records and holds the file open, with changes not
// written out yet, until release() sends it a line.
class HeldByCobol {
 public:
  HeldByCobol(const std::string& program, const std::string& file, int count, bool spread = false) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::setenv("IXFILE", file.c_str(), 1);
      ::setenv("IXCOUNT", std::to_string(count).c_str(), 1);
      ::setenv("IXSPREAD", spread ? "Y" : "N", 1);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = ::fdopen(out[0], "r");
  }
  ~HeldByCobol() { release(); }
  // Everything the program printed up to "HOLDING".
  std::string waitUntilHolding() {
    std::string text;
    char line[256];
    while (fromChild_ != nullptr && std::fgets(line, sizeof line, fromChild_) != nullptr) {
      text += line;
      if (std::strcmp(line, "HOLDING\n") == 0) break;
    }
    return text;
  }
  // Lets the program close the file; the rest of what it printed.
  std::string release() {
    std::string text;
    if (pid_ <= 0) return text;
    if (::write(toChild_, "\n", 1) != 1) text += "(no line sent)";
    ::close(toChild_);
    char line[256];
    while (std::fgets(line, sizeof line, fromChild_) != nullptr) text += line;
    std::fclose(fromChild_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return text;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  std::FILE* fromChild_ = nullptr;
};

// Prime file bytes: the page size from the meta page, and the offset of each page of `type`.
std::vector<std::size_t> pagesOfType(const std::string& bytes, unsigned char type) {
  std::vector<std::size_t> out;
  if (bytes.size() < 24) return out;
  std::uint32_t pageSize = 0;
  std::memcpy(&pageSize, bytes.data() + 20, 4);
  if (pageSize < 512) return out;
  for (std::size_t at = pageSize; at + pageSize <= bytes.size(); at += pageSize)
    if (static_cast<unsigned char>(bytes[at + 25]) == type) out.push_back(at);
  return out;
}

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The leaves of `type` in the order of their chain (from the one with no previous page).
std::vector<std::size_t> leafChain(const std::string& bytes, unsigned char type) {
  const std::vector<std::size_t> leaves = pagesOfType(bytes, type);
  std::vector<std::size_t> chain;
  const std::uint32_t pageSize = u32At(bytes, 20);
  for (std::size_t at : leaves)
    if (u32At(bytes, at + 12) == 0) chain.push_back(at);
  while (chain.size() == 1 || (!chain.empty() && chain.size() < leaves.size() && u32At(bytes, chain.back() + 16) != 0))
    chain.push_back(std::size_t{u32At(bytes, chain.back() + 16)} * pageSize);
  return chain;
}

// Reads in the order of key `key` from its start: the records read (at most a few
// more than the file holds) and the status that ended the reading.
std::pair<int, std::string> readKeyOrder(IndexedFile& f, int key, int most) {
  const std::string low(f.recordLength(), '\0');
  if (FileStatus st = f.start(key, low.data()); !st.is("00")) return {0, "START " + st.text()};
  std::string r(f.recordLength(), ' ');
  int records = 0;
  FileStatus st;
  while ((st = f.readNext(r.data())).is("00") && records <= most) ++records;
  return {records, st.text()};
}

class CobolInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    programs_ = new TempFolder;
    const std::string flags = std::string(" -x -I ") + COBOL_SOURCE_DIR + " -o ";
    for (const char* p : {"ixwrite", "ixread", "ixhold"}) {
      const std::string cmd = "cobc" + flags + programs_->file(p) + " " + COBOL_SOURCE_DIR + "/" + p + ".cob 2>&1";
      compileOutput_ += run(cmd);
    }
    compileOutput_ +=
        run("cobc -D IXLONG" + flags + programs_->file("ixholdlong") + " " + COBOL_SOURCE_DIR + "/ixhold.cob 2>&1");
  }
  static void TearDownTestSuite() {
    delete programs_;
    programs_ = nullptr;
  }
  void SetUp() override {
    if (run("command -v cobc").empty()) GTEST_SKIP() << "cobc is not installed";
    ASSERT_TRUE(std::filesystem::exists(programs_->file("ixread"))) << compileOutput_;
  }
  // A file of `count` records written by COBOL (key 2 holds one value: a tree of
  // duplicates; or, `spread`, 90 values whose duplicates stay on the leaves of the key),
  // by ixhold or, `program`, by ixholdlong (records of 1,500 bytes).
  std::string writtenByCobol(const std::string& name, int count, bool spread = false, const char* program = "ixhold") {
    const std::string file = dir.file(name);
    HeldByCobol writer(programs_->file(program), file, count, spread);
    EXPECT_EQ(writer.waitUntilHolding(), "OPEN 00\nHOLDING\n");
    EXPECT_EQ(writer.release(), "CLOSE 00\n");
    return file;
  }
  std::string cobol(const char* program, const std::string& file) {
    return run("IXFILE='" + file + "' " + programs_->file(program));
  }

  static TempFolder* programs_;
  static std::string compileOutput_;
  TempFolder dir;
};

TempFolder* CobolInterop::programs_ = nullptr;
std::string CobolInterop::compileOutput_;

}  // namespace

TEST_F(CobolInterop, EveryWriterAndReaderAgree) {
  struct Case {
    bool cobolWrites;
    bool cobolReads;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.cobolWrites ? "COBOL" : "recfile") + " writes, " + (c.cobolReads ? "COBOL" : "recfile") +
                 " reads");
    const std::string file = dir.file(std::string("ix") + (c.cobolWrites ? "c" : "r") + (c.cobolReads ? "c" : "r"));
    EXPECT_EQ(c.cobolWrites ? cobol("ixwrite", file) : ourWrite(file), kWriteTranscript);
    EXPECT_EQ(c.cobolReads ? cobol("ixread", file) : ourRead(file), kReadTranscript);
  }
}

TEST_F(CobolInterop, CobolReadsAFileGrownByBothSides) {
  const std::string file = dir.file("grown");
  ASSERT_EQ(cobol("ixwrite", file), kWriteTranscript);
  IndexedFile f = makeFile();
  ASSERT_EQ(f.openInputOutput(file).text(), "00");
  EXPECT_EQ(f.write("0005CC....CCC.......D1........").text(), "02");  // the duplicate counter goes on
  ASSERT_EQ(f.close().text(), "00");
  const std::string transcript = cobol("ixread", file);
  EXPECT_NE(transcript.find("READ 00 0001AA....CCC.......D2........\n"
                            "READ 00 0003BB....CCC.......D1........\n"
                            "READ 00 0005CC....CCC.......D1........\n"
                            "READ 10\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("READ 00 0004ZZ....BBB.......D1........\n"
                            "READ 00 0005CC....CCC.......D1........\n"
                            "READ 00 0001AA....CCC.......D2........\n"),
            std::string::npos)
      << transcript;
}

TEST_F(CobolInterop, BothGive35ForAMissingFile) {
  const std::string file = dir.file("missing");
  EXPECT_EQ(cobol("ixread", file), "OPEN 35\n");
  EXPECT_EQ(ourRead(file), "OPEN 35\n");
}

// A COBOL program holds the file open for output with changes that libdb has not written
// out: we open it with 00 and read what is on disk, as a COBOL reader does at that moment.
TEST_F(CobolInterop, FileHeldOpenByACobolWriterOpensAndReadsTheLastFlushedState) {
  const std::string file = dir.file("held");
  HeldByCobol writer(programs_->file("ixhold"), file, 3000);
  ASSERT_EQ(writer.waitUntilHolding(), "OPEN 00\nHOLDING\n");
  const std::string ours = ourRead(file);
  EXPECT_EQ(ours.substr(0, 8), "OPEN 00\n");
  EXPECT_EQ(ours, cobol("ixread", file));
  EXPECT_EQ(writer.release(), "CLOSE 00\n");
  // Once closed, every record is there for both.
  const std::string after = ourRead(file);
  EXPECT_EQ(after, cobol("ixread", file));
  EXPECT_NE(after.find("READ 00 3000AA....CCC.......D1"), std::string::npos);
}

// One byte changed on a leaf page of a prime file of many pages written by COBOL: the
// open gives 00, as COBOL's does, and the read that meets the page gives an error
// status; the reads before it give their records and nothing crashes. (A COBOL reader
// is not run on these files: on some of them it never ends its first read.)
TEST_F(CobolInterop, DamagedLeafPageGivesAnErrorStatusOnTheReadThatMeetsIt) {
  const std::string file = writtenByCobol("damaged", 3000);
  std::string bytes = testsupport::readAll(file);
  const std::vector<std::size_t> leaves = pagesOfType(bytes, 5);
  ASSERT_GT(leaves.size(), 30u);
  struct Damage {
    const char* what;
    std::size_t offsetInPage;  // from the first item of the page, or from the page when `fromItem` is false
    bool fromItem;
    unsigned char value;
  };
  const Damage cases[] = {
      {"high byte of an item's length", 1, true, 0x7F},
      {"an item's offset past the page", 27, false, 0xFF},
      {"the item count", 21, false, 0x40},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::string damaged = bytes;
    const std::size_t page = leaves[leaves.size() / 2];
    std::uint16_t firstItem = 0;
    std::memcpy(&firstItem, damaged.data() + page + 26, 2);
    damaged[page + (d.fromItem ? firstItem : 0) + d.offsetInPage] = static_cast<char>(d.value);
    testsupport::writeAll(file, damaged);
    IndexedFile f = makeFile();
    ASSERT_EQ(f.openInput(file).text(), "00");
    std::string r(kLength, ' ');
    int records = 0;
    FileStatus st;
    while ((st = f.readNext(r.data())).is("00")) ++records;
    EXPECT_EQ(st.text(), "30") << "after " << records << " records";
    EXPECT_GT(records, 0);
    EXPECT_LT(records, 3000);
  }
}

// The next-page link of a leaf, damaged so that the chain of leaves goes back, skips
// leaves (a next page whose previous page is another) or ends early: in the order of the prime key and
// of a unique alternate key, the read that meets it gives 30, never an endless reading
// nor an end of file ("10") that leaves records out.
TEST_F(CobolInterop, DamagedLeafChainGives30OnTheReadThatMeetsIt) {
  const std::string file = writtenByCobol("chain", 3000);
  struct Link {
    const char* what;
    int step;  // the new next page: this many leaves along the chain from the damaged one (0: none)
  };
  const Link links[] = {{"back to the leaf before", -1},
                        {"back to the first leaf", -1000},
                        {"one leaf skipped", 2},
                        {"no next page (the chain ends early)", 0}};
  for (const int key : {0, 1}) {
    const std::string path = file + (key == 0 ? "" : ".1");
    const std::string bytes = testsupport::readAll(path);
    const std::vector<std::size_t> chain = leafChain(bytes, 5);
    ASSERT_GT(chain.size(), 6u);
    const std::uint32_t pageSize = u32At(bytes, 20);
    for (const Link& link : links) {
      SCOPED_TRACE(std::string(link.what) + " on key " + std::to_string(key));
      const std::size_t damaged = chain.size() / 2;
      const std::size_t target = static_cast<std::size_t>(
          std::clamp<long>(static_cast<long>(damaged) + link.step, 0, static_cast<long>(chain.size()) - 1));
      std::string changed = bytes;
      const auto next = link.step == 0 ? 0u : static_cast<std::uint32_t>(chain[target] / pageSize);
      std::memcpy(changed.data() + chain[damaged] + 16, &next, 4);
      testsupport::writeAll(path, changed);
      IndexedFile f = makeFile();
      ASSERT_EQ(f.openInput(file).text(), "00");
      const auto [records, status] = readKeyOrder(f, key, 3000);
      EXPECT_EQ(status, "30") << "after " << records << " records";
      EXPECT_GT(records, 0);
      EXPECT_LT(records, 3000);
    }
    testsupport::writeAll(path, bytes);
  }
}

// A tree of duplicates (3,000 records of one key value) damaged on one of its leaves, or
// its key file cut short: the open or the read that meets the damage gives 30; reading
// never ends with "10" short of the records, and the index never reads as empty.
TEST_F(CobolInterop, DamagedTreeOfDuplicatesGives30) {
  const std::string file = writtenByCobol("dups", 3000);
  const std::string good = testsupport::readAll(file + ".2");
  const std::vector<std::size_t> leaves = leafChain(good, 6);
  ASSERT_GT(leaves.size(), 4u);
  const std::size_t leaf = leaves[leaves.size() / 2];
  struct Damage {
    const char* what;
    std::size_t at;  // offset in the key file; npos: the file is cut to half its size
    unsigned char value;
  };
  const Damage cases[] = {
      {"a leaf turned into a leaf of the main tree", leaf + 25, 5},
      {"a leaf turned into an empty page", leaf + 25, 0},
      {"a leaf's item count lowered", leaf + 20, 0x10},
      {"the key file cut to half", std::string::npos, 0},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::string bytes = good;
    if (d.at == std::string::npos) {
      bytes.resize(bytes.size() / 2);
    } else {
      bytes[d.at] = static_cast<char>(d.value);
    }
    testsupport::writeAll(file + ".2", bytes);
    IndexedFile f = makeFile();
    const FileStatus open = f.openInput(file);
    if (!open.is("00")) {
      EXPECT_EQ(open.text(), "30");
      continue;
    }
    const auto [records, status] = readKeyOrder(f, 2, 3000);
    EXPECT_TRUE(status == "30" || status == "START 30") << status << " after " << records << " records";
    EXPECT_LT(records, 3000);
  }
}

namespace {

std::uint16_t u16At(const std::string& bytes, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

void put16(std::string& bytes, std::size_t at, std::uint16_t v) { std::memcpy(bytes.data() + at, &v, 2); }
void put32(std::string& bytes, std::size_t at, std::uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// The offset of item `slot` of the page at `page`, and where its table entry is.
std::size_t slotEntry(std::size_t page, std::size_t slot) { return page + 26 + 2 * slot; }
std::size_t itemAt(const std::string& bytes, std::size_t page, std::size_t slot) {
  return page + u16At(bytes, slotEntry(page, slot));
}

// The leaf of `type` halfway along its chain.
std::size_t middleLeaf(const std::string& bytes, unsigned char type) {
  const std::vector<std::size_t> chain = leafChain(bytes, type);
  return chain.empty() ? 0 : chain[chain.size() / 2];
}

// On a main-tree leaf of a key with duplicates kept on the leaf: the first data item whose
// key differs from that of the first pair (its record has another key value).
std::size_t dataOfAnotherValue(const std::string& bytes, std::size_t leaf) {
  const std::size_t firstKey = itemAt(bytes, leaf, 0);
  for (std::size_t slot = 2; slot + 1 < u16At(bytes, leaf + 20); slot += 2) {
    const std::size_t key = itemAt(bytes, leaf, slot);
    if (bytes.compare(key, 5, bytes, firstKey, 5) != 0) return itemAt(bytes, leaf, slot + 1);
  }
  return 0;
}

}  // namespace

// Damage that leaves every page well formed on its own but contradicts the rest of the
// file (an item count lowered, a count of a tree of duplicates that is not what it
// counts, an item referenced twice, keys out of order, an entry that names another
// record, a chain of overflow pages shorter than its item): the read that meets it gives
// 30, never fewer or other records with an ordinary end; the reads after it give 46
// until the next start.
TEST_F(CobolInterop, DamageThatWouldReadShortGives30) {
  const std::string one = writtenByCobol("one", 3000);              // key 2: one tree of duplicates
  const std::string spread = writtenByCobol("spread", 3000, true);  // key 2: duplicates on its leaves
  // Records of 1,500 bytes: each one an overflow item, on a page of its own.
  const std::string overflow = writtenByCobol("overflow", 600, false, "ixholdlong");
  struct Damage {
    const char* what;
    std::string file;
    int keyFile;  // the key file damaged
    int keyOrder;
    // Damages the bytes of the key file; false when the page to damage is not found.
    std::function<bool(std::string&)> damage;
  };
  const auto countLowered = [](unsigned char type) {
    return [type](std::string& b) {
      const std::size_t leaf = middleLeaf(b, type);
      if (leaf == 0 || u16At(b, leaf + 20) < 4) return false;
      put16(b, leaf + 20, static_cast<std::uint16_t>(u16At(b, leaf + 20) - 2));
      return true;
    };
  };
  // Item `slot` of the middle leaf of `type` named in the table where item `other` is.
  const auto slotRepeated = [](unsigned char type, std::size_t slot, std::size_t other) {
    return [=](std::string& b) {
      const std::size_t leaf = middleLeaf(b, type);
      if (leaf == 0) return false;
      put16(b, slotEntry(leaf, slot), u16At(b, slotEntry(leaf, other)));
      return true;
    };
  };
  // Pairs 0 and 1 of the middle leaf of the key file exchanged in its item table.
  const auto pairsExchanged = [](std::string& b) {
    const std::size_t leaf = middleLeaf(b, 5);
    if (leaf == 0 || u16At(b, leaf + 20) < 4) return false;
    for (std::size_t slot : {0, 1}) {
      const std::uint16_t first = u16At(b, slotEntry(leaf, slot));
      put16(b, slotEntry(leaf, slot), u16At(b, slotEntry(leaf, slot + 2)));
      put16(b, slotEntry(leaf, slot + 2), first);
    }
    return true;
  };
  // The overflow item of record `pair` of the middle leaf of a prime key file of records of
  // 1,500 bytes, and its (first) overflow page; 0 when it is no overflow item.
  const auto overflowItem = [](const std::string& b, std::size_t pair) -> std::size_t {
    const std::size_t leaf = middleLeaf(b, 5);
    if (leaf == 0 || 2 * pair + 1 >= u16At(b, leaf + 20)) return 0;
    const std::size_t item = itemAt(b, leaf, 2 * pair + 1);
    return b[item + 2] == 3 ? item : 0;
  };
  const auto overflowPage = [&](const std::string& b, std::size_t pair) -> std::size_t {
    const std::size_t item = overflowItem(b, pair);
    return item == 0 ? 0 : std::size_t{u32At(b, item + 4)} * u32At(b, 20);
  };
  const auto entryAimedAtAnotherOverflow = [&](std::string& b) {
    const std::size_t item = overflowItem(b, 0);
    const std::size_t other = overflowItem(b, 1);
    if (item == 0 || other == 0) return false;
    put32(b, item + 4, u32At(b, other + 4));
    return true;
  };
  const auto overflowLengthLowered = [&](std::string& b) {
    const std::size_t page = overflowPage(b, 0);
    if (page == 0 || u16At(b, page + 22) != kLongLength) return false;
    put16(b, page + 22, 100);
    return true;
  };
  const auto dupRoot = [](const std::string& b) {
    const std::vector<std::size_t> roots = pagesOfType(b, 4);
    return roots.size() == 1 ? roots[0] : 0;
  };
  const std::vector<Damage> cases = {
      {"prime key leaf: item count lowered by two", one, 0, 0, countLowered(5)},
      {"unique alternate key leaf: item count lowered by two", one, 1, 1, countLowered(5)},
      {"duplicates key leaf: item count lowered by two", spread, 2, 2, countLowered(5)},
      {"leaf of a tree of duplicates: item count 0", one, 2, 2,
       [](std::string& b) {
         const std::size_t leaf = middleLeaf(b, 6);
         if (leaf == 0) return false;
         put16(b, leaf + 20, 0);
         return true;
       }},
      {"tree of duplicates: the total on its root lowered by one", one, 2, 2,
       [&](std::string& b) {
         const std::size_t root = dupRoot(b);
         if (root == 0) return false;
         put32(b, root + 12, u32At(b, root + 12) - 1);
         return true;
       }},
      {"tree of duplicates: a child's count lowered by one", one, 2, 2,
       [&](std::string& b) {
         const std::size_t root = dupRoot(b);
         if (root == 0) return false;
         const std::size_t item = itemAt(b, root, 1);
         put32(b, item + 4, u32At(b, item + 4) - 1);
         return true;
       }},
      {"prime key leaf: a record's data named twice", one, 0, 0, slotRepeated(5, 1, 3)},
      {"unique alternate key leaf: an entry's data named twice", one, 1, 1, slotRepeated(5, 1, 3)},
      {"leaf of a tree of duplicates: an item named twice", one, 2, 2, slotRepeated(6, 0, 1)},
      {"unique alternate entry names another record", one, 1, 1,
       [](std::string& b) {
         const std::size_t leaf = middleLeaf(b, 5);
         if (leaf == 0) return false;
         b.replace(itemAt(b, leaf, 1) + 3, 4, b, itemAt(b, leaf, 3) + 3, 4);
         return true;
       }},
      {"duplicates entry names a record of another key value", spread, 2, 2,
       [](std::string& b) {
         const std::size_t leaf = middleLeaf(b, 5);
         const std::size_t other = leaf == 0 ? 0 : dataOfAnotherValue(b, leaf);
         if (other == 0) return false;
         b.replace(itemAt(b, leaf, 1) + 3, 4, b, other + 3, 4);
         return true;
       }},
      {"prime key leaf damaged, met in the order of an alternate key", one, 0, 1,
       [](std::string& b) {
         const std::size_t leaf = middleLeaf(b, 5);
         if (leaf == 0) return false;
         put16(b, slotEntry(leaf, 1), 0xFF00);
         return true;
       }},
      {"prime key leaf: two key/record pairs exchanged", one, 0, 0, pairsExchanged},
      {"prime key leaf: two key/record pairs exchanged, met in the order of an alternate key", one, 0, 1,
       pairsExchanged},
      {"unique alternate key leaf: two pairs exchanged", one, 1, 1, pairsExchanged},
      {"prime key leaf: a record's entry aimed at another record's overflow page", overflow, 0, 0,
       entryAimedAtAnotherOverflow},
      {"prime key leaf: a record's entry aimed at another record's overflow page, met in the order of key 2", overflow,
       0, 2, entryAimedAtAnotherOverflow},
      {"overflow item: a byte of the record's prime key changed", overflow, 0, 0,
       [&](std::string& b) {
         const std::size_t page = overflowPage(b, 0);
         if (page == 0) return false;
         b[page + 26] = 'X';
         return true;
       }},
      {"overflow page: its data length lowered from 1,500 to 100", overflow, 0, 0, overflowLengthLowered},
      {"overflow page: its data length lowered, met in the order of key 2", overflow, 0, 2, overflowLengthLowered},
  };
  // Undamaged, every file reads whole in every key order (pages whose items lie in the
  // order of their table, pages filled in any order, records on overflow pages).
  for (const auto& [file, length, records] :
       {std::tuple{one, kLength, 3000}, std::tuple{spread, kLength, 3000}, std::tuple{overflow, kLongLength, 600}}) {
    IndexedFile f = makeFile(length);
    ASSERT_EQ(f.openInput(file).text(), "00");
    for (int key = 0; key < 3; ++key)
      EXPECT_EQ(readKeyOrder(f, key, records), std::make_pair(records, std::string("10")));
  }
  ASSERT_NE(overflowItem(testsupport::readAll(overflow), 0), 0u) << "the records of 1,500 bytes are no overflow items";
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    const std::string& file = d.file;
    const std::string path = file + (d.keyFile == 0 ? "" : "." + std::to_string(d.keyFile));
    const std::string good = testsupport::readAll(path);
    std::string bytes = good;
    ASSERT_TRUE(d.damage(bytes)) << "no page to damage";
    testsupport::writeAll(path, bytes);
    IndexedFile f = makeFile(file == overflow ? kLongLength : kLength);
    const FileStatus open = f.openInput(file);
    if (open.is("00")) {
      const auto [records, status] = readKeyOrder(f, d.keyOrder, 3000);
      EXPECT_TRUE(status == "30" || status == "START 30") << status << " after " << records << " records";
      std::string r(f.recordLength(), ' ');
      EXPECT_EQ(f.readNext(r.data()).text(), "46");
      EXPECT_EQ(f.readNext(r.data()).text(), "46");
    } else {
      EXPECT_EQ(open.text(), "30");
    }
    testsupport::writeAll(path, good);
  }
}
