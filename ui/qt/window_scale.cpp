#include "ui/qt/window_scale.h"

#include <cmath>

namespace rowlink::ui::qt {
namespace {

// Qt's pixels are 96 to the inch at the standard density; high-density
// screens scale them further on their own.
constexpr double kQtDpi = 96.0;

}  // namespace

int ScaledPixels(double design_dpi, double design_pixels) {
  return static_cast<int>(std::lround(design_pixels * kQtDpi / design_dpi));
}

}  // namespace rowlink::ui::qt
