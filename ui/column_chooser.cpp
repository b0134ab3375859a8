// The column chooser: the main window's preview and column lists, filled
// from the first line of the input file.
#include <vector>

#include "engine/first_line.h"
#include "engine/line_splitter.h"
#include "ui/form1.h"
#include "ui/messages.h"
#include "ui/window_text.h"

namespace rowlink::ui {

void TForm1::LoadColumns() {
  if (InputPath().empty()) {
    // No input yet: the preview and the lists are as at start, and a
    // separator chosen first is no error.
    for (Control control : {Control::preview, Control::ComboBox1, Control::ComboBox2,
                            Control::ComboBox3, Control::ComboBox4, Control::ComboBox5}) {
      ApplyStart(DesignOf(control));
    }
    return;
  }
  const FirstLine first = ReadFirstLine(InputPath());
  switch (first.Status) {
    case FirstLine::Missing:
      view_.ShowMessage(messages::kChooserInputMissing, MessageIcon::Error);
      return;
    case FirstLine::Special:
      // Its data could be read only once, and the run needs them.
      view_.ShowMessage(messages::kNotOrdinaryFile, MessageIcon::Error);
      return;
    case FirstLine::Empty:
      view_.ShowMessage(messages::kChooserInputEmpty, MessageIcon::Error);
      return;
    case FirstLine::Read:
      break;
  }
  std::string line = first.Text;
  StripQuotes(line);
  const bool utf8 = IsValidUtf8(line);
  FieldTable table;
  const int32_t count = SplitLine(line, Encode(CurrentSeparator(), utf8, text_), table);
  std::vector<std::string> fields;
  std::string preview;
  for (int32_t n = 1; n <= count; ++n) {
    fields.push_back(Decode(table.Field(n), utf8, text_));
    if (n > 1) preview += "___";
    preview += fields.back();
  }

  view_.SetText(Control::preview, preview);
  struct List {
    Control control;
    std::vector<std::string> head;  // the entries before the fields
    int selected;
  };
  const std::string ignore(kIgnoreEntry);
  const List lists[] = {{Control::ComboBox1, {}, 0},
                        {Control::ComboBox2, {}, 1},
                        {Control::ComboBox3, {ignore, std::string(kConstantOneEntry)}, 0},
                        {Control::ComboBox4, {ignore}, 0},
                        {Control::ComboBox5, {ignore}, 0}};
  for (const List& list : lists) {
    std::vector<std::string> entries = list.head;
    entries.insert(entries.end(), fields.begin(), fields.end());
    SetListEntries(list.control, entries);
    // A list without an entry of that index shows no entry and no text.
    view_.Select(list.control,
                 list.selected < static_cast<int>(entries.size()) ? list.selected : -1);
  }
}

}  // namespace rowlink::ui
