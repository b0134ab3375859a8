#include "ui/qt/main_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QMimeData>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>
#include <map>
#include <vector>

#include "ui/main_window_logic.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/ignore_spin_box.h"
#include "ui/qt/run_guard.h"

namespace rowlink::ui::qt {
namespace {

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

bool IsBox(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::ReadOnlyEdit ||
         kind == ControlKind::List || kind == ControlKind::NumberBox;
}

ScreenRect FromQRect(const QRect& rect) {
  return ScreenRect{rect.left(), rect.top(), rect.width(), rect.height()};
}

// The first of the files that `data` carries, when it is a local file.
std::optional<QString> DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return std::nullopt;
  const QUrl first = data->urls().first();
  if (!first.isLocalFile()) return std::nullopt;
  return first.toLocalFile();
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  DesignWindow(this, kMainForm);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  std::map<std::string_view, QButtonGroup*> groups;
  for (const MainControlDesign& design : kMainControls) {
    QWidget* control = MakeControl(this, kMainForm, design);
    controls_[static_cast<size_t>(design.Control)] = control;
    if (IsBox(design.Kind)) UseTooltipBackground(control);
    if (design.Kind == ControlKind::List) DeselectOnTyping(qobject_cast<QComboBox*>(control));
    if (design.Kind == ControlKind::RadioButton) {
      QButtonGroup*& group = groups[design.Group];
      if (group == nullptr) {
        group = new QButtonGroup(this);
        group->setObjectName(FromUtf8(design.Group));
      }
      group->addButton(qobject_cast<QRadioButton*>(control));
    }
  }
  FitLabelsToText(this);
  // The boxes take drops of their own (text); a file dropped on one is the
  // window's, and its filter sees it first.
  setAcceptDrops(true);
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }

  std::vector<const MainControlDesign*> tab_order;
  for (const MainControlDesign& design : kMainControls) {
    if (design.TabPosition > 0) tab_order.push_back(&design);
  }
  std::sort(tab_order.begin(), tab_order.end(),
            [](auto* a, auto* b) { return a->TabPosition < b->TabPosition; });
  for (size_t i = 1; i < tab_order.size(); ++i) {
    setTabOrder(ControlWidget(tab_order[i - 1]->Control), ControlWidget(tab_order[i]->Control));
  }

  // A choice's caption is never cut off, whatever the font.
  for (const MainControlDesign& design : kMainControls) {
    if (design.Kind != ControlKind::RadioButton && design.Kind != ControlKind::CheckBox) continue;
    QWidget* choice = ControlWidget(design.Control);
    choice->resize(std::max(choice->width(), choice->sizeHint().width()), choice->height());
  }
  // Tab reaches the checked button of each group only; the arrow keys move
  // within the group, as in any dialog.
  for (const auto& [name, group] : groups) {
    auto tab_to_checked = [group = group] {
      for (QAbstractButton* button : group->buttons()) {
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
      }
    };
    connect(group, &QButtonGroup::buttonToggled, this, tab_to_checked);
    tab_to_checked();
  }

  auto route = [this](void (MainWindowLogic::*handler)()) {
    return [this, handler] { Route(handler); };
  };
  auto button = [this](Control control) {
    return qobject_cast<QAbstractButton*>(ControlWidget(control));
  };
  auto list = [this](Control control) { return qobject_cast<QComboBox*>(ControlWidget(control)); };
  connect(button(Control::CreateButton), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnCreatePressed));
  connect(button(Control::InputFileButton), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnInputFilePressed));
  connect(button(Control::OutputFileButton), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnOutputFilePressed));
  connect(button(Control::ExitButton), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnExitPressed));
  connect(button(Control::InfoButton), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnInfoPressed));
  connect(list(Control::SeparatorList), &QComboBox::activated, this,
          route(&MainWindowLogic::OnSeparatorChanged));
  connect(list(Control::SeparatorList)->lineEdit(), &QLineEdit::textEdited, this,
          route(&MainWindowLogic::OnSeparatorChanged));
  connect(qobject_cast<QLineEdit*>(ControlWidget(Control::OtherSeparatorBox)),
          &QLineEdit::textChanged, this, route(&MainWindowLogic::OnOtherSeparatorChanged));
  connect(list(Control::ReadAsList), &QComboBox::activated, this,
          route(&MainWindowLogic::OnReadAsChanged));
  connect(button(Control::TrimCheck), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnTrimClicked));
  connect(button(Control::DropLoopsCheck), &QAbstractButton::clicked, this,
          route(&MainWindowLogic::OnDropLoopsClicked));
  connect(button(Control::OneModeChoice), &QAbstractButton::toggled, this, [this](bool on) {
    if (on) Route(&MainWindowLogic::OnOneModeChosen);
  });
  connect(button(Control::TwoModeChoice), &QAbstractButton::toggled, this, [this](bool on) {
    if (on) Route(&MainWindowLogic::OnTwoModeChosen);
  });
  connect(qobject_cast<IgnoreSpinBox*>(ControlWidget(Control::SkipLinesBox)),
          &IgnoreSpinBox::focusLost, this, route(&MainWindowLogic::OnSkipLinesLeft));

  // Outside a dialog Qt takes the default look from a button once it
  // loses the focus; the window gives it back.
  DefaultButton()->setDefault(true);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { ShowDefaultFor(now); });
}

MainWindow::~MainWindow() {
  // The controls go while the window is whole and routes nothing, so that
  // what their going sets off (a focus moving on) reaches no handler.
  logic_ = nullptr;
  disconnect(qApp, nullptr, this, nullptr);
  run_.reset();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void MainWindow::SetCompanions(QWidget* info, QWidget* report) {
  info_ = info;
  report_ = report;
}

void MainWindow::Connect(MainWindowLogic* logic) { logic_ = logic; }

QPushButton* MainWindow::DefaultButton() const {
  for (const MainControlDesign& design : kMainControls) {
    if (design.Default) return qobject_cast<QPushButton*>(ControlWidget(design.Control));
  }
  return nullptr;
}

void MainWindow::ShowDefaultFor(QWidget* focus) {
  if (focus == nullptr || focus->window() != this) return;
  QPushButton* default_button = DefaultButton();
  auto* focused_button = qobject_cast<QPushButton*>(focus);
  default_button->setDefault(focused_button == nullptr || focused_button == default_button);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const bool is_return = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  QPushButton* default_button = DefaultButton();
  if (is_return && modifiers == Qt::NoModifier && default_button->isVisible()) {
    if (default_button->isEnabled()) default_button->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::Route(void (MainWindowLogic::*handler)()) {
  if (logic_ != nullptr) logic_->Handle(handler);
}

QWidget* MainWindow::ControlWidget(Control control) const {
  return controls_[static_cast<size_t>(control)];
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
  if (box->lineEdit() == nullptr) return;  // a list of fixed choices
  if (index < 0) box->clearEditText();
  box->lineEdit()->setCursorPosition(0);  // show a long name from its start
}

bool MainWindow::IsChecked(Control button) const {
  return qobject_cast<QAbstractButton*>(ControlWidget(button))->isChecked();
}

void MainWindow::SetChecked(Control button, bool checked) {
  // The group of a radio button unchecks its other choices.
  qobject_cast<QAbstractButton*>(ControlWidget(button))->setChecked(checked);
}

bool MainWindow::IsEnabled(Control control) const { return ControlWidget(control)->isEnabled(); }

void MainWindow::SetEnabled(Control control, bool enabled) {
  ControlWidget(control)->setEnabled(enabled);
}

void MainWindow::SetVisible(Control control, bool visible) {
  ControlWidget(control)->setVisible(visible);
}

void MainWindow::SetProgress(int position) {
  qobject_cast<QProgressBar*>(ControlWidget(Control::ProgressBar))->setValue(position);
}

void MainWindow::Focus(Control control) { ControlWidget(control)->setFocus(); }

ScreenRect MainWindow::Frame() const { return FromQRect(frameGeometry()); }

ScreenRect MainWindow::WorkArea() const {
  const QScreen* on = screen();
  return on != nullptr ? FromQRect(on->availableGeometry()) : FromQRect(frameGeometry());
}

namespace {

// The window, active while its dialog opened, is active again when it has
// closed, and so Qt gives the focus back to the control that had it; a
// desktop without a window manager would leave no window active.
class ActiveAgainAfterDialog {
 public:
  explicit ActiveAgainAfterDialog(QWidget* window)
      : window_(window), was_active_(window->isActiveWindow()) {}
  ~ActiveAgainAfterDialog() {
    if (was_active_ && window_->isVisible() && !window_->isActiveWindow()) {
      window_->activateWindow();
    }
  }
  ActiveAgainAfterDialog(const ActiveAgainAfterDialog&) = delete;
  ActiveAgainAfterDialog& operator=(const ActiveAgainAfterDialog&) = delete;

 private:
  QWidget* window_;
  bool was_active_;
};

}  // namespace

std::optional<std::string> MainWindow::OpenFileName(const std::string& start,
                                                    FileFilters filters, int& filter) {
  const ActiveAgainAfterDialog again(this);
  return Dialogs::OpenFileName(this, start, filters, filter);
}

std::optional<std::string> MainWindow::SaveFileName(const std::string& start,
                                                    const std::string& name, FileFilters filters,
                                                    std::string_view default_ending) {
  const ActiveAgainAfterDialog again(this);
  return Dialogs::SaveFileName(this, start, name, filters, default_ending);
}

void MainWindow::ShowMessage(std::string_view text, MessageIcon icon) {
  const ActiveAgainAfterDialog again(this);
  Dialogs::ShowMessage(this, text, icon);
}

void MainWindow::Quit() { QApplication::quit(); }

void MainWindow::RunStarts() {
  run_ = std::make_unique<RunGuard>(std::initializer_list<const QWidget*>{this, info_, report_});
}

void MainWindow::Paint() { RunGuard::Paint(); }

void MainWindow::RunEnds() { run_.reset(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> file = DroppedFile(event->mimeData());
  if (!file) return;
  event->acceptProposedAction();
  if (logic_ != nullptr) logic_->OnFileDropped(ToUtf8(*file));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DroppedFile(drop->mimeData())) break;
      if (event->type() == QEvent::Drop) {
        dropEvent(drop);
      } else {
        drop->acceptProposedAction();
      }
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace rowlink::ui::qt
