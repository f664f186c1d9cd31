#pragma once
// A picture loaded from a file, as the engine hands it to the drawing targets.
//
// The pixels are kept in a plain buffer so that the engine, the recording targets
// and the Qt targets share one type without the engine knowing Qt.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;   // pixels
  int height = 0;  // pixels
  // width * height pixels, row by row, each 0xAARRGGBB with premultiplied alpha
  // (QImage::Format_ARGB32_Premultiplied). Shared, so copies of a Picture are cheap.
  std::shared_ptr<const std::vector<std::uint32_t>> pixels;
  // The picture's own size in twips, as a picture box sized to it measures it.
  double widthTwips = 0;
  double heightTwips = 0;

  bool isNull() const { return width <= 0 || height <= 0 || !pixels; }
};

}  // namespace engine
