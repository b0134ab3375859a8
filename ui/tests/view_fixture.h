// The view suite's fixture and helpers: the windows of one view, started
// anew for each test, and what the suite's tests share. The tests are in
// view_suite_controls.h and view_suite_runs.h; view_suite.h holds them
// together.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "ui/dialog_recorder.h"
#include "ui/tests/view_driver.h"

namespace rowlink::ui::testing {

using Lines = std::vector<std::string>;

template <class Driver>
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Driver::CanOpenWindows()) GTEST_SKIP() << "no desktop to open windows on (no display)";
    driver_ = std::make_unique<Driver>();
  }
  // The windows of the test.
  ViewDriver& W() { return *driver_; }
  // The windows of a program started anew, for the next case of a table.
  ViewDriver& Restart() {
    driver_.reset();
    driver_ = std::make_unique<Driver>();
    return *driver_;
  }

 private:
  std::unique_ptr<Driver> driver_;
};

TYPED_TEST_SUITE_P(ViewTest);

namespace view_suite {

inline constexpr std::string_view kClubs =
    "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n";
inline constexpr std::string_view kClubsNetwork =
    "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
    "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n";
inline constexpr int kSemicolon = 2;  // its entry in the separator list
static_assert(kNamedSeparators[kSemicolon].Bytes == ";");

// The clubs example as a user sets it up: picked, semicolon, one line to
// skip, 2-mode, the hours as values.
inline std::string SetUpClubs(ViewDriver& w) {
  const std::string input = w.File("clubs.txt", kClubs);
  w.PickInput(input);
  w.Choose(Control::SeparatorList, kSemicolon);
  w.Retype(Control::SkipLinesBox, "1");
  w.Choose(Control::ValueColumnList, 4);  // "<ignore>", "1", then the columns
  return input;
}

// The lines of a message box's text.
inline Lines LinesOf(const std::string& text) {
  Lines lines{""};
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Whether `messages` is one file error's box: `first` as its first line,
// the system's own description of the error on the next, and the file.
inline bool IsFileErrorBox(const Lines& messages, const std::string& first,
                           const std::string& file) {
  if (messages.size() != 1) return false;
  const Lines lines = LinesOf(messages[0]);
  return lines.size() == 3 && lines[0] == first && !lines[1].empty() && lines[2] == "File: " + file;
}

inline bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

inline bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// Where a window of `width` directly below `main` begins: at the main
// window's left, unless that would take it out of the work area (a Report
// window wider than the main window on a narrow screen).
inline int LeftBelow(const ScreenRect& main, int width, const ScreenRect& area) {
  return std::max(area.Left, std::min(main.Left, area.Right() - width));
}

// A frame as a failure shows it: "left,top widthxheight".
inline std::string Shown(const ScreenRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width) +
         "x" + std::to_string(r.Height);
}

inline Lines Tail(const Lines& lines, size_t count) {
  return Lines(lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())),
               lines.end());
}

inline bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline Control FirstInTabOrder() {
  for (const MainControlDesign& design : kMainControls) {
    if (design.TabPosition == 1) return design.Control;
  }
  return Control::CreateButton;
}

// The controls that Tab reaches from the first in the tab order, in order,
// until it comes back there.
inline std::vector<Control> TabChain(ViewDriver& w) {
  const Control first = FirstInTabOrder();
  w.Focus(first);
  std::vector<Control> chain{first};
  for (int press = 0; press < kControlCount; ++press) {
    w.Press(Key::Tab);
    const std::optional<Control> now = w.Focused();
    if (!now || *now == first) break;
    chain.push_back(*now);
  }
  return chain;
}

// The description's tab order, of the controls that take the focus as the
// window stands: shown and enabled, and of a radio group only the checked
// choice.
inline std::vector<Control> DescribedChain(const ViewDriver& w) {
  std::vector<const MainControlDesign*> stops;
  for (const MainControlDesign& design : kMainControls) {
    const bool takes = design.TabPosition > 0 && w.IsShown(design.Control) &&
                       w.IsEnabled(design.Control) &&
                       (design.Kind != ControlKind::RadioButton || w.IsChecked(design.Control));
    if (takes) stops.push_back(&design);
  }
  std::sort(stops.begin(), stops.end(),
            [](auto* a, auto* b) { return a->TabPosition < b->TabPosition; });
  std::vector<Control> chain;
  for (const MainControlDesign* design : stops) chain.push_back(design->Control);
  return chain;
}

inline std::vector<std::string> Names(const std::vector<Control>& controls) {
  std::vector<std::string> names;
  for (Control control : controls) names.emplace_back(ControlName(control));
  return names;
}

inline bool HasCaption(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::Label ||
         kind == ControlKind::RadioButton || kind == ControlKind::CheckBox;
}

inline bool IsBox(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ReadOnlyEdit ||
         kind == ControlKind::List || kind == ControlKind::NumberBox;
}

}  // namespace view_suite

}  // namespace rowlink::ui::testing
