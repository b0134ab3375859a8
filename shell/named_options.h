// The named options of a batch run (--input=PATH, --two-mode, ...), as the
// settings table gives them (engine/setting_table.h): the command line is
// read from it, its refusals name its options, and --help lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/setting_table.h"

namespace rowlink {

// A row of the settings table (engine/setting_table.h) that has a named
// option: the command line's view of a setting.
using NamedOption = SettingRow;

// Every row of the settings table that has a named option, in the order
// that --help lists them.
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
// beyond 32 bits included), two options that give one setting (fill one
// field), an option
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

}  // namespace rowlink
