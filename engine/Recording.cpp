/*
 * Implements the out-of-line parts of the recording test doubles: a text form of a logged call,
 * the surface's scale, the printer's job handling with switchable failures, a label width without
 * fonts, and a picture box that reads only image sizes from PNG and BMP headers. The printer opens
 * its job lazily, on the first output or page break, and resets its page count there. Once failed_
 * is set, open and NewPage log nothing more, while jobOpen still tracks the job so that EndDoc or
 * KillDoc can release it.
 */
#include "engine/Recording.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace engine {

std::string ToString(const Call& call) {
  std::string out = call.op;
  for (double v : call.args) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 12000 prints as "12000" and 0.5
    // as "0.5".
    std::snprintf(buf, sizeof buf, " %g", v);
    out += buf;
  }
  // Print and SetFontName always show their quotes, so an empty text still appears as "": a Print
  // at (1000, 200) of "A" gives Print 1000 200 "A".
  if (!call.text.empty() || call.op == "Print" || call.op == "SetFontName") out += " \"" + call.text + "\"";
  return out;
}

void RecordingSurface::SetScale(double l, double t, double r, double b) {
  scaleLeft = l;
  scaleTop = t;
  scaleRight = r;
  scaleBottom = b;
  log("SetScale", {l, t, r, b});
}

void RecordingPrinter::open() {
  if (jobOpen || failed_) return;
  if (failOpen) {
    fail("cannot open the job");
    return;
  }
  jobOpen = true;
  pagesInJob_ = 0;
  log("StartDoc", {});
}

void RecordingPrinter::fail(const std::string& what) {
  failed_ = true;
  error_ = "printer " + name + ": " + what;
}

void RecordingPrinter::NewPage() {
  open();
  if (failed_) return;
  ++pagesInJob_;
  // pagesInJob_ counts page breaks since open, so failAtPage 2 fails the second NewPage of the
  // job; 0 never fails.
  if (failAtPage > 0 && pagesInJob_ == failAtPage) {
    fail("page " + std::to_string(pagesInJob_) + " cannot be sent");
    return;
  }
  log("NewPage", {});
}

void RecordingPrinter::EndDoc() {
  if (!jobOpen) return;
  if (failEnd) {
    fail("the job cannot be sent");
    return;
  }
  jobOpen = false;
  // A job that failed earlier is closed here but is neither counted in jobsSent nor logged.
  if (failed_) return;
  ++jobsSent;
  log("EndDoc", {});
}

void RecordingPrinter::KillDoc() {
  if (!jobOpen) return;
  jobOpen = false;
  ++jobsKilled;
  log("KillDoc", {});
}

double RecordingLabel::WidthTwips() const {
  // Example: caption "abc" at 12 points gives 3 * 12 * 10 = 360 twips, or 396 when bold.
  double w = static_cast<double>(caption.size()) * fontSize * 10;
  if (bold) w *= 1.1;
  return w;
}

namespace {

unsigned readBig32(const unsigned char* p) {
  return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

unsigned readLittle32(const unsigned char* p) {
  return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}

}  // namespace

bool RecordingPictureBox::LoadPicture(const std::string& path) {
  // The path is recorded before any check, so loaded also lists files that failed to load.
  loaded.push_back(path);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;  // no devices or pipes
  std::ifstream in(path, std::ios::binary);
  unsigned char head[26] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  int w = 0, h = 0;
  // A PNG's header chunk holds width and height as big-endian words at bytes 16 and 20; a BMP's
  // info header holds them little-endian at 18 and 22, where a negative height marks a top-down
  // bitmap.
  if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
    w = static_cast<int>(readBig32(head + 16));
    h = static_cast<int>(readBig32(head + 20));
  } else if (head[0] == 'B' && head[1] == 'M') {
    w = static_cast<int>(readLittle32(head + 18));
    h = static_cast<int>(readLittle32(head + 22));
    if (h < 0) h = -h;
  }
  // Any other signature leaves both sizes at 0 and is rejected here, as are sizes above 100000.
  if (w <= 0 || h <= 0 || w > 100000 || h > 100000) return false;
  Picture p;
  p.width = w;
  p.height = h;
  p.data = std::make_shared<const PictureData>();  // sizes only
  p.widthTwips = w * 15.0;
  p.heightTwips = h * 15.0;
  // picture_ changes only on success, so a failed load keeps the previous picture.
  picture_ = p;
  return true;
}

}  // namespace engine
