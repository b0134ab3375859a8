#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <limits>
#include <utility>

#include "ui/form1.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/ignore_spin_box.h"
#include "ui/qt/run_guard.h"
#include "ui/qt/window_scale.h"
#include "ui_main_window.h"

namespace rowlink::ui::qt {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Typing into an editable list's text field deselects its entry, keeping
// what was typed: the list's current index is then -1, "no selected entry".
void DeselectOnTyping(QComboBox* list) {
  QObject::connect(list->lineEdit(), &QLineEdit::textEdited, list, [list](const QString& text) {
    if (list->currentIndex() < 0) return;
    const QSignalBlocker quiet(list);
    const int cursor = list->lineEdit()->cursorPosition();
    list->setCurrentIndex(-1);
    list->lineEdit()->setText(text);
    list->lineEdit()->setCursorPosition(cursor);
  });
}

void UseTooltipBackground(QWidget* control) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  // Disabled, a box shows the window's own background and greyed text.
  palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
  palette.setColor(QPalette::Disabled, QPalette::Text,
                   palette.color(QPalette::Disabled, QPalette::WindowText));
  control->setPalette(palette);
}

ScreenRect FromQRect(const QRect& rect) {
  return ScreenRect{rect.left(), rect.top(), rect.width(), rect.height()};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), ui_(new Ui::TForm1) {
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
  // The preview shows the whole first line, however long.
  ui_->preview->setMaxLength(std::numeric_limits<int>::max());
  ui_->ProgressBar1->setRange(0, 100);
  for (QPushButton* button : {ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4, ui_->Button5}) {
    // Return presses the button that has the focus, as in any dialog.
    button->setAutoDefault(true);
  }
  // A choice's caption is never cut off, whatever the font.
  for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
           ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3, ui_->RadioButton4, ui_->empty,
           ui_->loops}) {
    choice->resize(std::max(choice->width(), choice->sizeHint().width()), choice->height());
  }
  // Tab reaches the checked button of each pair only; the arrow keys move
  // within the pair, as in any dialog.
  for (const auto& [a, b] : {std::pair{ui_->RadioButton1, ui_->RadioButton2},
                             std::pair{ui_->RadioButton3, ui_->RadioButton4}}) {
    auto tab_to_checked = [a = a, b = b] {
      for (QRadioButton* button : {a, b}) {
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
      }
    };
    connect(a, &QRadioButton::toggled, this, tab_to_checked);
    tab_to_checked();
  }
}

MainWindow::~MainWindow() = default;

void MainWindow::SetCompanions(QWidget* info, QWidget* report) {
  info_ = info;
  report_ = report;
}

void MainWindow::Connect(TForm1* logic) {
  logic_ = logic;
  auto route = [this](void (TForm1::*handler)()) {
    return [this, handler] { logic_->Handle(handler); };
  };
  connect(ui_->Button1, &QPushButton::clicked, this, route(&TForm1::Button1Click));
  connect(ui_->Button2, &QPushButton::clicked, this, route(&TForm1::Button2Click));
  connect(ui_->Button3, &QPushButton::clicked, this, route(&TForm1::Button3Click));
  connect(ui_->Button4, &QPushButton::clicked, this, route(&TForm1::Button4Click));
  connect(ui_->Button5, &QPushButton::clicked, this, route(&TForm1::Button5Click));
  connect(ui_->Seperator, &QComboBox::activated, this, route(&TForm1::SeperatorChange));
  connect(ui_->Seperator->lineEdit(), &QLineEdit::textEdited, this,
          route(&TForm1::SeperatorChange));
  connect(ui_->other, &QLineEdit::textChanged, this, route(&TForm1::otherChange));
  connect(ui_->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) logic_->Handle(&TForm1::RadioButton1Click);
  });
  connect(ui_->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) logic_->Handle(&TForm1::RadioButton2Click);
  });
  connect(ui_->Ignore, &IgnoreSpinBox::focusLost, this, route(&TForm1::IgnoreExit));
}

QWidget* MainWindow::ControlWidget(Control control) const {
  return findChild<QWidget*>(ControlName(control));
}

std::string MainWindow::Text(Control control) const {
  QWidget* widget = ControlWidget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ToUtf8(edit->text());
  if (auto* list = qobject_cast<QComboBox*>(widget)) return ToUtf8(list->currentText());
  if (auto* spin = qobject_cast<IgnoreSpinBox*>(widget)) return ToUtf8(spin->TypedText());
  if (auto* status = qobject_cast<QStatusBar*>(widget)) return ToUtf8(status->currentMessage());
  return std::string();
}

void MainWindow::SetText(Control control, std::string_view text) {
  QWidget* widget = ControlWidget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(FromUtf8(text));
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    list->setEditText(FromUtf8(text));
  } else if (auto* spin = qobject_cast<IgnoreSpinBox*>(widget)) {
    spin->SetTypedText(FromUtf8(text));
  } else if (auto* status = qobject_cast<QStatusBar*>(widget)) {
    status->showMessage(FromUtf8(text));
  }
}

int MainWindow::SelectedIndex(Control list) const {
  return qobject_cast<QComboBox*>(ControlWidget(list))->currentIndex();
}

void MainWindow::SetEntries(Control list, const std::vector<std::string>& entries) {
  auto* box = qobject_cast<QComboBox*>(ControlWidget(list));
  box->clear();
  box->clearEditText();
  for (const std::string& entry : entries) box->addItem(FromUtf8(entry));
  box->setCurrentIndex(-1);
}

void MainWindow::Select(Control list, int index) {
  auto* box = qobject_cast<QComboBox*>(ControlWidget(list));
  box->setCurrentIndex(index);
  if (index < 0) box->clearEditText();
  box->lineEdit()->setCursorPosition(0);  // show a long name from its start
}

bool MainWindow::IsChecked(Control button) const {
  return qobject_cast<QAbstractButton*>(ControlWidget(button))->isChecked();
}

bool MainWindow::IsEnabled(Control control) const { return ControlWidget(control)->isEnabled(); }

void MainWindow::SetEnabled(Control control, bool enabled) {
  ControlWidget(control)->setEnabled(enabled);
}

void MainWindow::SetVisible(Control control, bool visible) {
  ControlWidget(control)->setVisible(visible);
}

void MainWindow::SetProgress(int position) { ui_->ProgressBar1->setValue(position); }

void MainWindow::Focus(Control control) { ControlWidget(control)->setFocus(); }

ScreenRect MainWindow::Frame() const { return FromQRect(frameGeometry()); }

ScreenRect MainWindow::WorkArea() const {
  const QScreen* on = screen();
  return on != nullptr ? FromQRect(on->availableGeometry()) : FromQRect(frameGeometry());
}

std::optional<std::string> MainWindow::OpenFileName(const std::string& start,
                                                    std::string_view filter) {
  const QString chosen = Dialogs::OpenFileName(this, FromUtf8(start), FromUtf8(filter));
  if (chosen.isEmpty()) return std::nullopt;
  return ToUtf8(chosen);
}

std::optional<std::string> MainWindow::SaveFileName(const std::string& start) {
  const QString chosen = Dialogs::SaveFileName(this, FromUtf8(start));
  if (chosen.isEmpty()) return std::nullopt;
  return ToUtf8(chosen);
}

void MainWindow::ShowMessage(std::string_view text) { Dialogs::ShowMessage(this, FromUtf8(text)); }

void MainWindow::Quit() { QApplication::quit(); }

void MainWindow::RunStarts() { run_ = std::make_unique<RunGuard>(std::initializer_list<const QWidget*>{this, info_, report_}); }

void MainWindow::Paint() { RunGuard::Paint(); }

void MainWindow::RunEnds() { run_.reset(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

}  // namespace rowlink::ui::qt
