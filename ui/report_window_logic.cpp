#include "ui/report_window_logic.h"

#include <algorithm>

#include "ui/main_form.h"

namespace rowlink::ui {
namespace {

// `value` moved into [low, high]; where the range is empty, `low`, so that
// a window too large for the work area keeps its title bar inside.
int Within(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

void ReportWindowLogic::OnWindowCreated() {
  view_.MoveFrameTo(view_.ScreenPixels(kReportFirstPlace.Left),
                    view_.ScreenPixels(kReportFirstPlace.Top));
}

void ReportWindowLogic::ShowBelow(const ScreenRect& main, const ScreenRect& work) {
  // Shown first: only a shown window has its frame, whose size decides
  // where it fits. Each placing starts from the described size, so that a
  // window shortened for a low main window is whole again below a high one.
  view_.Show();
  const int described_log = view_.ScreenPixels(kReportForm.ClientHeight);
  view_.SetClientHeight(described_log);
  const ScreenRect frame = view_.Frame();
  // The title bar and the borders, which a shortened window keeps.
  const int frame_only = frame.Height - described_log;
  const int least = frame_only + view_.ScreenPixels(kReportLeastLogHeight);
  auto place = [&](int left, int top, int height) {
    if (height < frame.Height) view_.SetClientHeight(std::max(height - frame_only, 0));
    view_.MoveFrameTo(left, top);
  };

  const int left_below = Within(main.Left, work.Left, work.Right() - frame.Width);
  const int below = Within(main.Bottom(), work.Top, work.Bottom());
  const int room_below = work.Bottom() - below;
  if (room_below >= frame.Height) return place(left_below, below, frame.Height);

  const int beside_height = std::min(frame.Height, work.Height);
  const int beside_top = Within(main.Top, work.Top, work.Bottom() - beside_height);
  if (main.Right() + frame.Width <= work.Right()) {
    return place(std::max(main.Right(), work.Left), beside_top, beside_height);
  }
  if (main.Left - frame.Width >= work.Left) {
    return place(std::min(main.Left, work.Right()) - frame.Width, beside_top, beside_height);
  }

  if (room_below >= least) return place(left_below, below, room_below);
  const int above = Within(main.Top, work.Top, work.Bottom());
  const int room_above = above - work.Top;
  if (room_above >= least) {
    const int height = std::min(frame.Height, room_above);
    return place(left_below, above - height, height);
  }

  // The main window fills the work area's height: the window goes over its
  // controls. Of the main window only its frame is known here; its client
  // area, and the status bar at its bottom, are as the description gives
  // them at this density (the main window's places are given at a density of its own).
  // Its borders are taken at their most, the whole of its frame but the
  // client area, at both ends.
  auto main_pixels = [&](int design_pixels) {
    return view_.ScreenPixels(design_pixels * kReportForm.DesignDpi / kMainForm.DesignDpi);
  };
  const int main_frame_only = main.Height - main_pixels(kMainForm.ClientHeight);
  const int status_bar =
      main_pixels(kMainForm.ClientHeight - DesignOf(Control::StatusBar).Place.Top);
  const int top = Within(main.Top + main_frame_only, work.Top, work.Bottom());
  const int bottom = Within(main.Bottom() - main_frame_only - status_bar, top, work.Bottom());
  place(left_below, top, std::min(frame.Height, bottom - top));
}

ScreenRect ReportWindowLogic::MainWindowStart(const ScreenRect& main, const ScreenRect& report,
                                              const ScreenRect& work) {
  ScreenRect start = main;
  start.Left = work.Left + std::max(0, (work.Width - main.Width) / 2);
  // Where the two do not fit, the main window goes to the top: the Report
  // window then has the most room below it.
  start.Top = work.Top + std::max(0, (work.Height - main.Height - report.Height) / 2);
  return start;
}

}  // namespace rowlink::ui
