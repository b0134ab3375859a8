/*
 * Runs the main window. Its constructor styles the input controls, hides the direction pair until
 * 1-mode is chosen and connects each button, list and choice to its handler. Choosing an input
 * fills in the output name and reloads the column lists through LoadColumns. The Create button
 * reads every control into a ConversionSettings and hands it to RunConversion, with feedback going
 * to the status bar, the progress bar and the report window. SetCompanions must be called before
 * the buttons are used, since the handlers reach the Info and report windows through info_ and
 * report_.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <limits>

#include "engine/conversion_run.h"
#include "engine/first_line.h"
#include "engine/text.h"
#include "ui/dialogs.h"
#include "ui/info_window.h"
#include "ui/report_window.h"
#include "ui/run_feedback.h"
#include "ui/text_codec.h"
#include "ui/window_scale.h"
#include "ui_main_window.h"

namespace rowlink::ui {
namespace {

// Typing into an editable list's text field deselects its entry, keeping
// what was typed: the list's current index is then -1, "no selected entry".
void DeselectOnTyping(QComboBox* list) {
  QObject::connect(list->lineEdit(), &QLineEdit::textEdited, list, [list](const QString& text) {
    // Only the first edit after a selection deselects; later keystrokes find the index already at
    // -1.
    if (list->currentIndex() < 0) return;
    // Blocked, the list emits no index change for this deselection, so no handler runs on it.
    const QSignalBlocker quiet(list);
    const int cursor = list->lineEdit()->cursorPosition();
    // Dropping the selection can replace the field's text, so the typed text and the cursor are
    // put back after it.
    list->setCurrentIndex(-1);
    list->lineEdit()->setText(text);
    list->lineEdit()->setCursorPosition(cursor);
  });
}

// Input fields take the tooltip colours for their field and their text.
void UseTooltipBackground(QWidget* control) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  control->setPalette(palette);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(new Ui::TForm1) {
  ui_->setupUi(this);
  ScaleToScreen(this, 120, 14);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  for (QWidget* control : std::initializer_list<QWidget*>{
           ui_->SourceFileName, ui_->DestinationFileName, ui_->Seperator, ui_->other,
           ui_->preview, ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3, ui_->Pre1,
           ui_->ComboBox4, ui_->Suff1, ui_->Pre2, ui_->ComboBox5, ui_->Suff2, ui_->Ignore}) {
    UseTooltipBackground(control);
  }
  for (QComboBox* list : {ui_->Seperator, ui_->ComboBox1, ui_->ComboBox2, ui_->ComboBox3,
                          ui_->ComboBox4, ui_->ComboBox5}) {
    DeselectOnTyping(list);
  }
  // Starts on the first separator and, in the line values' list, on its first entry.
  ui_->Seperator->setCurrentIndex(0);
  ui_->ComboBox3->setCurrentIndex(0);
  // The preview shows the whole first line, however long.
  ui_->preview->setMaxLength(std::numeric_limits<int>::max());
  ui_->StatusBar1->showMessage("Ready");
  ui_->ProgressBar1->setRange(0, 100);
  ui_->RadioButton3->hide();
  ui_->RadioButton4->hide();
  ui_->Button1->setFocus();

  connect(ui_->Button1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Button1Click(); }); });
  connect(ui_->Button2, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Button2Click(); }); });
  connect(ui_->Button3, &QPushButton::clicked, this, [this] { Guarded(this, [this] { Button3Click(); }); });
  connect(ui_->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(ui_->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(ui_->Seperator, &QComboBox::activated, this,
          [this] { Guarded(this, [this] { SeperatorChange(); }); });
  connect(ui_->Seperator->lineEdit(), &QLineEdit::textEdited, this,
          [this] { Guarded(this, [this] { SeperatorChange(); }); });
  connect(ui_->other, &QLineEdit::textChanged, this,
          [this] { Guarded(this, [this] { otherChange(); }); });
  connect(ui_->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton1Click();
  });
  connect(ui_->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton2Click();
  });
}

TForm1::~TForm1() = default;

void TForm1::SetCompanions(TForm2* info, TForm3* report) {
  info_ = info;
  report_ = report;
}

void TForm1::Button1Click() {
  // Pressing the button takes the focus, which brings the spin box's typed
  // value into its range.
  ui_->Button1->setFocus();
  // ClampToRange repeats what the focus-out does, so SettingsFromControls reads a value from 0 to
  // 10 even if no focus-out reached the box.
  ui_->Ignore->ClampToRange();
  const ConversionSettings settings = SettingsFromControls();
  RunFeedback feedback(*this, *ui_->StatusBar1, *ui_->ProgressBar1, *report_,
                       {this, info_, report_});
  RunConversion(settings, feedback);
}

void TForm1::Button2Click() {
  const QString chosen = Dialogs::OpenFileName(this, last_input_choice_, "Textdateien (*.txt)");
  if (chosen.isEmpty()) return;
  last_input_choice_ = chosen;
  ui_->SourceFileName->setText(chosen);
  // The last four characters go whatever they are: "ties.txt" gives "ties.net".
  ui_->DestinationFileName->setText(chosen.left(std::max<qsizetype>(0, chosen.size() - 4)) + ".net");
  LoadColumns();
  report_->show();
  report_->raise();
  const QRect frame = frameGeometry();
  // Puts the report window just below the main window's frame.
  report_->move(frame.left(), frame.top() + frame.height());
  report_->AppendReport("Input file selected: " + ui_->SourceFileName->text());
  report_->AppendReport("Output file selected: " + ui_->DestinationFileName->text());
}

void TForm1::Button3Click() {
  const QString chosen = Dialogs::SaveFileName(this, last_output_choice_);
  if (chosen.isEmpty()) return;
  last_output_choice_ = chosen;
  ui_->DestinationFileName->setText(chosen);
  report_->AppendReport("Output file selected: " + chosen);
}

void TForm1::Button4Click() { QApplication::quit(); }

void TForm1::Button5Click() { info_->ShowInfo(); }

void TForm1::SeperatorChange() {
  // The "other" box is enabled only while the list's fifth entry (index 4) is chosen; a typed
  // separator makes the index -1 and disables it.
  ui_->other->setEnabled(ui_->Seperator->currentIndex() == 4);
  LoadColumns();
}

void TForm1::otherChange() {
  // While the box is disabled, changes to its text reload nothing.
  if (ui_->other->isEnabled()) LoadColumns();
}

void TForm1::RadioButton1Click() { ShowModePair(); }

void TForm1::RadioButton2Click() { ShowModePair(); }

void TForm1::ShowModePair() {
  // Hidden, the pair keeps its choice, and the run still reads it.
  const bool one_mode = ui_->RadioButton1->isChecked();
  ui_->RadioButton3->setVisible(one_mode);
  ui_->RadioButton4->setVisible(one_mode);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the main window ends the whole program, also while other windows are still open.
  QApplication::quit();
}

ConversionSettings TForm1::SettingsFromControls() const {
  // Read once, the encoding decides both the separator's bytes and the prefixes' and suffixes'
  // bytes.
  const bool utf8 = InputIsUtf8();
  ConversionSettings s;
  s.Interactive = true;
  s.InputPath = PathBytes(ui_->SourceFileName->text());
  s.OutputPath = PathBytes(ui_->DestinationFileName->text());
  s.Separator = SeparatorBytes(utf8);
  // Column numbers start at 1; a typed, unselected entry (index -1) gives column 0.
  s.FirstColumn = ui_->ComboBox1->currentIndex() + 1;
  s.SecondColumn = ui_->ComboBox2->currentIndex() + 1;
  const int value = ui_->ComboBox3->currentIndex();
  // Index 0 means no value, index 1 the constant 1, and index 2 upward a column: index 3 gives
  // column 2.
  s.ValueKind = value >= 2 ? ValueKind::FromColumn
                : value == 1 ? ValueKind::ConstantOne
                             : ValueKind::NoValue;
  s.ValueColumn = value >= 2 ? value - 1 : 0;
  // A typed, unselected entry (index -1) gives 0 here, the same as index 0.
  s.Info1Column = std::max(0, ui_->ComboBox4->currentIndex());
  s.Info2Column = std::max(0, ui_->ComboBox5->currentIndex());
  s.Info1Prefix = Encode(ui_->Pre1->text(), utf8);
  s.Info1Suffix = Encode(ui_->Suff1->text(), utf8);
  s.Info2Prefix = Encode(ui_->Pre2->text(), utf8);
  s.Info2Suffix = Encode(ui_->Suff2->text(), utf8);
  s.SkipLines = ui_->Ignore->TypedValue();
  s.TwoMode = ui_->RadioButton2->isChecked();
  s.Undirected = ui_->RadioButton4->isChecked();
  s.AllowEmptyCells = ui_->empty->isChecked();
  s.AllowLoops = ui_->loops->isChecked();
  return s;
}

bool TForm1::InputIsUtf8() const {
  try {
    const std::string path(Trimmed(PathBytes(ui_->SourceFileName->text())));
    const FirstLine first = ReadFirstLine(path);
    // A first line that could not be read counts as UTF-8; a read line counts as UTF-8 only if its
    // bytes are valid UTF-8.
    return first.Status != FirstLine::Read || IsValidUtf8(first.Text);
  } catch (const std::exception&) {
    return true;  // the run itself will report what is wrong with the file
  }
}

}  // namespace rowlink::ui
