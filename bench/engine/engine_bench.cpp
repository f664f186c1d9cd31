// Figures of the print document engine:
//  1. loader: time LoadFile spends over a print run of all 500 pages of a 500-page file
//     (999 records a page), over the time of one first load of one page;
//  2. one dense page (999 text and line records) drawn on the preview surface at zoom
//     100, against pdftoppm rendering the same page, at the same resolution, from the
//     PDF that our printer target writes for it;
//  3. peak memory (VmHWM) of print runs of 50 and of 500 pages, on the recording
//     printer and on the PDF-file printer target (no CUPS queue is involved).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "engine/Engine.h"
#include "engine/Recording.h"
#include "platform/forms/surface/QtLabels.h"
#include "platform/forms/surface/QtPageSurface.h"
#include "platform/printing/PrinterTarget.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Num(int v, size_t width) {
  std::string s = std::to_string(v);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

// One dense page: 999 records in 111 rows, each of eight texts (three fonts, three
// alignments, some bold) and a line under them (widths and styles 0 to 4).
void WritePage(std::ofstream& out, int page) {
  out << "PAG" << Num(page, 3) << "\r\n";
  const char* fonts[] = {"Arial", "Times New Roman", "Courier New"};
  for (int row = 0; row < 111; ++row) {
    const int y = 400 + row * 144;
    for (int k = 0; k < 8; ++k) {
      std::string font = fonts[(row + k) % 3];
      font.resize(15, ' ');
      const char align = "LCR"[k % 3];
      const int left = 600 + k * 1340;
      const int x = align == 'L' ? left : align == 'C' ? left + 640 : left + 1280;
      // "Città è €" in Windows-1252
      out << "TEXT      " << Num(x, 5) << Num(y, 5) << font << Num(6000, 6) << align << ((row + k) % 7 == 0 ? 'S' : 'N')
          << 'N' << 'N' << "P" << page << " R" << row << " Citt\xE0 \xE8 \x80"
          << "\r\n";
    }
    out << "LINE      " << Num(600, 5) << Num(y + 135, 5) << Num(11300, 5) << Num(y + 135, 5)
        << Num(1000 + 1000 * (row % 3), 6) << (row % 5) << "\r\n";
  }
}

fs::path WriteDocument(const fs::path& dir, int pages) {
  const fs::path file = dir / ("dense-" + std::to_string(pages) + ".tqw");
  std::ofstream out(file, std::ios::binary);
  for (int p = 1; p <= pages; ++p) WritePage(out, p);
  return file;
}

class Window : public engine::PreviewWindow {
 public:
  std::string file, zoom = "100";
  forms::QtPageSurface surface;
  forms::QtPictureBox pictureBox;
  forms::QtMeasuringLabel label1;
  engine::CaptionLabel label2;
  std::string cmdfile() const override { return file; }
  std::string PrintGriglia() const override { return "N"; }
  engine::PageSurface& Picture1() override { return surface; }
  engine::PictureBox& Picture2() override { return pictureBox; }
  engine::MeasuringLabel& Label1() override { return label1; }
  engine::TextLabel& Label2() override { return label2; }
  std::string Combo1Text() const override { return zoom; }
  void SetScrollEnabled(bool) override {}
};

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void LoaderFigure(const fs::path& doc500) {
  double first = 0;
  {
    Window window;
    window.file = doc500.string();
    engine::RecordingPrinter printer;
    engine::Engine engine(window, printer);
    const auto t = Clock::now();
    engine.PagCorrente = 1;
    engine.LoadFile();
    first = Seconds(t);
  }
  Window window;
  window.file = doc500.string();
  engine::RecordingPrinter printer;
  printer.keepLog = false;
  engine::Engine engine(window, printer);
  engine.PagCorrente = 1;
  engine.LoadFile();
  const double before = engine.loaderStats().seconds;
  const long loadsBefore = engine.loaderStats().loads;
  engine.PagDa = 1;
  engine.PagA = 500;
  engine.ModoStampa = true;
  const auto t = Clock::now();
  engine.StampaDoc(engine.ModoStampa);
  const double run = Seconds(t);
  const double loader = engine.loaderStats().seconds - before;
  std::printf(
      "loader: first load of one page %.1f ms; print run of 500 pages (recording printer) %.2f s,\n"
      "        of which LoadFile %.1f ms in %ld calls, %ld parse(s) of the file\n",
      first * 1e3, run, loader * 1e3, engine.loaderStats().loads - loadsBefore, engine.loaderStats().parses);
  std::printf("loader ratio (print-run loader time / one first load): %.2f  (goal < 5)\n", loader / first);
}

void DenseFigure(const fs::path& doc, const fs::path& dir) {
  Window window;
  window.file = doc.string();
  engine::RecordingPrinter unused;
  engine::Engine engine(window, unused);
  engine.CalcRatio();  // zoom 100
  engine.PagCorrente = 1;
  engine.LoadFile();
  std::vector<double> draws;
  for (int i = 0; i < 15; ++i) {
    const auto t = Clock::now();
    bool flag = false;
    engine.StampaDoc(flag);
    (void)window.surface.image();  // the drawing is finished when the window takes the image
    draws.push_back(Seconds(t));
  }
  const QImage& image = window.surface.image();
  image.save(QString::fromStdString((dir / "dense-preview.png").string()));

  // the same page through the printer target into a PDF, then pdftoppm at the same resolution
  printing::PrinterTarget printer;
  const fs::path pdf = dir / "dense-page.pdf";
  printer.setOutputFileName(pdf.string());
  engine::Engine printing(window, printer);
  printing.ScalaStampa = 1;
  printing.PagCorrente = 1;
  printing.LoadFile();
  printing.PagDa = printing.PagA = 1;
  printing.ModoStampa = true;
  printing.StampaDoc(printing.ModoStampa);
  const double dpi = image.width() / (11900.0 / 1440.0);  // the surface's pixels per inch of paper
  std::vector<double> renders;
  for (int i = 0; i < 5; ++i) {
    const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" + pdf.string() + "' '" +
                            (dir / "dense-pdftoppm").string() + "'";
    const auto t = Clock::now();
    if (std::system(cmd.c_str()) != 0) {
      std::printf("dense page: pdftoppm failed\n");
      return;
    }
    renders.push_back(Seconds(t));
  }
  std::printf("dense page (999 records) on the preview surface at zoom 100 (%dx%d px): median %.1f ms\n", image.width(),
              image.height(), Median(draws) * 1e3);
  std::printf("pdftoppm on the same page at %.1f dpi: median %.1f ms  (ratio ours/pdftoppm %.2f)\n", dpi,
              Median(renders) * 1e3, Median(draws) / Median(renders));
}

void MemoryFigure(const fs::path& doc500, const fs::path& dir) {
  for (const bool pdf : {false, true}) {
    for (const int pages : {50, 500}) {
      ResetPeak();
      const long start = PeakKb();
      Window window;
      window.file = doc500.string();
      engine::RecordingPrinter recorder;
      recorder.keepLog = false;
      printing::PrinterTarget target;
      const fs::path out = dir / "run.pdf";
      target.setOutputFileName(out.string());
      engine::Engine engine(window, pdf ? static_cast<engine::PrinterDevice&>(target) : recorder);
      engine.PagCorrente = 1;
      engine.LoadFile();
      engine.PagDa = 1;
      engine.PagA = static_cast<std::int16_t>(pages);
      engine.ModoStampa = true;
      const auto t = Clock::now();
      engine.StampaDoc(engine.ModoStampa);
      std::printf("print run of %3d pages on the %-18s %6.2f s, peak RSS %ld kB (at start %ld kB)\n", pages,
                  pdf ? "PDF-file printer:" : "recording printer:", Seconds(t), PeakKb(), start);
      fs::remove(out);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const fs::path dir = fs::temp_directory_path() / ("engine-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path doc500 = WriteDocument(dir, 500);
  std::printf("document: 500 pages of 999 records, %.1f MB\n", fs::file_size(doc500) / 1e6);
  LoaderFigure(doc500);
  DenseFigure(WriteDocument(dir, 1), dir);
  MemoryFigure(doc500, dir);
  fs::remove(doc500);
  fs::remove(dir / "dense-1.tqw");
  std::printf("(pictures of the dense page: %s)\n", dir.c_str());
  return 0;
}
