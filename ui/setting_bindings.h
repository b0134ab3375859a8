// Which control of the main window gives each setting of a run, and how its
// state is read (MainWindowLogic::SettingsFromControls): the window's column
// of the settings table (engine/setting_table.h), each control found by its
// name in the window's description. A control that changes the run is named
// in its setting's row there.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/setting_table.h"
#include "ui/main_form.h"

namespace rowlink::ui {

// The control named `name` in the main window's description; kControlCount
// when there is none.
constexpr int ControlIndexNamed(std::string_view name) {
  for (const MainControlDesign& design : kMainControls) {
    if (design.Name == name) return static_cast<int>(design.Control);
  }
  return kControlCount;
}

struct SettingBinding {
  Control Source;
  const SettingRow* Setting;
};

// The rows of the settings table that the window gives, each with its control.
inline constexpr auto kBoundSettings = [] {
  constexpr size_t count = std::ranges::count_if(kSettingTable, [](const SettingRow& row) {
    return row.Window.Reading != ControlReading::None;
  });
  std::array<SettingBinding, count> bound{};
  size_t at = 0;
  for (const SettingRow& row : kSettingTable) {
    if (row.Window.Reading == ControlReading::None) continue;
    const int control = ControlIndexNamed(row.Window.Name);
    bound[at++] = {static_cast<Control>(control), &row};
  }
  return bound;
}();

// Whether `binding` names a control of the window, of a kind that gives
// what its reading takes, into a field of the type that the reading gives.
constexpr bool Fits(const SettingBinding& binding) {
  if (static_cast<int>(binding.Source) >= kControlCount) return false;
  const ControlKind kind = DesignOf(binding.Source).Kind;
  const SettingField& field = binding.Setting->Field;
  switch (binding.Setting->Window.Reading) {
    case ControlReading::None:
      return false;
    case ControlReading::TypedPath:
    case ControlReading::TypedText:
      return field.Text != nullptr && kind == ControlKind::Edit;
    case ControlReading::Separator:
      return field.Text != nullptr && kind == ControlKind::List;
    case ControlReading::Column:
    case ControlReading::InfoColumn:
    case ControlReading::Value:
      return field.Number != nullptr && kind == ControlKind::List;
    case ControlReading::WholeNumber:
      return field.Number != nullptr && kind == ControlKind::NumberBox;
    case ControlReading::Checked:
      return field.Flag != nullptr &&
             (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton);
    case ControlReading::Entry:
      return (field.Way != nullptr || field.Ties != nullptr) && kind == ControlKind::ChoiceList;
  }
  return false;
}

// Whether every binding fits, no control gives two settings and no setting
// (field) is read from two controls.
constexpr bool BindingsFit() {
  for (const SettingBinding& binding : kBoundSettings) {
    if (!Fits(binding)) return false;
    int sources = 0;
    int fields = 0;
    for (const SettingBinding& other : kBoundSettings) {
      sources += other.Source == binding.Source;
      fields += other.Setting->Field == binding.Setting->Field;
    }
    if (sources != 1 || fields != 1) return false;
  }
  return true;
}
static_assert(BindingsFit());

}  // namespace rowlink::ui
