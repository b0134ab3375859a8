// The main window, described as data (see form_design.h): where the user sets up a
// conversion and starts it. Places are pixels at 120 pixels per inch.
#pragma once

#include <array>
#include <string_view>

#include "engine/conversion_settings.h"
#include "engine/messages.h"
#include "engine/reading/separators.h"
#include "ui/form_design.h"

namespace rowlink::ui {

// clang-format off
// The main window's controls, in the order in which they lie on the window
// (the lowest first), as their rows stand below; each with the name its
// row gives it, which tests and tools find it by.
enum class Control {
  Info1Frame,            // "GroupBox3"
  Info2Frame,            // "GroupBox4"
  ModeFrame,             // "GroupBox1"
  DirectionFrame,        // "GroupBox2"
  InputFileButton,       // "Button2"
  InputPathBox,          // "SourceFileName"
  OutputFileButton,      // "Button3"
  OutputPathBox,         // "DestinationFileName"
  SeparatorLabel,        // "Label1"
  SeparatorList,         // "Seperator"
  OtherSeparatorLabel,   // "Label4"
  OtherSeparatorBox,     // "other"
  PreviewLabel,          // "Label2"
  PreviewBox,            // "preview"
  FirstColumnLabel,      // "Label5"
  FirstColumnList,       // "ComboBox1"
  SecondColumnLabel,     // "Label7"
  SecondColumnList,      // "ComboBox2"
  ValueColumnLabel,      // "Label8"
  ValueColumnList,       // "ComboBox3"
  Prefix1Label,          // "Label11"
  Info1Label,            // "Label13"
  Suffix1Label,          // "Label12"
  Prefix1Box,            // "Pre1"
  Info1ColumnList,       // "ComboBox4"
  Suffix1Box,            // "Suff1"
  Prefix2Label,          // "Label14"
  Info2Label,            // "Label17"
  Suffix2Label,          // "Label16"
  Prefix2Box,            // "Pre2"
  Info2ColumnList,       // "ComboBox5"
  Suffix2Box,            // "Suff2"
  SkipLinesLabelTop,     // "Label3"
  SkipLinesLabelBottom,  // "Label6"
  SkipLinesBox,          // "Ignore"
  OneModeChoice,         // "RadioButton1"
  TwoModeChoice,         // "RadioButton2"
  DirectedChoice,        // "RadioButton3"
  UndirectedChoice,      // "RadioButton4"
  AllowEmptyCellsCheck,  // "empty"
  AllowLoopsCheck,       // "loops"
  InfoButton,            // "Button5"
  CreateButton,          // "Button1"
  ExitButton,            // "Button4"
  ReadAsLabel,
  ReadAsList,            // "ReadAs"
  TrimCheck,             // "trim"
  DuplicatesLabel,
  DuplicatesList,        // "Duplicates"
  PartitionCheck,        // "partition"
  PlainHeaderCheck,      // "plainHeader"
  DropLoopsCheck,        // "dropLoops"
  StatusBar,             // "StatusBar1"
  ProgressBar,           // "ProgressBar1"
};
// clang-format on
inline constexpr int kControlCount = static_cast<int>(Control::ProgressBar) + 1;

inline constexpr std::string_view kMainCaption = "Rowlink: Create Kelvo Files from Text Files";

inline constexpr FormDesign kMainForm{.Name = "Form1",
                                      .Caption = kMainCaption,
                                      .DesignDpi = 120,
                                      .FontPixels = 14,
                                      .ClientWidth = 960,
                                      .ClientHeight = 313};

// The separator list's last entry, behind the named separators: the text
// typed into the box beside it.
inline constexpr std::string_view kOtherSeparatorEntry = "other";
inline constexpr auto kSeparatorEntries = [] {
  std::array<std::string_view, std::size(kNamedSeparators) + 1> entries{};
  for (size_t i = 0; i < std::size(kNamedSeparators); ++i) entries[i] = kNamedSeparators[i].Name;
  entries.back() = kOtherSeparatorEntry;
  return entries;
}();
inline constexpr int kOtherSeparatorIndex = static_cast<int>(std::size(kNamedSeparators));

// The ways of reading the input that the "Read as:" list offers, in its
// order; the first is the one the window starts with.
struct NamedReading {
  std::string_view Name;
  rowlink::InputReading Reading;
};
inline constexpr NamedReading kNamedReadings[] = {
    {"plain text", rowlink::InputReading::Text},
    {"spreadsheet CSV", rowlink::InputReading::SpreadsheetCsv},
};
inline constexpr auto kReadAsEntries = [] {
  std::array<std::string_view, std::size(kNamedReadings)> entries{};
  for (size_t i = 0; i < std::size(kNamedReadings); ++i) entries[i] = kNamedReadings[i].Name;
  return entries;
}();
static_assert(kNamedReadings[0].Reading == rowlink::InputReading::Text);
// The entry that picking a spreadsheet's file chooses.
inline constexpr int kSpreadsheetReadingIndex = 1;
static_assert(kNamedReadings[kSpreadsheetReadingIndex].Reading ==
              rowlink::InputReading::SpreadsheetCsv);

// What the "Duplicate ties:" list does with ties that join the same
// vertices as an earlier one, in its order; the first, which the window
// starts with, keeps one tie line per input line.
struct NamedMerging {
  std::string_view Name;
  rowlink::DuplicateTies Ties;
};
inline constexpr NamedMerging kNamedMergings[] = {
    {"keep all", rowlink::DuplicateTies::KeepAll},
    {"merge: sum", rowlink::DuplicateTies::Sum},
    {"merge: mean", rowlink::DuplicateTies::Mean},
    {"merge: count", rowlink::DuplicateTies::Count},
    {"merge: largest", rowlink::DuplicateTies::Max},
    {"merge: smallest", rowlink::DuplicateTies::Min},
    {"merge: first", rowlink::DuplicateTies::First},
};
inline constexpr auto kDuplicatesEntries = [] {
  std::array<std::string_view, std::size(kNamedMergings)> entries{};
  for (size_t i = 0; i < std::size(kNamedMergings); ++i) entries[i] = kNamedMergings[i].Name;
  return entries;
}();
static_assert(kNamedMergings[0].Ties == rowlink::DuplicateTies::KeepAll);

// The entries that the column lists put before the columns of the input's
// first line: the line values' list offers no value and the value 1, the
// other line informations' lists none.
inline constexpr std::string_view kIgnoreEntry = "<ignore>";
inline constexpr std::string_view kConstantOneEntry = "1";
// Before an input is chosen, the line values' list offers the value 1 only.
inline constexpr std::string_view kValueEntriesAtStart[] = {kConstantOneEntry};

using MainControlDesign = ControlDesign<Control>;

// clang-format off
inline constexpr auto kMainControls = [] {
  using enum ControlKind;
  return std::to_array<MainControlDesign>({
      {.Control = Control::Info1Frame, .Kind = Frame, .Name = "GroupBox3",
       .Place = {512, 128, 218, 60}},
      {.Control = Control::Info2Frame, .Kind = Frame, .Name = "GroupBox4",
       .Place = {738, 128, 218, 60}},
      {.Control = Control::ModeFrame, .Kind = Frame, .Name = "GroupBox1",
       .Place = {169, 198, 147, 56}},
      {.Control = Control::DirectionFrame, .Kind = Frame, .Name = "GroupBox2",
       .Place = {335, 197, 168, 55}},
      {.Control = Control::InputFileButton, .Kind = PushButton, .Name = "Button2",
       .Caption = "Input File", .Place = {10, 10, 80, 24}, .TabPosition = 2},
      {.Control = Control::InputPathBox, .Kind = Edit, .Name = "SourceFileName",
       .Place = {98, 10, 858, 24}, .TabPosition = 3},
      {.Control = Control::OutputFileButton, .Kind = PushButton, .Name = "Button3",
       .Caption = "Output File", .Place = {10, 49, 80, 25}, .TabPosition = 5},
      {.Control = Control::OutputPathBox, .Kind = Edit, .Name = "DestinationFileName",
       .Place = {98, 49, 858, 24}, .TabPosition = 4},
      {.Control = Control::SeparatorLabel, .Kind = Label, .Name = "Label1", .Caption = "Separator:",
       .Place = {21, 95, 120, 16}},
      {.Control = Control::SeparatorList, .Kind = List, .Name = "Seperator",
       .Place = {98, 89, 100, 24},
       .TabPosition = 11, .Start = {.Entries = kSeparatorEntries, .Selected = 0}},
      {.Control = Control::OtherSeparatorLabel, .Kind = Label, .Name = "Label4",
       .Caption = "other:", .Place = {208, 95, 120, 16}},
      // Enabled only while "other" is the separator.
      {.Control = Control::OtherSeparatorBox, .Kind = Edit, .Name = "other",
       .Place = {246, 89, 70, 24}, .TabPosition = 12, .Start = {.Text = ":", .Enabled = false}},
      {.Control = Control::PreviewLabel, .Kind = Label, .Name = "Label2", .Caption = "Preview:",
       .Place = {336, 95, 120, 16}},
      {.Control = Control::PreviewBox, .Kind = ReadOnlyEdit, .Name = "preview",
       .Place = {394, 89, 562, 24}, .TabPosition = 13},
      {.Control = Control::FirstColumnLabel, .Kind = Label, .Name = "Label5",
       .Caption = "1st column:", .Place = {103, 139, 120, 16}},
      {.Control = Control::FirstColumnList, .Kind = List, .Name = "ComboBox1",
       .Place = {98, 158, 130, 24}, .TabPosition = 9},
      {.Control = Control::SecondColumnLabel, .Kind = Label, .Name = "Label7",
       .Caption = "2nd column:", .Place = {239, 139, 120, 16}},
      {.Control = Control::SecondColumnList, .Kind = List, .Name = "ComboBox2",
       .Place = {236, 158, 130, 24}, .TabPosition = 10},
      {.Control = Control::ValueColumnLabel, .Kind = Label, .Name = "Label8",
       .Caption = "Line values:", .Place = {377, 139, 120, 16}},
      {.Control = Control::ValueColumnList, .Kind = List, .Name = "ComboBox3",
       .Place = {374, 158, 129, 24}, .TabPosition = 18,
       .Start = {.Entries = kValueEntriesAtStart, .Selected = 0}},
      {.Control = Control::Prefix1Label, .Kind = Label, .Name = "Label11", .Caption = "Prefix",
       .Place = {522, 138, 120, 16}},
      {.Control = Control::Info1Label, .Kind = Label, .Name = "Label13",
       .Caption = "Other line infos 1:", .Place = {561, 138, 120, 16}},
      {.Control = Control::Suffix1Label, .Kind = Label, .Name = "Label12", .Caption = "Suffix",
       .Place = {689, 138, 120, 16}},
      {.Control = Control::Prefix1Box, .Kind = Edit, .Name = "Pre1", .Place = {522, 158, 31, 24},
       .TabPosition = 21},
      {.Control = Control::Info1ColumnList, .Kind = List, .Name = "ComboBox4",
       .Place = {561, 158, 123, 24}, .TabPosition = 19},
      {.Control = Control::Suffix1Box, .Kind = Edit, .Name = "Suff1", .Place = {689, 158, 31, 24},
       .TabPosition = 22},
      {.Control = Control::Prefix2Label, .Kind = Label, .Name = "Label14", .Caption = "Prefix",
       .Place = {748, 138, 120, 16}},
      {.Control = Control::Info2Label, .Kind = Label, .Name = "Label17",
       .Caption = "Other line infos 2:", .Place = {787, 138, 120, 16}},
      {.Control = Control::Suffix2Label, .Kind = Label, .Name = "Label16", .Caption = "Suffix",
       .Place = {915, 138, 120, 16}},
      {.Control = Control::Prefix2Box, .Kind = Edit, .Name = "Pre2", .Place = {748, 158, 31, 24},
       .TabPosition = 23},
      {.Control = Control::Info2ColumnList, .Kind = List, .Name = "ComboBox5",
       .Place = {788, 158, 119, 24}, .TabPosition = 20},
      {.Control = Control::Suffix2Box, .Kind = Edit, .Name = "Suff2", .Place = {916, 158, 30, 24},
       .TabPosition = 24},
      {.Control = Control::SkipLinesLabelTop, .Kind = Label, .Name = "Label3",
       .Caption = "Line(s) from", .Place = {12, 209, 120, 16}},
      {.Control = Control::SkipLinesLabelBottom, .Kind = Label, .Name = "Label6",
       .Caption = "top to ignore", .Place = {12, 229, 120, 16}},
      // The lines at the top to skip; a typed number outside the range is
      // brought into it when the box loses the focus.
      {.Control = Control::SkipLinesBox, .Kind = NumberBox, .Name = "Ignore",
       .Place = {98, 214, 51, 26},
       .TabPosition = 8, .Start = {.Text = "0"}, .Lowest = 0, .Highest = 10},
      {.Control = Control::OneModeChoice, .Kind = RadioButton, .Name = "RadioButton1",
       .Caption = "1-mode network", .Place = {179, 208, 129, 21}, .TabPosition = 14,
       .Group = "ModeGroup"},
      {.Control = Control::TwoModeChoice, .Kind = RadioButton, .Name = "RadioButton2",
       .Caption = "2-mode network", .Place = {179, 229, 129, 21}, .TabPosition = 15,
       .Start = {.Checked = true}, .Group = "ModeGroup"},
      // Shown in both modes: the pair decides *Edges or *Arcs in a 2-mode
      // network too.
      {.Control = Control::DirectedChoice, .Kind = RadioButton, .Name = "RadioButton3",
       .Caption = "directed (*Arcs)", .Place = {345, 207, 129, 21}, .TabPosition = 16,
       .Group = "DirectionGroup"},
      {.Control = Control::UndirectedChoice, .Kind = RadioButton, .Name = "RadioButton4",
       .Caption = "undirected (*Edges)", .Place = {345, 228, 139, 21}, .TabPosition = 17,
       .Start = {.Checked = true}, .Group = "DirectionGroup"},
      {.Control = Control::AllowEmptyCellsCheck, .Kind = CheckBox, .Name = "empty",
       .Caption = "allow empty cells", .Place = {512, 207, 129, 21}, .TabPosition = 25},
      {.Control = Control::AllowLoopsCheck, .Kind = CheckBox, .Name = "loops",
       .Caption = "allow loops",
       .Place = {512, 229, 129, 21}, .TabPosition = 26, .Start = {.Checked = true}},
      {.Control = Control::InfoButton, .Kind = PushButton, .Name = "Button5", .Caption = "Info",
       .Place = {660, 212, 69, 30}, .TabPosition = 7},
      {.Control = Control::CreateButton, .Kind = PushButton, .Name = "Button1",
       .Caption = "Create Kelvo File", .Place = {738, 212, 110, 30}, .TabPosition = 1,
       .Default = true},
      {.Control = Control::ExitButton, .Kind = PushButton, .Name = "Button4", .Caption = "Exit",
       .Place = {857, 212, 99, 30}, .TabPosition = 6},
      // The row below the buttons and choices above: how the input is read, then
      // what becomes of duplicate ties, whether the partition file is
      // written beside the network, whether a 2-mode network's header is
      // plain and whether loops are left out. "Duplicate ties:" lines up
      // with the preview box above it, its list with the frame and the
      // check boxes, "partition file" with the Info button and "drop loops"
      // with the Exit button; "plain header" stands between them, within
      // the buttons' row above.
      {.Control = Control::ReadAsLabel, .Kind = Label, .Name = "ReadAsLabel", .Caption = "Read as:",
       .Place = {21, 268, 120, 16}},
      {.Control = Control::ReadAsList, .Kind = ChoiceList, .Name = "ReadAs",
       .Place = {98, 262, 150, 24}, .TabPosition = 27,
       .Start = {.Entries = kReadAsEntries, .Selected = 0}},
      {.Control = Control::TrimCheck, .Kind = CheckBox, .Name = "trim", .Caption = "trim blanks",
       .Place = {262, 263, 110, 21}, .TabPosition = 28},
      {.Control = Control::DuplicatesLabel, .Kind = Label, .Name = "DuplicatesLabel",
       .Caption = "Duplicate ties:", .Place = {394, 268, 120, 16}},
      {.Control = Control::DuplicatesList, .Kind = ChoiceList, .Name = "Duplicates",
       .Place = {512, 262, 136, 24}, .TabPosition = 29,
       .Start = {.Entries = kDuplicatesEntries, .Selected = 0}},
      {.Control = Control::PartitionCheck, .Kind = CheckBox, .Name = "partition",
       .Caption = "partition file", .Place = {660, 263, 92, 21}, .TabPosition = 30},
      // General readers of network files refuse the 2-mode header
      // "*Vertices n n1"; the partition file then keeps the modes.
      {.Control = Control::PlainHeaderCheck, .Kind = CheckBox, .Name = "plainHeader",
       .Caption = "plain header", .Place = {756, 263, 97, 21}, .TabPosition = 31},
      // Leaves loops out whatever "allow loops" says, which is disabled
      // while this is checked.
      {.Control = Control::DropLoopsCheck, .Kind = CheckBox, .Name = "dropLoops",
       .Caption = "drop loops", .Place = {857, 263, 99, 21}, .TabPosition = 32},
      {.Control = Control::StatusBar, .Kind = StatusBar, .Name = "StatusBar1",
       .Place = {0, 294, 960, 19}, .Start = {.Text = messages::kStatusReady}},
      {.Control = Control::ProgressBar, .Kind = ProgressBar, .Name = "ProgressBar1",
       .Place = {161, 292, 800, 21}, .Start = {.Position = 0}, .Lowest = 0, .Highest = 100},
  });
}();
// clang-format on
static_assert(std::size(kMainControls) == kControlCount);
static_assert(InControlOrder<Control>(kMainControls));
static_assert(TabPositionsRunFromOne<Control>(kMainControls));
static_assert(AtMostOneDefault<Control>(kMainControls));
static_assert(ChoiceListsStartChosen<Control>(kMainControls));

// The row of `control`.
constexpr const MainControlDesign& DesignOf(Control control) {
  return kMainControls[static_cast<size_t>(control)];
}

// The name that tests and tools find the control by, for instance
// "ComboBox1" (Control::FirstColumnList).
constexpr std::string_view ControlName(Control control) { return DesignOf(control).Name; }

}  // namespace rowlink::ui
