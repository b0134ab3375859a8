#include "ui/form1.h"

#include <algorithm>
#include <exception>
#include <new>

#include "engine/conversion_run.h"
#include "engine/first_line.h"
#include "engine/text.h"
#include "engine/whole_number.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/messages.h"
#include "ui/run_observer.h"
#include "ui/window_text.h"

namespace rowlink::ui {
namespace {

constexpr int kOtherEntry = 4;
constexpr int kIgnoreLowest = 0;
constexpr int kIgnoreHighest = 10;

}  // namespace

TForm1::TForm1(MainWindowView& view, const TextSystem& text, TForm2& info, TForm3& report)
    : view_(view), text_(text), info_(info), report_(report) {}

void TForm1::FormCreate() {
  view_.SetEntries(Control::Seperator, {"tab", "comma", "semicolon", "blank", "other"});
  view_.Select(Control::Seperator, 0);
  view_.SetText(Control::other, ":");
  view_.SetEnabled(Control::other, false);
  view_.SetEntries(Control::ComboBox3, {"1"});
  view_.Select(Control::ComboBox3, 0);
  view_.SetText(Control::Ignore, "0");
  view_.SetText(Control::StatusBar1, "Ready");
  view_.SetProgress(0);
  ShowModePair();
  view_.Focus(Control::Button1);
}

void TForm1::Handle(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::bad_alloc&) {
    // The system's own name for it means nothing to a user.
    view_.ShowMessage(std::string(messages::kOutOfMemory));
  } catch (const std::exception& error) {
    view_.ShowMessage(DisplayText(error.what(), text_));
  }
}

void TForm1::Button1Click() {
  // Pressing the button takes the focus, which brings the spin box's typed
  // value into its range.
  view_.Focus(Control::Button1);
  IgnoreExit();
  const ConversionSettings settings = SettingsFromControls();
  RunObserver observer(view_, text_, report_);
  RunConversion(settings, observer);
}

void TForm1::Button2Click() {
  const std::optional<std::string> chosen = view_.OpenFileName(last_input_choice_, kInputFilter);
  if (!chosen || chosen->empty()) return;
  last_input_choice_ = *chosen;
  view_.SetText(Control::SourceFileName, *chosen);
  view_.SetText(Control::DestinationFileName, DefaultOutputPath(*chosen));
  LoadColumns();
  report_.ShowBelow(view_.Frame(), view_.WorkArea());
  report_.AppendReport(messages::Fill(messages::kInputSelected, {view_.Text(Control::SourceFileName)}));
  report_.AppendReport(
      messages::Fill(messages::kOutputSelected, {view_.Text(Control::DestinationFileName)}));
}

void TForm1::Button3Click() {
  const std::optional<std::string> chosen = view_.SaveFileName(last_output_choice_);
  if (!chosen || chosen->empty()) return;
  last_output_choice_ = *chosen;
  view_.SetText(Control::DestinationFileName, *chosen);
  report_.AppendReport(messages::Fill(messages::kOutputSelected, {*chosen}));
}

void TForm1::Button4Click() { view_.Quit(); }

void TForm1::Button5Click() { info_.ShowInfo(); }

void TForm1::SeperatorChange() {
  view_.SetEnabled(Control::other, view_.SelectedIndex(Control::Seperator) == kOtherEntry);
  LoadColumns();
}

void TForm1::otherChange() {
  if (view_.IsEnabled(Control::other)) LoadColumns();
}

void TForm1::RadioButton1Click() { ShowModePair(); }

void TForm1::RadioButton2Click() { ShowModePair(); }

void TForm1::ShowModePair() {
  // Hidden, the pair keeps its choice, and the run still reads it.
  const bool one_mode = view_.IsChecked(Control::RadioButton1);
  view_.SetVisible(Control::RadioButton3, one_mode);
  view_.SetVisible(Control::RadioButton4, one_mode);
}

void TForm1::IgnoreExit() {
  const int typed = ParseWholeNumber(view_.Text(Control::Ignore)).value_or(0);
  if (typed < kIgnoreLowest || typed > kIgnoreHighest) {
    view_.SetText(Control::Ignore, DecimalText(std::clamp(typed, kIgnoreLowest, kIgnoreHighest)));
  }
}

std::string TForm1::CurrentSeparator() const {
  switch (view_.SelectedIndex(Control::Seperator)) {
    case 1: return ",";
    case 2: return ";";
    case 3: return " ";
    case kOtherEntry: return std::string(Trimmed(view_.Text(Control::other)));
    default: return "\t";  // "tab", and a text typed into the list
  }
}

ConversionSettings TForm1::SettingsFromControls() const {
  const bool utf8 = InputIsUtf8();
  auto encoded = [&](Control control) { return Encode(view_.Text(control), utf8, text_); };
  ConversionSettings s;
  s.Interactive = true;
  s.InputPath = text_.PathBytes(view_.Text(Control::SourceFileName));
  s.OutputPath = text_.PathBytes(view_.Text(Control::DestinationFileName));
  s.Separator = Encode(CurrentSeparator(), utf8, text_);
  s.FirstColumn = view_.SelectedIndex(Control::ComboBox1) + 1;
  s.SecondColumn = view_.SelectedIndex(Control::ComboBox2) + 1;
  const int value = view_.SelectedIndex(Control::ComboBox3);
  s.ValueKind = value >= 2   ? ValueKind::FromColumn
                : value == 1 ? ValueKind::ConstantOne
                             : ValueKind::NoValue;
  s.ValueColumn = value >= 2 ? value - 1 : 0;
  s.Info1Column = std::max(0, view_.SelectedIndex(Control::ComboBox4));
  s.Info2Column = std::max(0, view_.SelectedIndex(Control::ComboBox5));
  s.Info1Prefix = encoded(Control::Pre1);
  s.Info1Suffix = encoded(Control::Suff1);
  s.Info2Prefix = encoded(Control::Pre2);
  s.Info2Suffix = encoded(Control::Suff2);
  s.SkipLines = ParseWholeNumber(view_.Text(Control::Ignore)).value_or(0);
  s.TwoMode = view_.IsChecked(Control::RadioButton2);
  s.Undirected = view_.IsChecked(Control::RadioButton4);
  s.AllowEmptyCells = view_.IsChecked(Control::empty);
  s.AllowLoops = view_.IsChecked(Control::loops);
  return s;
}

std::string TForm1::InputPath() const {
  return std::string(Trimmed(text_.PathBytes(view_.Text(Control::SourceFileName))));
}

bool TForm1::InputIsUtf8() const {
  try {
    const FirstLine first = ReadFirstLine(InputPath());
    return first.Status != FirstLine::Read || IsValidUtf8(first.Text);
  } catch (const std::exception&) {
    return true;  // the run itself will report what is wrong with the file
  }
}

}  // namespace rowlink::ui
