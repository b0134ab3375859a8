// The column chooser: the main window's preview and column lists, filled
// from the first line of the input file.
#include <QComboBox>
#include <QLineEdit>
#include <vector>

#include "engine/first_line.h"
#include "engine/line_splitter.h"
#include "engine/text.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/text_codec.h"
#include "ui_main_window.h"

namespace rowlink::ui {
namespace {

// Without the characters of code 0 to 32 at either end, as the run trims.
QString TrimmedText(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

QString TForm1::CurrentSeparator() const {
  switch (ui_->Seperator->currentIndex()) {
    case 1: return ",";
    case 2: return ";";
    case 3: return " ";
    case 4: return TrimmedText(ui_->other->text());
    default: return "\t";  // "tab", and a text typed into the list
  }
}

std::string TForm1::SeparatorBytes(bool utf8) const { return Encode(CurrentSeparator(), utf8); }

void TForm1::LoadColumns() {
  const std::string path(Trimmed(PathBytes(ui_->SourceFileName->text())));
  const FirstLine first = ReadFirstLine(path);
  if (first.Status == FirstLine::Missing) {
    Dialogs::ShowMessage(this, "Error: The input file does not exist!");
    return;
  }
  if (first.Status == FirstLine::Special) {
    Dialogs::ShowMessage(this, "Error: The input file is not an ordinary file!");
    return;
  }
  if (first.Status == FirstLine::Empty) {
    Dialogs::ShowMessage(this, "Error: The input file is empty!");
    return;
  }
  std::string line = first.Text;
  StripQuotes(line);
  const bool utf8 = IsValidUtf8(line);
  FieldTable table;
  const int32_t count = SplitLine(line, SeparatorBytes(utf8), table);
  QStringList fields;
  for (int32_t n = 1; n <= count; ++n) fields.append(Decode(table.Field(n), utf8));

  ui_->preview->setText(fields.join("___"));
  QComboBox* const lists[] = {ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3, ui_->ComboBox4,
                              ui_->ComboBox5};
  for (QComboBox* list : lists) {
    list->clear();
    list->clearEditText();
  }
  ui_->ComboBox3->addItems({"<ignore>", "1"});
  ui_->ComboBox4->addItem("<ignore>");
  ui_->ComboBox5->addItem("<ignore>");
  for (QComboBox* list : lists) list->addItems(fields);
  // A list without an entry of that index shows no entry and no text.
  const int selected[] = {0, 1, 0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    lists[i]->setCurrentIndex(selected[i] < lists[i]->count() ? selected[i] : -1);
    lists[i]->lineEdit()->setCursorPosition(0);  // show a long name from its start
  }
}

}  // namespace rowlink::ui
