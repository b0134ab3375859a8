// The column chooser: the main window's preview and column lists, filled
// from the first record of the input file as a run reads it.
#include <optional>
#include <string>
#include <vector>

#include "engine/reading/csv_format.h"
#include "engine/reading/first_line.h"
#include "ui/main_window_logic.h"
#include "ui/messages.h"
#include "ui/report_window_logic.h"
#include "ui/window_text.h"

namespace rowlink::ui {

void MainWindowLogic::LoadColumns() {
  if (const std::optional<std::string> sep_line = FillColumns()) report_.AppendReport(*sep_line);
}

std::optional<std::string> MainWindowLogic::FillColumns() {
  if (InputPath().empty()) {
    // No input yet: the preview and the lists are as at start, and a
    // separator chosen first is no error.
    for (Control control :
         {Control::PreviewBox, Control::FirstColumnList, Control::SecondColumnList,
          Control::ValueColumnList, Control::Info1ColumnList, Control::Info2ColumnList}) {
      ApplyStart(DesignOf(control));
    }
    return std::nullopt;
  }
  const bool utf8 = FirstRecordIsUtf8();
  const ConversionSettings settings = ReadingSettings(utf8);
  if (settings.InputReading == InputReading::SpreadsheetCsv &&
      !UsableCsvSeparator(settings.Separator)) {
    // The run refuses it too.
    view_.ShowMessage(messages::kCsvSeparatorUnusable, MessageIcon::Error);
    return std::nullopt;
  }
  const FirstRecord first = ReadFirstRecord(InputPath(), settings);
  switch (first.Status) {
    case FirstLine::Missing:
      view_.ShowMessage(messages::kChooserInputMissing, MessageIcon::Error);
      return std::nullopt;
    case FirstLine::Special:
      // Its data could be read only once, and the run needs them.
      view_.ShowMessage(messages::kNotOrdinaryFile, MessageIcon::Error);
      return std::nullopt;
    case FirstLine::Empty:
      view_.ShowMessage(messages::kChooserInputEmpty, MessageIcon::Error);
      return std::nullopt;
    case FirstLine::Read:
      break;
  }
  if (first.Fault) {
    // The run would stop at the same record, with the same words.
    view_.ShowMessage(QuoteFaultMessage(*first.Fault), MessageIcon::Error);
    return std::nullopt;
  }
  std::optional<std::string> sep_line;
  if (first.SepLineSeparator) {
    // The run takes the separator of the sep= line, and the window shows it.
    ShowSepLineSeparator(*first.SepLineSeparator, utf8);
    sep_line = messages::Fill(messages::kSepLine, {Decode(*first.SepLineSeparator, utf8, text_)});
  }
  std::vector<std::string> fields;
  std::string preview;
  for (const std::string& cell : first.Cells) {
    fields.push_back(Decode(cell, utf8, text_));
    if (fields.size() > 1) preview += "___";
    preview += fields.back();
  }

  view_.SetText(Control::PreviewBox, preview);
  struct List {
    Control control;
    std::vector<std::string> head;  // the entries before the fields
    int selected;
  };
  const std::string ignore(kIgnoreEntry);
  const List lists[] = {{Control::FirstColumnList, {}, 0},
                        {Control::SecondColumnList, {}, 1},
                        {Control::ValueColumnList, {ignore, std::string(kConstantOneEntry)}, 0},
                        {Control::Info1ColumnList, {ignore}, 0},
                        {Control::Info2ColumnList, {ignore}, 0}};
  for (const List& list : lists) {
    std::vector<std::string> entries = list.head;
    entries.insert(entries.end(), fields.begin(), fields.end());
    SetListEntries(list.control, entries);
    // A list without an entry of that index shows no entry and no text.
    view_.Select(list.control,
                 list.selected < static_cast<int>(entries.size()) ? list.selected : -1);
  }
  return sep_line;
}

void MainWindowLogic::ShowSepLineSeparator(const std::string& separator, bool utf8) {
  for (size_t n = 0; n < std::size(kNamedSeparators); ++n) {
    if (kNamedSeparators[n].Bytes == separator) {
      view_.Select(Control::SeparatorList, static_cast<int>(n));
      view_.SetEnabled(Control::OtherSeparatorBox, false);
      return;
    }
  }
  // Disabled while its text changes, the box reloads nothing meanwhile.
  view_.SetEnabled(Control::OtherSeparatorBox, false);
  view_.SetText(Control::OtherSeparatorBox, Decode(separator, utf8, text_));
  view_.Select(Control::SeparatorList, kOtherSeparatorIndex);
  view_.SetEnabled(Control::OtherSeparatorBox, true);
}

}  // namespace rowlink::ui
