// Creating a grid from a saved control state with many columns, through Cquilmera as a host
// does, at two column counts: creation must grow with the count, not faster.
//   columns_bench [COLUMNS...]        (default: 50000 200000)
// For each count: the time of Cquilmera (reading the state, making the control), of the
// first showing of the host window with the grid (layout and paint), the longest the
// event loop stays busy at once until the grid is idle, and of a column
// lookup by name of the last column; then the time per column, which stays about the same
// from one count to the next when creation is linear.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "platform/objrt/Classes.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/HostApi.h"
#include "quilmera/Records.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::string SavedState(int columns) {
  std::string json = "{\"columns\": [";
  for (int i = 0; i < columns; ++i) {
    if (i > 0) json += ", ";
    json += "{\"name\": \"c" + std::to_string(i) + "\", \"heading\": \"Colonna " + std::to_string(i) +
            "\", \"width\": " + std::to_string(40 + i % 80) + "}";
  }
  return json + "], \"selectionType\": 1}";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {50000, 200000};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  void* module = ::dlopen(QUILMERA_SO, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "columns_bench: %s\n", ::dlerror());
    return 1;
  }
  using CreateEntry = std::int32_t (*)(quilmod::GridCreateRecord*);
  const auto create = reinterpret_cast<CreateEntry>(::dlsym(module, "Cquilmera"));

  std::printf("%10s %14s %14s %16s %12s %16s\n", "columns", "Cquilmera ms", "first show ms", "longest busy ms",
              "lookup ms", "us per column");
  for (const int columns : counts) {
    std::string state = SavedState(columns);
    QWidget host;
    host.resize(1200, 800);
    quilmod::GridRecord record;
    std::memset(&record, ' ', sizeof record);
    quilmod::GridCreateRecord creation;
    std::memset(&creation, 0, sizeof creation);
    creation.ParentWindow.set(static_cast<std::int32_t>(objrt_register_window(&host)));
    creation.Width.set(1200);
    creation.Height.set(800);
    creation.StreamAddress.set(
        static_cast<std::int32_t>(objrt_register_block(state.data(), static_cast<std::uint32_t>(state.size()))));
    creation.StreamLength.set(static_cast<std::int32_t>(state.size()));
    creation.GridRecordAddress.set(static_cast<std::int32_t>(objrt_register_block(&record, sizeof record)));

    auto start = Clock::now();
    create(&creation);
    const double made = Millis(start);
    const objrt::ControlSite site =
        objrt::ControlSite::fromHandle(static_cast<objrt::Handle>(creation.ControlRef.get()));
    if (site.isNull() || site.control()->table().columnCount() != columns) {
      std::fprintf(stderr, "columns_bench: the grid of %d columns was not made\n", columns);
      return 1;
    }
    // The first showing, and the longest the event loop is busy at once until it is idle
    // (the view lays out the columns after a timer).
    start = Clock::now();
    host.show();
    app.processEvents();
    const double shown = Millis(start);
    double longestBusy = shown;
    for (int i = 0; i < 20; ++i) {
      ::usleep(2000);
      const auto t = Clock::now();
      app.processEvents();
      longestBusy = std::max(longestBusy, Millis(t));
    }
    start = Clock::now();
    const int last = site.control()->table().columnWithName("c" + std::to_string(columns - 1));
    const double lookup = Millis(start);
    if (last != columns - 1) {
      std::fprintf(stderr, "columns_bench: the last column was not found by its name\n");
      return 1;
    }
    std::printf("%10d %14.1f %14.1f %16.1f %12.3f %16.2f\n", columns, made, shown, longestBusy, lookup,
                (made + shown) * 1000.0 / columns);
  }
  std::printf("goal: 200,000 columns made and shown in under 2 s, the time per column about the same at every count\n");
  return 0;
}
