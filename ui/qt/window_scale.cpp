#include "ui/qt/window_scale.h"

#include <QFont>
#include <QLabel>
#include <QWidget>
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

void ScaleToScreen(QWidget* window, double design_dpi, int font_pixels) {
  auto scaled = [&](int pixels) { return ScaledPixels(design_dpi, pixels); };
  QFont font = window->font();
  // Liberation Sans has the widths of Arial, close to those of the classic
  // dialog font the places were designed for; DejaVu Sans is too wide.
  font.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(scaled(font_pixels));
  window->setFont(font);
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QRect place = child->geometry();
    child->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()),
                       scaled(place.height()));
  }
  const QSize client = window->size();
  window->setFixedSize(scaled(client.width()), scaled(client.height()));
  for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    label->adjustSize();
  }
}

}  // namespace rowlink::ui::qt
