// Builds dump files for brevasto: dorn01.BIN .. dorn10.BIN in a folder, one byte stream
// split over the ten files, made of binary noise and runs of text and numbers, with
// archive records planted at random places of the stream: records that pass every field
// test, near misses that fail exactly one, and nine digits followed by noise. Some are
// planted across the boundaries between files and across the places where brevasto's
// 5,000,000-byte window carries over.
//
//   make_dumps FOLDER [--bytes N] [--seed S] [--every N] [--text PERCENT] [--dense SLACK]
//     --bytes  length of the whole stream (default 40000)
//     --seed   seed of the generator (default 1); the same seed gives the same files
//     --every  one planting in about N bytes on average (default 2000)
//     --text   share of the noise that is text and numbers rather than binary (default 30)
//     --dense  records back to back, as in a dump of an archive: a third of them near
//              misses, each after 0 to 2 x SLACK bytes of binary noise (--every and
//              --text are not used)
// Prints what it planted: "bytes B passing P near-misses M keys-only K".
// The sample files in TREMALK4/ beside this source were made with
//   make_dumps samples/dumps/TREMALK4
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "brevasto/CheckRecord.h"
#include "brevasto/SampleRecords.h"

namespace {

using namespace brevasto;

enum class Kind { Passing, NearMiss, KeyOnly };

struct Planting {
  std::uint64_t offset;
  Kind kind;
  RecordBytes bytes;
};

struct Options {
  std::string folder;
  std::uint64_t bytes = 40000;
  std::uint64_t seed = 1;
  std::uint64_t every = 2000;
  std::uint64_t text = 30;
  std::uint64_t slack = 0;
  bool dense = false;
};

constexpr std::uint64_t kWindow = 5'000'000;
constexpr std::uint64_t kKept = 1'000;

RecordBytes makePlanting(Kind kind, SampleRandom& random) {
  RecordBytes record = makeArchiveRecord(random);
  if (kind == Kind::NearMiss) {
    breakFieldTest(record, 1 + static_cast<int>(random.below(kTestCount)), random.below(1000));
  } else if (kind == Kind::KeyOnly) {
    for (std::size_t i = kKeyOffset + kKeyLength; i < record.size(); ++i)
      record[i] = static_cast<unsigned char>(random.next());
  }
  return record;
}

// Where the ten files end in the stream: lengths vary around a tenth of the stream.
std::vector<std::uint64_t> fileEnds(const Options& o, SampleRandom& random) {
  std::vector<std::uint64_t> weights(10);
  std::uint64_t sum = 0;
  for (auto& w : weights) sum += (w = 50 + random.below(100));
  std::vector<std::uint64_t> ends;
  std::uint64_t acc = 0;
  for (int i = 0; i < 10; ++i) {
    acc += weights[i];
    ends.push_back(i == 9 ? o.bytes : o.bytes * acc / sum);
  }
  return ends;
}

// The stream offsets at which the window is full: after 5,000,000 bytes, then every
// 4,999,000.
std::vector<std::uint64_t> carryOvers(std::uint64_t bytes) {
  std::vector<std::uint64_t> at;
  for (std::uint64_t c = kWindow; c <= bytes; c += kWindow - kKept) at.push_back(c);
  return at;
}

std::vector<Planting> plan(const Options& o, const std::vector<std::uint64_t>& ends, SampleRandom& random) {
  std::vector<Planting> all;
  auto plant = [&](std::uint64_t offset, Kind kind) {
    if (offset + kRecordLength <= o.bytes) all.push_back({offset, kind, makePlanting(kind, random)});
  };
  // Across every boundary between files, and up to and across every carry-over.
  for (std::size_t i = 0; i + 1 < ends.size(); ++i)
    if (ends[i] > kRecordLength) plant(ends[i] - 1 - random.below(kRecordLength - 1), Kind::Passing);
  static constexpr std::uint64_t kBeforeCarry[] = {kRecordLength, kRecordLength - 1, 500, 1, 1000, 1001};
  std::size_t n = 0;
  for (std::uint64_t c : carryOvers(o.bytes)) plant(c - kBeforeCarry[n++ % std::size(kBeforeCarry)], Kind::Passing);
  // Elsewhere at random: half passing, a quarter near misses, a quarter keys only.
  for (std::uint64_t k = o.bytes / o.every; k > 0; --k) {
    const unsigned r = random.below(4);
    plant(random.next() % o.bytes, r < 2 ? Kind::Passing : r == 2 ? Kind::NearMiss : Kind::KeyOnly);
  }
  // Plantings never overlap: a later one that would is left out. The ones placed at the
  // boundaries come first and so stay.
  std::stable_sort(all.begin(), all.end(), [](const Planting& a, const Planting& b) { return a.offset < b.offset; });
  std::vector<Planting> kept;
  for (const Planting& p : all)
    if (kept.empty() || kept.back().offset + kRecordLength <= p.offset) kept.push_back(p);
  return kept;
}

constexpr std::string_view kText[] = {"FATTURA ",
                                      "CLIENTE ",
                                      "ROSSI MARIO ",
                                      "VIA ROMA ",
                                      "20240115 ",
                                      "TEL 0612345678 ",
                                      "IBAN IT60X0542811101000000123456 ",
                                      "RATA ",
                                      "  ",
                                      "CONTRATTO N. 123456789012 ",
                                      "\r\n",
                                      "IMPORTO 0000001250 "};

// Noise for stream bytes [from, from + n): mostly binary, with runs of text and numbers.
void fillNoise(unsigned char* out, std::size_t n, unsigned textPercent, SampleRandom& random) {
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = std::min<std::size_t>(n - i, 64 + random.below(4096));
    if (random.below(100) >= textPercent) {
      for (std::size_t j = 0; j < run; j += 8) {
        const std::uint64_t w = random.next();
        std::memcpy(out + i + j, &w, std::min<std::size_t>(8, run - j));
      }
    } else {
      for (std::size_t j = 0; j < run;) {
        const std::string_view t = kText[random.below(std::size(kText))];
        const std::size_t take = std::min(t.size(), run - j);
        std::memcpy(out + i + j, t.data(), take);
        j += take;
      }
    }
    i += run;
  }
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if ((a == "--bytes" || a == "--seed" || a == "--every" || a == "--text" || a == "--dense") && i + 1 < argc) {
      const std::uint64_t v = std::strtoull(argv[++i], nullptr, 10);
      (a == "--bytes"   ? o.bytes
       : a == "--seed"  ? o.seed
       : a == "--every" ? o.every
       : a == "--text"  ? o.text
                        : o.slack) = v;
      o.dense = o.dense || a == "--dense";
    } else if (o.folder.empty() && !a.starts_with("--")) {
      o.folder = a;
    } else {
      return false;
    }
  }
  return !o.folder.empty() && o.every > 0 && o.text <= 100;
}

}  // namespace

// The stream split over the ten files at `ends`.
class StreamFiles {
 public:
  StreamFiles(std::string folder, std::vector<std::uint64_t> ends)
      : folder_(std::move(folder)), ends_(std::move(ends)) {}
  ~StreamFiles() { close(); }
  bool write(const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
      while (file_ < 10 && pos_ == ends_[file_]) {
        if (!close()) return false;
        ++file_;
      }
      if (file_ == 10) return true;  // past the stream's end: cut
      if (out_ == nullptr && !open()) return false;
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, ends_[file_] - pos_));
      if (std::fwrite(bytes, 1, take, out_) != take) return failed();
      bytes += take;
      n -= take;
      pos_ += take;
    }
    return true;
  }
  // Creates the files that are still to come (empty ones too) and closes the last.
  bool finish() {
    for (; file_ < 10; ++file_) {
      if (out_ == nullptr && !open()) return false;
      if (!close()) return false;
    }
    return true;
  }

 private:
  bool open() {
    char name[32];
    std::snprintf(name, sizeof name, "/dorn%02zu.BIN", file_ + 1);
    path_ = folder_ + name;
    out_ = std::fopen(path_.c_str(), "wb");
    return out_ != nullptr || failed();
  }
  bool close() {
    if (out_ == nullptr) return true;
    const bool ok = std::fclose(out_) == 0;
    out_ = nullptr;
    return ok || failed();
  }
  bool failed() {
    std::perror(path_.c_str());
    return false;
  }
  std::string folder_;
  std::vector<std::uint64_t> ends_;
  std::size_t file_ = 0;
  std::uint64_t pos_ = 0;
  std::FILE* out_ = nullptr;
  std::string path_;
};

// Records back to back with a little binary noise between them, two passing for one near
// miss, up to the stream's length; the record the end cuts short is not counted.
int makeDense(const Options& o, const std::vector<std::uint64_t>& ends, SampleRandom& random) {
  StreamFiles files(o.folder, ends);
  std::size_t passing = 0;
  std::size_t nearMisses = 0;
  unsigned char slack[1024];
  for (std::uint64_t pos = 0; pos < o.bytes;) {
    const std::size_t gap =
        static_cast<std::size_t>(std::min<std::uint64_t>(random.below(2 * o.slack + 1), sizeof slack));
    for (std::size_t i = 0; i < gap; ++i) {
      slack[i] = static_cast<unsigned char>(random.next());
      if (isDigit(slack[i])) slack[i] = 0xAA;
    }
    const Kind kind = random.below(3) == 0 ? Kind::NearMiss : Kind::Passing;
    const RecordBytes record = makePlanting(kind, random);
    if (!files.write(slack, gap) || !files.write(record.data(), record.size())) return 1;
    pos += gap + kRecordLength;
    if (pos <= o.bytes) ++(kind == Kind::Passing ? passing : nearMisses);
  }
  if (!files.finish()) return 1;
  std::printf("bytes %llu passing %zu near-misses %zu keys-only 0\n", static_cast<unsigned long long>(o.bytes), passing,
              nearMisses);
  return 0;
}

int main(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: make_dumps FOLDER [--bytes N] [--seed S] [--every N] [--text PERCENT] [--dense SLACK]\n");
    return 2;
  }
  SampleRandom random(o.seed);
  const std::vector<std::uint64_t> ends = fileEnds(o, random);
  if (o.dense) return makeDense(o, ends, random);
  const std::vector<Planting> plantings = plan(o, ends, random);

  std::vector<unsigned char> chunk(1 << 20);
  std::uint64_t pos = 0;
  std::size_t next = 0;  // first planting not yet wholly written
  for (int f = 0; f < 10; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "/dorn%02d.BIN", f + 1);
    const std::string path = o.folder + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
      std::perror(path.c_str());
      return 1;
    }
    while (pos < ends[f]) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), ends[f] - pos));
      fillNoise(chunk.data(), n, static_cast<unsigned>(o.text), random);
      // Overlay every planting that meets [pos, pos + n).
      for (std::size_t k = next; k < plantings.size() && plantings[k].offset < pos + n; ++k) {
        const Planting& p = plantings[k];
        for (std::size_t b = 0; b < kRecordLength; ++b)
          if (p.offset + b >= pos && p.offset + b < pos + n) chunk[p.offset + b - pos] = p.bytes[b];
      }
      while (next < plantings.size() && plantings[next].offset + kRecordLength <= pos + n) ++next;
      if (std::fwrite(chunk.data(), 1, n, out) != n) {
        std::perror(path.c_str());
        return 1;
      }
      pos += n;
    }
    if (std::fclose(out) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  std::size_t count[3] = {};
  for (const Planting& p : plantings) ++count[static_cast<int>(p.kind)];
  std::printf("bytes %llu passing %zu near-misses %zu keys-only %zu\n", static_cast<unsigned long long>(o.bytes),
              count[0], count[1], count[2]);
  return 0;
}
