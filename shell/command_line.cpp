#include "shell/command_line.h"

#include "engine/line_splitter.h"
#include "engine/text.h"
#include "engine/whole_number.h"

namespace rowlink {
namespace {

std::string Parameter(std::span<const std::string> parameters, size_t position) {
  return position <= parameters.size() ? parameters[position - 1] : std::string();
}

std::string SeparatorFor(const std::string& keyword) {
  if (keyword == "comma") return ",";
  if (keyword == "semicolon") return ";";
  if (keyword == "blank") return " ";
  return "\t";
}

void RequireColumn(int position, int32_t column) {
  if (column < 0 || column > MaxFields) {
    throw ParameterRefusal("Error: Parameter " + std::to_string(position) + " (" +
                           DecimalText(column) + ") is not a column number from 0 to " +
                           DecimalText(MaxFields) + "!");
  }
}

}  // namespace

ConversionSettings SettingsFromCommandLine(std::span<const std::string> parameters) {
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
  if (value == 0) {
    settings.ValueKind = ValueKind::ConstantOne;
  } else if (value > 0) {
    settings.ValueKind = ValueKind::FromColumn;
    settings.ValueColumn = value;
  } else {
    settings.ValueKind = ValueKind::NoValue;
  }
  settings.SkipLines = skip_lines;
  settings.TwoMode = network_kind == 2;
  settings.Undirected = tie_kind == 1;
  settings.AllowEmptyCells = true;
  settings.AllowLoops = true;
  return settings;
}

}  // namespace rowlink
