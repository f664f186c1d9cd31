// Feeds arbitrary bytes to LoadFile as a print-command file and draws its pages on the
// recording targets: the first and the last page on the preview (without and with the
// grid), then every page in a print run of all pages. Nothing may crash, hang or grow
// without bound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Recording.h"

namespace {

std::string FilePath() {
  static const std::string path = [] {
    std::atexit([] { std::remove(("/tmp/fuzz_loadfile-" + std::to_string(getpid()) + ".tqw").c_str()); });
    return "/tmp/fuzz_loadfile-" + std::to_string(getpid()) + ".tqw";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  engine::RecordingWindow window;
  engine::RecordingPrinter printer;
  window.surface.keepLog = false;
  printer.keepLog = false;
  window.cmdfileValue = FilePath();
  window.combo1 = "90";
  engine::Engine engine(window, printer);
  engine.ScalaStampa = 0.95;
  engine.CalcRatio();

  engine.PagCorrente = 1;
  engine.LoadFile();
  const int pages = engine.NumPagine;
  for (int p : {1, pages}) {
    window.printGriglia = p == 1 ? "N" : "S";
    engine.PagCorrente = static_cast<std::int16_t>(p);
    engine.LoadFile();
    bool preview = false;
    engine.StampaDoc(preview);
  }
  window.printGriglia = "N";  // the grid is the same on every page: drawn above once
  engine.PagCorrente = 1;
  engine.LoadFile();
  engine.PagDa = 1;
  engine.PagA = engine.NumPagine;
  engine.ModoStampa = true;
  engine.StampaDoc(engine.ModoStampa);
  return 0;
}
