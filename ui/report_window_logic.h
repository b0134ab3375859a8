// The Report window's logic: the log of everything the runs and the file
// choices report, one line each. It only grows; nothing clears it.
#pragma once

#include <string_view>

#include "ui/report_form.h"
#include "ui/views.h"

namespace rowlink::ui {

class ReportWindowLogic {
 public:
  // `view` must outlive the object.
  explicit ReportWindowLogic(ReportWindowView& view) : view_(view) {}

  // Puts the hidden window at its first place (kReportFirstPlace); the view
  // calls it once, after creating the window.
  void OnWindowCreated();

  // Appends `line` unchanged as the log's new last line and scrolls to it.
  // Never shows, moves, raises or focuses the window.
  void AppendReport(std::string_view line) { view_.AppendLine(line); }

  // Shows the window and puts it by the main window, whose frame is `main`,
  // inside the screen's work area, at its described size where it can:
  //  - directly below the main window, left edges aligned (moved right or
  //    left only as far as the work area needs);
  //  - else beside it, to the right or else to the left, top edges aligned;
  //  - else below it, shortened to the room there, when that holds the
  //    log's least height (kReportLeastLogHeight);
  //  - else above it, shortened likewise;
  //  - else over the main window's controls, between its title bar and its
  //    status bar, shortened to that room.
  // It never covers the main window's title bar or status bar.
  void ShowBelow(const ScreenRect& main, const ScreenRect& work_area);

  // Where the main window opens: its frame `main` (of which only the size
  // counts) moved to the middle of the work area together with the Report
  // window's frame `report` below it, so that the Report window, when it
  // first shows, has its whole place below the main window. Where the two
  // are higher than the work area, the main window stands at its top,
  // which leaves the most room below.
  static ScreenRect MainWindowStart(const ScreenRect& main, const ScreenRect& report,
                                    const ScreenRect& work_area);

 private:
  ReportWindowView& view_;
};

}  // namespace rowlink::ui
