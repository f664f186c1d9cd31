#pragma once
// A picture loaded from a file, as the engine hands it to the drawing targets.
//
// The engine knows only its size; the decoded picture is kept by the drawing back-end that
// loaded it (PictureData), shared by every copy of the Picture, so that every paint of one
// loaded picture paints that same picture (a print job then holds it once, however many
// pages and copies show it).
#include <memory>

namespace engine {

// The decoded picture as a back-end keeps it; each back-end derives its own.
class PictureData {
 public:
  virtual ~PictureData() = default;
};

struct Picture {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::shared_ptr<const PictureData> data;
  // The picture's own size in twips, as a picture box sized to it measures it.
  double widthTwips = 0;
  double heightTwips = 0;

  bool isNull() const { return width <= 0 || height <= 0 || !data; }
};

}  // namespace engine
