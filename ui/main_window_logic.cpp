#include "ui/main_window_logic.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/reading/csv_format.h"
#include "engine/reading/first_line.h"
#include "engine/reading/line_splitter.h"
#include "engine/reading/separators.h"
#include "engine/system/current_folder.h"
#include "engine/system/errors.h"
#include "engine/text.h"
#include "engine/whole_number.h"
#include "ui/info_window_logic.h"
#include "ui/messages.h"
#include "ui/report_window_logic.h"
#include "ui/run_observer.h"
#include "ui/setting_bindings.h"
#include "ui/window_text.h"

namespace rowlink::ui {
namespace {

constexpr const MainControlDesign& kSkipLinesBox = DesignOf(Control::SkipLinesBox);
static_assert(kNamedSeparators[0].Name == "tab", "a text typed into the list means a tab");

// The separators that picking a file may choose for it: the ones that
// spreadsheets and databases write (a blank is too common inside names).
constexpr std::span<const NamedSeparator> kSeparatorsFound(kNamedSeparators, 3);
static_assert(kNamedSeparators[1].Name == "comma" && kNamedSeparators[2].Name == "semicolon");

// Whether the settings' reading can take their separator (the run refuses
// one that the CSV reading cannot).
bool UsableSeparator(const ConversionSettings& settings) {
  return settings.InputReading != InputReading::SpreadsheetCsv ||
         UsableCsvSeparator(settings.Separator);
}

}  // namespace

MainWindowLogic::MainWindowLogic(MainWindowView& view, const TextSystem& text,
                                 InfoWindowLogic& info, ReportWindowLogic& report)
    : view_(view), text_(text), info_(info), report_(report) {}

void MainWindowLogic::OnWindowCreated() {
  const MainControlDesign* first_stop = nullptr;
  for (const MainControlDesign& design : kMainControls) {
    ApplyStart(design);
    view_.SetEnabled(design.Control, design.Start.Enabled);
    if (design.TabPosition == 1) first_stop = &design;
  }
  if (first_stop != nullptr) view_.Focus(first_stop->Control);
}

void MainWindowLogic::ApplyStart(const MainControlDesign& design) {
  const StartState& start = design.Start;
  switch (design.Kind) {
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::NumberBox:
    case ControlKind::StatusBar:
      view_.SetText(design.Control, start.Text);
      break;
    case ControlKind::List:
    case ControlKind::ChoiceList:
      SetListEntries(design.Control,
                     std::vector<std::string>(start.Entries.begin(), start.Entries.end()));
      view_.Select(design.Control, start.Selected);
      break;
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      view_.SetChecked(design.Control, start.Checked);
      break;
    case ControlKind::ProgressBar:
      view_.SetProgress(start.Position);
      break;
    default:
      break;
  }
}

void MainWindowLogic::SetListEntries(Control list, std::vector<std::string> entries) {
  view_.SetEntries(list, entries);
  entries_[static_cast<size_t>(list)] = std::move(entries);
}

int MainWindowLogic::ChosenIndex(Control list) const {
  const int selected = view_.SelectedIndex(list);
  if (selected >= 0) return selected;
  // A typed text that reads as an entry, but for the case of a to z and
  // blanks around it, chooses that entry.
  const std::string typed = view_.Text(list);
  const std::string_view wanted = Trimmed(typed);
  if (wanted.empty()) return -1;
  const std::vector<std::string>& entries = entries_[static_cast<size_t>(list)];
  for (size_t n = 0; n < entries.size(); ++n) {
    const std::string_view entry = Trimmed(entries[n]);
    if (std::equal(entry.begin(), entry.end(), wanted.begin(), wanted.end(), [](char a, char b) {
          return FoldByte(static_cast<unsigned char>(a)) == FoldByte(static_cast<unsigned char>(b));
        })) {
      return static_cast<int>(n);
    }
  }
  return -1;
}

void MainWindowLogic::Handle(void (MainWindowLogic::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void MainWindowLogic::ShowError(const std::exception& error) {
  // The message as users know it, then what the system says of a file
  // error and the file (a std::bad_alloc's own name means nothing to a
  // user, and gives way to the program's message).
  std::string text;
  for (const std::string& line : ErrorLines(error)) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  view_.ShowMessage(DisplayText(text, text_), MessageIcon::Error);
  // Whatever the window was doing has ended.
  view_.SetText(Control::StatusBar, messages::kStatusReady);
}

void MainWindowLogic::OnCreatePressed() {
  // Pressing the button takes the focus, which brings the spin box's typed
  // value into its range.
  view_.Focus(Control::CreateButton);
  OnSkipLinesLeft();
  const ConversionSettings settings = SettingsFromControls();
  RunObserver observer(view_, text_, report_);
  RunConversion(settings, observer);
}

void MainWindowLogic::OnInputFilePressed() {
  const std::optional<std::string> chosen =
      view_.OpenFileName(OpenFolder(), kInputFilters, input_filter_);
  if (!chosen || chosen->empty()) return;
  PickInput(*chosen);
}

void MainWindowLogic::OnFileDropped(const std::string& path) {
  try {
    if (!path.empty()) PickInput(path);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void MainWindowLogic::PickInput(const std::string& path) {
  view_.SetText(Control::InputPathBox, path);
  view_.SetText(Control::OutputPathBox, DefaultOutputPath(path));
  // A UTF-16 file is read as text only by the CSV reading, whose separator
  // choice then looks at its text; whether its quoted cells matter depends
  // on the separator.
  // The Report says what the pick chose, in the order it chose it.
  std::vector<std::string> chosen;
  if (std::optional<std::string> utf16 = ChooseTheFilesReading(/*quotes=*/false)) {
    chosen.push_back(std::move(*utf16));
  }
  if (const std::optional<std::string_view> found = ChooseTheFilesSeparator()) {
    chosen.push_back(messages::Fill(messages::kSeparatorFound, {*found}));
  }
  if (std::optional<std::string> quotes = ChooseTheFilesReading(/*quotes=*/true)) {
    chosen.push_back(std::move(*quotes));
  }
  const std::optional<std::string> sep_line = FillColumns();
  report_.ShowBelow(view_.Frame(), view_.WorkArea());
  report_.AppendReport(
      messages::Fill(messages::kInputSelected, {view_.Text(Control::InputPathBox)}));
  report_.AppendReport(
      messages::Fill(messages::kOutputSelected, {view_.Text(Control::OutputPathBox)}));
  for (const std::string& line : chosen) report_.AppendReport(line);
  if (sep_line) report_.AppendReport(*sep_line);
}

std::optional<std::string> MainWindowLogic::ChooseTheFilesReading(bool quotes) {
  if (ChosenReading(Control::ReadAsList) != InputReading::Text) return std::nullopt;
  ConversionSettings settings = ReadingSettings(FirstRecordIsUtf8());
  settings.InputReading = InputReading::SpreadsheetCsv;
  if (!UsableSeparator(settings)) settings.Separator.clear();
  const FirstRecord first = ReadFirstRecord(InputPath(), settings);
  if (first.Status != FirstLine::Read) return std::nullopt;
  const bool utf16 =
      first.Encoding == TextEncoding::Utf16LE || first.Encoding == TextEncoding::Utf16BE;
  std::string_view why;
  if (utf16) {
    why = messages::kReadingChosenUtf16;
  } else if (quotes && first.QuotingMatters) {
    why = messages::kReadingChosenQuotes;
  } else {
    return std::nullopt;
  }
  view_.Select(Control::ReadAsList, kSpreadsheetReadingIndex);
  return messages::Fill(why, {kNamedReadings[kSpreadsheetReadingIndex].Name});
}

std::optional<std::string_view> MainWindowLogic::ChooseTheFilesSeparator() {
  const bool utf8 = FirstRecordIsUtf8();
  ConversionSettings settings = ReadingSettings(utf8);
  // A separator that the CSV reading cannot take splits nothing.
  if (!UsableSeparator(settings)) settings.Separator.clear();
  const FirstRecord first = ReadFirstRecord(InputPath(), settings);
  if (first.Status != FirstLine::Read) return std::nullopt;  // the lists say why
  // The separator of a sep= line is the one the run takes.
  if (first.SepLineSeparator) return std::nullopt;
  // A quote left open stays open whatever the separator; the lists say so.
  if (first.Fault && first.Fault->Problem != CsvQuoteProblem::TextAfterClosingQuote) {
    return std::nullopt;
  }
  // The record as the column lists split it: a quoted CSV cell that holds
  // a separator does not count.
  if (!first.Fault && first.Cells.size() > 1) return std::nullopt;
  const NamedSeparator* only = nullptr;
  for (const NamedSeparator& candidate : kSeparatorsFound) {
    settings.Separator = candidate.Bytes;
    const FirstRecord split = ReadFirstRecord(InputPath(), settings);
    if (split.Fault || split.Cells.size() < 2) continue;
    if (only != nullptr) return std::nullopt;  // two of them: the user decides
    only = &candidate;
  }
  if (only == nullptr) return std::nullopt;
  view_.Select(Control::SeparatorList, static_cast<int>(only - kNamedSeparators));
  view_.SetEnabled(Control::OtherSeparatorBox, false);
  return only->Name;
}

void MainWindowLogic::OnOutputFilePressed() {
  // The dialog proposes the current output, in its folder; a name without
  // a folder lies in the input's.
  const std::string output(Trimmed(view_.Text(Control::OutputPathBox)));
  const size_t slash = output.find_last_of(text_.FolderSeparators());
  const std::string folder =
      slash == std::string::npos ? DialogFolder() : output.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  const std::optional<std::string> chosen =
      view_.SaveFileName(folder, name, kOutputFilters, kOutputEnding);
  if (!chosen || chosen->empty()) return;
  view_.SetText(Control::OutputPathBox, *chosen);
  report_.AppendReport(messages::Fill(messages::kOutputSelected, {*chosen}));
}

std::string MainWindowLogic::DialogFolder() const {
  const std::string input(Trimmed(view_.Text(Control::InputPathBox)));
  const size_t slash = input.find_last_of(text_.FolderSeparators());
  return slash == std::string::npos ? std::string() : input.substr(0, slash + 1);
}

std::string MainWindowLogic::OpenFolder() const {
  std::string folder = DialogFolder();
  if (folder.empty() && Trimmed(view_.Text(Control::InputPathBox)).empty()) {
    static constexpr std::string_view kTextEndings[] = {".txt", ".csv"};
    folder = CurrentFolderHolding(kTextEndings);
  }
  return folder;
}

void MainWindowLogic::OnExitPressed() { view_.Quit(); }

void MainWindowLogic::OnInfoPressed() { info_.ShowInfo(); }

void MainWindowLogic::OnSeparatorChanged() {
  view_.SetEnabled(Control::OtherSeparatorBox,
                   ChosenIndex(Control::SeparatorList) == kOtherSeparatorIndex);
  LoadColumns();
}

void MainWindowLogic::OnOtherSeparatorChanged() {
  if (view_.IsEnabled(Control::OtherSeparatorBox)) LoadColumns();
}

void MainWindowLogic::OnReadAsChanged() { LoadColumns(); }

void MainWindowLogic::OnTrimClicked() { LoadColumns(); }

void MainWindowLogic::OnDropLoopsClicked() {
  // Disabled rather than left to contradict: a run that drops the loops
  // neither stops at them nor keeps them, whatever that box would say.
  view_.SetEnabled(Control::AllowLoopsCheck, !view_.IsChecked(Control::DropLoopsCheck));
}

// The mode changes nothing else on the window: the direction pair stays
// shown and usable in both modes, as it decides *Edges or *Arcs in both.
void MainWindowLogic::OnOneModeChosen() {}

void MainWindowLogic::OnTwoModeChosen() {}

void MainWindowLogic::OnSkipLinesLeft() {
  const int typed = ParseWholeNumber(view_.Text(Control::SkipLinesBox)).value_or(0);
  if (typed < kSkipLinesBox.Lowest || typed > kSkipLinesBox.Highest) {
    view_.SetText(Control::SkipLinesBox,
                  DecimalText(std::clamp(typed, kSkipLinesBox.Lowest, kSkipLinesBox.Highest)));
  }
}

std::string MainWindowLogic::CurrentSeparator() const {
  const int selected = ChosenIndex(Control::SeparatorList);
  if (selected == kOtherSeparatorIndex)
    return std::string(Trimmed(view_.Text(Control::OtherSeparatorBox)));
  // Another text typed into the list selects no entry and means a tab.
  const NamedSeparator& named =
      kNamedSeparators[selected >= 0 && selected < kOtherSeparatorIndex ? selected : 0];
  return std::string(named.Bytes);
}

ConversionSettings MainWindowLogic::SettingsFromControls() const {
  const bool utf8 = InputIsUtf8();
  ConversionSettings s;
  s.Interactive = true;
  for (const SettingBinding& binding : kBoundSettings) {
    const Control control = binding.Source;
    const SettingField& field = binding.Setting->Field;
    switch (binding.Setting->Window.Reading) {
      case ControlReading::None:
        break;
      case ControlReading::TypedPath:
        s.*field.Text = text_.PathBytes(view_.Text(control));
        break;
      case ControlReading::TypedText:
        s.*field.Text = Encode(view_.Text(control), utf8, text_);
        break;
      case ControlReading::Separator:
        s.*field.Text = Encode(CurrentSeparator(), utf8, text_);
        break;
      case ControlReading::Column:
        s.*field.Number = ChosenIndex(control) + 1;
        break;
      case ControlReading::InfoColumn:
        s.*field.Number = std::max(0, ChosenIndex(control));
        break;
      case ControlReading::Value: {
        // "<ignore>", then "1", then the columns.
        const int value = ChosenIndex(control);
        s.ValueKind = value >= 2   ? ValueKind::FromColumn
                      : value == 1 ? ValueKind::ConstantOne
                                   : ValueKind::NoValue;
        s.*field.Number = value >= 2 ? value - 1 : 0;
        break;
      }
      case ControlReading::WholeNumber:
        s.*field.Number = ParseWholeNumber(view_.Text(control)).value_or(0);
        break;
      case ControlReading::Checked:
        s.*field.Flag = view_.IsChecked(control);
        break;
      case ControlReading::Entry:
        if (field.Way != nullptr) s.*field.Way = ChosenReading(control);
        if (field.Ties != nullptr) s.*field.Ties = ChosenMerging(control);
        break;
    }
  }
  return s;
}

std::string MainWindowLogic::InputPath() const {
  return std::string(Trimmed(text_.PathBytes(view_.Text(Control::InputPathBox))));
}

InputReading MainWindowLogic::ChosenReading(Control list) const {
  const int chosen = ChosenIndex(list);
  const bool named = chosen >= 0 && chosen < static_cast<int>(std::size(kNamedReadings));
  return kNamedReadings[named ? chosen : 0].Reading;
}

DuplicateTies MainWindowLogic::ChosenMerging(Control list) const {
  const int chosen = ChosenIndex(list);
  const bool named = chosen >= 0 && chosen < static_cast<int>(std::size(kNamedMergings));
  return kNamedMergings[named ? chosen : 0].Ties;
}

ConversionSettings MainWindowLogic::ReadingSettings(bool utf8) const {
  ConversionSettings s;
  s.Interactive = true;
  s.InputPath = InputPath();
  s.Separator = Encode(CurrentSeparator(), utf8, text_);
  s.InputReading = ChosenReading(Control::ReadAsList);
  s.TrimCells = view_.IsChecked(Control::TrimCheck);
  return s;
}

bool MainWindowLogic::InputIsUtf8() const {
  try {
    return FirstRecordIsUtf8();
  } catch (const std::exception&) {
    return true;  // the run itself will report what is wrong with the file
  }
}

bool MainWindowLogic::FirstRecordIsUtf8() const {
  // A separator typed in UTF-8 is found whole in UTF-8 text only, so that
  // the cells are as valid as the record.
  ConversionSettings settings = ReadingSettings(true);
  if (!UsableSeparator(settings)) settings.Separator.clear();
  const FirstRecord first = ReadFirstRecord(InputPath(), settings);
  if (first.Encoding != TextEncoding::Bytes) return true;
  return std::all_of(first.Cells.begin(), first.Cells.end(),
                     [](const std::string& cell) { return IsValidUtf8(cell); });
}

}  // namespace rowlink::ui
