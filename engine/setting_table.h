// Every setting that a user gives a run, as one table: the field of
// ConversionSettings that it fills, the named option that gives it on the
// command line (its name, the kind of its value, its range or words, its
// default and its help line), the positional parameter that gives it too,
// and the main window's control that it is read from. The command line
// (shell/named_options.h) reads the options, words their refusals and
// writes --help from it; the window (ui/setting_bindings.h) reads its
// controls into a run's settings by it; the tests hold the manual page and
// the user guide to it. A new setting is one more row here (see the
// README's "Adding a setting: the walk").
//
// The table is for the program's two faces: the engine's own files never
// include it, as a run takes its ConversionSettings however they were made.
// It names each control by the name its row in ui/main_form.h gives it,
// which the window finds it by (and checks at compile time), so that this
// header needs nothing of the window's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/conversion_settings.h"
#include "engine/reading/line_splitter.h"
#include "engine/reading/separators.h"

namespace rowlink {

// What follows an option's name.
enum class OptionKind {
  Flag,    // nothing: --two-mode
  Number,  // a whole number within the option's range: --first=N
  Choice,  // one of the option's words: --separator=comma
  Text,    // any text, as it is, blanks included: --prefix1=TEXT
  Path,    // a file's path: --input=PATH
};

// An option's value as it was read: the number of a Number option, the text
// of the others (which views the parameters it came from).
struct OptionValue {
  int32_t Number = 0;
  std::string_view Text;
};

// The field of ConversionSettings that a row fills: one of its members, of
// one of the types that settings have. Two rows that fill one field give
// one setting, and exclude each other on a command line.
struct SettingField {
  std::string ConversionSettings::*Text = nullptr;
  int32_t ConversionSettings::*Number = nullptr;
  bool ConversionSettings::*Flag = nullptr;
  rowlink::InputReading ConversionSettings::*Way = nullptr;
  rowlink::DuplicateTies ConversionSettings::*Ties = nullptr;
  rowlink::UnlistedNames ConversionSettings::*Unlisted = nullptr;
  std::vector<int32_t> ConversionSettings::*Columns = nullptr;

  constexpr SettingField() = default;  // none: only for an array's empty places
  constexpr SettingField(std::string ConversionSettings::*field) : Text(field) {}
  constexpr SettingField(int32_t ConversionSettings::*field) : Number(field) {}
  constexpr SettingField(bool ConversionSettings::*field) : Flag(field) {}
  constexpr SettingField(rowlink::InputReading ConversionSettings::*field) : Way(field) {}
  constexpr SettingField(rowlink::DuplicateTies ConversionSettings::*field) : Ties(field) {}
  constexpr SettingField(rowlink::UnlistedNames ConversionSettings::*field) : Unlisted(field) {}
  constexpr SettingField(std::vector<int32_t> ConversionSettings::*field) : Columns(field) {}
  friend constexpr bool operator==(const SettingField&, const SettingField&) = default;
};

// How the window reads a setting from its control.
enum class ControlReading {
  None,         // the window does not give the setting
  TypedPath,    // an edit box's text, as the file layer takes a path
  TypedText,    // an edit box's text, written in the encoding of the input's first line
  Separator,    // the separator that the list and the box beside "other" choose,
                // written like a typed text
  Column,       // a list's selected entry counted from 1: a column; 0 for none
  InfoColumn,   // a list's selected entry, 0 for none: entry 0 is "<ignore>"
  Value,        // the line values' list: no value, the value 1, or a column
                // (sets ValueKind too)
  WholeNumber,  // a number box's text as a whole number; 0 when it is none
  Checked,      // whether a check box or a choice is checked
  Entry,        // the way that a list of fixed choices chooses, of the field's type
};

// The main window's control that gives a setting: its name in the window's
// description (ui/main_form.h), and how its state is read.
struct WindowControl {
  std::string_view Name{};
  ControlReading Reading = ControlReading::None;
};

// One row of the table.
struct SettingRow {
  SettingField Field;
  // The option's name, behind the "--"; empty for a setting that only the
  // window gives.
  std::string_view Name{};
  OptionKind Kind = OptionKind::Flag;
  // The positional parameter (1 to 9) that gives the setting too, or 0. An
  // option for it is refused beside the nine.
  int Position = 0;
  // Number options: the range of the value.
  int32_t Lowest = 0;
  int32_t Highest = 0;
  // Choice options: the words, in the order that --help lists them.
  std::span<const std::string_view> Choices = {};
  // Text options: an empty value is one (an empty prefix is). Otherwise an
  // empty value is a missing one.
  bool MayBeEmpty = false;
  // A run by name without this option is refused.
  bool Needed = false;
  // The option may be given several times, each value added to the
  // field's list (a Number option that fills a list of columns).
  bool Repeatable = false;
  // What a run by name is given without the option, written as on the
  // command line; a flag with a default (of any text: "") is on by default.
  std::optional<std::string_view> Default = std::nullopt;
  // Puts a value that passed the checks above into the settings: into Field
  // (and, for the tie value, ValueKind; for --loops, DropLoops) and nowhere
  // else.
  void (*Apply)(ConversionSettings& settings, const OptionValue& value) = nullptr;
  // --help's description, without the default, which --help adds.
  std::string_view Help = {};
  // What the option gives beside the nine positional parameters, as --help
  // names it ("the info columns"); rows of one topic stand together. Empty
  // for an option that gives one of the nine's settings.
  std::string_view Topic = {};
  // The main window's control, or none.
  WindowControl Window = {};
};

// The words of --separator, in the window's order.
inline constexpr auto kSeparatorWords = [] {
  std::array<std::string_view, std::size(kNamedSeparators)> words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = kNamedSeparators[i].Name;
  return words;
}();

// The words of --loops, in the order that --help lists them.
inline constexpr std::string_view kLoopWords[] = {"keep", "drop", "stop"};

// The words of --merge, each with the way it names.
inline constexpr std::pair<std::string_view, DuplicateTies> kMergeWayNames[] = {
    {"sum", DuplicateTies::Sum}, {"mean", DuplicateTies::Mean}, {"count", DuplicateTies::Count},
    {"max", DuplicateTies::Max}, {"min", DuplicateTies::Min}, {"first", DuplicateTies::First},
};
inline constexpr auto kMergeWords = [] {
  std::array<std::string_view, std::size(kMergeWayNames)> words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = kMergeWayNames[i].first;
  return words;
}();

// The words of --unlisted, each with the way it names.
inline constexpr std::pair<std::string_view, UnlistedNames> kUnlistedWayNames[] = {
    {"add", UnlistedNames::Add}, {"drop", UnlistedNames::Drop}, {"stop", UnlistedNames::Stop},
};
inline constexpr auto kUnlistedWords = [] {
  std::array<std::string_view, std::size(kUnlistedWayNames)> words{};
  for (size_t i = 0; i < words.size(); ++i) words[i] = kUnlistedWayNames[i].first;
  return words;
}();
constexpr UnlistedNames UnlistedNamed(std::string_view word) {
  for (const auto& [name, way] : kUnlistedWayNames) {
    if (name == word) return way;
  }
  return UnlistedNames::Add;
}

// The way that `word`, one of kMergeWords, names.
constexpr DuplicateTies DuplicateTiesNamed(std::string_view word) {
  for (const auto& [name, way] : kMergeWayNames) {
    if (name == word) return way;
  }
  return DuplicateTies::KeepAll;
}

// Puts the tie value of the sixth parameter or of --value into `settings`:
// 0 the constant 1, n > 0 column n, n < 0 none.
constexpr void SetTieValue(ConversionSettings& settings, int32_t value) {
  if (value == 0) {
    settings.ValueKind = ValueKind::ConstantOne;
  } else if (value > 0) {
    settings.ValueKind = ValueKind::FromColumn;
    settings.ValueColumn = value;
  } else {
    settings.ValueKind = ValueKind::NoValue;
  }
}

// The table, in the order that --help, the manual page and the guide list
// the options. The rows are laid out by hand: clang-format would give each
// field a line of its own.
// clang-format off
inline constexpr auto kSettingTable = [] {
  using S = ConversionSettings;
  using V = const OptionValue&;
  using enum OptionKind;
  using enum ControlReading;
  return std::to_array<SettingRow>({
    {.Field = &S::InputPath, .Name = "input", .Kind = Path, .Position = 1, .Needed = true,
     .Apply = [](S& s, V v) { s.InputPath = v.Text; },
     .Help = "the text file to read",
     .Window = {"SourceFileName", TypedPath}},
    {.Field = &S::OutputPath, .Name = "output", .Kind = Path, .Position = 2, .Needed = true,
     .Apply = [](S& s, V v) { s.OutputPath = v.Text; },
     .Help = "the network file to write; an existing file is replaced",
     .Window = {"DestinationFileName", TypedPath}},
    {.Field = &S::Separator, .Name = "separator", .Kind = Choice, .Position = 3,
     .Choices = kSeparatorWords, .Default = "tab",
     .Apply = [](S& s, V v) { s.Separator = *SeparatorNamed(v.Text); },
     .Help = "the separator between the cells of a line",
     .Window = {"Seperator", Separator}},
    {.Field = &S::Separator, .Name = "own-separator", .Kind = Text, .Position = 3,
     .Apply = [](S& s, V v) { s.Separator = v.Text; },
     .Help = "a separator of your own instead: one or more characters, blanks included"},
    {.Field = &S::FirstColumn, .Name = "first", .Kind = Number, .Position = 4,
     .Lowest = 0, .Highest = MaxFields, .Default = "1",
     .Apply = [](S& s, V v) { s.FirstColumn = v.Number; },
     .Help = "the column, counted from 1, that names the first end of each tie",
     .Window = {"ComboBox1", Column}},
    {.Field = &S::SecondColumn, .Name = "second", .Kind = Number, .Position = 5,
     .Lowest = 0, .Highest = MaxFields, .Default = "2",
     .Apply = [](S& s, V v) { s.SecondColumn = v.Number; },
     .Help = "the column that names the second end of each tie",
     .Window = {"ComboBox2", Column}},
    {.Field = &S::ValueColumn, .Name = "value", .Kind = Number, .Position = 6,
     .Lowest = INT32_MIN, .Highest = MaxFields, .Default = "-1",
     .Apply = [](S& s, V v) { SetTieValue(s, v.Number); },
     .Help = "the column of each tie's value; 0 gives every tie the value 1, "
             "a negative number gives the ties no value",
     .Window = {"ComboBox3", Value}},
    {.Field = &S::SkipLines, .Name = "skip", .Kind = Number, .Position = 7,
     .Lowest = 0, .Highest = INT32_MAX, .Default = "0",
     .Apply = [](S& s, V v) { s.SkipLines = v.Number; },
     .Help = "the number of lines to skip at the top of the input, 1 for a header",
     .Window = {"Ignore", WholeNumber}},
    {.Field = &S::TwoMode, .Name = "one-mode", .Kind = Flag, .Position = 8, .Default = "",
     .Apply = [](S& s, V) { s.TwoMode = false; },
     .Help = "a 1-mode network: the names of both columns are one set of vertices"},
    {.Field = &S::TwoMode, .Name = "two-mode", .Kind = Flag, .Position = 8,
     .Apply = [](S& s, V) { s.TwoMode = true; },
     .Help = "a 2-mode network: the two columns name separate sets of vertices, "
             "the second numbered after the first",
     .Window = {"RadioButton2", Checked}},
    {.Field = &S::Undirected, .Name = "directed", .Kind = Flag, .Position = 9,
     .Apply = [](S& s, V) { s.Undirected = false; },
     .Help = "directed ties: *Arcs"},
    {.Field = &S::Undirected, .Name = "undirected", .Kind = Flag, .Position = 9, .Default = "",
     .Apply = [](S& s, V) { s.Undirected = true; },
     .Help = "undirected ties: *Edges",
     .Window = {"RadioButton4", Checked}},
    {.Field = &S::Info1Column, .Name = "info1", .Kind = Number,
     .Lowest = 0, .Highest = MaxFields, .Default = "0",
     .Apply = [](S& s, V v) { s.Info1Column = v.Number; },
     .Help = "a column copied onto each tie line, behind the value; 0 none",
     .Topic = "the info columns",
     .Window = {"ComboBox4", InfoColumn}},
    {.Field = &S::Info1Prefix, .Name = "prefix1", .Kind = Text, .MayBeEmpty = true, .Default = "",
     .Apply = [](S& s, V v) { s.Info1Prefix = v.Text; },
     .Help = "written before the cell of --info1, as it is; --prefix1= writes nothing",
     .Topic = "the info columns",
     .Window = {"Pre1", TypedText}},
    {.Field = &S::Info1Suffix, .Name = "suffix1", .Kind = Text, .MayBeEmpty = true, .Default = "",
     .Apply = [](S& s, V v) { s.Info1Suffix = v.Text; },
     .Help = "written behind the cell of --info1, as it is; --suffix1= writes nothing",
     .Topic = "the info columns",
     .Window = {"Suff1", TypedText}},
    {.Field = &S::Info2Column, .Name = "info2", .Kind = Number,
     .Lowest = 0, .Highest = MaxFields, .Default = "0",
     .Apply = [](S& s, V v) { s.Info2Column = v.Number; },
     .Help = "a second such column, behind the first; 0 none",
     .Topic = "the info columns",
     .Window = {"ComboBox5", InfoColumn}},
    {.Field = &S::Info2Prefix, .Name = "prefix2", .Kind = Text, .MayBeEmpty = true, .Default = "",
     .Apply = [](S& s, V v) { s.Info2Prefix = v.Text; },
     .Help = "written before the cell of --info2",
     .Topic = "the info columns",
     .Window = {"Pre2", TypedText}},
    {.Field = &S::Info2Suffix, .Name = "suffix2", .Kind = Text, .MayBeEmpty = true, .Default = "",
     .Apply = [](S& s, V v) { s.Info2Suffix = v.Text; },
     .Help = "written behind the cell of --info2",
     .Topic = "the info columns",
     .Window = {"Suff2", TypedText}},
    {.Field = &S::AllowEmptyCells, .Name = "stop-on-empty-cells", .Kind = Flag,
     .Apply = [](S& s, V) { s.AllowEmptyCells = false; },
     .Help = "stop at the first line with an empty name cell, writing no network; "
             "else the cell is the name ***UNKNOWN***",
     .Topic = "the stops",
     .Window = {"empty", Checked}},
    {.Field = &S::AllowLoops, .Name = "stop-on-loops", .Kind = Flag,
     .Apply = [](S& s, V) { s.AllowLoops = false; },
     .Help = "stop at the first line whose two name cells are the same, writing no network",
     .Topic = "the stops",
     .Window = {"loops", Checked}},
    // One setting with --stop-on-loops, which is --loops=stop; it also
    // gives the window's "drop loops", DropLoops.
    {.Field = &S::AllowLoops, .Name = "loops", .Kind = Choice, .Choices = kLoopWords,
     .Default = "keep",
     .Apply = [](S& s, V v) {
       s.AllowLoops = v.Text != "stop";
       s.DropLoops = v.Text == "drop";
     },
     .Help = "what becomes of a line whose two name cells are the same: keep it as a tie, "
             "drop it (counted in the account; its names are still vertices), or stop there "
             "as --stop-on-loops does",
     .Topic = "the stops"},
    // The window's "drop loops", which --loops=drop gives on the command line.
    {.Field = &S::DropLoops, .Window = {"dropLoops", Checked}},
    {.Field = &S::InputReading, .Name = "csv", .Kind = Flag,
     .Apply = [](S& s, V) { s.InputReading = InputReading::SpreadsheetCsv; },
     .Help = "read the input as spreadsheets write CSV: quoted cells keep separators, line "
             "breaks and doubled quotes; CR, LF and CR LF end a line; UTF-8 and UTF-16 byte-order "
             "marks and a sep= first line are heeded; a value with a decimal comma is written "
             "with a point, and one that is no number as 1, with a warning",
     .Topic = "the spreadsheet CSV reading",
     .Window = {"ReadAs", Entry}},
    {.Field = &S::TrimCells, .Name = "trim", .Kind = Flag,
     .Apply = [](S& s, V) { s.TrimCells = true; },
     .Help = "cut blanks and tabs around every cell before it is used",
     .Topic = "trimming blanks",
     .Window = {"trim", Checked}},
    {.Field = &S::DuplicateTies, .Name = "merge", .Kind = Choice, .Choices = kMergeWords,
     .Apply = [](S& s, V v) { s.DuplicateTies = DuplicateTiesNamed(v.Text); },
     .Help = "merge ties that join the same vertices (in an undirected network in either "
             "order) into the first one, whose value becomes the sum, the mean (to 12 places "
             "behind the point, an exact half to even), the count of lines, the largest, the "
             "smallest or the first value; without it every line is a tie",
     .Topic = "merging ties",
     .Window = {"Duplicates", Entry}},
    {.Field = &S::VerticesPath, .Name = "vertices", .Kind = Path,
     .Apply = [](S& s, V v) { s.VerticesPath = v.Text; },
     .Help = "a vertex table, read as the input is: one vertex a row, numbered first in the "
             "table's order, isolates included",
     .Topic = "the vertex table"},
    {.Field = &S::VerticesSkip, .Name = "vertices-skip", .Kind = Number,
     .Lowest = 0, .Highest = INT32_MAX, .Default = "0",
     .Apply = [](S& s, V v) { s.VerticesSkip = v.Number; },
     .Help = "the number of rows to skip at the top of the vertex table",
     .Topic = "the vertex table"},
    {.Field = &S::VertexNameColumn, .Name = "vertex-name", .Kind = Number,
     .Lowest = 0, .Highest = MaxFields, .Default = "1",
     .Apply = [](S& s, V v) { s.VertexNameColumn = v.Number; },
     .Help = "the column of the vertex table that names the vertex",
     .Topic = "the vertex table"},
    {.Field = &S::Vertices2Path, .Name = "vertices2", .Kind = Path,
     .Apply = [](S& s, V v) { s.Vertices2Path = v.Text; },
     .Help = "a 2-mode network's vertex table of the second mode, numbered after the first "
             "mode's vertices",
     .Topic = "the vertex table"},
    {.Field = &S::Vertices2Skip, .Name = "vertices2-skip", .Kind = Number,
     .Lowest = 0, .Highest = INT32_MAX, .Default = "0",
     .Apply = [](S& s, V v) { s.Vertices2Skip = v.Number; },
     .Help = "the number of rows to skip at the top of the second vertex table",
     .Topic = "the vertex table"},
    {.Field = &S::VertexName2Column, .Name = "vertex-name2", .Kind = Number,
     .Lowest = 0, .Highest = MaxFields, .Default = "1",
     .Apply = [](S& s, V v) { s.VertexName2Column = v.Number; },
     .Help = "the column of the second vertex table that names the vertex",
     .Topic = "the vertex table"},
    {.Field = &S::Unlisted, .Name = "unlisted", .Kind = Choice, .Choices = kUnlistedWords,
     .Default = "add",
     .Apply = [](S& s, V v) { s.Unlisted = UnlistedNamed(v.Text); },
     .Help = "a tie that names a vertex the table of its mode lacks: adds it, numbered after "
             "the table's, is dropped and counted, or stops the run, writing nothing",
     .Topic = "the vertex table"},
    {.Field = &S::PartitionColumns, .Name = "partition-column", .Kind = Number,
     .Lowest = 1, .Highest = MaxFields, .Repeatable = true,
     .Apply = [](S& s, V v) { s.PartitionColumns.push_back(v.Number); },
     .Help = "a column of the vertex table that gives a partition file of its classes and a "
             "legend beside the network; may be given several times",
     .Topic = "the vertex table"},
    {.Field = &S::PartitionColumns2, .Name = "partition-column2", .Kind = Number,
     .Lowest = 1, .Highest = MaxFields, .Repeatable = true,
     .Apply = [](S& s, V v) { s.PartitionColumns2.push_back(v.Number); },
     .Help = "the same for a column of the second vertex table",
     .Topic = "the vertex table"},
    {.Field = &S::VectorColumns, .Name = "vector-column", .Kind = Number,
     .Lowest = 1, .Highest = MaxFields, .Repeatable = true,
     .Apply = [](S& s, V v) { s.VectorColumns.push_back(v.Number); },
     .Help = "a column of numbers in the vertex table that gives a vector file beside the "
             "network; may be given several times",
     .Topic = "the vertex table"},
    {.Field = &S::VectorColumns2, .Name = "vector-column2", .Kind = Number,
     .Lowest = 1, .Highest = MaxFields, .Repeatable = true,
     .Apply = [](S& s, V v) { s.VectorColumns2.push_back(v.Number); },
     .Help = "the same for a column of the second vertex table",
     .Topic = "the vertex table"},
    {.Field = &S::WritePartition, .Name = "partition", .Kind = Flag,
     .Apply = [](S& s, V) { s.WritePartition = true; },
     .Help = "also write the partition file beside the network, its name ending in .clu "
             "instead of .net: 1 for each vertex of the first mode, 2 for each of the second",
     .Topic = "the partition file",
     .Window = {"partition", Checked}},
    {.Field = &S::PlainHeader, .Name = "plain-header", .Kind = Flag,
     .Apply = [](S& s, V) { s.PlainHeader = true; },
     .Help = "write a 2-mode network's header as *Vertices n, without the first mode's count, "
             "for readers that refuse it",
     .Topic = "the 2-mode header",
     .Window = {"plainHeader", Checked}},
    {.Field = &S::ReportAccount, .Name = "summary", .Kind = Flag,
     .Apply = [](S& s, V) { s.ReportAccount = true; },
     .Help = "write the run's account to standard error: lines read, skipped and blank, ties "
             "written and merged, unknown names, loops, vertices",
     .Topic = "the account"},
    {.Field = &S::CheckOnly, .Name = "check", .Kind = Flag,
     .Apply = [](S& s, V) { s.CheckOnly = true; },
     .Help = "read the whole input with every setting and write the account to standard "
             "error, but no network; the exit status is the run's",
     .Topic = "the check"},
  });
}();
// clang-format on

// Whether every row fills one field, and only a row with an option is
// given one of the nine's positions.
constexpr bool RowsFillOneField() {
  for (const SettingRow& row : kSettingTable) {
    const SettingField& f = row.Field;
    const int given = (f.Text != nullptr) + (f.Number != nullptr) + (f.Flag != nullptr) +
                      (f.Way != nullptr) + (f.Ties != nullptr) + (f.Unlisted != nullptr) +
                      (f.Columns != nullptr);
    if (given != 1 || (row.Name.empty() && row.Position != 0)) return false;
  }
  return true;
}
static_assert(RowsFillOneField());

// The number of positional parameters: the highest Position.
inline constexpr int kPositionalParameters = [] {
  int highest = 0;
  for (const SettingRow& row : kSettingTable) highest = std::max(highest, row.Position);
  return highest;
}();
static_assert(kPositionalParameters == 9);

}  // namespace rowlink
