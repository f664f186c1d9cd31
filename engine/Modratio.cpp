// The preview's screen ratio from the zoom box.
#include "engine/Engine.h"

namespace engine {

void Engine::CalcRatio() {
  const std::optional<double> zoom = ToNumber(window_.Combo1Text());
  if (!zoom) return;  // the zoom box always holds a number; anything else changes nothing
  Ratio = *zoom / ZoomDivisor();
  window_.SetScrollEnabled(*zoom > 75);
}

}  // namespace engine
