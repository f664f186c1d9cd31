/*
 * Builds fixed-layout contract records from seeded random values and writes them to an indexed
 * file. SampleContracts decides which appliance owns each contract, then SampleContract fills each
 * record by offset through Writer, on top of what InitialiseContractRecord set. One std::mt19937
 * seeded from the options drives every draw, so the same options repeat the same records, and the
 * order of draws matters: adding or moving one changes every field drawn after it.
 * WriteContractFile writes the records in order and stops at the first status that is not a
 * success.
 */
#include "samples/contracts/ContractSamples.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "quilmera/ContractRecord.h"

namespace contract_samples {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Texts in the host code page (Windows-1252): "\xf2" is "ò", "\xe0" is "à".
const char* const kDescriptions[] = {
    "Caldaia murale a condensazione 24 kW",
    "Climatizzatore dual split 9000+12000 BTU",
    "Scaldabagno elettrico 80 litri",
    "Pompa di calore aria-acqua 8 kW",
    "Bruciatore a gasolio monostadio",
    "Caldaia a basamento in ghisa",
    "Condizionatore portatile",
    "Stufa a pellet canalizzata 11 kW",
};
const char* const kAddresses[] = {
    "Via Garibaldi 12, Milano", "Corso Vittorio Emanuele 204, Torino", "Piazza del Duomo 3, Firenze",
    "Via Roma 88, Bologna",     "Viale Europa 15/B, Bergamo",          "Via dell'Universit\xe0 7, Pavia",
    "Largo Augusto 1, Como",    "Via Niccol\xf2 Tommaseo 40, Padova",
};
const char* const kCustomers[] = {
    "Bianchi Giovanni",  "Rossi Maria",          "Condominio Le Magnolie", "Esposito Salvatore", "Ferrari S.r.l.",
    "Colombo Francesca", "Ricci & Figli S.n.c.", "Forn\xe0 Niccol\xf2",    "Romano Giuseppe",    "Gallo Anna",
    "Conti Luca",        "De Luca Chiara",
};
const char* const kTechnicians[] = {"Marino Paolo", "Greco Stefano", "Bruno Alessandro", "Fontana Davide",
                                    "Moretti Sara"};
const char* const kTypes[] = {"ORDINARIO", "FULL RISK", "BASE", "PREMIUM", "GARANZIA"};
const char* const kOwners[] = {"PROPRIETA", "LOCAZIONE", "COMODATO", ""};
const char* const kKeyPrefixes[] = {"CNT ", "MAN ", "GAR "};
const char kRoles[] = {'A', 'C', 'P', ' '};

class Writer {
 public:
  explicit Writer(std::string& record) : r_(record) {}
  // Blanks the whole field first, then writes at most `length` characters, so a longer value is
  // cut and a shorter one is padded: "BASE" into 10 gives "BASE" and six blanks.
  void text(std::size_t offset, std::size_t length, std::string_view value) {
    r_.replace(offset, length, std::string(length, ' '));
    r_.replace(offset, std::min(length, value.size()), value.substr(0, length));
  }
  void number(std::size_t offset, std::size_t length, std::uint64_t value) {
    // Writes digits right to left, the lowest first, so the field is zero-padded; a value with
    // more digits than `length` keeps only its low ones, e.g. 123 into 2 gives "23".
    for (std::size_t i = length; i-- > 0; value /= 10) r_[offset + i] = static_cast<char>('0' + value % 10);
  }
  // For 7 March 2015 this writes "07032015".
  void date(std::size_t offset, sys_days d) {  // DDMMYYYY
    const year_month_day ymd(d);
    number(offset, 2, unsigned(ymd.day()));
    number(offset + 2, 2, unsigned(ymd.month()));
    number(offset + 4, 4, static_cast<std::uint64_t>(int(ymd.year())));
  }

 private:
  std::string& r_;
};

template <typename T, std::size_t N>
const T& Pick(const T (&items)[N], std::mt19937& rng) {
  // The index is drawn uniformly from 0 to N-1 inclusive.
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

std::uint64_t Uniform(std::mt19937& rng, std::uint64_t low, std::uint64_t high) {
  return std::uniform_int_distribution<std::uint64_t>(low, high)(rng);
}

// An amount of 18 digits with 4 decimals: any magnitude from cents to ten thousand
// million, with decimals beyond the second now and then.
std::uint64_t Amount(std::mt19937& rng) {
  // 0 to 11 integer digits, the first one non-zero so the count is exact; with 0 digits the amount
  // is under 1.
  const int digits = static_cast<int>(Uniform(rng, 0, 11));  // integer digits
  std::uint64_t whole = 0;
  for (int i = 0; i < digits; ++i) whole = whole * 10 + Uniform(rng, i == 0 ? 1 : 0, 9);
  // One time in four any of the four decimals, otherwise two decimals only. Digits 4,0,7 with
  // fraction 2500 give 4072500, i.e. 407.25; at most 15 digits, within the 18-digit fields.
  const std::uint64_t fraction = Uniform(rng, 0, 3) == 0 ? Uniform(rng, 0, 9999) : Uniform(rng, 0, 99) * 100;
  return whole * 10000 + fraction;
}

std::uint64_t Time(std::mt19937& rng) {  // HHMMSShh
  // Hours 7 to 19; draws 14, 5, 30, 12 give 14053012.
  return Uniform(rng, 7, 19) * 1000000 + Uniform(rng, 0, 59) * 10000 + Uniform(rng, 0, 59) * 100 + Uniform(rng, 0, 99);
}

}  // namespace

std::string ApplianceCode(std::uint32_t i) {
  char code[16];
  // i = 1 gives "000000101"; nine digits while 100 + i stays below a billion.
  std::snprintf(code, sizeof code, "%09u", 100u + i);
  return code;
}

std::string SampleContract(std::uint32_t primeCode, const std::string& appliance, std::mt19937& rng) {
  using namespace quilmod;
  std::string r(kContractRecordLength, ' ');
  InitialiseContractRecord(r.data());
  Writer w(r);
  w.number(0, 9, primeCode);
  w.text(14, 9, appliance);
  w.text(23, 4, Pick(kKeyPrefixes, rng));
  w.number(27, 9, Uniform(rng, 1, 99999));
  // Signing falls in the 3651 days from 1 January 2015, and the start up to 60 days after it.
  const sys_days signed_ = sys_days(std::chrono::year(2015) / 1 / 1) + days(Uniform(rng, 0, 3650));
  const sys_days start = signed_ + days(Uniform(rng, 0, 60));
  w.date(135, signed_);
  w.date(143, start);
  // End date is 1 to 5 years of 365 days after the start, less one day.
  w.date(151, start + days(365 * Uniform(rng, 1, 5) - 1));
  w.date(159, signed_ + days(Uniform(rng, 0, 10)));
  w.date(167, start + days(365));
  w.date(175, start + days(Uniform(rng, 0, 30)));
  w.number(183, 9, Uniform(rng, 1, 500));
  w.text(192, 10, Pick(kOwners, rng));
  w.text(202, 10, Pick(kTypes, rng));
  const std::uint64_t amount = Amount(rng);
  // Whole hundredths times 0 to 20, i.e. a 0-20% discount, so the net below never goes negative:
  // 4072500 at 10 gives 407250.
  const std::uint64_t discount = amount / 100 * Uniform(rng, 0, 20);
  w.number(212, 18, amount);
  w.number(230, 18, discount);
  w.number(248, 18, amount - discount);
  w.number(266, 3, Uniform(rng, 1, 120));
  w.number(269, 2, Uniform(rng, 0, 12));
  // Net cut to whole units, times 0 to 30 percent, back to four decimals: net 3665250 at 25 gives
  // 366 * 25 / 100 = 91, written 910000.
  w.number(271, 18, (amount - discount) / 10000 * Uniform(rng, 0, 30) / 100 * 10000);
  w.number(289, 1, Uniform(rng, 0, 1));
  w.number(290, 1, Uniform(rng, 0, 1));
  w.number(291, 1, Uniform(rng, 0, 1));
  w.number(292, 1, Uniform(rng, 0, 1));
  // Prime code 42 gives 1000042, then "000042", so "C000042".
  w.text(293, 7, "C" + std::to_string(1000000 + primeCode % 1000000).substr(1));
  w.text(309, 50, Pick(kTechnicians, rng));
  w.number(359, 9, Uniform(rng, 1, 99999));
  w.text(368, 50, Pick(kCustomers, rng));
  // Code 0 to 2 at 426; only a non-zero code gets the two dates and the "AZ" or "CL" text, which
  // sit on either side of it.
  const char cancellation = static_cast<char>('0' + Uniform(rng, 0, 2));
  r[426] = cancellation;
  if (cancellation != '0') {
    w.date(418, start + days(Uniform(rng, 30, 1500)));
    w.date(427, start + days(Uniform(rng, 20, 1500)));
    w.text(435, 2, cancellation == '1' ? "AZ" : "CL");
  }
  r[437] = kRoles[Uniform(rng, 0, 3)];
  w.text(518, 50, Pick(kDescriptions, rng));
  w.text(568, 50, Pick(kAddresses, rng));
  r[658] = '0';
  w.date(659, signed_);
  w.number(667, 8, Time(rng));
  w.date(675, signed_ + days(Uniform(rng, 0, 400)));
  w.number(683, 8, Time(rng));
  return r;
}

std::vector<std::string> SampleContracts(const SampleOptions& options) {
  std::mt19937 rng(options.seed);
  // The appliance of each contract: the fixed ones first, then at random, then shuffled.
  std::vector<std::string> owner;
  owner.reserve(options.contracts);
  // Fixed counts are taken first and capped at the total, so later fixed entries may get fewer
  // contracts or none.
  for (const auto& f : options.fixed) {
    for (std::uint32_t i = 0; i < f.contracts && owner.size() < options.contracts; ++i) owner.push_back(f.code);
  }
  while (owner.size() < options.contracts) {
    // The max keeps the upper bound at least 1, so zero appliances still yields 000000101.
    owner.push_back(ApplianceCode(static_cast<std::uint32_t>(Uniform(rng, 1, std::max(1u, options.appliances)))));
  }
  // Shuffling spreads the fixed appliances over all prime codes instead of the first ones.
  std::shuffle(owner.begin(), owner.end(), rng);
  std::vector<std::string> contracts;
  contracts.reserve(owner.size());
  for (std::uint32_t i = 0; i < owner.size(); ++i) contracts.push_back(SampleContract(i + 1, owner[i], rng));
  return contracts;
}

recfile::FileStatus WriteContractFile(const std::string& name, const std::vector<std::string>& contracts) {
  recfile::IndexedFile file = quilmod::MakeContractFile();
  recfile::FileStatus status = file.openOutput(name);
  if (!status.successful()) return status;
  for (const std::string& c : contracts) {
    const recfile::FileStatus written = file.write(c.data());
    if (!written.successful()) {
      // The write's status is returned, not the close's.
      file.close();
      return written;
    }
  }
  return file.close();
}

}  // namespace contract_samples
