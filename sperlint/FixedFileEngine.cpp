#include "sperlint/FixedFileEngine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/codepage/Codepage.h"
#include "platform/forms/Services.h"

namespace sperlint {

std::optional<double> FixedFileEngine::FitRatio(double X2, double Y2, double w, double h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  if (Y2 == 0) {
    if (X2 != 0) return std::nullopt;
    return 0.0;
  }
  const double byWidth = X2 / w;
  const double byHeight = Y2 / h;
  return byHeight < byWidth ? byHeight : byWidth;
}

void FixedFileEngine::PaintPictureRecord(engine::DrawTarget& target, const engine::Picture& picture, double x1,
                                         double y1, double x2, double y2) {
  const double w = picture.widthTwips;
  const double h = picture.heightTwips;
  const std::optional<double> R = FitRatio(x2, y2, w, h);
  if (!R) return;  // no ratio: the record is skipped
  target.PaintPicture(picture, x1, y1, *R * w, *R * h);
}

void FixedFileEngine::PictureNotLoaded(int i, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) return;  // there, but no picture: skipped silently
  std::string& line = Righe[static_cast<size_t>(i)];
  forms::MsgBox("Imaggine <" + codepage::HostToUtf8(engine::Field(line, engine::PictureRecord::Path)) + "> inesistente",
                "quintrel");
  // The path's columns (or what a shorter line has of them) become blanks; the line keeps its length.
  const engine::Column field = engine::PictureRecord::Path;
  const size_t start = static_cast<size_t>(field.first - 1);
  if (line.size() > start) {
    const size_t n = std::min<size_t>(static_cast<size_t>(field.width), line.size() - start);
    line.replace(start, n, n, ' ');
  }
}

}  // namespace sperlint
