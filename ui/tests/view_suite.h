// The view suite: what the user sees of a view's three windows and what the
// user's actions do there, expected as the windows' descriptions
// (ui/main_form.h, info_form.h, report_form.h) and the logic say. Each
// view's test program runs it with its driver (view_driver.h):
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ViewTest, QtDriver);
// A driver type has a static CanOpenWindows(); where it says no (no
// display), the tests are skipped.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/file_faults.h"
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
  w.Choose(Control::Seperator, kSemicolon);
  w.Retype(Control::Ignore, "1");
  w.Choose(Control::ComboBox3, 4);  // "<ignore>", "1", then the columns
  return input;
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
  return Control::Button1;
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
inline std::vector<Control> DesignedChain(const ViewDriver& w) {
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

TYPED_TEST_P(ViewTest, TheWindowsOpenAsDesigned) {
  ViewDriver& w = this->W();
  struct Expected {
    Window window;
    const FormDesign& form;
    bool shown;
  };
  const Expected windows[] = {{Window::Main, kMainForm, true},
                              {Window::Info, kInfoForm, false},
                              {Window::Report, kReportForm, false}};
  for (const Expected& expected : windows) {
    SCOPED_TRACE(expected.form.Name);
    EXPECT_EQ(w.Caption(expected.window), expected.form.Caption);
    EXPECT_EQ(w.IsShown(expected.window), expected.shown);
    const ScreenRect client = w.ClientArea(expected.window);
    EXPECT_EQ(client.Width, w.Scaled(expected.form, expected.form.ClientWidth));
    EXPECT_EQ(client.Height, w.Scaled(expected.form, expected.form.ClientHeight));
    EXPECT_FALSE(w.IsResizable(expected.window));
  }
}

// Each control is of its kind, with its caption, at its place; a label and
// a choice are as wide as their captions need.
TYPED_TEST_P(ViewTest, EveryControlIsMadeAsDesigned) {
  ViewDriver& w = this->W();
  auto scaled = [&](int pixels) { return w.Scaled(kMainForm, pixels); };
  for (const MainControlDesign& design : kMainControls) {
    SCOPED_TRACE(design.Name);
    EXPECT_TRUE(w.IsOfKind(design.Control, design.Kind));
    if (view_suite::HasCaption(design.Kind)) {
      EXPECT_EQ(w.Caption(design.Control), design.Caption);
    }
    const ScreenRect place = w.Place(design.Control);
    EXPECT_EQ(place.Left, scaled(design.Place.Left));
    EXPECT_EQ(place.Top, scaled(design.Place.Top));
    if (design.Kind == ControlKind::Label) continue;  // as large as its text
    if (design.Kind == ControlKind::RadioButton || design.Kind == ControlKind::CheckBox) {
      EXPECT_GE(place.Width, scaled(design.Place.Width));
    } else if (design.Kind == ControlKind::NumberBox) {
      // Windows lays the arrows over the box's right border.
      EXPECT_NEAR(place.Width, scaled(design.Place.Width), 2);
    } else {
      EXPECT_EQ(place.Width, scaled(design.Place.Width));
    }
    EXPECT_EQ(place.Height, scaled(design.Place.Height));
  }
  for (const ControlDesign<InfoControl>& design : kInfoControls) {
    SCOPED_TRACE(design.Name);
    if (design.Kind != ControlKind::Link) {
      EXPECT_EQ(w.Caption(design.Control), design.Caption);
    }
    const ScreenRect place = w.Place(design.Control);
    EXPECT_EQ(place.Left, w.Scaled(kInfoForm, design.Place.Left));
    EXPECT_EQ(place.Top, w.Scaled(kInfoForm, design.Place.Top));
  }
}

TYPED_TEST_P(ViewTest, EveryControlStartsInItsDesignedState) {
  ViewDriver& w = this->W();
  const std::string_view direction = DesignOf(Control::RadioButton3).Group;
  const bool one_mode = DesignOf(Control::RadioButton1).Start.Checked;
  for (const MainControlDesign& design : kMainControls) {
    SCOPED_TRACE(design.Name);
    const StartState& start = design.Start;
    EXPECT_EQ(w.IsEnabled(design.Control), start.Enabled);
    // The direction shows only for a 1-mode network.
    EXPECT_EQ(w.IsShown(design.Control), design.Group != direction || one_mode);
    switch (design.Kind) {
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
        EXPECT_EQ(w.IsChecked(design.Control), start.Checked);
        break;
      case ControlKind::List:
        EXPECT_EQ(w.Entries(design.Control), Lines(start.Entries.begin(), start.Entries.end()));
        EXPECT_EQ(w.Selected(design.Control), start.Selected);
        EXPECT_EQ(w.Text(design.Control),
                  start.Selected < 0 ? "" : start.Entries[static_cast<size_t>(start.Selected)]);
        break;
      case ControlKind::Edit:
      case ControlKind::ReadOnlyEdit:
        EXPECT_EQ(w.IsReadOnly(design.Control), design.Kind == ControlKind::ReadOnlyEdit);
        EXPECT_EQ(w.Text(design.Control), start.Text);
        break;
      case ControlKind::NumberBox:
      case ControlKind::StatusBar:
        EXPECT_EQ(w.Text(design.Control), start.Text);
        break;
      default:
        break;
    }
    if (design.Kind == ControlKind::NumberBox || design.Kind == ControlKind::ProgressBar) {
      EXPECT_EQ(w.Range(design.Control), std::pair(design.Lowest, design.Highest));
    }
    if (design.Kind == ControlKind::ProgressBar) {
      EXPECT_EQ(w.Progress(), start.Position);
    }
  }
  EXPECT_EQ(w.Focused(), view_suite::FirstInTabOrder());
}

// Tab goes through the controls in the designed order, from the first one
// and back to it, and reaches only those that take the focus then.
TYPED_TEST_P(ViewTest, TabReachesTheControlsInTheDesignedOrder) {
  using view_suite::DesignedChain;
  using view_suite::Names;
  using view_suite::TabChain;
  ViewDriver& w = this->W();
  const std::vector<Control> at_start = TabChain(w);
  EXPECT_EQ(Names(at_start), Names(DesignedChain(w)));
  // The disabled own separator, the unchecked choices and the hidden
  // direction take no focus.
  for (Control none : {Control::other, Control::RadioButton1, Control::RadioButton3,
                       Control::RadioButton4}) {
    EXPECT_EQ(std::count(at_start.begin(), at_start.end(), none), 0) << ControlName(none);
  }
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<Control> now_reached;
  } changes[] = {
      {"1-mode", [&] { w.Click(Control::RadioButton1); }, {Control::RadioButton1, Control::RadioButton4}},
      {"directed", [&] { w.Click(Control::RadioButton3); }, {Control::RadioButton3}},
      {"own separator", [&] { w.Choose(Control::Seperator, kOtherSeparatorIndex); }, {Control::other}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.change();
    const std::vector<Control> chain = TabChain(w);
    EXPECT_EQ(Names(chain), Names(DesignedChain(w)));
    for (Control reached : change.now_reached) {
      EXPECT_EQ(std::count(chain.begin(), chain.end(), reached), 1) << ControlName(reached);
    }
  }
}

// The arrow keys move within a radio group and check the choice they reach.
TYPED_TEST_P(ViewTest, TheArrowKeysMoveWithinARadioGroup) {
  ViewDriver& w = this->W();
  w.Click(Control::RadioButton1);
  ASSERT_TRUE(w.IsShown(Control::RadioButton3));
  w.Focus(Control::RadioButton1);
  w.Press(Key::Down);
  EXPECT_EQ(w.Focused(), Control::RadioButton2);
  EXPECT_TRUE(w.IsChecked(Control::RadioButton2));
  EXPECT_FALSE(w.IsChecked(Control::RadioButton1));
  EXPECT_FALSE(w.IsShown(Control::RadioButton3));
  EXPECT_TRUE(w.IsChecked(Control::RadioButton4));  // the groups are separate
}

// Return presses the button that has the focus, whichever it is.
TYPED_TEST_P(ViewTest, ReturnPressesTheFocusedButton) {
  ViewDriver& w = this->W();
  w.Focus(Control::Button5);
  w.Press(Key::Return);
  EXPECT_TRUE(w.IsShown(Window::Info));
}

// No caption is cut off; the boxes show the tooltip colour, but for the
// disabled own separator, which looks disabled.
TYPED_TEST_P(ViewTest, CaptionsShowWholeAndBoxesTheTooltipColour) {
  ViewDriver& w = this->W();
  w.Click(Control::RadioButton1);  // the direction shows
  for (const MainControlDesign& design : kMainControls) {
    SCOPED_TRACE(design.Name);
    if (view_suite::HasCaption(design.Kind)) {
      EXPECT_TRUE(w.CaptionFits(design.Control));
    }
    if (view_suite::IsBox(design.Kind)) {
      const bool enabled = w.IsEnabled(design.Control);
      EXPECT_EQ(w.Background(design.Control) == w.TooltipColour(), enabled);
    }
  }
  EXPECT_FALSE(w.IsEnabled(Control::other));
}

// Picking the input derives the output's name and puts the Report window
// below the main window, as the user sees their frames.
TYPED_TEST_P(ViewTest, PickingTheInputDerivesTheOutputAndPutsTheReportBelow) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.txt", "from\tto\tweight\nann\tbob\t3\n");
  w.Click(Control::Button3);  // cancelled: changes nothing
  EXPECT_EQ(w.Text(Control::DestinationFileName), "");
  DialogRecorder::QueueFileAnswer(w.PathOf("chosen.net"));
  w.Click(Control::Button3);
  EXPECT_FALSE(w.IsShown(Window::Report));
  w.PickInput(input);
  EXPECT_EQ(w.Text(Control::SourceFileName), input);
  EXPECT_EQ(w.Text(Control::DestinationFileName), w.PathOf("ties.net"));
  EXPECT_EQ(w.Text(Control::preview), "from___to___weight");
  ASSERT_TRUE(w.IsShown(Window::Report));
  const ScreenRect main = w.Frame(Window::Main);
  const ScreenRect report = w.Frame(Window::Report);
  ASSERT_LE(main.Bottom() + report.Height, w.WorkArea().Bottom()) << "no room below";
  EXPECT_EQ(report.Left, main.Left);
  EXPECT_EQ(report.Top, main.Bottom());
  EXPECT_EQ(w.ReportLines(), (Lines{"Output file selected: " + w.PathOf("chosen.net"),
                                    "Input file selected: " + input,
                                    "Output file selected: " + w.PathOf("ties.net")}));
  // Each dialog opens with the name last chosen in it.
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (Lines{"", "", ""}));
  w.Click(Control::Button3);
  w.Click(Control::Button2);
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (Lines{w.PathOf("chosen.net"), input}));
}

TYPED_TEST_P(ViewTest, TheSeparatorListAndTheOwnSeparator) {
  ViewDriver& w = this->W();
  w.Retype(Control::SourceFileName, w.File("in.txt", "a:b|c\n"));
  w.Choose(Control::Seperator, kOtherSeparatorIndex);
  EXPECT_TRUE(w.IsEnabled(Control::other));
  EXPECT_EQ(w.Entries(Control::ComboBox1), (Lines{"a", "b|c"}));
  // Its text reloads the columns.
  w.Retype(Control::other, "|");
  EXPECT_EQ(w.Text(Control::other), "|");
  EXPECT_EQ(w.Entries(Control::ComboBox1), (Lines{"a:b", "c"}));
  w.Choose(Control::Seperator, 1);
  EXPECT_FALSE(w.IsEnabled(Control::other));
  EXPECT_EQ(w.Text(Control::other), "|");
  EXPECT_EQ(w.Form1().CurrentSeparator(), kNamedSeparators[1].Bytes);

  // Typing into the list leaves no entry selected: the separator is a tab.
  w.Choose(Control::Seperator, kOtherSeparatorIndex);
  w.TypeAtEnd(Control::Seperator, "x");
  EXPECT_EQ(w.Selected(Control::Seperator), -1);
  EXPECT_EQ(w.Text(Control::Seperator), std::string(kOtherSeparatorEntry) + "x");
  EXPECT_FALSE(w.IsEnabled(Control::other));
  EXPECT_EQ(w.Form1().CurrentSeparator(), "\t");
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

// A text typed into a column list is no column.
TYPED_TEST_P(ViewTest, TypingIntoAColumnListChoosesNoColumn) {
  ViewDriver& w = this->W();
  w.Retype(Control::SourceFileName, w.File("in.txt", "a;b\n"));
  w.Choose(Control::Seperator, view_suite::kSemicolon);
  ASSERT_EQ(w.Entries(Control::ComboBox1), (Lines{"a", "b"}));
  w.Choose(Control::ComboBox1, 1);
  EXPECT_EQ(w.Form1().SettingsFromControls().FirstColumn, 2);
  w.TypeAtEnd(Control::ComboBox1, "7");
  EXPECT_EQ(w.Selected(Control::ComboBox1), -1);
  EXPECT_EQ(w.Text(Control::ComboBox1), "b7");
  EXPECT_EQ(w.Form1().SettingsFromControls().FirstColumn, 0);
}

// The arrows step within the box's range; typing keeps what reads as a
// number, and leaving the box brings it into range.
TYPED_TEST_P(ViewTest, TheLinesToIgnoreBoxKeepsWhatIsTypedAndStepsWithinItsRange) {
  ViewDriver& w = this->W();
  const MainControlDesign& box = DesignOf(Control::Ignore);
  w.Focus(Control::Ignore);
  w.Press(Key::Down);
  EXPECT_EQ(w.Text(Control::Ignore), std::to_string(box.Lowest));
  for (int i = box.Lowest; i <= box.Highest + 1; ++i) w.Press(Key::Up);
  EXPECT_EQ(w.Text(Control::Ignore), std::to_string(box.Highest));

  w.Retype(Control::Ignore, "25x");  // the letter is refused
  EXPECT_EQ(w.Text(Control::Ignore), "25");
  EXPECT_EQ(w.Form1().SettingsFromControls().SkipLines, 25);
  w.Focus(Control::Button1);
  EXPECT_EQ(w.Text(Control::Ignore), std::to_string(box.Highest));

  w.Retype(Control::Ignore, "-");
  w.Focus(Control::Button1);
  EXPECT_EQ(w.Text(Control::Ignore), "-");
  EXPECT_EQ(w.Form1().SettingsFromControls().SkipLines, 0);
}

TYPED_TEST_P(ViewTest, AWholeRunThroughTheWindowWritesTheNetwork) {
  ViewDriver& w = this->W();
  const std::string input = view_suite::SetUpClubs(w);
  EXPECT_EQ(w.Text(Control::preview), "person___club___hours");
  w.Click(Control::Button1);
  EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), view_suite::kClubsNetwork);
  EXPECT_EQ(view_suite::Tail(w.ReportLines(), 5),
            (Lines{" ", "Creating 2-mode network...", "4 lines in the text file",
                   "4 vertices created. 1st mode: 2, 2nd mode: 2", "Finished."}));
  EXPECT_EQ(w.ReportLines().front(), "Input file selected: " + input);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
  EXPECT_EQ(w.Text(Control::StatusBar1), "Ready");
  EXPECT_EQ(w.Progress(), 0);
  // The windows take input again.
  w.Click(Control::Button5);
  EXPECT_TRUE(w.IsShown(Window::Info));
}

// The run's message box is a real one, answered as a user answers it; what
// the user clicks in the windows meanwhile is dropped.
TYPED_TEST_P(ViewTest, TheRunsMessageBoxTakesTheAnswerAndTheWindowsTakeNoInput) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  DialogRecorder::Start(/*record_messages=*/false);
  const AnsweredBox box = w.ClickAnsweringTheBox(Control::Button1);
  ASSERT_TRUE(box.text.has_value()) << "no message box appeared";
  EXPECT_EQ(*box.text, "Finished!");
  EXPECT_FALSE(box.program_ended);
  EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), view_suite::kClubsNetwork);
  EXPECT_FALSE(w.IsShown(Window::Info));
  EXPECT_TRUE(w.IsShown(Window::Main));
  EXPECT_EQ(w.Text(Control::StatusBar1), "Ready");
  w.Click(Control::Button5);
  EXPECT_TRUE(w.IsShown(Window::Info));
}

TYPED_TEST_P(ViewTest, AStoppedOrRefusedRunSaysWhyAndLeavesTheFiles) {
  const struct {
    const char* name;
    std::function<void(ViewDriver&)> setup;
    std::string message;
    int progress;
  } cases[] = {
      {"empty cell", [](ViewDriver&) {},
       "Error: Dataset contains an empty cell! (row number 2: ann )", 100},
      {"loop",
       [](ViewDriver& w) {
         w.Choose(Control::ComboBox2, 0);
         w.Click(Control::loops);
       },
       "Error: Dataset contains a loop! (row number 1: person person)", 100},
      {"no output", [](ViewDriver& w) { w.Retype(Control::DestinationFileName, "  "); },
       "Error: No output file selected!", 0},
      {"no separator",
       [](ViewDriver& w) {
         w.Choose(Control::Seperator, kOtherSeparatorIndex);
         w.Retype(Control::other, " ");
       },
       "Error: No seperator selected!", 0},
      {"no input",
       [](ViewDriver& w) { w.Retype(Control::SourceFileName, w.PathOf("missing.txt")); },
       "Error: Input file does not exist!", 0},
      {"output is the input",
       [](ViewDriver& w) { w.Retype(Control::DestinationFileName, w.PathOf("clubs.txt")); },
       "Error: The output file is the input file!", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewDriver& w = this->Restart();
    w.PickInput(w.File("clubs.txt", "person;club\nann;\n"));
    w.Choose(Control::Seperator, view_suite::kSemicolon);
    rowlink::testing::WriteBytes(w.PathOf("clubs.net"), "the old network");
    c.setup(w);
    DialogRecorder::TakeMessages();
    w.Click(Control::Button1);
    EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{c.message});
    std::string logged = c.message;
    if (logged.starts_with("Error: Dataset")) logged.replace(0, 5, "Info");
    EXPECT_TRUE(view_suite::Contains(w.ReportLines(), logged)) << logged;
    EXPECT_EQ(w.Progress(), c.progress);
    EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.net")), "the old network");
    EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("clubs.txt")), "person;club\nann;\n");
    w.Click(Control::Button5);
    EXPECT_TRUE(w.IsShown(Window::Info));
  }
}

// The log only grows: a run from typed paths writes into it while it is
// hidden, and every later choice and run adds to it.
TYPED_TEST_P(ViewTest, TheLogKeepsTheLinesOfEveryRun) {
  ViewDriver& w = this->W();
  w.Retype(Control::SourceFileName, w.File("clubs.txt", view_suite::kClubs));
  w.Retype(Control::DestinationFileName, w.PathOf("first.net"));
  w.Click(Control::Button1);
  EXPECT_FALSE(w.IsShown(Window::Report));
  const Lines first = w.ReportLines();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), " ");
  EXPECT_EQ(first.back(), "-> No .net file created!");  // a tab splits nothing here

  view_suite::SetUpClubs(w);
  EXPECT_TRUE(w.IsShown(Window::Report));
  w.Click(Control::Button1);
  const Lines all = w.ReportLines();
  ASSERT_GT(all.size(), first.size() + 2);
  EXPECT_EQ(Lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first.size())), first);
  EXPECT_EQ(all[first.size()], "Input file selected: " + w.PathOf("clubs.txt"));
  EXPECT_EQ(all[first.size() + 2], " ");
  EXPECT_EQ(all.back(), "Finished.");
  // The log can be read and copied, not changed.
  EXPECT_TRUE(w.ReportIsReadOnly());
}

TYPED_TEST_P(ViewTest, AnErrorOfAHandlerIsShownAndTheWindowGoesOn) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  // A folder cannot be the network file.
  w.Retype(Control::DestinationFileName, rowlink::testing::PathText(w.dir.Path()));
  w.Click(Control::Button1);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"File access denied"});
  w.Retype(Control::DestinationFileName, w.PathOf("clubs.net"));
  w.Click(Control::Button1);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
}

TYPED_TEST_P(ViewTest, AnErrorInTheInputHandlerStopsItThere) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.txt", "a;b\n");
  constexpr int kError = 5;
  InjectFileFault(FileOperation::Open, 1, kError);  // the first line cannot be read
  w.PickInput(input);
  ClearFileFaults();
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{FileError("", kError).what()});
  EXPECT_EQ(w.Text(Control::SourceFileName), input);
  EXPECT_EQ(w.Text(Control::DestinationFileName), w.PathOf("ties.net"));
  EXPECT_FALSE(w.IsShown(Window::Report));
  EXPECT_EQ(w.ReportLines(), Lines{});
}

TYPED_TEST_P(ViewTest, APickedInputNamedLikeItsOutputIsRefused) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.net", "a;b\n");
  w.PickInput(input);
  EXPECT_EQ(w.Text(Control::DestinationFileName), input);
  w.Choose(Control::Seperator, view_suite::kSemicolon);
  w.Click(Control::Button1);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Error: The output file is the input file!"});
  EXPECT_EQ(rowlink::testing::ReadBytes(w.PathOf("ties.net")), "a;b\n");
}

// The Info window opens in the middle of the screen the first time and
// where the user left it later; its link opens the whole user guide's
// address and looks like a link.
TYPED_TEST_P(ViewTest, TheInfoWindowShowsItsTextsAndItsLinkOpensTheUserGuide) {
  ViewDriver& w = this->W();
  w.Click(Control::Button5);
  ASSERT_TRUE(w.IsShown(Window::Info));
  const ScreenRect first = w.Frame(Window::Info);
  const ScreenRect area = w.WorkArea();
  EXPECT_LE(std::abs(first.Left + first.Width / 2 - (area.Left + area.Width / 2)), 1);
  EXPECT_LE(std::abs(first.Top + first.Height / 2 - (area.Top + area.Height / 2)), 1);
  w.MoveBy(Window::Info, 30, 20);
  w.Close(Window::Info);
  EXPECT_FALSE(w.IsShown(Window::Info));
  w.Click(Control::Button5);
  w.Click(Control::Button5);
  EXPECT_TRUE(w.IsShown(Window::Info));
  EXPECT_EQ(w.Frame(Window::Info).Left, first.Left + 30);
  EXPECT_EQ(w.Frame(Window::Info).Top, first.Top + 20);

  w.ClickLink();
  const std::string address = w.Form2().UserGuideAddress();
  EXPECT_EQ(DialogRecorder::TakeOpenedAddresses(), Lines{address});
  // The default address is the user guide that ships beside the program.
  const std::string_view local = "file://";
  ASSERT_TRUE(address.starts_with(local)) << address;
  std::string path = address.substr(local.size());
  if (path.size() > 2 && path[2] == ':') path.erase(0, 1);  // "/C:/..." is "C:/..."
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path))) << address;
  // Shown whole when it fits, else shortened in the middle; never wider
  // than the window.
  const std::string shown = w.Caption(InfoControl::Label3);
  EXPECT_TRUE(shown.starts_with("file:///") && shown.ends_with("user-guide.html")) << shown;
  EXPECT_LE(shown.size(), address.size());
  EXPECT_LE(w.Place(InfoControl::Label3).Right(), w.ClientArea(Window::Info).Width);
  EXPECT_EQ(w.LinkColour(), kLinkColour);
  EXPECT_TRUE(w.LinkIsUnderlined());
  EXPECT_TRUE(w.LinkShowsAHand());
}

// Closing the Info or Report window hides it; closing the main window, or
// its Exit button, ends the program.
TYPED_TEST_P(ViewTest, OnlyTheMainWindowEndsTheProgram) {
  ViewDriver& w = this->W();
  w.PickInput(w.File("a.txt", "a\tb\n"));
  w.Click(Control::Button5);
  ASSERT_TRUE(w.IsShown(Window::Report));
  ASSERT_TRUE(w.IsShown(Window::Info));
  for (Window companion : {Window::Report, Window::Info}) {
    EXPECT_FALSE(w.EndsTheProgram([&] { w.Close(companion); }));
    EXPECT_FALSE(w.IsShown(companion));
  }
  EXPECT_TRUE(w.IsShown(Window::Main));
  EXPECT_TRUE(w.EndsTheProgram([&] { w.Close(Window::Main); }));
  ViewDriver& again = this->Restart();
  EXPECT_TRUE(again.EndsTheProgram([&] { again.Click(Control::Button4); }));
}

REGISTER_TYPED_TEST_SUITE_P(ViewTest, TheWindowsOpenAsDesigned, EveryControlIsMadeAsDesigned,
                            EveryControlStartsInItsDesignedState,
                            TabReachesTheControlsInTheDesignedOrder,
                            TheArrowKeysMoveWithinARadioGroup, ReturnPressesTheFocusedButton,
                            CaptionsShowWholeAndBoxesTheTooltipColour,
                            PickingTheInputDerivesTheOutputAndPutsTheReportBelow,
                            TheSeparatorListAndTheOwnSeparator,
                            TypingIntoAColumnListChoosesNoColumn,
                            TheLinesToIgnoreBoxKeepsWhatIsTypedAndStepsWithinItsRange,
                            AWholeRunThroughTheWindowWritesTheNetwork,
                            TheRunsMessageBoxTakesTheAnswerAndTheWindowsTakeNoInput,
                            AStoppedOrRefusedRunSaysWhyAndLeavesTheFiles,
                            TheLogKeepsTheLinesOfEveryRun,
                            AnErrorOfAHandlerIsShownAndTheWindowGoesOn,
                            AnErrorInTheInputHandlerStopsItThere,
                            APickedInputNamedLikeItsOutputIsRefused,
                            TheInfoWindowShowsItsTextsAndItsLinkOpensTheUserGuide,
                            OnlyTheMainWindowEndsTheProgram);

}  // namespace rowlink::ui::testing
