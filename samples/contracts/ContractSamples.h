#pragma once
// Realistic contract files (CNTEELEN.DAT) for trying the grid module, for its tests
// and for its benchmark: several appliances, contracts with every cancellation and
// role code, amounts with decimals of every magnitude, dates and times.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/recfile/FileStatus.h"

namespace contract_samples {

struct SampleOptions {
  std::uint32_t contracts = 200;  // in all
  std::uint32_t appliances = 5;   // appliance codes 000000101, 000000102 ...
  // Appliances given an exact number of contracts (taken out of `contracts`); the
  // rest are spread at random over the numbered appliances.
  struct Fixed {
    std::string code;  // 9 digits
    std::uint32_t contracts;
  };
  std::vector<Fixed> fixed;
  std::uint32_t seed = 1;
};

// The code of numbered appliance i (from 1): 9 digits.
std::string ApplianceCode(std::uint32_t i);

// One 790-character contract with prime code `primeCode` for `appliance`.
std::string SampleContract(std::uint32_t primeCode, const std::string& appliance, std::mt19937& rng);

// Every contract of the options, in prime-code order (1, 2, ...).
std::vector<std::string> SampleContracts(const SampleOptions& options);

// Writes the contracts to the indexed file `name` (Windows name or Linux path),
// created afresh. The first status that is not a success, else "00".
recfile::FileStatus WriteContractFile(const std::string& name, const std::vector<std::string>& contracts);

}  // namespace contract_samples
