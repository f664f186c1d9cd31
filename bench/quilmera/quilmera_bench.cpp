// "TABE FILL" through the command entry of quilmera.so against the COBOL start and
// read-next loop over the same file.
//   quilmera_bench [--folder DIR] [--contracts N] [--appliance-contracts M] [--repeat R]
// Builds DIR/CNTEELEN.DAT (default /tmp/quilmera-bench, 100,000 contracts, appliance
// 000000042 with 10,000) unless it is there already; then, R rounds after a warm-up
// round, fills an offscreen grid with that appliance through the entry and calls the
// COBOL module cntloop, one after the other, and prints the median times, their ratio
// (goal: fill <= 2 x COBOL) and the memory.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "platform/modules/Modules.h"
#include "platform/objrt/Classes.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/HostApi.h"
#include "quilmera/ContractGridState.h"
#include "quilmera/ContractLoading.h"
#include "quilmera/Records.h"
#include "samples/contracts/ContractSamples.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kAppliance = "000000042";

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// VmRSS or VmHWM of this process, in KiB.
long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "/tmp/quilmera-bench";
  std::uint32_t contracts = 100000, applianceContracts = 10000;
  int repeat = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--folder")
      folder = argv[i + 1];
    else if (arg == "--contracts")
      contracts = static_cast<std::uint32_t>(std::atol(argv[i + 1]));
    else if (arg == "--appliance-contracts")
      applianceContracts = static_cast<std::uint32_t>(std::atol(argv[i + 1]));
    else if (arg == "--repeat")
      repeat = std::max(1, std::atoi(argv[i + 1]));
  }
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QUINTREL_MODULE_PATH", CNTLOOP_DIR, 1);

  // The file, built once and kept for later runs with the same figures.
  std::filesystem::create_directories(folder);
  const std::string name = folder + "/CNTEELEN.DAT";
  const std::string tag = folder + "/contracts-" + std::to_string(contracts) + "-" + std::to_string(applianceContracts);
  if (!std::filesystem::exists(tag) || !std::filesystem::exists(name)) {
    contract_samples::SampleOptions options;
    options.contracts = contracts;
    options.appliances = 40;
    options.fixed = {{kAppliance, applianceContracts}};
    const auto start = Clock::now();
    // In a child process, so that the contracts held while writing count in no figure.
    const pid_t child = ::fork();
    if (child == 0) {
      const auto status = contract_samples::WriteContractFile(name, contract_samples::SampleContracts(options));
      if (!status.successful())
        std::fprintf(stderr, "quilmera_bench: %s: status %s\n", name.c_str(), status.text().c_str());
      std::_Exit(status.successful() ? 0 : 1);
    }
    int wstatus = 0;
    if (child < 0 || ::waitpid(child, &wstatus, 0) != child || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
      return 1;
    }
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (e.path().filename().string().rfind("contracts-", 0) == 0) std::filesystem::remove(e.path());
    }
    std::ofstream{tag};
    std::printf("built %s: %u contracts in %.0f ms\n", name.c_str(), contracts, Millis(Clock::now() - start));
  }

  QApplication app(argc, argv);
  QWidget host;
  host.resize(1200, 800);
  host.show();
  const long rssBeforeGrid = StatusKiB("VmRSS:");

  // The module, loaded as the host application loads it, and a contract grid made by
  // Cquilmera in the host window from a registered control class.
  void* module = ::dlopen(QUILMERA_SO, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "quilmera_bench: %s\n", ::dlerror());
    return 1;
  }
  using CommandEntry = std::int32_t (*)(const quilmod::HostBlock*, quilmod::GridRecord*);
  using CreateEntry = std::int32_t (*)(quilmod::GridCreateRecord*);
  const auto command = reinterpret_cast<CommandEntry>(::dlsym(module, "quilmera"));
  const auto create = reinterpret_cast<CreateEntry>(::dlsym(module, "Cquilmera"));
  objrt_register_control_class("quilmera.contratti", quilmod::kContractGridState.data(),
                               static_cast<std::uint32_t>(quilmod::kContractGridState.size()));
  quilmod::GridRecord record;
  std::memset(&record, ' ', sizeof record);
  const std::string dataFolder = folder + "/";
  std::memcpy(record.HostCommonArea + offsetof(quilmod::CommonArea, DataFolder), dataFolder.data(),
              std::min(dataFolder.size(), sizeof(quilmod::CommonArea::DataFolder)));
  quilmod::SetField(record.ApplianceCode, kAppliance);
  quilmod::GridCreateRecord creation;
  std::memset(&creation, 0, sizeof creation);
  creation.ParentWindow.set(static_cast<std::int32_t>(objrt_register_window(&host)));
  creation.Width.set(1200);
  creation.Height.set(800);
  quilmod::SetField(creation.ControlClass, "quilmera.contratti");
  creation.GridRecordAddress.set(static_cast<std::int32_t>(objrt_register_block(&record, sizeof record)));
  create(&creation);
  const objrt::ControlSite site = objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(creation.ControlRef.get()));
  if (site.isNull()) {
    std::fprintf(stderr, "quilmera_bench: no grid was made\n");
    return 1;
  }

  std::array<char, quilmod::kCommonAreaLength> common;
  common.fill(' ');
  quilmod::ContractStorage storage{common};

  char cobolName[265];
  std::memset(cobolName, ' ', sizeof cobolName);
  std::memcpy(cobolName, name.data(), std::min(name.size(), sizeof cobolName));
  char appliance[9];
  std::memcpy(appliance, kAppliance, 9);
  char count[10] = "000000000";

  // The same fill with the rows built but given to no grid: what the grid costs.
  struct NoGrid : quilmod::GridRows {
    int columnWithName(std::string_view name) override {
      const auto& names = quilmod::RowColumnNames();
      return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    void appendRow(const quilmod::RowArray&) override {}
    void resetRows() override {}
  } noGrid;

  // The three alternate within each round, so that the load of the machine weighs on
  // each alike. The first round warms the caches and starts the COBOL run-time.
  std::vector<double> fills, bare, loops;
  int rows = 0;
  long rssFilled = 0, peakFilled = 0;
  for (int i = 0; i <= repeat; ++i) {
    auto start = Clock::now();
    quilmod::SetField(record.CommandWord, "TABE FILL");
    command(nullptr, &record);
    app.processEvents();
    const double fill = Millis(Clock::now() - start);
    rows = site.control()->table().rows();
    rssFilled = std::max(rssFilled, StatusKiB("VmRSS:"));
    peakFilled = std::max(peakFilled, StatusKiB("VmHWM:"));

    start = Clock::now();
    quilmod::FillTable(storage, record, noGrid);
    const double bareFill = Millis(Clock::now() - start);

    start = Clock::now();
    const int rc = recfile::callModule("cntloop", {cobolName, appliance, count});
    const double loop = Millis(Clock::now() - start);
    if (rc != 0) {
      std::fprintf(stderr, "quilmera_bench: the COBOL loop could not open %s\n", name.c_str());
      return 1;
    }
    if (i > 0) {
      fills.push_back(fill);
      bare.push_back(bareFill);
      loops.push_back(loop);
    }
  }

  const double fill = Median(fills), loop = Median(loops);
  std::printf("file: %s (%u contracts), appliance %s\n", name.c_str(), contracts, kAppliance);
  std::printf("TABE FILL via the entry (grid rows): %8.2f ms median of %d, %d rows\n", fill, repeat, rows);
  std::printf("  same fill, rows built, no grid:   %8.2f ms median of %d\n", Median(bare), repeat);
  std::printf("COBOL start + read next (anchor):  %8.2f ms median of %d, %.9s contracts\n", loop, repeat, count);
  std::printf("ratio fill / COBOL: %.2f (goal <= 2)\n", fill / loop);
  std::printf(
      "memory: VmRSS %ld KiB before the grid, %ld KiB with the grid filled (+%ld KiB);\n"
      "        peak (VmHWM) %ld KiB after the fills, %ld KiB at the end (COBOL run-time included)\n",
      rssBeforeGrid, rssFilled, rssFilled - rssBeforeGrid, peakFilled, StatusKiB("VmHWM:"));
  return 0;
}
