// The Report window, described as data (see form_design.h): one log filling the
// window. Places are pixels at 96 pixels per inch.
#pragma once

#include <array>
#include <string_view>

#include "ui/form_design.h"

namespace rowlink::ui {

// The Report window's one control.
enum class ReportControl {
  Log,  // "Memo1"
};

inline constexpr std::string_view kReportCaption = "Rowlink: Report";

inline constexpr FormDesign kReportForm{.Name = "Form3",
                                        .Caption = kReportCaption,
                                        .DesignDpi = 96,
                                        .FontPixels = 11,
                                        .ClientWidth = 784,
                                        .ClientHeight = 201};

// Where the window's frame first stands on the screen, until the main window
// puts it below itself.
inline constexpr DesignPlace kReportFirstPlace{.Left = 238, .Top = 537};

// The least height of the log, three lines of its font, when the window is
// shortened to fit beside a main window on a low screen.
inline constexpr int kReportLeastLogHeight = 45;

// clang-format off
inline constexpr auto kReportControls = std::to_array<ControlDesign<ReportControl>>({
    // Read-only, the log can still be selected and copied; long lines wrap.
    {.Control = ReportControl::Log, .Kind = ControlKind::Log, .Name = "Memo1",
     .Place = {0, 0, 785, 201}},
});
// clang-format on
static_assert(InControlOrder<ReportControl>(kReportControls));

constexpr const ControlDesign<ReportControl>& DesignOf(ReportControl control) {
  return kReportControls[static_cast<size_t>(control)];
}

}  // namespace rowlink::ui
