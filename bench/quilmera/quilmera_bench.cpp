// "TABE FILL" through the command entry of quilmera.so against GnuCOBOL's own start and
// read-next loop over the same file, in the same run.
//   quilmera_bench [--folder DIR] [--contracts N] [--appliance-contracts M] [--repeat R]
// Builds DIR/CNTEELEN.DAT (default /tmp/quilmera-bench, 100,000 contracts, appliance
// 000000042 with 10,000) unless it is there already; then, R rounds after a warm-up
// round, fills an offscreen grid with that appliance through the entry, builds the same
// rows for no grid, and runs the anchor: the COBOL module cntloop called by GnuCOBOL's
// run-time in a process of its own (cntloop_anchor, nothing of ours loaded: no record-file
// layer, no page checks), twice a round, its warm call counted. Prints the best and the
// median of each, the ratio of the best (goal: fill <= 1.3 x COBOL) and the memory.
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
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
#include <QEvent>
#include <QTableView>
#include <QWidget>

#include "platform/objrt/Classes.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/GridModel.h"
#include "platform/objrt/HostApi.h"
#include "quilmera/ContractGridState.h"
#include "quilmera/ContractLoading.h"
#include "quilmera/Records.h"
#include "samples/contracts/ContractSamples.h"

namespace {

// Counts the paints of a widget: Qt paints after a change when its update timer has run,
// which may fall outside the events the round processes.
class PaintCount : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

using Clock = std::chrono::steady_clock;
constexpr const char* kAppliance = "000000042";

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The CPU time this thread has used, in milliseconds: on a loaded machine it varies
// less than the time on the clock.
double ThreadCpuMillis() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The anchor's figures from its warm call (the second; the first loads the module and
// starts the COBOL run-time's file handling): time, CPU time (negative when it failed)
// and the contracts it counted.
struct AnchorRun {
  double ms = -1.0;
  double cpuMs = -1.0;
  std::string count;
};

AnchorRun RunAnchor(const std::string& file) {
  const std::string command =
      "COB_LIBRARY_PATH='" CNTLOOP_DIR "' '" CNTLOOP_ANCHOR "' '" + file + "' " + kAppliance + " 2";
  AnchorRun result;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return result;
  char line[128];
  double ms = -1.0, cpu = -1.0;
  char count[16] = "";
  while (std::fgets(line, sizeof line, p) != nullptr) {
    if (std::sscanf(line, "%lf %lf %15s", &ms, &cpu, count) == 3) result = {ms, cpu, count};
  }
  if (::pclose(p) != 0) result.ms = -1.0;
  return result;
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

  PaintCount paints;
  site.control()->viewport()->installEventFilter(&paints);

  std::array<char, quilmod::kCommonAreaLength> common;
  common.fill(' ');
  quilmod::ContractStorage storage{common};

  // The same fill with the rows built but given to no grid: what the grid costs.
  // The column names are looked up as the grid looks them up, in a table of the same
  // columns.
  struct NoGrid : quilmod::GridRows {
    objrt::GridModel columns;
    int columnWithName(std::string_view name) override { return columns.columnWithName(name); }
    void appendRow(const quilmod::RowArray&) override {}
    void resetRows() override {}
  } noGrid;
  std::string stateError;
  noGrid.columns.setColumns(
      objrt::ReadControlState(std::string_view(quilmod::kContractGridState.data(), quilmod::kContractGridState.size()),
                              stateError)
          ->columns);

  // The three alternate within each round, so that the load of the machine weighs on
  // each alike. The first round warms the caches.
  std::vector<double> fills, entries, repaints, bare, loops, fillsCpu, loopsCpu;
  std::string counted;
  int rows = 0;
  long rssFilled = 0, peakFilled = 0;
  for (int i = 0; i <= repeat; ++i) {
    auto start = Clock::now();
    const double cpuStart = ThreadCpuMillis();
    quilmod::SetField(record.CommandWord, "TABE FILL");
    command(nullptr, &record);
    const auto returned = Clock::now();
    // The view takes in the rows and repaints: once in every round, so that no round
    // counts a fill without its paint.
    paints.paints = 0;
    app.processEvents();
    if (paints.paints == 0) site.control()->viewport()->repaint();
    const double fillCpu = ThreadCpuMillis() - cpuStart;
    const double fill = Millis(Clock::now() - start);
    const double entry = Millis(returned - start);
    rows = site.control()->table().rows();
    rssFilled = std::max(rssFilled, StatusKiB("VmRSS:"));
    peakFilled = std::max(peakFilled, StatusKiB("VmHWM:"));

    start = Clock::now();
    quilmod::FillTable(storage, record, noGrid);
    const double bareFill = Millis(Clock::now() - start);

    const AnchorRun anchor = RunAnchor(name);
    if (anchor.ms < 0) {
      std::fprintf(stderr, "quilmera_bench: the COBOL anchor failed on %s\n", name.c_str());
      return 1;
    }
    counted = anchor.count;
    if (i > 0) {
      fills.push_back(fill);
      entries.push_back(entry);
      repaints.push_back(fill - entry);
      fillsCpu.push_back(fillCpu);
      bare.push_back(bareFill);
      loops.push_back(anchor.ms);
      loopsCpu.push_back(anchor.cpuMs);
    }
  }

  const double fill = Best(fills), loop = Best(loops);
  std::printf("file: %s (%u contracts), appliance %s; best (median) of %d rounds\n", name.c_str(), contracts,
              kAppliance, repeat);
  std::printf("TABE FILL via the entry (grid rows):       %8.2f ms (%8.2f), CPU %8.2f ms, %d rows\n", fill,
              Median(fills), Best(fillsCpu), rows);
  std::printf("  of which the entry until it returns:   %8.2f ms (%8.2f), the view's repaint after it %.2f ms (%.2f)\n",
              Best(entries), Median(entries), Best(repaints), Median(repaints));
  std::printf("  same fill, rows built, no grid:         %8.2f ms (%8.2f)\n", Best(bare), Median(bare));
  std::printf("COBOL start + read next, own process:      %8.2f ms (%8.2f), CPU %8.2f ms, %s contracts\n", loop,
              Median(loops), Best(loopsCpu), counted.c_str());
  std::printf("ratio fill / COBOL: %.2f best, %.2f median, %.2f CPU (goal <= 1.3)\n", fill / loop,
              Median(fills) / Median(loops), Best(fillsCpu) / Best(loopsCpu));
  std::printf(
      "memory: VmRSS %ld KiB before the grid, %ld KiB with the grid filled (+%ld KiB);\n"
      "        peak (VmHWM) %ld KiB after the fills, %ld KiB at the end\n",
      rssBeforeGrid, rssFilled, rssFilled - rssBeforeGrid, peakFilled, StatusKiB("VmHWM:"));
  return 0;
}
