// The named options of a batch run (--input=PATH, --two-mode, ...), as one
// table: the command line is read from it, its refusals name its options,
// and --help lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"

namespace rowlink {

// What follows an option's name.
enum class OptionKind {
  Flag,    // nothing: --two-mode
  Number,  // a whole number within the option's range: --first=N
  Choice,  // one of the option's words: --separator=comma
  Text,    // any text, as it is, blanks included: --prefix1=TEXT
  Path,    // a file's path: --input=PATH
};

// The setting that an option gives. Two options that give one setting
// exclude each other. The settings of the nine positional parameters have
// their positions as values, and exclude the option that gives them too.
// clang-format off
enum class Setting {
  Input = 1, Output, Separator, FirstColumn, SecondColumn, Value, SkipLines, Mode, Direction,
  Info1Column, Info1Prefix, Info1Suffix, Info2Column, Info2Prefix, Info2Suffix,
  EmptyCells, Loops, Reading, Trim, Merge, Partition, PlainHeader, Summary, Check,
};
// clang-format on

// The positional parameter (1 to 9) that gives `setting`, or 0.
constexpr int PositionOf(Setting setting) {
  const int value = static_cast<int>(setting);
  return value <= static_cast<int>(Setting::Direction) ? value : 0;
}

// An option's value as it was read: the number of a Number option, the text
// of the others (which views the parameters it came from).
struct OptionValue {
  int32_t Number = 0;
  std::string_view Text;
};

// One row of the table.
struct NamedOption {
  std::string_view Name;  // behind the "--"
  OptionKind Kind;
  Setting Gives;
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
  // What a run by name is given without the option, written as on the
  // command line; a flag with a default (of any text: "") is on by default.
  std::optional<std::string_view> Default = std::nullopt;
  // Puts a value that passed the checks above into the settings.
  void (*Apply)(ConversionSettings& settings, const OptionValue& value) = nullptr;
  // --help's description, without the default, which --help adds.
  std::string_view Help = {};
  // What the option gives beside the nine positional parameters, as --help
  // names it ("the info columns"); rows of one topic stand together. Empty
  // for an option that gives one of the nine's settings.
  std::string_view Topic = {};
};

// Every named option, in the order that --help lists them.
std::span<const NamedOption> NamedOptions();

// The options that --help and --version are, valid only alone.
inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kVersionOption = "--version";
// The short form of --help, the one option that begins with a single "-".
inline constexpr std::string_view kShortHelpOption = "-h";

// True for a parameter that is an option: one that begins with "--".
bool IsOption(std::string_view parameter);

// What a value looks like in the usage: "N", "TEXT", "PATH", or the words
// of a Choice option between "|"; "" for a flag.
std::string ValueName(const NamedOption& option);

// The default as --help, the man page and the guide state it: the value,
// "on" or "off" for a flag, "empty" for an empty text, "needed" for a
// needed option, "none" for an option without a default.
std::string DefaultText(const NamedOption& option);

// The list of the options that --help prints: each option with its value
// name, then its description and its default, wrapped within 79 columns.
std::string NamedOptionsHelp();

// The topics of the options beside the nine, in the table's order, each
// once: "the info columns, the stops, ... and the check".
std::string TopicsBesideTheNine();

// `text` broken at its blanks into lines of at most `width` bytes, each
// ended by a line break; a longer word stands alone on its line.
std::string WrappedText(std::string_view text, size_t width);

// The options of a command line, in their order, and the parameters that
// are no options nor their values, the positional ones.
struct OptionsRead {
  struct Given {
    const NamedOption* Option;
    OptionValue Value;
  };
  std::vector<Given> Options;
  std::vector<std::string> Positional;
};

// Reads the options among `parameters`, which must outlive the result: each
// "--name=VALUE" or "--name VALUE" (the value the next parameter, unless it
// is an option), or "--name" for a flag. Throws ParameterRefusal, naming the
// option, for an unknown option, --help or --version among other
// parameters, a missing or malformed value, a value out of range (a number
// beyond 32 bits included), two options that give one setting, an option
// that gives the setting of a positional parameter when there are any, and,
// when there are none, a missing needed option. The parameters that are no
// options are the nine positional ones: a tenth is refused as an unknown
// parameter, and so is the first of fewer than nine when an option gives
// one of the nine's settings (a run by name with a stray word). The first
// refusal counts, in the order of the parameters; those of positions and
// needed options come last.
OptionsRead ReadOptions(std::span<const std::string> parameters);

// The settings of a run by name before its options are applied: each
// option's Default, Interactive false, and the checks of empty cells and
// loops in force (BatchChecksCells).
ConversionSettings NamedRunDefaults();

// Puts the tie value of the sixth parameter or of --value into `settings`:
// 0 the constant 1, n > 0 column n, n < 0 none.
void SetTieValue(ConversionSettings& settings, int32_t value);

}  // namespace rowlink
