#pragma once
// The engine of sperlint: the print document engine with its five variants.
// - LoadFile always reads "c:\temp\SPERLINT.TXT" (created empty when missing).
// - CalcRatio divides the zoom by 100: zoom "100" shows the page at its printed size.
// - The style setters act on the drawing target only, so Label1 measures every text in
//   the plain style.
// - A picture keeps its proportions: it is drawn at (X1, Y1), R times its own size, R the
//   largest ratio that keeps it inside X2 by Y2 twips (X2 and Y2 are sizes here, not a
//   corner). On the printer X1, Y1, X2 and Y2 are first scaled by ScalaStampa.
// - A picture file that does not exist is reported in a message box titled "quintrel",
//   and its name is blanked in the loaded line, so it is reported once per drawing of a
//   freshly loaded page.
#include <optional>
#include <string>

#include "engine/Engine.h"

namespace sperlint {

class FixedFileEngine : public engine::Engine {
 public:
  static constexpr const char* kInputFile = "c:\\temp\\SPERLINT.TXT";

  using Engine::Engine;

  // The picture fit: the smaller of X2 / w and Y2 / h. None when Y2 is 0 while X2 is not
  // (the record is skipped); 0 when both are 0 (nothing visible).
  static std::optional<double> FitRatio(double X2, double Y2, double w, double h);

 protected:
  std::string PrintCommandFile() const override { return kInputFile; }
  double ZoomDivisor() const override { return 100.0; }
  bool StyleOnLabel1() const override { return false; }
  void PaintPictureRecord(engine::DrawTarget& target, const engine::Picture& picture, double x1, double y1, double x2,
                          double y2) override;
  void PictureNotLoaded(int i, const std::string& path) override;
};

}  // namespace sperlint
