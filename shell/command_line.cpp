#include "shell/command_line.h"

#include <algorithm>

#include "engine/reading/line_splitter.h"
#include "engine/reading/separators.h"
#include "engine/text.h"
#include "engine/whole_number.h"
#include "shell/messages.h"
#include "shell/named_options.h"

namespace rowlink {
namespace {

std::string Parameter(std::span<const std::string> parameters, size_t position) {
  return position <= parameters.size() ? parameters[position - 1] : std::string();
}

// The third parameter: a separator's name, and any other word a tab.
std::string SeparatorFor(const std::string& keyword) {
  return std::string(SeparatorNamed(keyword).value_or("\t"));
}

// The message names the highest column number.
static_assert(MaxFields == 10000);

void RequireColumn(int position, int32_t column) {
  if (column < 0 || column > MaxFields) {
    throw ParameterRefusal(
        messages::Fill(messages::kNotAColumn, {std::to_string(position), DecimalText(column)}));
  }
}

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// The run of the nine positional parameters, read exactly as the scripts
// that pass them rely on (see SettingsFromCommandLine).
ConversionSettings SettingsFromPositions(std::span<const std::string> parameters) {
  auto number = [&](size_t position) { return StrToInt(Parameter(parameters, position)); };
  const int32_t first_column = number(4);
  const int32_t second_column = number(5);
  const int32_t network_kind = number(8);
  const int32_t skip_lines = number(7);
  const int32_t value = number(6);
  const int32_t tie_kind = number(9);
  RequireColumn(4, first_column);
  RequireColumn(5, second_column);
  if (value > 0) RequireColumn(6, value);

  ConversionSettings settings;
  settings.Interactive = false;
  settings.InputPath = Parameter(parameters, 1);
  settings.OutputPath = Parameter(parameters, 2);
  settings.Separator = SeparatorFor(Parameter(parameters, 3));
  settings.FirstColumn = first_column;
  settings.SecondColumn = second_column;
  SetTieValue(settings, value);
  settings.SkipLines = skip_lines;
  settings.TwoMode = network_kind == 2;
  settings.Undirected = tie_kind == 1;
  settings.AllowEmptyCells = true;
  settings.AllowLoops = true;
  return settings;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view command_line) {
  // A NUL ends the command line, as it ends the system's text.
  command_line = command_line.substr(0, command_line.find('\0'));
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    // Separators, and empty quoted arguments, before the next parameter.
    for (;;) {
      while (at < command_line.size() && IsSeparator(command_line[at])) ++at;
      if (command_line.substr(at, 2) != "\"\"") break;
      at += 2;
    }
    if (at >= command_line.size()) return parts;
    std::string part;
    while (at < command_line.size() && !IsSeparator(command_line[at])) {
      if (command_line[at] == '"') {
        const size_t close = command_line.find('"', at + 1);
        const size_t end = close == std::string_view::npos ? command_line.size() : close;
        part.append(command_line.substr(at + 1, end - at - 1));
        at = close == std::string_view::npos ? end : close + 1;
      } else {
        part += command_line[at++];
      }
    }
    parts.push_back(std::move(part));
  }
}

ConversionSettings SettingsFromCommandLine(std::span<const std::string> parameters,
                                           std::vector<std::string>* warnings) {
  if (std::ranges::none_of(parameters, IsOption)) {
    ConversionSettings settings = SettingsFromPositions(parameters);
    // Scripts have passed more than nine and relied on the rest being
    // ignored; a word like an option there is a mistake to stop at.
    constexpr size_t kPositions = kPositionalParameters;
    for (size_t at = kPositions; at < parameters.size(); ++at) {
      if (parameters[at].starts_with('-')) {
        throw ParameterRefusal(messages::Fill(messages::kUnknownParameter, {parameters[at]}));
      }
    }
    for (size_t at = kPositions; warnings && at < parameters.size(); ++at) {
      warnings->push_back(
          messages::Fill(messages::kParameterIgnored, {std::to_string(at + 1), parameters[at]}));
    }
    return settings;
  }
  const OptionsRead read = ReadOptions(parameters);
  ConversionSettings settings =
      read.Positional.empty() ? NamedRunDefaults() : SettingsFromPositions(read.Positional);
  for (const OptionsRead::Given& given : read.Options) given.Option->Apply(settings, given.Value);
  settings.BatchChecksCells = true;
  return settings;
}

bool IsRunByName(std::span<const std::string> parameters) {
  return std::ranges::any_of(parameters, IsOption) && ReadOptions(parameters).Positional.empty();
}

}  // namespace rowlink
