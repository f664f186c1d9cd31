#pragma once
// Shared by the grid module's tests: the temporary folder (TempFolder.h), a GridRecord with its data
// folder and appliance code, contracts with chosen keys, the vardelum log.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "quilmera/ContractLoading.h"
#include "samples/contracts/ContractSamples.h"
#include "tests/support/Shell.h"
#include "tests/support/TempFolder.h"

namespace quilmera_test {

// A contract with chosen prime code, appliance and "data iniz"; the rest realistic.
inline std::string Contract(unsigned prime, const std::string& appliance, const std::string& startDate = "01012020") {
  static std::mt19937 rng(7);
  std::string r = contract_samples::SampleContract(prime, appliance, rng);
  r.replace(143, 8, startDate);
  return r;
}

// A GridRecord of spaces with the data folder and appliance code set.
inline quilmod::GridRecord GridRecordFor(const std::string& dataFolder, const std::string& appliance) {
  quilmod::GridRecord g;
  std::memset(&g, ' ', sizeof g);
  std::memcpy(g.HostCommonArea + offsetof(quilmod::CommonArea, DataFolder), dataFolder.data(),
              std::min(dataFolder.size(), sizeof(quilmod::CommonArea::DataFolder)));
  quilmod::SetField(g.ApplianceCode, appliance);
  return g;
}

// A prime code: 9 digits.
inline std::string Prime(unsigned n) {
  char code[16];
  std::snprintf(code, sizeof code, "%09u", n);
  return code;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string RunCommand(const std::string& command) { return testsupport::Shell(command); }

}  // namespace quilmera_test
