#include "ui/tests/fake_views.h"

#include <new>

#include "ui/window_text.h"

namespace rowlink::ui::testing {

FakeMainWindow::FakeMainWindow() {
  // As a view makes them: empty, unchecked, enabled and shown, until the
  // logic gives them their states at start.
  for (int c = 0; c < kControlCount; ++c) controls_[static_cast<Control>(c)] = FakeControl();
}

void FakeMainWindow::SetEntries(Control list, const std::vector<std::string>& entries) {
  FakeControl& c = At(list);
  c.entries = entries;
  c.selected = -1;
  c.text.clear();
}

void FakeMainWindow::Select(Control list, int index) {
  FakeControl& c = At(list);
  c.selected = index;
  c.text = index >= 0 ? c.entries.at(static_cast<size_t>(index)) : std::string();
}

std::optional<std::string> FakeMainWindow::OpenFileName(const std::string& start,
                                                        FileFilters filters, int& filter) {
  dialog_filter_starts.push_back(filter);
  if (!filter_answers.empty()) {
    filter = filter_answers.front();
    filter_answers.pop_front();
  }
  dialog_starts.push_back(start);
  dialog_filters.assign(filters.begin(), filters.end());
  dialog_ending.clear();
  if (dialogs_run_out_of_memory) throw std::bad_alloc();
  if (file_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = file_answers.front();
  file_answers.pop_front();
  return answer;
}

std::optional<std::string> FakeMainWindow::SaveFileName(const std::string& start,
                                                        const std::string& name,
                                                        FileFilters filters,
                                                        std::string_view default_ending) {
  int filter = 0;
  std::optional<std::string> answer = OpenFileName(start, filters, filter);
  dialog_filter_starts.pop_back();
  dialog_names.push_back(name);
  dialog_ending = default_ending;
  return answer;
}

void FakeMainWindow::Type(Control control, std::string_view text) {
  FakeControl& c = At(control);
  c.text = text;
  // Typing into a list's field deselects its entry.
  if (!c.entries.empty()) c.selected = -1;
}

void FakeMainWindow::Choose(Control list, int index) { Select(list, index); }

void FakeMainWindow::SetChecked(Control button, bool checked) {
  if (checked && DesignOf(button).Kind == ControlKind::RadioButton) {
    for (const MainControlDesign& design : kMainControls) {
      if (design.Kind == ControlKind::RadioButton && design.Group == DesignOf(button).Group) {
        At(design.Control).checked = false;
      }
    }
  }
  At(button).checked = checked;
}

void FakeMainWindow::Check(Control button) { SetChecked(button, true); }

void FakeMainWindow::Toggle(Control box) { At(box).checked = !At(box).checked; }

std::string FakeTextSystem::FromCodePage(std::string_view bytes) const {
  return FromWindows1252(bytes);
}

std::string FakeTextSystem::ToCodePage(std::string_view text) const { return ToWindows1252(text); }

FakeWindows::FakeWindows() {
  main_logic.OnWindowCreated();
  report_logic.OnWindowCreated();
}

std::string FakeWindows::File(const std::string& name, std::string_view bytes) const {
  rowlink::test::WriteBytes(dir.File(name), bytes);
  return PathOf(name);
}

void FakeWindows::PickInput(const std::string& path) {
  main.file_answers.push_back(path);
  main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
}

void FakeWindows::ChooseSeparator(int index) {
  main.Choose(Control::SeparatorList, index);
  main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
}

}  // namespace rowlink::ui::testing
