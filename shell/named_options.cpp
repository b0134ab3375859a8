#include "shell/named_options.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/reading/line_splitter.h"
#include "engine/reading/separators.h"
#include "engine/text.h"
#include "engine/whole_number.h"
#include "shell/messages.h"
#include "shell/parameter_refusal.h"

namespace rowlink {
namespace {

// The words of --separator, in the window's order.
constexpr auto kSeparatorNames = [] {
  std::array<std::string_view, std::size(kNamedSeparators)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kNamedSeparators[i].Name;
  return names;
}();

// The words of --merge, each with the way it names.
constexpr std::pair<std::string_view, DuplicateTies> kMergeWayNames[] = {
    {"sum", DuplicateTies::Sum}, {"count", DuplicateTies::Count}, {"max", DuplicateTies::Max},
    {"min", DuplicateTies::Min}, {"first", DuplicateTies::First},
};
constexpr auto kMergeWays = [] {
  std::array<std::string_view, std::size(kMergeWayNames)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kMergeWayNames[i].first;
  return names;
}();
// The word was checked against kMergeWays.
DuplicateTies DuplicateTiesNamed(std::string_view word) {
  for (const auto& [name, way] : kMergeWayNames) {
    if (name == word) return way;
  }
  return DuplicateTies::KeepAll;
}

using Value = const OptionValue&;

// The table. A later setting of the window or of the engine is one more
// row here (and a field of ConversionSettings, and a line in the man page
// and the guide, which the tests hold to this table). The rows are laid
// out by hand: clang-format would give each field a line of its own.
// clang-format off
constexpr NamedOption kOptions[] = {
    {.Name = "input", .Kind = OptionKind::Path, .Gives = Setting::Input, .Needed = true,
     .Apply = [](ConversionSettings& s, Value v) { s.InputPath = v.Text; },
     .Help = "the text file to read"},
    {.Name = "output", .Kind = OptionKind::Path, .Gives = Setting::Output, .Needed = true,
     .Apply = [](ConversionSettings& s, Value v) { s.OutputPath = v.Text; },
     .Help = "the network file to write; an existing file is replaced"},
    {.Name = "separator", .Kind = OptionKind::Choice, .Gives = Setting::Separator,
     .Choices = kSeparatorNames, .Default = "tab",
     .Apply = [](ConversionSettings& s, Value v) { s.Separator = *SeparatorNamed(v.Text); },
     .Help = "the separator between the cells of a line"},
    {.Name = "own-separator", .Kind = OptionKind::Text, .Gives = Setting::Separator,
     .Apply = [](ConversionSettings& s, Value v) { s.Separator = v.Text; },
     .Help = "a separator of your own instead: one or more characters, blanks included"},
    {.Name = "first", .Kind = OptionKind::Number, .Gives = Setting::FirstColumn,
     .Lowest = 0, .Highest = MaxFields, .Default = "1",
     .Apply = [](ConversionSettings& s, Value v) { s.FirstColumn = v.Number; },
     .Help = "the column, counted from 1, that names the first end of each tie"},
    {.Name = "second", .Kind = OptionKind::Number, .Gives = Setting::SecondColumn,
     .Lowest = 0, .Highest = MaxFields, .Default = "2",
     .Apply = [](ConversionSettings& s, Value v) { s.SecondColumn = v.Number; },
     .Help = "the column that names the second end of each tie"},
    {.Name = "value", .Kind = OptionKind::Number, .Gives = Setting::Value,
     .Lowest = INT32_MIN, .Highest = MaxFields, .Default = "-1",
     .Apply = [](ConversionSettings& s, Value v) { SetTieValue(s, v.Number); },
     .Help = "the column of each tie's value; 0 gives every tie the value 1, "
             "a negative number gives the ties no value"},
    {.Name = "skip", .Kind = OptionKind::Number, .Gives = Setting::SkipLines,
     .Lowest = 0, .Highest = INT32_MAX, .Default = "0",
     .Apply = [](ConversionSettings& s, Value v) { s.SkipLines = v.Number; },
     .Help = "the number of lines to skip at the top of the input, 1 for a header"},
    {.Name = "one-mode", .Kind = OptionKind::Flag, .Gives = Setting::Mode, .Default = "",
     .Apply = [](ConversionSettings& s, Value) { s.TwoMode = false; },
     .Help = "a 1-mode network: the names of both columns are one set of vertices"},
    {.Name = "two-mode", .Kind = OptionKind::Flag, .Gives = Setting::Mode,
     .Apply = [](ConversionSettings& s, Value) { s.TwoMode = true; },
     .Help = "a 2-mode network: the two columns name separate sets of vertices, "
             "the second numbered after the first"},
    {.Name = "directed", .Kind = OptionKind::Flag, .Gives = Setting::Direction,
     .Apply = [](ConversionSettings& s, Value) { s.Undirected = false; },
     .Help = "directed ties: *Arcs"},
    {.Name = "undirected", .Kind = OptionKind::Flag, .Gives = Setting::Direction, .Default = "",
     .Apply = [](ConversionSettings& s, Value) { s.Undirected = true; },
     .Help = "undirected ties: *Edges"},
    {.Name = "info1", .Kind = OptionKind::Number, .Gives = Setting::Info1Column,
     .Lowest = 0, .Highest = MaxFields, .Default = "0",
     .Apply = [](ConversionSettings& s, Value v) { s.Info1Column = v.Number; },
     .Help = "a column copied onto each tie line, behind the value; 0 none",
     .Topic = "the info columns"},
    {.Name = "prefix1", .Kind = OptionKind::Text, .Gives = Setting::Info1Prefix,
     .MayBeEmpty = true, .Default = "",
     .Apply = [](ConversionSettings& s, Value v) { s.Info1Prefix = v.Text; },
     .Help = "written before the cell of --info1, as it is; --prefix1= writes nothing",
     .Topic = "the info columns"},
    {.Name = "suffix1", .Kind = OptionKind::Text, .Gives = Setting::Info1Suffix,
     .MayBeEmpty = true, .Default = "",
     .Apply = [](ConversionSettings& s, Value v) { s.Info1Suffix = v.Text; },
     .Help = "written behind the cell of --info1, as it is; --suffix1= writes nothing",
     .Topic = "the info columns"},
    {.Name = "info2", .Kind = OptionKind::Number, .Gives = Setting::Info2Column,
     .Lowest = 0, .Highest = MaxFields, .Default = "0",
     .Apply = [](ConversionSettings& s, Value v) { s.Info2Column = v.Number; },
     .Help = "a second such column, behind the first; 0 none",
     .Topic = "the info columns"},
    {.Name = "prefix2", .Kind = OptionKind::Text, .Gives = Setting::Info2Prefix,
     .MayBeEmpty = true, .Default = "",
     .Apply = [](ConversionSettings& s, Value v) { s.Info2Prefix = v.Text; },
     .Help = "written before the cell of --info2",
     .Topic = "the info columns"},
    {.Name = "suffix2", .Kind = OptionKind::Text, .Gives = Setting::Info2Suffix,
     .MayBeEmpty = true, .Default = "",
     .Apply = [](ConversionSettings& s, Value v) { s.Info2Suffix = v.Text; },
     .Help = "written behind the cell of --info2",
     .Topic = "the info columns"},
    {.Name = "stop-on-empty-cells", .Kind = OptionKind::Flag, .Gives = Setting::EmptyCells,
     .Apply = [](ConversionSettings& s, Value) { s.AllowEmptyCells = false; },
     .Help = "stop at the first line with an empty name cell, writing no network; "
             "else the cell is the name ***UNKNOWN***",
     .Topic = "the stops"},
    {.Name = "stop-on-loops", .Kind = OptionKind::Flag, .Gives = Setting::Loops,
     .Apply = [](ConversionSettings& s, Value) { s.AllowLoops = false; },
     .Help = "stop at the first line whose two name cells are the same, writing no network",
     .Topic = "the stops"},
    {.Name = "csv", .Kind = OptionKind::Flag, .Gives = Setting::Reading,
     .Apply = [](ConversionSettings& s, Value) { s.InputReading = InputReading::SpreadsheetCsv; },
     .Help = "read the input as spreadsheets write CSV: quoted cells keep separators, line "
             "breaks and doubled quotes; CR, LF and CR LF end a line; UTF-8 and UTF-16 byte-order "
             "marks and a sep= first line are heeded; a value with a decimal comma is written "
             "with a point, and one that is no number as 1, with a warning",
     .Topic = "the spreadsheet CSV reading"},
    {.Name = "trim", .Kind = OptionKind::Flag, .Gives = Setting::Trim,
     .Apply = [](ConversionSettings& s, Value) { s.TrimCells = true; },
     .Help = "cut blanks and tabs around every cell before it is used",
     .Topic = "trimming blanks"},
    {.Name = "merge", .Kind = OptionKind::Choice, .Gives = Setting::Merge,
     .Choices = kMergeWays,
     .Apply = [](ConversionSettings& s, Value v) { s.DuplicateTies = DuplicateTiesNamed(v.Text); },
     .Help = "merge ties that join the same vertices (in an undirected network in either "
             "order) into the first one, whose value becomes the sum, the count of lines, the "
             "largest, the smallest or the first value; without it every line is a tie",
     .Topic = "merging ties"},
    {.Name = "partition", .Kind = OptionKind::Flag, .Gives = Setting::Partition,
     .Apply = [](ConversionSettings& s, Value) { s.WritePartition = true; },
     .Help = "also write the partition file beside the network, its name ending in .clu "
             "instead of .net: 1 for each vertex of the first mode, 2 for each of the second",
     .Topic = "the partition file"},
    {.Name = "plain-header", .Kind = OptionKind::Flag, .Gives = Setting::PlainHeader,
     .Apply = [](ConversionSettings& s, Value) { s.PlainHeader = true; },
     .Help = "write a 2-mode network's header as *Vertices n, without the first mode's count, "
             "for readers that refuse it",
     .Topic = "the 2-mode header"},
    {.Name = "summary", .Kind = OptionKind::Flag, .Gives = Setting::Summary,
     .Apply = [](ConversionSettings& s, Value) { s.ReportAccount = true; },
     .Help = "write the run's account to standard error: lines read, skipped and blank, ties "
             "written and merged, unknown names, loops, vertices",
     .Topic = "the account"},
    {.Name = "check", .Kind = OptionKind::Flag, .Gives = Setting::Check,
     .Apply = [](ConversionSettings& s, Value) { s.CheckOnly = true; },
     .Help = "read the whole input with every setting and write the account to standard "
             "error, but no network; the exit status is the run's",
     .Topic = "the check"},
};
// clang-format on

[[noreturn]] void Refuse(std::string_view text, std::initializer_list<std::string_view> values) {
  throw ParameterRefusal(messages::Fill(text, values));
}

const NamedOption* OptionNamed(std::string_view name) {
  for (const NamedOption& option : kOptions) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

std::string Joined(std::span<const std::string_view> words, std::string_view between) {
  std::string text;
  for (std::string_view word : words) {
    if (!text.empty()) text += between;
    text += word;
  }
  return text;
}

// The value of `option`, written `written`, from the text that followed it
// (nothing when no text did), checked as its row says.
OptionValue ValueOf(const NamedOption& option, std::string_view written,
                    std::optional<std::string_view> text) {
  if (option.Kind == OptionKind::Flag) {
    if (text) Refuse(messages::kOptionTakesNoValue, {written});
    return {};
  }
  if (!text || (text->empty() && !option.MayBeEmpty)) {
    Refuse(messages::kOptionNeedsValue, {written});
  }
  OptionValue value{.Text = *text};
  switch (option.Kind) {
    case OptionKind::Number: {
      const std::optional<int32_t> number = ParseWholeNumber(*text);
      if (!number && HasWholeNumberForm(*text)) {
        // A number of more than 32 bits is out of every option's range.
        Refuse(messages::kOptionOutOfRange,
               {written, *text, DecimalText(option.Lowest), DecimalText(option.Highest)});
      }
      if (!number) Refuse(messages::kOptionNotANumber, {written, *text});
      if (*number < option.Lowest || *number > option.Highest) {
        Refuse(messages::kOptionOutOfRange,
               {written, DecimalText(*number), DecimalText(option.Lowest),
                DecimalText(option.Highest)});
      }
      value.Number = *number;
      break;
    }
    case OptionKind::Choice:
      if (std::ranges::find(option.Choices, *text) == option.Choices.end()) {
        Refuse(messages::kOptionNotAChoice, {written, *text, Joined(option.Choices, ", ")});
      }
      break;
    case OptionKind::Flag:
    case OptionKind::Text:
    case OptionKind::Path:
      break;
  }
  return value;
}

// The option as the user writes it.
std::string Written(const NamedOption& option) {
  std::string written = "--";
  written += option.Name;
  return written;
}

// `text` broken into lines of at most `width` bytes at its blanks; a word
// longer than that stands alone on its line.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines(1);
  for (size_t at = 0; at < text.size();) {
    const size_t blank = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, blank - at);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
    at = blank + 1;
  }
  return lines;
}

}  // namespace

std::span<const NamedOption> NamedOptions() { return kOptions; }

bool IsOption(std::string_view parameter) { return parameter.starts_with("--"); }

std::string ValueName(const NamedOption& option) {
  switch (option.Kind) {
    case OptionKind::Flag:
      return "";
    case OptionKind::Number:
      return "N";
    case OptionKind::Choice:
      return Joined(option.Choices, "|");
    case OptionKind::Text:
      return "TEXT";
    case OptionKind::Path:
      return "PATH";
  }
  return "";
}

std::string DefaultText(const NamedOption& option) {
  if (option.Needed) return "needed";
  if (option.Kind == OptionKind::Flag) return option.Default ? "on" : "off";
  if (!option.Default) return "none";
  if (option.Default->empty()) return "empty";
  return std::string(*option.Default);
}

std::string TopicsBesideTheNine() {
  std::vector<std::string_view> topics;
  for (const NamedOption& option : kOptions) {
    if (!option.Topic.empty() && std::ranges::find(topics, option.Topic) == topics.end()) {
      topics.push_back(option.Topic);
    }
  }
  std::string text;
  for (size_t i = 0; i < topics.size(); ++i) {
    if (i > 0) text += i + 1 == topics.size() ? " and " : ", ";
    text += topics[i];
  }
  return text;
}

std::string WrappedText(std::string_view text, size_t width) {
  std::string wrapped;
  for (const std::string& line : Wrapped(text, width)) wrapped += line + '\n';
  return wrapped;
}

std::string NamedOptionsHelp() {
  // The descriptions begin in this column; a longer option stands on a line
  // of its own above its description.
  constexpr size_t kIndent = 26;
  constexpr size_t kWidth = 79;
  std::string help;
  for (const NamedOption& option : kOptions) {
    std::string left = "  --";
    left += option.Name;
    if (option.Kind != OptionKind::Flag) {
      left += '=';
      left += ValueName(option);
    }
    std::string text(option.Help);
    text += option.Needed ? " (needed)" : " (default: " + DefaultText(option) + ")";
    const std::vector<std::string> lines = Wrapped(text, kWidth - kIndent);
    if (left.size() + 2 > kIndent) {
      help += left + '\n';
      left.clear();
    }
    for (const std::string& line : lines) {
      left.resize(kIndent, ' ');
      help += left + line + '\n';
      left.clear();
    }
  }
  return help;
}

OptionsRead ReadOptions(std::span<const std::string> parameters) {
  OptionsRead read;
  for (size_t at = 0; at < parameters.size(); ++at) {
    const std::string_view parameter = parameters[at];
    if (!IsOption(parameter)) {
      read.Positional.emplace_back(parameter);
      continue;
    }
    const size_t equals = parameter.find('=');
    const std::string_view written = parameter.substr(0, equals);
    const NamedOption* option = OptionNamed(written.substr(2));
    if (!option) {
      if (written == kHelpOption || written == kVersionOption) {
        Refuse(messages::kOptionNotAlone, {written});
      }
      Refuse(messages::kUnknownOption, {written});
    }
    std::optional<std::string_view> text;
    if (equals != std::string_view::npos) {
      text = parameter.substr(equals + 1);
    } else if (option->Kind != OptionKind::Flag && at + 1 < parameters.size() &&
               !IsOption(parameters[at + 1])) {
      text = parameters[++at];
    }
    const OptionValue value = ValueOf(*option, written, text);
    for (const OptionsRead::Given& earlier : read.Options) {
      if (earlier.Option == option) Refuse(messages::kOptionGivenTwice, {written});
      if (earlier.Option->Gives == option->Gives) {
        Refuse(messages::kOptionsGiveOneSetting, {Written(*earlier.Option), written});
      }
    }
    read.Options.push_back({option, value});
  }
  // The words that are no options are the nine: a tenth is none of them,
  // and beside an option of the nine's settings, so is each of fewer.
  constexpr size_t kPositions = static_cast<size_t>(Setting::Direction);
  if (read.Positional.size() > kPositions) {
    Refuse(messages::kUnknownParameter, {read.Positional[kPositions]});
  }
  const bool by_name = std::ranges::any_of(
      read.Options, [](const OptionsRead::Given& g) { return PositionOf(g.Option->Gives) != 0; });
  if (by_name && !read.Positional.empty() && read.Positional.size() < kPositions) {
    Refuse(messages::kUnknownParameter, {read.Positional[0]});
  }
  if (!read.Positional.empty()) {
    for (const OptionsRead::Given& given : read.Options) {
      if (const int position = PositionOf(given.Option->Gives)) {
        Refuse(messages::kOptionAndParameter, {Written(*given.Option), std::to_string(position)});
      }
    }
  } else {
    for (const NamedOption& option : kOptions) {
      const bool given = std::ranges::any_of(
          read.Options, [&](const OptionsRead::Given& g) { return g.Option == &option; });
      if (option.Needed && !given) Refuse(messages::kOptionMissing, {Written(option)});
    }
  }
  return read;
}

ConversionSettings NamedRunDefaults() {
  ConversionSettings settings;
  settings.Interactive = false;
  settings.BatchChecksCells = true;
  for (const NamedOption& option : kOptions) {
    if (!option.Default) continue;
    const std::optional<std::string_view> text =
        option.Kind == OptionKind::Flag ? std::nullopt : option.Default;
    option.Apply(settings, ValueOf(option, Written(option), text));
  }
  return settings;
}

void SetTieValue(ConversionSettings& settings, int32_t value) {
  if (value == 0) {
    settings.ValueKind = ValueKind::ConstantOne;
  } else if (value > 0) {
    settings.ValueKind = ValueKind::FromColumn;
    settings.ValueColumn = value;
  } else {
    settings.ValueKind = ValueKind::NoValue;
  }
}

}  // namespace rowlink
