// The Report window's logic: the log of everything the runs and the file
// choices report, one line each. It only grows; nothing clears it.
#pragma once

#include <string_view>

#include "ui/report_form.h"
#include "ui/views.h"

namespace rowlink::ui {

class TForm3 {
 public:
  // `view` must outlive the object.
  explicit TForm3(ReportWindowView& view) : view_(view) {}

  // Puts the hidden window at its first place (kReportFirstPlace); the view
  // calls it once, after creating the window.
  void FormCreate();

  // Appends `line` unchanged as the log's new last line and scrolls to it.
  // Never shows, moves, raises or focuses the window.
  void AppendReport(std::string_view line) { view_.AppendLine(line); }

  // Shows the window and puts it directly below the main window, whose
  // frame is `main`, left edges aligned; where that would leave the screen's
  // work area, it moves up and left as far as it must to stay inside.
  void ShowBelow(const ScreenRect& main, const ScreenRect& work_area);

 private:
  ReportWindowView& view_;
};

}  // namespace rowlink::ui
