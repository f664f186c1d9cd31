// Writes a sample contract file CNTEELEN.DAT into a folder:
//   make_contracts FOLDER [--contracts N] [--appliances K] [--appliance CODE:N] [--seed S]
// --appliance gives appliance CODE (9 digits) exactly N of the contracts (repeatable);
// the others are spread over the appliances 000000101 ... (K of them).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "samples/contracts/ContractSamples.h"

namespace {

// Succeeds only when the whole text is digits fitting 32 bits; empty text, signs, trailing
// characters or overflow fail.
bool ParseNumber(std::string_view text, std::uint32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
  std::fprintf(stderr,
               "usage: make_contracts FOLDER [--contracts N] [--appliances K] [--appliance CODE:N] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  contract_samples::SampleOptions options;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Checked before argv[++i] is read, so an option given last with no value is a usage error.
    const bool hasValue = i + 1 < argc;
    std::uint32_t* number = nullptr;
    if (arg == "--contracts")
      number = &options.contracts;
    else if (arg == "--appliances")
      number = &options.appliances;
    else if (arg == "--seed")
      number = &options.seed;
    if (number) {
      if (!hasValue || !ParseNumber(argv[++i], *number)) return Usage();
    } else if (arg == "--appliance") {
      if (!hasValue) return Usage();
      const std::string_view spec = argv[++i];
      const std::size_t colon = spec.find(':');
      contract_samples::SampleOptions::Fixed fixed;
      // The colon must be at index 9 after nine digits: "000000101:5" passes, "101:5" or
      // "000000101" fails.
      if (colon != 9 || spec.substr(0, 9).find_first_not_of("0123456789") != std::string_view::npos ||
          !ParseNumber(spec.substr(colon + 1), fixed.contracts)) {
        std::fprintf(stderr, "make_contracts: --appliance wants CODE:N with a 9-digit code, not \"%s\"\n", argv[i]);
        return 2;
      }
      fixed.code = std::string(spec.substr(0, 9));
      options.fixed.push_back(fixed);
    } else if (folder.empty() && !arg.starts_with("--")) {
      folder = arg;
    } else {
      return Usage();
    }
  }
  if (folder.empty()) return Usage();
  std::error_code ec;
  // The error code is not checked, so a folder that already exists is no obstacle.
  std::filesystem::create_directories(folder, ec);
  const std::string name = (std::filesystem::path(folder) / "CNTEELEN.DAT").string();

  const auto contracts = contract_samples::SampleContracts(options);
  const recfile::FileStatus status = contract_samples::WriteContractFile(name, contracts);
  if (!status.successful()) {
    std::fprintf(stderr, "make_contracts: %s: status %s\n", name.c_str(), status.text().c_str());
    return 1;
  }
  std::map<std::string, int> perAppliance;
  // Counts by the appliance field at offset 14, nine characters, as SampleContract writes it; the
  // map lists codes in order.
  for (const std::string& c : contracts) ++perAppliance[c.substr(14, 9)];
  std::printf("%s: %zu contracts\n", name.c_str(), contracts.size());
  for (const auto& [code, count] : perAppliance) std::printf("  appliance %s: %d\n", code.c_str(), count);
  return 0;
}
