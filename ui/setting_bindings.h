// Which setting of a run each control of the main window feeds, and how its
// state is read (MainWindowLogic::SettingsFromControls). A control that changes the
// run needs its row here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/conversion_settings.h"
#include "ui/main_form.h"

namespace rowlink::ui {

enum class Reading {
  Path,         // the text, as the file layer takes a path
  TypedText,    // the text, written in the encoding of the input's first line
  Separator,    // the separator that the list and the box beside it choose,
                // written like a typed text
  Column,       // the selected entry's number counted from 1: a column; 0 for none
  InfoColumn,   // the selected entry's index, 0 for none: entry 0 is "<ignore>"
  Value,        // the line values' list: no value, the value 1, or a column
                // (sets ValueKind too)
  WholeNumber,  // the text as a whole number; 0 when it is none
  Checked,
  Way,          // the selected entry's way of reading the input (kNamedReadings)
  Merging,      // the selected entry's way with duplicate ties (kNamedMergings)
};

struct SettingBinding {
  Control Source;
  Reading How;
  // The setting it feeds, of the type that the reading gives.
  std::string ConversionSettings::*Text = nullptr;
  int32_t ConversionSettings::*Number = nullptr;
  bool ConversionSettings::*Flag = nullptr;
  rowlink::InputReading ConversionSettings::*Way = nullptr;
  rowlink::DuplicateTies ConversionSettings::*Ties = nullptr;
};

// clang-format off
inline constexpr SettingBinding kSettingBindings[] = {
    {.Source = Control::InputPathBox, .How = Reading::Path,
     .Text = &ConversionSettings::InputPath},
    {.Source = Control::OutputPathBox, .How = Reading::Path,
     .Text = &ConversionSettings::OutputPath},
    {.Source = Control::SeparatorList, .How = Reading::Separator,
     .Text = &ConversionSettings::Separator},
    {.Source = Control::FirstColumnList, .How = Reading::Column,
     .Number = &ConversionSettings::FirstColumn},
    {.Source = Control::SecondColumnList, .How = Reading::Column,
     .Number = &ConversionSettings::SecondColumn},
    {.Source = Control::ValueColumnList, .How = Reading::Value,
     .Number = &ConversionSettings::ValueColumn},
    {.Source = Control::Info1ColumnList, .How = Reading::InfoColumn,
     .Number = &ConversionSettings::Info1Column},
    {.Source = Control::Prefix1Box, .How = Reading::TypedText, .Text = &ConversionSettings::Info1Prefix},
    {.Source = Control::Suffix1Box, .How = Reading::TypedText, .Text = &ConversionSettings::Info1Suffix},
    {.Source = Control::Info2ColumnList, .How = Reading::InfoColumn,
     .Number = &ConversionSettings::Info2Column},
    {.Source = Control::Prefix2Box, .How = Reading::TypedText, .Text = &ConversionSettings::Info2Prefix},
    {.Source = Control::Suffix2Box, .How = Reading::TypedText, .Text = &ConversionSettings::Info2Suffix},
    {.Source = Control::SkipLinesBox, .How = Reading::WholeNumber,
     .Number = &ConversionSettings::SkipLines},
    {.Source = Control::TwoModeChoice, .How = Reading::Checked,
     .Flag = &ConversionSettings::TwoMode},
    {.Source = Control::UndirectedChoice, .How = Reading::Checked,
     .Flag = &ConversionSettings::Undirected},
    {.Source = Control::AllowEmptyCellsCheck, .How = Reading::Checked,
     .Flag = &ConversionSettings::AllowEmptyCells},
    {.Source = Control::AllowLoopsCheck, .How = Reading::Checked, .Flag = &ConversionSettings::AllowLoops},
    {.Source = Control::ReadAsList, .How = Reading::Way, .Way = &ConversionSettings::InputReading},
    {.Source = Control::TrimCheck, .How = Reading::Checked, .Flag = &ConversionSettings::TrimCells},
    {.Source = Control::DuplicatesList, .How = Reading::Merging,
     .Ties = &ConversionSettings::DuplicateTies},
    {.Source = Control::PartitionCheck, .How = Reading::Checked,
     .Flag = &ConversionSettings::WritePartition},
    {.Source = Control::PlainHeaderCheck, .How = Reading::Checked,
     .Flag = &ConversionSettings::PlainHeader},
};
// clang-format on

// Whether `binding` reads a control of a kind that gives what its reading
// takes, into a setting of the type that the reading gives.
constexpr bool Fits(const SettingBinding& binding) {
  const ControlKind kind = DesignOf(binding.Source).Kind;
  const int given = (binding.Text != nullptr) + (binding.Number != nullptr) +
                    (binding.Flag != nullptr) + (binding.Way != nullptr) +
                    (binding.Ties != nullptr);
  const bool text = given == 1 && binding.Text != nullptr;
  const bool number = given == 1 && binding.Number != nullptr;
  const bool flag = given == 1 && binding.Flag != nullptr;
  const bool way = given == 1 && binding.Way != nullptr;
  const bool ties = given == 1 && binding.Ties != nullptr;
  switch (binding.How) {
    case Reading::Path:
    case Reading::TypedText:
      return text && kind == ControlKind::Edit;
    case Reading::Separator:
      return text && kind == ControlKind::List;
    case Reading::Column:
    case Reading::InfoColumn:
    case Reading::Value:
      return number && kind == ControlKind::List;
    case Reading::WholeNumber:
      return number && kind == ControlKind::NumberBox;
    case Reading::Checked:
      return flag && (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton);
    case Reading::Way:
      return way && kind == ControlKind::ChoiceList;
    case Reading::Merging:
      return ties && kind == ControlKind::ChoiceList;
  }
  return false;
}

// Whether every binding fits and no control feeds two settings.
constexpr bool BindingsFit() {
  for (const SettingBinding& binding : kSettingBindings) {
    if (!Fits(binding)) return false;
    int sources = 0;
    for (const SettingBinding& other : kSettingBindings) sources += other.Source == binding.Source;
    if (sources != 1) return false;
  }
  return true;
}
static_assert(BindingsFit());

}  // namespace rowlink::ui
