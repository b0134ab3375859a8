/*
 * Reads the named options of the command line and writes their help, all from the rows of the
 * settings table that carry a name. ReadOptions walks the parameters once, finds each option with
 * OptionNamed, checks its value with ValueOf and refuses clashes as it goes; it checks positional
 * counts and needed options after the walk. NamedRunDefaults sends each row's default through the
 * same ValueOf and Apply. NamedOptionsHelp and TopicsBesideTheNine format the same rows for
 * --help.
 */
#include "shell/named_options.h"

#include <algorithm>
#include <array>

#include "engine/text.h"
#include "engine/whole_number.h"
#include "shell/messages.h"
#include "shell/parameter_refusal.h"

namespace rowlink {
namespace {

// The rows of the settings table that have an option, in its order.
constexpr auto kOptionRows = [] {
  // Counted and copied at compile time, so the array holds exactly the named rows at fixed
  // addresses; ReadOptions tells options apart by these addresses.
  constexpr size_t count =
      std::ranges::count_if(kSettingTable, [](const SettingRow& row) { return !row.Name.empty(); });
  std::array<SettingRow, count> options{};
  std::ranges::copy_if(kSettingTable, options.begin(),
                       [](const SettingRow& row) { return !row.Name.empty(); });
  return options;
}();

[[noreturn]] void Refuse(std::string_view text, std::initializer_list<std::string_view> values) {
  throw ParameterRefusal(messages::Fill(text, values));
}

// Takes the name without its leading "--"; nullptr when no row has it.
const NamedOption* OptionNamed(std::string_view name) {
  for (const NamedOption& option : kOptionRows) {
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
  // A flag takes no text at all, so "--name=" with an empty value is refused too.
  if (option.Kind == OptionKind::Flag) {
    if (text) Refuse(messages::kOptionTakesNoValue, {written});
    return {};
  }
  // An empty value passes only for rows marked MayBeEmpty.
  if (!text || (text->empty() && !option.MayBeEmpty)) {
    Refuse(messages::kOptionNeedsValue, {written});
  }
  OptionValue value{.Text = *text};
  switch (option.Kind) {
    case OptionKind::Number: {
      const std::optional<int32_t> number = ParseWholeNumber(*text);
      // Digits that do not fit 32 bits fail to parse but still have a number's form; they are
      // refused as out of range, quoting the text as written, since no int32_t holds them.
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
      // Choices must match exactly, case included; the refusal lists them joined by ", ".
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
  // Starts with one empty line, so empty text gives one empty line; a word joins the current line
  // only if line, blank and word fit. At width 10, "one two three four" gives "one two" and "three
  // four": 7 + 1 + 5 exceeds 10, but 5 + 1 + 4 does not.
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

std::span<const NamedOption> NamedOptions() { return kOptionRows; }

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
  // For a flag, merely having a Default means on; its text is not looked at.
  if (option.Kind == OptionKind::Flag) return option.Default ? "on" : "off";
  if (!option.Default) return "none";
  if (option.Default->empty()) return "empty";
  return std::string(*option.Default);
}

std::string TopicsBesideTheNine() {
  std::vector<std::string_view> topics;
  for (const NamedOption& option : kOptionRows) {
    if (!option.Topic.empty() && std::ranges::find(topics, option.Topic) == topics.end()) {
      topics.push_back(option.Topic);
    }
  }
  std::string text;
  for (size_t i = 0; i < topics.size(); ++i) {
    // Example: topics A, B and C give "A, B and C"; a single topic stands alone, and no topics
    // give the empty text.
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
  // Descriptions are wrapped to kWidth - kIndent, that is 53 bytes.
  constexpr size_t kWidth = 79;
  std::string help;
  for (const NamedOption& option : kOptionRows) {
    std::string left = "  --";
    left += option.Name;
    if (option.Kind != OptionKind::Flag) {
      left += '=';
      left += ValueName(option);
    }
    std::string text(option.Help);
    text += option.Needed ? " (needed)" : " (default: " + DefaultText(option) + ")";
    const std::vector<std::string> lines = Wrapped(text, kWidth - kIndent);
    // An option column longer than 24 would leave fewer than two blanks before its description, so
    // it gets a line of its own.
    if (left.size() + 2 > kIndent) {
      help += left + '\n';
      left.clear();
    }
    for (const std::string& line : lines) {
      // Pads the option, or the emptied column of a continuation line, with blanks to kIndent; "
      // --input=PATH", 14 bytes, gets 12 blanks.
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
    // Anything not starting with "--", "-h" included, counts as positional here.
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
    // Without '=', a non-flag takes the next parameter as its value and consumes it, unless that
    // parameter is an option: "--skip --two-mode" leaves --skip without a value.
    if (equals != std::string_view::npos) {
      text = parameter.substr(equals + 1);
    } else if (option->Kind != OptionKind::Flag && at + 1 < parameters.size() &&
               !IsOption(parameters[at + 1])) {
      text = parameters[++at];
    }
    const OptionValue value = ValueOf(*option, written, text);
    for (const OptionsRead::Given& earlier : read.Options) {
      // A repeatable option may recur; each use is kept as an entry of its own.
      if (earlier.Option == option && option->Repeatable) continue;
      if (earlier.Option == option) Refuse(messages::kOptionGivenTwice, {written});
      // Different options that fill one Field clash; the earlier one is named first.
      if (earlier.Option->Field == option->Field) {
        Refuse(messages::kOptionsGiveOneSetting, {Written(*earlier.Option), written});
      }
    }
    read.Options.push_back({option, value});
  }
  // The words that are no options are the nine: a tenth is none of them,
  // and beside an option of the nine's settings, so is each of fewer.
  constexpr size_t kPositions = kPositionalParameters;
  if (read.Positional.size() > kPositions) {
    Refuse(messages::kUnknownParameter, {read.Positional[kPositions]});
  }
  const bool by_name = std::ranges::any_of(
      read.Options, [](const OptionsRead::Given& g) { return g.Option->Position != 0; });
  // A run by name with one to eight stray words refuses the first word; with all nine, the loop
  // below refuses the first option that gives one of their settings.
  if (by_name && !read.Positional.empty() && read.Positional.size() < kPositions) {
    Refuse(messages::kUnknownParameter, {read.Positional[0]});
  }
  if (!read.Positional.empty()) {
    for (const OptionsRead::Given& given : read.Options) {
      if (const int position = given.Option->Position) {
        Refuse(messages::kOptionAndParameter, {Written(*given.Option), std::to_string(position)});
      }
    }
  } else {
    // Needed options are checked only when there are no positional parameters, in table order, so
    // the first missing row is the one named.
    for (const NamedOption& option : kOptionRows) {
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
  for (const NamedOption& option : kOptionRows) {
    if (!option.Default) continue;
    // A flag is passed no text, so ValueOf accepts it and Apply switches it on; any other default
    // goes through the same checks as a typed value.
    const std::optional<std::string_view> text =
        option.Kind == OptionKind::Flag ? std::nullopt : option.Default;
    option.Apply(settings, ValueOf(option, Written(option), text));
  }
  return settings;
}

}  // namespace rowlink
