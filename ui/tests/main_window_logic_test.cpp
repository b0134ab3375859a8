// The window logic's handlers, on fake views: what each control gives a
// run, what picking files does, the column chooser, and whole runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "ui/tests/fake_views.h"
#include "ui/window_text.h"

namespace rowlink::ui {
namespace {

using testing::FakeWindows;
using Lines = std::vector<std::string>;

Lines Split(const std::string& text, char separator) {
  Lines parts{""};
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string MergingName(DuplicateTies ties) {
  switch (ties) {
    case DuplicateTies::KeepAll:
      return "keep";
    case DuplicateTies::Sum:
      return "sum";
    case DuplicateTies::Mean:
      return "mean";
    case DuplicateTies::Count:
      return "count";
    case DuplicateTies::Max:
      return "max";
    case DuplicateTies::Min:
      return "min";
    case DuplicateTies::First:
      return "first";
  }
  return "?";
}

// The settings in one line, so that a table row can state all of them.
// Duplicate ties kept and no partition file, as at start, say nothing.
std::string Describe(const ConversionSettings& s) {
  const std::string value = s.ValueKind == ValueKind::NoValue ? "none"
                            : s.ValueKind == ValueKind::ConstantOne
                                ? "one"
                                : "column " + std::to_string(s.ValueColumn);
  return "sep=[" + s.Separator + "] columns=" + std::to_string(s.FirstColumn) + "," +
         std::to_string(s.SecondColumn) + " value=" + value +
         " info=" + std::to_string(s.Info1Column) + "[" + s.Info1Prefix + "|" + s.Info1Suffix +
         "]," + std::to_string(s.Info2Column) + "[" + s.Info2Prefix + "|" + s.Info2Suffix +
         "] skip=" + std::to_string(s.SkipLines) + (s.TwoMode ? " 2-mode" : " 1-mode") +
         (s.Undirected ? " edges" : " arcs") + " empty=" + std::to_string(s.AllowEmptyCells) +
         " loops=" + std::to_string(s.AllowLoops) + (s.DropLoops ? " drop-loops" : "") +
         (s.InputReading == InputReading::SpreadsheetCsv ? " csv" : "") +
         (s.TrimCells ? " trim" : "") +
         (s.DuplicateTies != DuplicateTies::KeepAll ? " merge=" + MergingName(s.DuplicateTies)
                                                    : "") +
         (s.WritePartition ? " partition" : "") + (s.PlainHeader ? " plain" : "");
}

std::vector<std::string> Prefixed(std::vector<std::string> head, const Lines& fields) {
  head.insert(head.end(), fields.begin(), fields.end());
  return head;
}

// Every control in the state that the window's description gives it, and
// the focus on the control that Tab starts at.
TEST(MainWindowLogicTest, StartsInTheDescribedStates) {
  FakeWindows w;
  for (const MainControlDesign& design : kMainControls) {
    SCOPED_TRACE(design.Name);
    const testing::FakeControl& control = w.main.At(design.Control);
    const StartState& start = design.Start;
    EXPECT_EQ(control.enabled, start.Enabled);
    EXPECT_EQ(control.checked, start.Checked);
    EXPECT_EQ(control.entries, Lines(start.Entries.begin(), start.Entries.end()));
    EXPECT_EQ(control.selected, start.Selected);
    const std::string selected_text =
        start.Selected >= 0 ? std::string(start.Entries[static_cast<size_t>(start.Selected)]) : "";
    EXPECT_EQ(control.text,
              design.Kind == ControlKind::List || design.Kind == ControlKind::ChoiceList
                  ? selected_text
                  : std::string(start.Text));
    if (design.TabPosition == 1) {
      EXPECT_EQ(w.main.focus, design.Control);
    }
  }
  EXPECT_EQ(w.main.progress, DesignOf(Control::ProgressBar).Start.Position);
  // Every control shows, the direction in the 2-mode network at start too.
  for (const MainControlDesign& design : kMainControls) {
    EXPECT_TRUE(w.main.At(design.Control).visible) << design.Name;
  }

  // What users know the window's start by.
  EXPECT_EQ(w.main.At(Control::SeparatorList).entries,
            (Lines{"tab", "comma", "semicolon", "blank", "other"}));
  EXPECT_EQ(w.main.Text(Control::OtherSeparatorBox), ":");
  EXPECT_EQ(w.main.Text(Control::StatusBar), "Ready");
  EXPECT_EQ(Describe(w.main_logic.SettingsFromControls()),
            "sep=[\t] columns=0,0 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 loops=1");
  EXPECT_TRUE(w.main_logic.SettingsFromControls().Interactive);
}

// The list offers the named separators and then "other", whose text the
// box beside it holds; a text typed into the list means a tab.
TEST(MainWindowLogicTest, EachSeparatorEntryGivesItsSeparator) {
  FakeWindows w;
  w.main.Type(Control::OtherSeparatorBox, " | ");
  for (size_t i = 0; i < std::size(kNamedSeparators); ++i) {
    SCOPED_TRACE(kNamedSeparators[i].Name);
    EXPECT_EQ(w.main.At(Control::SeparatorList).entries.at(i), kNamedSeparators[i].Name);
    w.ChooseSeparator(static_cast<int>(i));
    EXPECT_EQ(w.main_logic.CurrentSeparator(), kNamedSeparators[i].Bytes);
    EXPECT_FALSE(w.main.IsEnabled(Control::OtherSeparatorBox));
  }
  w.ChooseSeparator(kOtherSeparatorIndex);
  EXPECT_EQ(w.main.At(Control::SeparatorList).entries.back(), "other");
  EXPECT_TRUE(w.main.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.main_logic.CurrentSeparator(), "|");
  // A typed text that reads as an entry chooses it; any other means a tab.
  const std::pair<const char*, const char*> typed[] = {
      {"semicolon", ";"}, {" Comma ", ","}, {"TAB", "\t"}, {"blank", " "},
      {"other", "|"},     {"semi", "\t"},   {"", "\t"},    {"comma;", "\t"},
  };
  for (const auto& [text, separator] : typed) {
    SCOPED_TRACE(text);
    w.main.Type(Control::SeparatorList, text);
    w.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
    EXPECT_EQ(w.main_logic.CurrentSeparator(), separator);
    EXPECT_EQ(w.main.IsEnabled(Control::OtherSeparatorBox), std::string_view(separator) == "|");
  }
}

TEST(MainWindowLogicTest, PickingTheInputDerivesTheOutputAndShowsTheReport) {
  const std::pair<const char*, const char*> cases[] = {
      {"ties.txt", "ties.net"}, {"ties.text", "ties..net"}, {"ties", ".net"}};
  // A current folder without texts, where the open dialog does not start.
  rowlink::test::TempDir elsewhere;
  const rowlink::test::ScopedCurrentDirectory in(elsewhere.Path());
  for (const auto& [name, output] : cases) {
    SCOPED_TRACE(name);
    FakeWindows w;
    const std::string input = w.File(name, "from\tto\tweight\nann\tbob\t3\n");
    w.main_logic.Handle(&MainWindowLogic::OnOutputFilePressed);  // cancelled: changes nothing
    EXPECT_EQ(w.main.Text(Control::OutputPathBox), "");
    w.main.file_answers.push_back(w.PathOf("chosen.net"));
    w.main_logic.Handle(&MainWindowLogic::OnOutputFilePressed);
    EXPECT_EQ(w.report.shown, 0);
    w.PickInput(input);

    const std::string derived = input.substr(0, input.size() - std::string(name).size()) + output;
    EXPECT_EQ(w.main.Text(Control::InputPathBox), input);
    EXPECT_EQ(w.main.Text(Control::OutputPathBox), derived);
    EXPECT_EQ(w.main.Text(Control::PreviewBox), "from___to___weight");
    EXPECT_EQ(w.report.shown, 1);
    EXPECT_EQ(w.report.lines,
              (Lines{"Output file selected: " + w.PathOf("chosen.net"),
                     "Input file selected: " + input, "Output file selected: " + derived}));
    // Before an input is chosen the dialogs open in the user's documents
    // (an empty start); afterwards the open dialog opens in the input's
    // folder, and the save dialog proposes the output in its folder.
    EXPECT_EQ(w.main.dialog_starts, (Lines{"", "", ""}));
    const std::string folder = input.substr(0, input.size() - std::string(name).size());
    w.main.file_answers.push_back(std::nullopt);
    w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
    EXPECT_EQ(w.main.dialog_starts.back(), folder);
    EXPECT_EQ(w.main.dialog_filters,
              (Lines{"Textdateien (*.txt)", "CSV and TSV (*.csv;*.tsv)", "All files (*.*)"}));
    EXPECT_EQ(w.main.dialog_ending, "");
    w.main_logic.Handle(&MainWindowLogic::OnOutputFilePressed);
    EXPECT_EQ(w.main.dialog_starts.back(), folder);
    EXPECT_EQ(w.main.dialog_names.back(), output);
    EXPECT_EQ(w.main.dialog_filters, (Lines{"Kelvo networks (*.net)"}));
    EXPECT_EQ(w.main.dialog_ending, "net");
  }
}

// The open dialog starts where the user's files are: before an input is
// chosen, in the current folder when it holds a text or CSV file (the Start
// menu's shortcut starts in the sample's folder), and keeps the file type
// chosen last; the save dialog proposes the output's name in its folder.
TEST(MainWindowLogicTest, TheDialogsStartWhereTheUsersFilesAre) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // in the current folder
    bool starts_there;
  };
  const Case cases[] = {
      {"the sample", {"clubs.txt"}, true},
      {"a CSV file of any case", {"TIES.CSV"}, true},
      {"other files only", {"clubs.net", "notes.doc"}, false},
      {"a folder named like a text", {"folder.txt/"}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    rowlink::test::TempDir current;
    for (const std::string& file : c.files) {
      if (file.ends_with('/')) {
        std::filesystem::create_directory(current.File(file.substr(0, file.size() - 1)));
      } else {
        rowlink::test::WriteBytes(current.File(file), "a;b\n");
      }
    }
    const rowlink::test::ScopedCurrentDirectory in(current.Path());
    w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
    const std::string here = (std::filesystem::path(current.Path()) / "").string();
    EXPECT_EQ(w.main.dialog_starts, Lines{c.starts_there ? here : ""});
  }

  FakeWindows w;
  rowlink::test::TempDir current;
  rowlink::test::WriteBytes(current.File("clubs.txt"), "a;b\n");
  const rowlink::test::ScopedCurrentDirectory in(current.Path());
  const std::string input = w.File("ties.csv", "a;b\n");
  const std::string folder = input.substr(0, input.size() - std::string("ties.csv").size());
  // The file type chosen with a pick stays chosen; a cancel changes nothing.
  w.main.file_answers = {input, std::nullopt};
  w.main.filter_answers = {1, 2};
  w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  EXPECT_EQ(w.main.dialog_filter_starts, (std::vector<int>{0, 1, 2}));
  // Once the input is chosen, its folder counts, not the current one.
  EXPECT_EQ(w.main.dialog_starts.back(), folder);

  // The save dialog: the output's folder and name, a name alone in the
  // input's folder, and no output at all.
  const std::pair<std::string, std::pair<std::string, std::string>> outputs[] = {
      {folder + "sub/net.net", {folder + "sub/", "net.net"}},
      {"  out.net ", {folder, "out.net"}},
      {"", {folder, ""}},
  };
  for (const auto& [output, proposed] : outputs) {
    SCOPED_TRACE(output);
    w.main.Type(Control::OutputPathBox, output);
    w.main_logic.Handle(&MainWindowLogic::OnOutputFilePressed);
    EXPECT_EQ(w.main.dialog_starts.back(), proposed.first);
    EXPECT_EQ(w.main.dialog_names.back(), proposed.second);
  }
}

TEST(ReportWindowLogicTest, TheReportWindowStartsAtItsFirstPlace) {
  FakeWindows w;
  // The fake screen has twice the layout's pixels.
  EXPECT_EQ(w.report.frame.Left, 2 * kReportFirstPlace.Left);
  EXPECT_EQ(w.report.frame.Top, 2 * kReportFirstPlace.Top);
  EXPECT_EQ(w.report.shown, 0);
}

TEST(MainWindowLogicTest, TheReportWindowSitsBelowTheMainWindowAndOnTheScreen) {
  struct Case {
    const char* name;
    ScreenRect main;
    int left, top;
  };
  // The report's frame is 800 x 230, the work area 1920 x 1040.
  const Case cases[] = {
      {"room below", {100, 50, 1000, 340}, 100, 390},
      {"main window low on the screen: beside it", {100, 700, 1000, 340}, 1100, 608},
      {"main window off to the right", {1500, 50, 1000, 340}, 1120, 390},
      {"main window off the top left", {-50, -30, 1000, 340}, 0, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.main.frame = c.main;
    w.PickInput(w.File("in.txt", "a\tb\n"));
    EXPECT_EQ(w.report.frame.Left, c.left);
    EXPECT_EQ(w.report.frame.Top, c.top);
  }
}

TEST(MainWindowLogicTest, ColumnListsFollowTheFirstLine) {
  struct Case {
    const char* name;
    std::string first_line;
    int separator;
    std::string other;
    std::string preview;
    Lines fields;
    int second;  // the selected entry of the second column's list
  };
  const Case cases[] = {
      {"tab", "from\tto\tweight", 0, "", "from___to___weight", {"from", "to", "weight"}, 1},
      {"empty field", "a,,b", 1, "", "a______b", {"a", "", "b"}, 1},
      {"separator at the end", "a,b,", 1, "", "a___b", {"a", "b"}, 1},
      {"quotes go first", "\"x,y\",z", 1, "", "x___y___z", {"x", "y", "z"}, 1},
      {"own separator", "a::b", 4, "::", "a___b", {"a", "b"}, 1},
      {"blank own separator", "a;b", 4, " \t", "a;b", {"a;b"}, -1},
      {"one field", "alone", 2, "", "alone", {"alone"}, -1},
      {"empty first line", "", 1, "", "", {}, -1},
      {"UTF-8",
       "M\xc3\xbcller;\xc5\x81\xc3\xb3"
       "d\xc5\xba;\xe6\x9d\xb1\xe4\xba\xac",
       2,
       "",
       "M\xc3\xbcller___\xc5\x81\xc3\xb3"
       "d\xc5\xba___\xe6\x9d\xb1\xe4\xba\xac",
       {"M\xc3\xbcller",
        "\xc5\x81\xc3\xb3"
        "d\xc5\xba",
        "\xe6\x9d\xb1\xe4\xba\xac"},
       1},
      {"Windows-1252",
       "M\xfcller;\x80",
       2,
       "",
       "M\xc3\xbcller___\xe2\x82\xac",
       {"M\xc3\xbcller", "\xe2\x82\xac"},
       1},
      {"own separator in Windows-1252",
       "a\xa7"
       "b\xfc",
       4,
       "\xc2\xa7",
       "a___b\xc3\xbc",
       {"a", "b\xc3\xbc"},
       1},
      {"own separator in UTF-8",
       "a\xc2\xa7"
       "b",
       4,
       "\xc2\xa7",
       "a___b",
       {"a", "b"},
       1},
      // A UTF-8 byte-order mark is no part of the first line.
      {"byte-order mark", "\xef\xbb\xbfperson;club", 2, "", "person___club", {"person", "club"}, 1},
      {"byte-order mark alone", "\xef\xbb\xbf", 2, "", "", {}, -1},
      {"byte-order mark behind a quote",
       "\"\xef\xbb\xbf"
       "a\";b",
       2,
       "",
       "\xef\xbb\xbf"
       "a___b",
       {"\xef\xbb\xbf"
        "a",
        "b"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.main.Type(Control::InputPathBox, w.File("in.txt", c.first_line + "\nmore;lines\n"));
    w.ChooseSeparator(c.separator);
    if (c.separator == 4) {
      w.main.Type(Control::OtherSeparatorBox, c.other);
      w.main_logic.Handle(&MainWindowLogic::OnOtherSeparatorChanged);
    }
    EXPECT_EQ(w.main.messages, Lines{});
    EXPECT_EQ(w.main.Text(Control::PreviewBox), c.preview);
    EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, c.fields);
    EXPECT_EQ(w.main.At(Control::SecondColumnList).entries, c.fields);
    EXPECT_EQ(w.main.At(Control::ValueColumnList).entries, Prefixed({"<ignore>", "1"}, c.fields));
    EXPECT_EQ(w.main.At(Control::Info1ColumnList).entries, Prefixed({"<ignore>"}, c.fields));
    EXPECT_EQ(w.main.At(Control::Info2ColumnList).entries, Prefixed({"<ignore>"}, c.fields));
    EXPECT_EQ(w.main.SelectedIndex(Control::FirstColumnList), c.fields.empty() ? -1 : 0);
    EXPECT_EQ(w.main.SelectedIndex(Control::SecondColumnList), c.second);
    if (c.second < 0) {
      EXPECT_EQ(w.main.Text(Control::SecondColumnList), "");
    }
    for (Control list :
         {Control::ValueColumnList, Control::Info1ColumnList, Control::Info2ColumnList}) {
      EXPECT_EQ(w.main.Text(list), "<ignore>");
    }
  }
}

TEST(MainWindowLogicTest, ColumnListErrorsKeepTheLists) {
  FakeWindows w;
  w.ChooseSeparator(2);
  w.PickInput(w.File("in.txt", "a;b\n"));
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, (Lines{"a", "b"}));
  EXPECT_EQ(w.report.lines.size(), 2u);

  w.PickInput(w.File("empty.txt", ""));  // the handler goes on after the message
  EXPECT_EQ(w.main.messages, Lines{"Error: The input file is empty!"});
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, (Lines{"a", "b"}));
  EXPECT_EQ(w.report.lines.size(), 4u);

  for (const std::string& path : {w.PathOf("missing.txt"), w.PathOf("")}) {
    SCOPED_TRACE(path);
    w.main.messages.clear();
    w.main.Type(Control::InputPathBox, path);
    w.ChooseSeparator(1);
    EXPECT_EQ(w.main.messages, Lines{"Error: The input file does not exist!"});
  }
  // Every change of the own separator tries again, while it is enabled.
  w.ChooseSeparator(4);
  w.main.messages.clear();
  for (const char* typed : {"a", "ab"}) {
    w.main.Type(Control::OtherSeparatorBox, typed);
    w.main_logic.Handle(&MainWindowLogic::OnOtherSeparatorChanged);
  }
  EXPECT_EQ(w.main.messages.size(), 2u);
  w.ChooseSeparator(1);
  w.main.messages.clear();
  w.main_logic.Handle(&MainWindowLogic::OnOtherSeparatorChanged);
  EXPECT_EQ(w.main.messages, Lines{});
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, (Lines{"a", "b"}));
  EXPECT_EQ(w.main.Text(Control::PreviewBox), "a___b");

  // Blanks around a typed path are trimmed.
  w.main.Type(Control::InputPathBox, "  " + w.PathOf("in.txt") + " ");
  w.ChooseSeparator(2);
  EXPECT_EQ(w.main.messages, Lines{});
  // Before there is an input, a separator is no error: the lists and the
  // preview go back to their start quietly, also for the own separator.
  for (const char* typed : {"", "  "}) {
    SCOPED_TRACE(typed);
    w.ChooseSeparator(2);
    w.PickInput(w.File("in.txt", "a;b\n"));
    w.main.messages.clear();
    w.main.Type(Control::InputPathBox, typed);
    w.ChooseSeparator(1);
    w.ChooseSeparator(4);
    w.main.Type(Control::OtherSeparatorBox, "x");
    w.main_logic.Handle(&MainWindowLogic::OnOtherSeparatorChanged);
    EXPECT_EQ(w.main.messages, Lines{});
    EXPECT_EQ(w.main.Text(Control::PreviewBox), "");
    EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, Lines{});
    EXPECT_EQ(w.main.At(Control::ValueColumnList).entries, Lines{"1"});
    EXPECT_EQ(w.main.Text(Control::ValueColumnList), "1");
  }
}

TEST(MainWindowLogicTest, AnErrorInAHandlerIsShownAndStopsIt) {
  FakeWindows w;
  const std::string input = w.File("ties.txt", "a;b\n");
  InjectFileFault(FileOperation::Open, 1, 5);  // the first line cannot be read
  w.PickInput(input);
  ClearFileFaults();
  // The message, then what the system says and the file, on lines below.
  EXPECT_EQ(w.main.messages, Lines{FileError("", 5).what() + ("\n" + SystemErrorDescription(5)) +
                                   "\nFile: " + input});
  EXPECT_EQ(w.main.Text(Control::InputPathBox), input);
  EXPECT_EQ(w.main.Text(Control::OutputPathBox), w.PathOf("ties.net"));
  EXPECT_EQ(w.report.shown, 0);
  EXPECT_EQ(w.report.lines, Lines{});

  // Running out of memory is said in words, not by the library's name for it.
  w.main.messages.clear();
  w.main.dialogs_run_out_of_memory = true;
  w.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  EXPECT_EQ(w.main.messages, Lines{"Out of memory"});
  EXPECT_EQ(w.main.Text(Control::InputPathBox), input);
}

TEST(MainWindowLogicTest, SeparatorAndModeHandlers) {
  FakeWindows w;
  w.main.Type(Control::InputPathBox, w.File("in.txt", "a;b\n"));
  w.ChooseSeparator(4);
  EXPECT_TRUE(w.main.IsEnabled(Control::OtherSeparatorBox));
  w.ChooseSeparator(1);
  EXPECT_FALSE(w.main.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.main.Text(Control::OtherSeparatorBox), ":");
  EXPECT_EQ(w.main_logic.CurrentSeparator(), ",");
  // Typing into the list deselects its entry: the separator is a tab.
  w.ChooseSeparator(4);
  w.main.Type(Control::SeparatorList, "x");
  w.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
  EXPECT_FALSE(w.main.IsEnabled(Control::OtherSeparatorBox));
  EXPECT_EQ(w.main_logic.CurrentSeparator(), "\t");

  // The direction pair shows and decides in both modes.
  w.main.Check(Control::OneModeChoice);
  w.main_logic.Handle(&MainWindowLogic::OnOneModeChosen);
  w.main.Check(Control::DirectedChoice);
  w.main.Check(Control::TwoModeChoice);
  w.main_logic.Handle(&MainWindowLogic::OnTwoModeChosen);
  for (Control pair : {Control::DirectedChoice, Control::UndirectedChoice}) {
    EXPECT_TRUE(w.main.At(pair).visible) << ControlName(pair);
    EXPECT_TRUE(w.main.IsEnabled(pair)) << ControlName(pair);
  }
  EXPECT_TRUE(w.main_logic.SettingsFromControls().TwoMode);
  EXPECT_FALSE(w.main_logic.SettingsFromControls().Undirected);
  w.main.Check(Control::UndirectedChoice);
  EXPECT_TRUE(w.main_logic.SettingsFromControls().Undirected);
}

TEST(MainWindowLogicTest, SettingsFromTheControls) {
  const std::string loaded =
      "sep=[;] columns=1,2 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 loops=1";
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string s = loaded;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* name;
    std::function<void(FakeWindows&)> change;
    std::string settings;
  };
  const Case cases[] = {
      {"after loading", [](FakeWindows&) {}, loaded},
      {"constant value", [](FakeWindows& w) { w.main.Choose(Control::ValueColumnList, 1); },
       replaced("value=none", "value=one")},
      {"value column", [](FakeWindows& w) { w.main.Choose(Control::ValueColumnList, 3); },
       replaced("value=none", "value=column 2")},
      {"info columns",
       [](FakeWindows& w) {
         w.main.Choose(Control::Info1ColumnList, 2);
         w.main.Type(Control::Prefix1Box, " <");
         w.main.Type(Control::Suffix1Box, "> ");
         w.main.Choose(Control::Info2ColumnList, 1);
         w.main.Type(Control::Suffix2Box, ";");
       },
       replaced("info=0[|],0[|]", "info=2[ <|> ],1[|;]")},
      {"typed column", [](FakeWindows& w) { w.main.Type(Control::FirstColumnList, "z"); },
       replaced("columns=1,2", "columns=0,2")},
      // A typed text that reads as an entry, but for case and blanks around
      // it, chooses that entry.
      {"typed entries",
       [](FakeWindows& w) {
         w.main.Type(Control::FirstColumnList, " C ");
         w.main.Type(Control::SecondColumnList, "a");
         w.main.Type(Control::ValueColumnList, "B");
         w.main.Type(Control::Info1ColumnList, "<IGNORE>");
         w.main.Type(Control::Info2ColumnList, "c");
       },
       replaced("columns=1,2 value=none info=0[|],0[|]",
                "columns=3,1 value=column 2 info=0[|],3[|]")},
      {"typed constant value", [](FakeWindows& w) { w.main.Type(Control::ValueColumnList, " 1"); },
       replaced("value=none", "value=one")},
      {"typed text that is no entry",
       [](FakeWindows& w) { w.main.Type(Control::ValueColumnList, "bb"); }, loaded},
      {"options",
       [](FakeWindows& w) {
         w.main.Type(Control::SkipLinesBox, "3");
         w.main.Check(Control::OneModeChoice);
         w.main.Check(Control::DirectedChoice);
         w.main.Toggle(Control::AllowEmptyCellsCheck);
         w.main.Toggle(Control::AllowLoopsCheck);
       },
       "sep=[;] columns=1,2 value=none info=0[|],0[|] skip=3 1-mode arcs empty=1 loops=0"},
      {"spreadsheet CSV, trimmed",
       [](FakeWindows& w) {
         w.main.Choose(Control::ReadAsList, 1);
         w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
         w.main.Toggle(Control::TrimCheck);
         w.main_logic.Handle(&MainWindowLogic::OnTrimClicked);
       },
       loaded + " csv trim"},
      {"merged duplicates and a partition file",
       [](FakeWindows& w) {
         w.main.Choose(Control::DuplicatesList, 4);
         w.main.Toggle(Control::PartitionCheck);
       },
       loaded + " merge=max partition"},
      {"merged by mean", [](FakeWindows& w) { w.main.Choose(Control::DuplicatesList, 2); },
       loaded + " merge=mean"},
      {"loops dropped",
       [](FakeWindows& w) {
         w.main.Toggle(Control::DropLoopsCheck);
         w.main_logic.Handle(&MainWindowLogic::OnDropLoopsClicked);
       },
       loaded + " drop-loops"},
      {"a plain header", [](FakeWindows& w) { w.main.Toggle(Control::PlainHeaderCheck); },
       loaded + " plain"},
      // The whole line is then one field, so the second column has no entry.
      {"blank own separator",
       [](FakeWindows& w) {
         w.ChooseSeparator(4);
         w.main.Type(Control::OtherSeparatorBox, "  ");
         w.main_logic.Handle(&MainWindowLogic::OnOtherSeparatorChanged);
       },
       replaced("sep=[;] columns=1,2", "sep=[] columns=1,0")},
      // Typed in an 8-bit file, prefixes are written in its code page.
      {"prefix for a Windows-1252 file",
       [](FakeWindows& w) {
         w.main.Type(Control::InputPathBox, w.File("in.txt", "\xfc;b;c\n"));
         w.ChooseSeparator(2);
         w.main.Type(Control::Prefix1Box, "\xc3\xa4");
       },
       replaced("[|]", "[\xe4|]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.main.Type(Control::InputPathBox, w.File("in.txt", "a;b;c\n"));
    w.ChooseSeparator(2);
    c.change(w);
    EXPECT_EQ(Describe(w.main_logic.SettingsFromControls()), c.settings);
  }
}

// Each entry of "Duplicate ties:" gives its way with duplicate ties, and
// "partition file" the partition file, with any of them; neither touches
// the preview, the column lists or the Report.
TEST(MainWindowLogicTest, EachDuplicateTiesEntryGivesItsMerging) {
  const struct {
    const char* entry;
    DuplicateTies ties;
  } cases[] = {
      {"keep all", DuplicateTies::KeepAll},    {"merge: sum", DuplicateTies::Sum},
      {"merge: mean", DuplicateTies::Mean},
      {"merge: count", DuplicateTies::Count},  {"merge: largest", DuplicateTies::Max},
      {"merge: smallest", DuplicateTies::Min}, {"merge: first", DuplicateTies::First},
  };
  FakeWindows start;
  ASSERT_EQ(start.main.At(Control::DuplicatesList).entries.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (bool partition : {false, true}) {
      SCOPED_TRACE(std::string(cases[i].entry) + (partition ? ", partition file" : ""));
      FakeWindows w;
      w.PickInput(w.File("in.txt", "a;b;c\n"));
      w.ChooseSeparator(2);
      const testing::FakeControl lists_before = w.main.At(Control::FirstColumnList);
      const std::string preview = w.main.Text(Control::PreviewBox);
      const Lines report = w.report.lines;
      w.main.Choose(Control::DuplicatesList, static_cast<int>(i));
      if (partition) w.main.Toggle(Control::PartitionCheck);
      EXPECT_EQ(w.main.Text(Control::DuplicatesList), cases[i].entry);
      const ConversionSettings s = w.main_logic.SettingsFromControls();
      EXPECT_EQ(s.DuplicateTies, cases[i].ties);
      EXPECT_EQ(s.WritePartition, partition);
      // The other settings stay as picking the file made them.
      ConversionSettings others = s;
      others.DuplicateTies = DuplicateTies::KeepAll;
      others.WritePartition = false;
      EXPECT_EQ(Describe(others),
                "sep=[;] columns=1,2 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 "
                "loops=1");
      EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, lists_before.entries);
      EXPECT_EQ(w.main.Text(Control::PreviewBox), preview);
      EXPECT_EQ(w.report.lines, report);
    }
  }
}

// "drop loops" greys out "allow loops", whose state then says nothing: the
// run leaves the loops out either way. Unticked, the box is back as it was.
TEST(MainWindowLogicTest, DropLoopsDisablesAllowLoops) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "loops allowed" : "loops not allowed");
    FakeWindows w;
    w.PickInput(w.File("in.txt", "a;b;c\n"));
    EXPECT_TRUE(w.main.IsEnabled(Control::AllowLoopsCheck));
    if (!allow) w.main.Toggle(Control::AllowLoopsCheck);
    w.main.Toggle(Control::DropLoopsCheck);
    w.main_logic.Handle(&MainWindowLogic::OnDropLoopsClicked);
    EXPECT_FALSE(w.main.IsEnabled(Control::AllowLoopsCheck));
    EXPECT_EQ(w.main.IsChecked(Control::AllowLoopsCheck), allow);
    ConversionSettings s = w.main_logic.SettingsFromControls();
    EXPECT_TRUE(s.DropLoops);
    EXPECT_EQ(s.AllowLoops, allow);
    w.main.Toggle(Control::DropLoopsCheck);
    w.main_logic.Handle(&MainWindowLogic::OnDropLoopsClicked);
    EXPECT_TRUE(w.main.IsEnabled(Control::AllowLoopsCheck));
    EXPECT_EQ(w.main.IsChecked(Control::AllowLoopsCheck), allow);
    s = w.main_logic.SettingsFromControls();
    EXPECT_FALSE(s.DropLoops);
    EXPECT_EQ(s.AllowLoops, allow);
  }
}

// Picking a file whose first line does not hold the separator chosen, but
// one of tab, comma and semicolon alone, chooses that one and says so; the
// user's own choice afterwards stands.
TEST(MainWindowLogicTest, PickingAFileChoosesTheSeparatorItsFirstLineUses) {
  struct Case {
    const char* name;
    std::string first_line;
    int chosen_before;  // the separator entry chosen before the pick
    int chosen_after;   // and after it
    Lines reported;     // the Report's lines about it
  };
  const Case cases[] = {
      {"semicolons, tab chosen",
       "person;club;hours",
       0,
       2,
       {"Separator chosen: semicolon, which the first line of the input file uses"}},
      {"commas, tab chosen",
       "a,b",
       0,
       1,
       {"Separator chosen: comma, which the first line of the input file uses"}},
      {"tabs, semicolon chosen",
       "a\tb",
       2,
       0,
       {"Separator chosen: tab, which the first line of the input file uses"}},
      {"semicolons, own separator chosen",
       "a;b",
       4,
       2,
       {"Separator chosen: semicolon, which the first line of the input file uses"}},
      {"the chosen one occurs", "a;b,c", 2, 2, {}},
      {"the chosen own one occurs", "a|b;c", 4, 4, {}},
      {"two of them occur", "a;b,c", 0, 0, {}},
      {"none of them occurs", "a b", 0, 0, {}},
      {"a blank alone is not chosen", "a b", 2, 2, {}},
      // The choice reads the line without its quotes; the quoted cell then
      // holds the separator chosen, which chooses the spreadsheet CSV reading.
      {"in quotes",
       "\"a;b\"",
       0,
       2,
       {"Separator chosen: semicolon, which the first line of the input file uses",
        "Reading chosen: spreadsheet CSV, as a quoted cell of the input file's first line holds "
        "the separator, a doubled quote or a line break"}},
      {"an empty file", "", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.ChooseSeparator(c.chosen_before);
    if (c.chosen_before == kOtherSeparatorIndex) w.main.Type(Control::OtherSeparatorBox, "|");
    const std::string input = w.File("in.txt", c.first_line.empty() ? "" : c.first_line + "\nx\n");
    w.PickInput(input);
    EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), c.chosen_after);
    EXPECT_EQ(w.main.IsEnabled(Control::OtherSeparatorBox), c.chosen_after == kOtherSeparatorIndex);
    Lines expected{"Input file selected: " + input, "Output file selected: " + w.PathOf("in.net")};
    expected.insert(expected.end(), c.reported.begin(), c.reported.end());
    EXPECT_EQ(w.report.lines, expected);
  }
  // The lists follow the separator chosen; a choice afterwards stands, and
  // so does it when the same file is picked again and holds that one.
  FakeWindows w;
  const std::string input = w.File("clubs.txt", "person;club;hours\nann;chess;3\n");
  w.PickInput(input);
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, (Lines{"person", "club", "hours"}));
  w.ChooseSeparator(1);
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, (Lines{"person;club;hours"}));
  EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), 1);
}

// The preview and the lists show the first record's cells as the run reads
// them: by the chosen reading, trimmed when asked. In the spreadsheet CSV
// reading a sep= line chooses the separator shown, and a record that breaks
// the quoting rule is shown as the run would stop at it.
TEST(MainWindowLogicTest, TheColumnListsFollowTheChosenReading) {
  const std::string sep_line = "Info: The first line of the input file sets the separator: ";
  struct Case {
    const char* name;
    std::string input;
    int separator;  // the entry chosen before the reading
    bool csv, trim;
    Lines fields;         // of the first column's list
    std::string message;  // of a box, or ""
    int separator_after;  // the separator entry selected afterwards
    std::string other;    // the box beside "other" afterwards
    Lines report;         // the Report's lines
  };
  const Case cases[] = {
      {"text: the quotes go, the comma splits",
       "\"Smith, John\",Ann\n",
       1,
       false,
       false,
       {"Smith", " John", "Ann"},
       "",
       1,
       ":",
       {}},
      {"CSV: a quoted cell keeps the comma",
       "\"Smith, John\",Ann\n",
       1,
       true,
       false,
       {"Smith, John", "Ann"},
       "",
       1,
       ":",
       {}},
      {"CSV: a doubled quote is one, and names lose theirs",
       "\"say \"\"hi\"\"\";b\n",
       2,
       true,
       false,
       {"say 'hi'", "b"},
       "",
       2,
       ":",
       {}},
      {"CSV: a line break inside quotes",
       "\"a\nb\";c\nd;e\n",
       2,
       true,
       false,
       {"a b", "c"},
       "",
       2,
       ":",
       {}},
      {"text, trimmed", " a \t, b ,c\n", 1, false, true, {"a", "b", "c"}, "", 1, ":", {}},
      {"text, not trimmed", " a , b\n", 1, false, false, {" a ", " b"}, "", 1, ":", {}},
      {"CSV, trimmed: quotes keep their blanks",
       " \" x \" , y \n",
       1,
       true,
       true,
       {" x ", "y"},
       "",
       1,
       ":",
       {}},
      {"CSV: sep= chooses a named separator",
       "sep=;\na;b\n",
       0,
       true,
       false,
       {"a", "b"},
       "",
       2,
       ":",
       {sep_line + ";"}},
      {"CSV: sep= chooses an own separator",
       "sep=|\na|b\n",
       1,
       true,
       false,
       {"a", "b"},
       "",
       kOtherSeparatorIndex,
       "|",
       {sep_line + "|"}},
      {"CSV: sep= of the separator chosen says nothing",
       "sep=;\na;b\n",
       2,
       true,
       false,
       {"a", "b"},
       "",
       2,
       ":",
       {}},
      {"text: a sep= line is a line", "sep=;\na;b\n", 0, false, false, {"sep=;"}, "", 0, ":", {}},
      {"CSV: text behind a closing quote",
       "\"a\"b;c\n",
       2,
       true,
       false,
       {},
       "Error: A quoted cell is followed by other text! (it begins on line 1)",
       2,
       ":",
       {}},
      {"CSV: a quote left open", "x;y\n\"a;b\n", 2, true, false, {"x", "y"}, "", 2, ":", {}},
      {"CSV: a first record left open",
       "sep=;\n\"a;b\nc\n",
       2,
       true,
       false,
       {},
       "Error: A quoted cell is not closed! (it begins on line 2)",
       2,
       ":",
       {}},
      {"CSV: UTF-16 is shown as it is",
       std::string("\xff\xfe"
                   "a\0;\0\xfc\0\n\0",
                   10),
       2,
       true,
       false,
       {"a", "\xc3\xbc"},
       "",
       2,
       ":",
       {}},
      {"CSV: Windows-1252",
       "M\xfcller;b\n",
       2,
       true,
       false,
       {"M\xc3\xbcller", "b"},
       "",
       2,
       ":",
       {}},
      {"CSV: a separator holding a quote is refused",
       "a;b\n",
       kOtherSeparatorIndex,
       true,
       false,
       {},
       "Error: The spreadsheet CSV reading cannot use a separator that holds a double quote or "
       "a line break!",
       kOtherSeparatorIndex,
       "\"",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.main.Type(Control::InputPathBox, w.File("in.csv", c.input));
    if (c.separator == kOtherSeparatorIndex) w.main.Type(Control::OtherSeparatorBox, "\"");
    w.ChooseSeparator(c.separator);
    w.main.messages.clear();
    const Lines before = w.main.At(Control::FirstColumnList).entries;
    if (c.csv) {
      w.main.Choose(Control::ReadAsList, 1);
      w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
    }
    if (c.trim) {
      w.main.Toggle(Control::TrimCheck);
      w.main_logic.Handle(&MainWindowLogic::OnTrimClicked);
    }
    EXPECT_EQ(w.main.messages, c.message.empty() ? Lines{} : Lines{c.message});
    // A fault leaves the lists as they were.
    const Lines& fields = c.message.empty() ? c.fields : before;
    EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, fields);
    EXPECT_EQ(w.main.At(Control::ValueColumnList).entries, Prefixed({"<ignore>", "1"}, fields));
    if (c.message.empty()) {
      std::string preview;
      for (size_t n = 0; n < c.fields.size(); ++n) {
        preview += std::string(n > 0 ? "___" : "") + c.fields[n];
      }
      EXPECT_EQ(w.main.Text(Control::PreviewBox), preview);
    }
    EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), c.separator_after);
    EXPECT_EQ(w.main.Text(Control::OtherSeparatorBox), c.other);
    EXPECT_EQ(w.main.IsEnabled(Control::OtherSeparatorBox),
              c.separator_after == kOtherSeparatorIndex);
    EXPECT_EQ(w.report.lines, c.report);
    // What the lists show is what a run reads.
    const ConversionSettings settings = w.main_logic.SettingsFromControls();
    EXPECT_EQ(settings.InputReading, c.csv ? InputReading::SpreadsheetCsv : InputReading::Text);
    EXPECT_EQ(settings.TrimCells, c.trim);
  }
}

// Back and forth between the readings, the lists follow each time; a
// separator the user chooses against a sep= line goes back to the line's.
TEST(MainWindowLogicTest, ChangingTheReadingReloadsTheLists) {
  FakeWindows w;
  w.PickInput(w.File("in.csv", "sep=;\n\"Smith, John\";Ann\n"));
  EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, Lines{"sep=;"});
  for (int round = 0; round < 2; ++round) {
    w.main.Choose(Control::ReadAsList, 1);
    w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
    EXPECT_EQ(w.main.At(Control::SecondColumnList).entries, (Lines{"Smith, John", "Ann"}));
    EXPECT_EQ(w.main.SelectedIndex(Control::SecondColumnList), 1);
    // The text reading then splits the sep= line by the semicolon it chose.
    w.main.Choose(Control::ReadAsList, 0);
    w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
    EXPECT_EQ(w.main.At(Control::SecondColumnList).entries, Lines{"sep="});
  }
  EXPECT_EQ(w.report.lines.size(), 3u);  // the sep= line's said once
  EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), 2);
  w.main.Choose(Control::ReadAsList, 1);
  w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
  w.ChooseSeparator(1);
  EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), 2);
  EXPECT_EQ(w.report.lines.back(), "Info: The first line of the input file sets the separator: ;");
  EXPECT_EQ(w.main.messages, Lines{});
}

// Picking a file in the spreadsheet CSV reading chooses the separator that
// splits its first record as the run reads it: quoted separators do not
// count, and a sep= line is the run's choice already.
TEST(MainWindowLogicTest, PickingACsvFileChoosesTheSeparatorOfItsCells) {
  struct Case {
    const char* name;
    std::string input;
    bool csv;
    int chosen_after;
  };
  const Case cases[] = {
      {"text: both occur, the user decides", "\"Smith; John\",Ann\n", false, 0},
      {"CSV: the semicolon is quoted", "\"Smith; John\",Ann\n", true, 1},
      {"CSV: sep= line", "sep=;\na,b;c\n", true, 2},
      {"CSV: a quote left open", "\"a;b\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    if (c.csv) w.main.Choose(Control::ReadAsList, 1);
    w.PickInput(w.File("in.csv", c.input));
    EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), c.chosen_after);
  }
}

// ASCII `text` as UTF-16 behind its byte-order mark, as spreadsheets
// export "Unicode Text".
std::string Utf16(std::string_view text, bool little_end_first) {
  std::string bytes = little_end_first ? "\xff\xfe" : "\xfe\xff";
  for (char c : text) {
    bytes += little_end_first ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

// Picking a file that a spreadsheet wrote, which the text reading would
// read wrongly, chooses the spreadsheet CSV reading and says why in the
// Report, as the separator's choice does: a UTF-16 file, and a first
// record with a quoted cell that holds the separator, a doubled quote or a
// line break. Any other file, and a reading the user chose, stay as they
// are; the user's choice afterwards stands.
TEST(MainWindowLogicTest, PickingASpreadsheetsFileChoosesTheCsvReading) {
  const std::string utf16 =
      "Reading chosen: spreadsheet CSV, as the input file starts with a UTF-16 byte-order mark";
  const std::string quotes =
      "Reading chosen: spreadsheet CSV, as a quoted cell of the input file's first line holds the "
      "separator, a doubled quote or a line break";
  const std::string comma_found =
      "Separator chosen: comma, which the first line of the input file uses";
  struct Case {
    std::string name;
    std::string input;
    int separator_before;
    bool csv_before;
    bool csv_after;
    int separator_after;
    Lines report;       // behind the files selected
    Lines first_cells;  // the first column list's entries
  };
  const Case cases[] = {
      {"UTF-16 with tabs",
       Utf16("person\tclub\nann\tchess\n", true),
       0,
       false,
       true,
       0,
       {utf16},
       {"person", "club"}},
      {"UTF-16 with commas, tab chosen",
       Utf16("person,club\n", false),
       0,
       false,
       true,
       1,
       {utf16, comma_found},
       {"person", "club"}},
      {"a quoted separator",
       "\"Smith, John\",Ann\nb,c\n",
       1,
       false,
       true,
       1,
       {quotes},
       {"Smith, John", "Ann"}},
      {"a quoted separator, tab chosen",
       "\"Smith, John\",Ann\n",
       0,
       false,
       true,
       1,
       {comma_found, quotes},
       {"Smith, John", "Ann"}},
      {"a doubled quote", "\"say \"\"hi\"\"\";b\n", 2, false, true, 2, {quotes}, {"say 'hi'", "b"}},
      {"a quoted line break", "\"a\nb\";c\nd;e\n", 2, false, true, 2, {quotes}, {"a b", "c"}},
      {"quotes that hold nothing special", "\"a\";\"b\"\n", 2, false, false, 2, {}, {"a", "b"}},
      {"another cell's separator is no quoted one",
       "\"a\";b,c\n",
       2,
       false,
       false,
       2,
       {},
       {"a", "b,c"}},
      {"a UTF-8 byte-order mark",
       "\xef\xbb\xbf"
       "a;b\n",
       2,
       false,
       false,
       2,
       {},
       {"a", "b"}},
      {"a quote left open", "\"a;b\nc;d\n", 2, false, false, 2, {}, {"a", "b"}},
      {"the reading chosen already", "\"a;b\";c\n", 2, true, true, 2, {}, {"a;b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    w.ChooseSeparator(c.separator_before);
    if (c.csv_before) w.main.Choose(Control::ReadAsList, 1);
    const std::string input = w.File("in.txt", c.input);
    w.PickInput(input);
    EXPECT_EQ(w.main.SelectedIndex(Control::ReadAsList), c.csv_after ? 1 : 0);
    EXPECT_EQ(w.main_logic.SettingsFromControls().InputReading,
              c.csv_after ? InputReading::SpreadsheetCsv : InputReading::Text);
    EXPECT_EQ(w.main.SelectedIndex(Control::SeparatorList), c.separator_after);
    EXPECT_EQ(w.report.lines, Prefixed({"Input file selected: " + input,
                                        "Output file selected: " + w.PathOf("in.net")},
                                       c.report));
    EXPECT_EQ(w.main.At(Control::FirstColumnList).entries, c.first_cells);
    EXPECT_EQ(w.main.messages, Lines{});
  }
  // The user's choice afterwards stands, and the run reads as it says.
  FakeWindows w;
  w.PickInput(w.File("export.txt", Utf16("a\tb\n", true)));
  w.main.Choose(Control::ReadAsList, 0);
  w.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
  EXPECT_EQ(w.main_logic.SettingsFromControls().InputReading, InputReading::Text);
  EXPECT_EQ(w.report.lines.size(), 3u);
}

TEST(MainWindowLogicTest, TheLinesToIgnoreAreTheTypedNumberBroughtIntoRange) {
  const std::pair<std::string, std::pair<std::string, int>> cases[] = {
      {"3", {"3", 3}},   {"25", {"10", 10}},
      {"-3", {"0", 0}},  {"-", {"-", 0}},
      {"", {"", 0}},     {"2.5", {"2.5", 0}},
      {"+7", {"+7", 7}}, {"99999999999", {"99999999999", 0}},  // beyond the 32-bit range: no number
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed);
    FakeWindows w;
    w.main.Type(Control::SkipLinesBox, typed);
    w.main_logic.Handle(&MainWindowLogic::OnSkipLinesLeft);
    EXPECT_EQ(w.main.Text(Control::SkipLinesBox), expected.first);
    EXPECT_EQ(w.main_logic.SettingsFromControls().SkipLines, expected.second);
  }
  // Pressing the create button brings a typed 25 to 10 before the run reads it.
  FakeWindows w;
  w.main.Type(Control::SkipLinesBox, "25");
  w.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
  EXPECT_EQ(w.main.Text(Control::SkipLinesBox), "10");
  EXPECT_EQ(w.main.focus, Control::CreateButton);
}

TEST(MainWindowLogicTest, ExitEndsTheProgramAndInfoShowsOneWindow) {
  FakeWindows w;
  w.main_logic.Handle(&MainWindowLogic::OnInfoPressed);
  w.main_logic.Handle(&MainWindowLogic::OnInfoPressed);
  EXPECT_EQ(w.info.shows, (std::vector<bool>{true, false}));  // centred the first time only
  w.info_logic.OnGuideLinkClicked(w.info_logic.UserGuideAddress());
  EXPECT_EQ(w.info.opened, Lines{"file:///guide.html"});
  EXPECT_FALSE(w.main.quit);
  w.main_logic.Handle(&MainWindowLogic::OnExitPressed);
  EXPECT_TRUE(w.main.quit);
}

TEST(InfoWindowLogicTest, TheLinkLeadsToTheGuideBesideTheProgram) {
  const std::pair<std::pair<std::string_view, std::string>, std::string> cases[] = {
      {{"", "/opt/rowlink/bin"}, "file:///opt/rowlink/bin/user-guide.html"},
      {{"", "C:\\Program Files\\Rowlink"}, "file:///C:/Program Files/Rowlink/user-guide.html"},
      {{"https://example.org/guide", "/opt"}, "https://example.org/guide"},
  };
  for (const auto& [given, address] : cases) {
    EXPECT_EQ(InfoWindowLogic::UserGuideAddressFor(given.first, given.second), address);
  }
}

// An installed program (prefix/bin) keeps its guide in prefix/share/doc;
// a guide beside the program, as in the build folder, comes first.
TEST(InfoWindowLogicTest, AnInstalledProgramFindsTheGuideWhereItWasInstalled) {
  struct Case {
    std::vector<std::string> guides;  // where user guides exist, under the prefix
    std::string address;              // where the link leads, under the prefix
  };
  const Case cases[] = {
      {{"share/doc/rowlink/user-guide.html"}, "share/doc/rowlink/user-guide.html"},
      {{"share/doc/rowlink/user-guide.html", "bin/user-guide.html"}, "bin/user-guide.html"},
      {{}, "bin/user-guide.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    rowlink::test::TempDir prefix;
    std::filesystem::create_directories(prefix.Path() / "bin");
    for (const std::string& guide : c.guides) {
      std::filesystem::create_directories((prefix.Path() / guide).parent_path());
      std::ofstream(prefix.Path() / guide) << "<html></html>";
    }
    const std::string root = rowlink::test::PathText(prefix.Path());
    EXPECT_EQ(InfoWindowLogic::UserGuideAddressFor("", root + "/bin", "../share/doc/rowlink"),
              FileAddress(root + "/" + c.address));
  }
}

// The clubs example as a user sets it up: picked, semicolon, one line to
// skip, 2-mode, the hours as values.
void SetUpClubs(FakeWindows& w) {
  w.PickInput(w.File("clubs.txt", "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n"));
  w.ChooseSeparator(2);
  w.main.Type(Control::SkipLinesBox, "1");
  w.main.Choose(Control::ValueColumnList, 4);
}

TEST(MainWindowLogicTest, ARunThroughTheWindowWritesTheNetwork) {
  FakeWindows w;
  SetUpClubs(w);
  w.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.net")),
            "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n");
  const Lines tail(w.report.lines.end() - 10, w.report.lines.end());
  EXPECT_EQ(tail, (Lines{" ", "Creating 2-mode network...", "4 lines in the text file",
                         "4 vertices created. 1st mode: 2, 2nd mode: 2",
                         "Info: Readers that refuse the 2-mode header take a plain header "
                         "(*Vertices n alone); the partition file then keeps the modes.",
                         "Finished.", "Lines read: 4 (1 skipped at the top, 0 blank)",
                         "Ties written: 3 (0 merged into others)",
                         "Empty name cells written as unknown names: 0; loops kept: 0",
                         "Vertices: 4 (2 of the 1st mode, 2 of the 2nd mode)"}));
  EXPECT_EQ(w.main.messages, Lines{"Finished!"});
  EXPECT_EQ(w.main.Text(Control::StatusBar), "Ready");
  EXPECT_EQ(w.main.progress, 0);
  EXPECT_EQ(w.main.runs_started, 1);
  EXPECT_EQ(w.main.runs_ended, 1);
}

// A UTF-8 byte-order mark before the header: the lists, the preview and the
// network do without it, and the Report says that it was there.
TEST(MainWindowLogicTest, AByteOrderMarkIsNoPartOfTheFirstLine) {
  FakeWindows w;
  w.PickInput(w.File("clubs.txt",
                     "\xef\xbb\xbfperson;club;hours\nann;chess;3\nbob;chess;5\n"
                     "Ann;golf;2\n"));
  w.ChooseSeparator(2);
  EXPECT_EQ(w.main.Text(Control::PreviewBox), "person___club___hours");
  EXPECT_EQ(w.main.Text(Control::FirstColumnList), "person");
  w.main.Type(Control::SkipLinesBox, "1");
  w.main.Choose(Control::ValueColumnList, 4);
  w.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.net")),
            "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n");
  // Behind them: the vertices, the plain header's line, "Finished." and the
  // four lines of the account.
  const Lines tail(w.report.lines.end() - 9, w.report.lines.end() - 7);
  EXPECT_EQ(tail, (Lines{"4 lines in the text file",
                         "Info: The input file starts with a UTF-8 byte-order mark, which is not "
                         "read as text."}));
  EXPECT_EQ(w.main.messages, Lines{"Finished!"});
}

// A run that a file error ends closes as a stopped run closes, then shows
// the error; only when the network is already in place is there no
// "No .net file" line.
TEST(MainWindowLogicTest, ARunEndedByAFileErrorLooksEnded) {
  struct Case {
    const char* name;
    FileOperation operation;
    bool network_written;
  };
  const Case cases[] = {{"the output cannot be written", FileOperation::Write, false},
                        {"the move's flush fails", FileOperation::SyncFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows w;
    SetUpClubs(w);
    InjectFileFault(c.operation, 1, 5);
    w.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
    ClearFileFaults();
    ASSERT_EQ(w.main.messages.size(), 1u);
    EXPECT_TRUE(w.main.messages[0].starts_with(FileError("", 5).what() +
                                               ("\n" + SystemErrorDescription(5)) + "\nFile: "))
        << w.main.messages[0];
    EXPECT_EQ(w.main.Text(Control::StatusBar), "Ready");
    // The Report keeps the reason, a line each, marked as an error, before
    // the line that no network was written.
    const Lines message_lines = Split(w.main.messages[0], '\n');
    const size_t tail = message_lines.size() + (c.network_written ? 0 : 1);
    ASSERT_GE(w.report.lines.size(), tail);
    Lines expected = message_lines;
    expected[0] = "Error: " + expected[0];
    if (!c.network_written) expected.push_back("-> No .net file created!");
    EXPECT_EQ(Lines(w.report.lines.end() - static_cast<std::ptrdiff_t>(tail), w.report.lines.end()),
              expected);
    EXPECT_EQ(w.main.runs_ended, 1);
  }
}

}  // namespace
}  // namespace rowlink::ui
