#include "ui/form3.h"

#include <algorithm>

namespace rowlink::ui {

void TForm3::FormCreate() {
  view_.MoveFrameTo(view_.ScreenPixels(kReportFirstPlace.Left),
                    view_.ScreenPixels(kReportFirstPlace.Top));
}

void TForm3::ShowBelow(const ScreenRect& main, const ScreenRect& work_area) {
  // Shown first: only a shown window has its frame, whose size decides
  // whether it fits.
  view_.Show();
  const ScreenRect frame = view_.Frame();
  int left = main.Left;
  int top = main.Bottom();
  left = std::max(work_area.Left, std::min(left, work_area.Right() - frame.Width));
  top = std::max(work_area.Top, std::min(top, work_area.Bottom() - frame.Height));
  view_.MoveFrameTo(left, top);
}

}  // namespace rowlink::ui
