// The view suite's tests of the controls as the user meets them: each
// window and control as its description gives it, the keyboard, and what choosing,
// typing and picking do in the main window.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/tests/view_fixture.h"

namespace rowlink::ui::testing {

TYPED_TEST_P(ViewTest, TheWindowsOpenAsDescribed) {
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
TYPED_TEST_P(ViewTest, EveryControlIsMadeAsDescribed) {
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

TYPED_TEST_P(ViewTest, EveryControlStartsInItsDescribedState) {
  ViewDriver& w = this->W();
  for (const MainControlDesign& design : kMainControls) {
    SCOPED_TRACE(design.Name);
    const StartState& start = design.Start;
    EXPECT_EQ(w.IsEnabled(design.Control), start.Enabled);
    // Every control shows, the direction in the 2-mode network at start too.
    EXPECT_TRUE(w.IsShown(design.Control));
    switch (design.Kind) {
      case ControlKind::RadioButton:
      case ControlKind::CheckBox:
        EXPECT_EQ(w.IsChecked(design.Control), start.Checked);
        break;
      case ControlKind::List:
      case ControlKind::ChoiceList:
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

// Tab goes through the controls in their tab order, from the first one
// and back to it, and reaches only those that take the focus then.
TYPED_TEST_P(ViewTest, TabReachesTheControlsInTheirTabOrder) {
  using view_suite::DescribedChain;
  using view_suite::Names;
  using view_suite::TabChain;
  ViewDriver& w = this->W();
  const std::vector<Control> at_start = TabChain(w);
  EXPECT_EQ(Names(at_start), Names(DescribedChain(w)));
  // The disabled own separator and the unchecked choices take no focus.
  for (Control none :
       {Control::OtherSeparatorBox, Control::OneModeChoice, Control::DirectedChoice}) {
    EXPECT_EQ(std::count(at_start.begin(), at_start.end(), none), 0) << ControlName(none);
  }
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<Control> now_reached;
  } changes[] = {
      {"1-mode",
       [&] { w.Click(Control::OneModeChoice); },
       {Control::OneModeChoice, Control::UndirectedChoice}},
      {"directed", [&] { w.Click(Control::DirectedChoice); }, {Control::DirectedChoice}},
      {"own separator",
       [&] { w.Choose(Control::SeparatorList, kOtherSeparatorIndex); },
       {Control::OtherSeparatorBox}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    change.change();
    const std::vector<Control> chain = TabChain(w);
    EXPECT_EQ(Names(chain), Names(DescribedChain(w)));
    for (Control reached : change.now_reached) {
      EXPECT_EQ(std::count(chain.begin(), chain.end(), reached), 1) << ControlName(reached);
    }
  }
}

// The arrow keys move within a radio group and check the choice they reach.
TYPED_TEST_P(ViewTest, TheArrowKeysMoveWithinARadioGroup) {
  ViewDriver& w = this->W();
  w.Click(Control::OneModeChoice);
  ASSERT_TRUE(w.IsShown(Control::DirectedChoice));
  w.Focus(Control::OneModeChoice);
  w.Press(Key::Down);
  EXPECT_EQ(w.Focused(), Control::TwoModeChoice);
  EXPECT_TRUE(w.IsChecked(Control::TwoModeChoice));
  EXPECT_FALSE(w.IsChecked(Control::OneModeChoice));
  EXPECT_TRUE(w.IsShown(Control::DirectedChoice));      // the direction stays in 2-mode
  EXPECT_TRUE(w.IsChecked(Control::UndirectedChoice));  // the groups are separate
}

// Return presses the button that has the focus, whichever it is.
TYPED_TEST_P(ViewTest, ReturnPressesTheFocusedButton) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.txt", "a\tb\n");
  const struct {
    Control button;
    std::function<bool()> pressed;
  } buttons[] = {
      {Control::InfoButton, [&] { return w.IsShown(Window::Info); }},
      {Control::InputFileButton, [&] { return w.Text(Control::InputPathBox) == input; }},
      {Control::OutputFileButton,
       [&] { return w.Text(Control::OutputPathBox) == w.PathOf("chosen.net"); }},
  };
  DialogRecorder::QueueFileAnswer(input);
  DialogRecorder::QueueFileAnswer(w.PathOf("chosen.net"));
  for (const auto& button : buttons) {
    SCOPED_TRACE(ControlName(button.button));
    w.Focus(button.button);
    w.Press(Key::Return);
    EXPECT_TRUE(button.pressed());
  }
  // None of them ran the conversion.
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(w.PathOf("ties.net"))));
}

// Return in a box, a closed list, the number box or a choice presses
// "Create Kelvo File", the default button; its run, or its refusal, shows.
TYPED_TEST_P(ViewTest, ReturnElsewherePressesTheDefaultButton) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  const std::string network = w.PathOf("clubs.net");
  for (Control focus : {Control::InputPathBox, Control::SeparatorList, Control::SecondColumnList,
                        Control::SkipLinesBox, Control::Prefix1Box, Control::AllowLoopsCheck,
                        Control::TwoModeChoice}) {
    SCOPED_TRACE(ControlName(focus));
    std::filesystem::remove(std::filesystem::u8path(network));
    w.Focus(focus);
    w.Press(Key::Return);
    EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
    EXPECT_EQ(rowlink::test::ReadBytes(network), view_suite::kClubsNetwork);
  }
  w.Retype(Control::OutputPathBox, " ");
  w.Focus(Control::OutputPathBox);
  w.Press(Key::Return);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Error: No output file selected!"});
}

// While a list's entries show, Return only closes them; the next Return
// presses the default button.
TYPED_TEST_P(ViewTest, ReturnInAnOpenListOnlyClosesIt) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  w.OpenList(Control::SecondColumnList);
  ASSERT_TRUE(w.IsListOpen(Control::SecondColumnList));
  w.Press(Key::Return);
  EXPECT_FALSE(w.IsListOpen(Control::SecondColumnList));
  EXPECT_EQ(w.Focused(), Control::SecondColumnList);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(w.PathOf("clubs.net"))));
  w.Press(Key::Return);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
}

// The main window, active again after another program or the Info
// window, gives the focus back to the control that had it.
TYPED_TEST_P(ViewTest, TheFocusComesBackWhenTheWindowIsActiveAgain) {
  ViewDriver& w = this->W();
  w.Click(Control::InfoButton);
  ASSERT_TRUE(w.IsShown(Window::Info));
  const struct {
    const char* name;
    Control focus;
    std::function<void()> away_and_back;
  } trips[] = {
      {"another program", Control::SecondColumnList,
       [&] {
         w.ActivateAnotherProgram();
         w.Activate(Window::Main);
       }},
      {"the Info window", Control::SkipLinesBox,
       [&] {
         w.Activate(Window::Info);
         w.Activate(Window::Main);
       }},
      {"the Info window, closed with Esc", Control::InputPathBox,
       [&] { w.PressIn(Window::Info, Key::Escape); }},
      {"another program, from a push button", Control::OutputFileButton,
       [&] {
         w.ActivateAnotherProgram();
         w.Activate(Window::Main);
       }},
  };
  for (const auto& trip : trips) {
    SCOPED_TRACE(trip.name);
    if (!w.IsShown(Window::Info)) w.Click(Control::InfoButton);
    w.Focus(trip.focus);
    trip.away_and_back();
    EXPECT_EQ(w.Focused(), trip.focus);
  }
}

// A dialog of the main window (the file dialogs, a message box), shown for
// real and closed with Esc, leaves the focus where it was.
TYPED_TEST_P(ViewTest, TheFocusComesBackWhenADialogCloses) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.txt", "a;b\n");
  const struct {
    const char* name;
    Control focus;
    std::function<void()> action;
  } dialogs[] = {
      {"the open dialog", Control::InputFileButton, [&] { w.Press(Key::Return); }},
      {"the save dialog", Control::OutputFileButton, [&] { w.Press(Key::Return); }},
      {"an error box, of a file dropped on the window", Control::SecondColumnList,
       [&] {
         InjectFileFault(FileOperation::Open, 1, 5);  // its first line cannot be read
         w.DropFiles({input}, Control::SeparatorLabel);
         ClearFileFaults();
       }},
  };
  for (const auto& dialog : dialogs) {
    SCOPED_TRACE(dialog.name);
    w.Focus(dialog.focus);
    EXPECT_TRUE(w.EscapesARealDialog(dialog.action));
    EXPECT_EQ(w.Focused(), dialog.focus);
  }
  ClearFileFaults();
}

// Esc closes (hides) the Info and Report windows; in the main window it
// closes nothing.
TYPED_TEST_P(ViewTest, EscClosesTheInfoAndReportWindows) {
  ViewDriver& w = this->W();
  w.PickInput(w.File("ties.txt", "a\tb\n"));
  w.Click(Control::InfoButton);
  ASSERT_TRUE(w.IsShown(Window::Report));
  ASSERT_TRUE(w.IsShown(Window::Info));
  for (Window companion : {Window::Info, Window::Report}) {
    w.PressIn(companion, Key::Escape);
    EXPECT_FALSE(w.IsShown(companion));
  }
  w.Focus(Control::FirstColumnList);
  EXPECT_FALSE(w.EndsTheProgram([&] { w.Press(Key::Escape); }));
  EXPECT_TRUE(w.IsShown(Window::Main));
}

// No caption is cut off; the boxes show the tooltip colour, but for the
// disabled own separator, which looks disabled.
TYPED_TEST_P(ViewTest, CaptionsShowWholeAndBoxesTheTooltipColour) {
  ViewDriver& w = this->W();
  w.Click(Control::OneModeChoice);  // the direction shows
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
  EXPECT_FALSE(w.IsEnabled(Control::OtherSeparatorBox));
}

// Picking the input derives the output's name and puts the Report window
// below the main window, as the user sees their frames.
TYPED_TEST_P(ViewTest, PickingTheInputDerivesTheOutputAndPutsTheReportBelow) {
  ViewDriver& w = this->W();
  // A current folder without texts, where the open dialog does not start.
  rowlink::test::TempDir elsewhere;
  const rowlink::test::ScopedCurrentDirectory in(elsewhere.Path());
  const std::string input = w.File("ties.txt", "from\tto\tweight\nann\tbob\t3\n");
  w.Click(Control::OutputFileButton);  // cancelled: changes nothing
  EXPECT_EQ(w.Text(Control::OutputPathBox), "");
  DialogRecorder::QueueFileAnswer(w.PathOf("chosen.net"));
  w.Click(Control::OutputFileButton);
  EXPECT_FALSE(w.IsShown(Window::Report));
  w.PickInput(input);
  EXPECT_EQ(w.Text(Control::InputPathBox), input);
  EXPECT_EQ(w.Text(Control::OutputPathBox), w.PathOf("ties.net"));
  EXPECT_EQ(w.Text(Control::PreviewBox), "from___to___weight");
  ASSERT_TRUE(w.IsShown(Window::Report));
  const ScreenRect main = w.Frame(Window::Main);
  const ScreenRect report = w.Frame(Window::Report);
  ASSERT_LE(main.Bottom() + report.Height, w.WorkArea().Bottom()) << "no room below";
  EXPECT_EQ(report.Left, view_suite::LeftBelow(main, report.Width, w.WorkArea()));
  EXPECT_EQ(report.Top, main.Bottom());
  EXPECT_EQ(w.ReportLines(), (Lines{"Output file selected: " + w.PathOf("chosen.net"),
                                    "Input file selected: " + input,
                                    "Output file selected: " + w.PathOf("ties.net")}));
  // Before an input is chosen the dialogs open in the user's documents;
  // afterwards the open dialog opens in the input's folder, and the save
  // dialog proposes the output's name in its folder.
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (Lines{"", "", ""}));
  w.Click(Control::OutputFileButton);
  w.Click(Control::InputFileButton);
  const std::string folder = input.substr(0, input.size() - std::string("ties.txt").size());
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (Lines{folder + "ties.net", folder}));
  // The open dialog's file type chosen last is chosen at its next opening.
  DialogRecorder::TakeDialogFilters();
  DialogRecorder::QueueFileAnswer(input, 2);
  w.Click(Control::InputFileButton);
  w.Click(Control::InputFileButton);
  EXPECT_EQ(DialogRecorder::TakeDialogFilters(), (std::vector<int>{0, 2}));
}

// Where the main window opens, the Report window shows directly below it,
// whole; wherever the user then moves the main window, a pick puts the
// Report window inside the work area and over no part of the main window:
// below it, shortened where the room below is short, beside it, or above.
TYPED_TEST_P(ViewTest, TheReportWindowFindsItsPlaceWhereverTheMainWindowIs) {
  using view_suite::Inside;
  using view_suite::Overlap;
  using view_suite::Shown;
  ViewDriver& w = this->W();
  const ScreenRect area = w.WorkArea();
  const int described = w.Scaled(kReportForm, kReportForm.ClientHeight);
  const std::string input = w.File("ties.txt", "a\tb\n");
  w.PickInput(input);
  ScreenRect main = w.Frame(Window::Main);
  ScreenRect report = w.Frame(Window::Report);
  ASSERT_LE(main.Height + report.Height, area.Height) << "a work area too low for both";
  EXPECT_TRUE(Inside(main, area)) << Shown(main);
  EXPECT_EQ(Shown(report), Shown({view_suite::LeftBelow(main, report.Width, area), main.Bottom(),
                                  report.Width, report.Height}));
  EXPECT_EQ(w.ClientArea(Window::Report).Height, described);
  const ScreenRect whole = report;
  // Whether the Report window fits beside the main window, which it then
  // takes before a shortened place below.
  auto fits_beside = [&] {
    return main.Right() + whole.Width <= area.Right() || main.Left - whole.Width >= area.Left;
  };

  const struct {
    const char* name;
    int top;  // where the user moved the main window
  } places[] = {
      {"room below for half of it", area.Bottom() - main.Height - whole.Height / 2},
      {"at the bottom", area.Bottom() - main.Height},
      {"at the top", area.Top},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    w.MoveBy(Window::Main, 0, place.top - w.Frame(Window::Main).Top);
    w.PickInput(input);
    main = w.Frame(Window::Main);
    report = w.Frame(Window::Report);
    ASSERT_EQ(main.Top, place.top);
    EXPECT_TRUE(Inside(report, area)) << Shown(report);
    EXPECT_FALSE(Overlap(report, main)) << Shown(report) << " over " << Shown(main);
    if (place.top == area.Top) {
      EXPECT_EQ(Shown(report), Shown({view_suite::LeftBelow(main, whole.Width, area), main.Bottom(),
                                      whole.Width, whole.Height}));
      EXPECT_EQ(w.ClientArea(Window::Report).Height, described);
    } else if (place.top < area.Bottom() - main.Height && !fits_beside()) {
      // Shortened below: its top at the main window's bottom, its bottom at
      // the work area's, its log as high as the room lets it be.
      EXPECT_EQ(report.Top, main.Bottom());
      EXPECT_EQ(report.Bottom(), area.Bottom());
      EXPECT_EQ(w.ClientArea(Window::Report).Height, described - (whole.Height - report.Height));
    }
  }
}

// A file dragged from the file manager and dropped anywhere on the main
// window, a box or a label, becomes the input as if picked with Input
// File; of several files the first. A box takes nothing of it as text.
TYPED_TEST_P(ViewTest, AFileDroppedOnTheMainWindowBecomesTheInput) {
  ViewDriver& w = this->W();
  const std::string ties = w.File("M\xc3\xbcller ties.txt", "from\tto\nann\tbob\n");
  const std::string other = w.File("other.txt", "x\ty\n");
  const struct {
    const char* name;
    std::vector<std::string> files;
    Control onto;
  } drops[] = {
      {"two files onto the output box", {other, ties}, Control::OutputPathBox},
      {"a file onto a label", {ties}, Control::SeparatorLabel},
      {"a file onto a column list", {other}, Control::FirstColumnList},
      {"a file onto the input box", {ties}, Control::InputPathBox},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.name);
    ASSERT_TRUE(w.DropFiles(drop.files, drop.onto));
    const std::string& input = drop.files.front();
    const std::string output = input.substr(0, input.size() - 4) + ".net";
    EXPECT_EQ(w.Text(Control::InputPathBox), input);
    EXPECT_EQ(w.Text(Control::OutputPathBox), output);
    EXPECT_TRUE(w.IsShown(Window::Report));
    EXPECT_EQ(view_suite::Tail(w.ReportLines(), 2),
              (Lines{"Input file selected: " + input, "Output file selected: " + output}));
  }
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"from", "to"}));
  EXPECT_EQ(w.Text(Control::PreviewBox), "from___to");
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

TYPED_TEST_P(ViewTest, TheSeparatorListAndTheOwnSeparator) {
  ViewDriver& w = this->W();
  w.Retype(Control::InputPathBox, w.File("in.txt", "a:b|c\n"));
  w.Choose(Control::SeparatorList, kOtherSeparatorIndex);
  EXPECT_TRUE(w.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"a", "b|c"}));
  // Its text reloads the columns.
  w.Retype(Control::OtherSeparatorBox, "|");
  EXPECT_EQ(w.Text(Control::OtherSeparatorBox), "|");
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"a:b", "c"}));
  w.Choose(Control::SeparatorList, 1);
  EXPECT_FALSE(w.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.Text(Control::OtherSeparatorBox), "|");
  EXPECT_EQ(w.MainLogic().CurrentSeparator(), kNamedSeparators[1].Bytes);

  // Typing into the list leaves no entry selected: the separator is a tab.
  w.Choose(Control::SeparatorList, kOtherSeparatorIndex);
  w.TypeAtEnd(Control::SeparatorList, "x");
  EXPECT_EQ(w.Selected(Control::SeparatorList), -1);
  EXPECT_EQ(w.Text(Control::SeparatorList), std::string(kOtherSeparatorEntry) + "x");
  EXPECT_FALSE(w.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.MainLogic().CurrentSeparator(), "\t");
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

// "Read as:" and "trim blanks" come after the loops in the tab order and
// start with the text reading, untrimmed; each change reloads the lists as
// the run would read the file.
TYPED_TEST_P(ViewTest, TheReadingAndTrimmingReloadTheColumnLists) {
  ViewDriver& w = this->W();
  const std::vector<Control> chain = view_suite::TabChain(w);
  const auto loops = std::find(chain.begin(), chain.end(), Control::AllowLoopsCheck);
  ASSERT_GE(std::distance(loops, chain.end()), 3);
  EXPECT_EQ(view_suite::Names(std::vector<Control>(loops, loops + 3)),
            (Lines{"loops", "ReadAs", "trim"}));
  EXPECT_EQ(w.Entries(Control::ReadAsList), (Lines{"plain text", "spreadsheet CSV"}));
  EXPECT_EQ(w.Text(Control::ReadAsList), "plain text");
  EXPECT_FALSE(w.IsChecked(Control::TrimCheck));

  w.Retype(Control::InputPathBox, w.File("in.csv", "\"Smith, John\", Ann\n"));
  w.Choose(Control::SeparatorList, 1);
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"Smith", " John", " Ann"}));
  w.Choose(Control::ReadAsList, 1);
  EXPECT_EQ(w.Text(Control::ReadAsList), "spreadsheet CSV");
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"Smith, John", " Ann"}));
  EXPECT_EQ(w.Text(Control::PreviewBox), "Smith, John___ Ann");
  w.Click(Control::TrimCheck);
  EXPECT_TRUE(w.IsChecked(Control::TrimCheck));
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"Smith, John", "Ann"}));
  const ConversionSettings settings = w.MainLogic().SettingsFromControls();
  EXPECT_EQ(settings.InputReading, InputReading::SpreadsheetCsv);
  EXPECT_TRUE(settings.TrimCells);
  w.Choose(Control::ReadAsList, 0);
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"Smith", "John", "Ann"}));
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

// "Duplicate ties:", "partition file", "plain header" and "drop loops"
// come after "trim blanks", last in the tab order, and start as a run
// without them goes: every tie kept, no partition file, the 2-mode header,
// loops kept. Choosing any of them leaves the preview and the lists alone.
TYPED_TEST_P(ViewTest, TheDuplicateTiesListAndThePartitionBoxStartAsARunWithoutThem) {
  ViewDriver& w = this->W();
  const std::vector<Control> chain = view_suite::TabChain(w);
  ASSERT_GE(chain.size(), 5u);
  EXPECT_EQ(view_suite::Names(std::vector<Control>(chain.end() - 5, chain.end())),
            (Lines{"trim", "Duplicates", "partition", "plainHeader", "dropLoops"}));
  EXPECT_EQ(w.Caption(Control::PlainHeaderCheck), "plain header");
  EXPECT_FALSE(w.IsChecked(Control::PlainHeaderCheck));
  EXPECT_FALSE(w.MainLogic().SettingsFromControls().PlainHeader);
  EXPECT_EQ(w.Caption(Control::DuplicatesLabel), "Duplicate ties:");
  EXPECT_EQ(w.Entries(Control::DuplicatesList),
            (Lines{"keep all", "merge: sum", "merge: mean", "merge: count", "merge: largest",
                   "merge: smallest", "merge: first"}));
  EXPECT_EQ(w.Text(Control::DuplicatesList), "keep all");
  EXPECT_EQ(w.Caption(Control::PartitionCheck), "partition file");
  EXPECT_FALSE(w.IsChecked(Control::PartitionCheck));
  ConversionSettings settings = w.MainLogic().SettingsFromControls();
  EXPECT_EQ(settings.DuplicateTies, DuplicateTies::KeepAll);
  EXPECT_FALSE(settings.WritePartition);

  w.PickInput(w.File("ties.txt", "a;b\nc;d\n"));
  const Lines columns = w.Entries(Control::FirstColumnList);
  const std::string preview = w.Text(Control::PreviewBox);
  ASSERT_EQ(preview, "a___b");
  w.Choose(Control::DuplicatesList, 5);
  EXPECT_EQ(w.Text(Control::DuplicatesList), "merge: smallest");
  w.Click(Control::PartitionCheck);
  EXPECT_TRUE(w.IsChecked(Control::PartitionCheck));
  w.Click(Control::PlainHeaderCheck);
  EXPECT_TRUE(w.IsChecked(Control::PlainHeaderCheck));
  EXPECT_EQ(w.Entries(Control::FirstColumnList), columns);
  EXPECT_EQ(w.Text(Control::PreviewBox), preview);
  settings = w.MainLogic().SettingsFromControls();
  EXPECT_EQ(settings.DuplicateTies, DuplicateTies::Min);
  EXPECT_TRUE(settings.WritePartition);
  EXPECT_TRUE(settings.PlainHeader);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

// "drop loops" starts unticked; ticked, it greys out "allow loops", which
// keeps its tick, and unticked it gives the box back.
TYPED_TEST_P(ViewTest, DropLoopsGreysOutAllowLoops) {
  ViewDriver& w = this->W();
  EXPECT_EQ(w.Caption(Control::DropLoopsCheck), "drop loops");
  EXPECT_FALSE(w.IsChecked(Control::DropLoopsCheck));
  EXPECT_TRUE(w.IsEnabled(Control::AllowLoopsCheck));
  EXPECT_FALSE(w.MainLogic().SettingsFromControls().DropLoops);
  w.Click(Control::DropLoopsCheck);
  EXPECT_TRUE(w.IsChecked(Control::DropLoopsCheck));
  EXPECT_FALSE(w.IsEnabled(Control::AllowLoopsCheck));
  EXPECT_TRUE(w.IsChecked(Control::AllowLoopsCheck));
  EXPECT_TRUE(w.MainLogic().SettingsFromControls().DropLoops);
  w.Click(Control::DropLoopsCheck);
  EXPECT_FALSE(w.IsChecked(Control::DropLoopsCheck));
  EXPECT_TRUE(w.IsEnabled(Control::AllowLoopsCheck));
  EXPECT_FALSE(w.MainLogic().SettingsFromControls().DropLoops);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{});
}

// A text typed into a column list is no column.
TYPED_TEST_P(ViewTest, TypingIntoAColumnListChoosesNoColumn) {
  ViewDriver& w = this->W();
  w.Retype(Control::InputPathBox, w.File("in.txt", "a;b\n"));
  w.Choose(Control::SeparatorList, view_suite::kSemicolon);
  ASSERT_EQ(w.Entries(Control::FirstColumnList), (Lines{"a", "b"}));
  w.Choose(Control::FirstColumnList, 1);
  EXPECT_EQ(w.MainLogic().SettingsFromControls().FirstColumn, 2);
  w.TypeAtEnd(Control::FirstColumnList, "7");
  EXPECT_EQ(w.Selected(Control::FirstColumnList), -1);
  EXPECT_EQ(w.Text(Control::FirstColumnList), "b7");
  EXPECT_EQ(w.MainLogic().SettingsFromControls().FirstColumn, 0);
}

// The arrows step within the box's range; typing keeps what reads as a
// number, and leaving the box brings it into range.
TYPED_TEST_P(ViewTest, TheLinesToIgnoreBoxKeepsWhatIsTypedAndStepsWithinItsRange) {
  ViewDriver& w = this->W();
  const MainControlDesign& box = DesignOf(Control::SkipLinesBox);
  w.Focus(Control::SkipLinesBox);
  w.Press(Key::Down);
  EXPECT_EQ(w.Text(Control::SkipLinesBox), std::to_string(box.Lowest));
  for (int i = box.Lowest; i <= box.Highest + 1; ++i) w.Press(Key::Up);
  EXPECT_EQ(w.Text(Control::SkipLinesBox), std::to_string(box.Highest));

  w.Retype(Control::SkipLinesBox, "25x");  // the letter is refused
  EXPECT_EQ(w.Text(Control::SkipLinesBox), "25");
  EXPECT_EQ(w.MainLogic().SettingsFromControls().SkipLines, 25);
  w.Focus(Control::CreateButton);
  EXPECT_EQ(w.Text(Control::SkipLinesBox), std::to_string(box.Highest));

  w.Retype(Control::SkipLinesBox, "-");
  w.Focus(Control::CreateButton);
  EXPECT_EQ(w.Text(Control::SkipLinesBox), "-");
  EXPECT_EQ(w.MainLogic().SettingsFromControls().SkipLines, 0);
}

}  // namespace rowlink::ui::testing
