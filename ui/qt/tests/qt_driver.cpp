#include "ui/qt/tests/qt_driver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ui/qt/form_builder.h"
#include "ui/qt/ignore_spin_box.h"
#include "ui/qt/window_scale.h"

namespace rowlink::ui::qt::testing {
namespace {

using ui::testing::AnsweredBox;
using ui::testing::Key;
using ui::testing::Window;

ScreenRect FromQRect(const QRect& rect) {
  return ScreenRect{rect.left(), rect.top(), rect.width(), rect.height()};
}

Colour FromQColor(const QColor& colour) {
  return Colour{colour.red(), colour.green(), colour.blue()};
}

// Notes whether the program was asked to end while it lived.
class QuitWatch : public QObject {
 public:
  QuitWatch() { qApp->installEventFilter(this); }
  ~QuitWatch() override { qApp->removeEventFilter(this); }
  bool seen = false;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::Quit) seen = true;
    return false;
  }
};

}  // namespace

QtDriver::QtDriver() : windows(std::make_unique<ProgramWindows>()) {
  windows->ShowMainWindow();
  Activate();
  DialogRecorder::Start();
}

QtDriver::~QtDriver() {
  other_program_.reset();
  windows.reset();
  DialogRecorder::Stop();
}

void QtDriver::Activate() {
  QWidget& main = windows->main_view;
  if (QApplication::activeWindow() == &main) return;
  main.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
}

int QtDriver::Scaled(const FormDesign& form, int design_pixels) const {
  return ScaledPixels(form.DesignDpi, design_pixels);
}

QWidget* QtDriver::WindowWidget(Window window) const {
  switch (window) {
    case Window::Main:
      return &windows->main_view;
    case Window::Info:
      return &windows->info_view;
    case Window::Report:
      return &windows->report_view;
  }
  return nullptr;
}

std::string QtDriver::Caption(Window window) const {
  return ToUtf8(WindowWidget(window)->windowTitle());
}

bool QtDriver::IsShown(Window window) const { return WindowWidget(window)->isVisible(); }

ScreenRect QtDriver::ClientArea(Window window) const {
  const QWidget* widget = WindowWidget(window);
  return ScreenRect{0, 0, widget->width(), widget->height()};
}

bool QtDriver::IsResizable(Window window) const {
  const QWidget* widget = WindowWidget(window);
  return widget->minimumSize() != widget->maximumSize();
}

ScreenRect QtDriver::Frame(Window window) const {
  return FromQRect(WindowWidget(window)->frameGeometry());
}

ScreenRect QtDriver::WorkArea() const { return windows->main_view.WorkArea(); }

void QtDriver::MoveBy(Window window, int right, int down) {
  QWidget* widget = WindowWidget(window);
  widget->move(widget->pos() + QPoint(right, down));
}

void QtDriver::Close(Window window) { WindowWidget(window)->close(); }

bool QtDriver::EndsTheProgram(const std::function<void()>& action) {
  // The request to end reaches the application at once, while the action
  // still runs; the loop then returns either way.
  QuitWatch watch;
  QTimer::singleShot(0, [&] {
    action();
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  return watch.seen;
}

bool QtDriver::IsOfKind(Control control, ControlKind kind) const {
  QWidget* widget = Widget(control);
  switch (kind) {
    case ControlKind::PushButton:
      return qobject_cast<QPushButton*>(widget) != nullptr;
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
      return qobject_cast<QLineEdit*>(widget) != nullptr;
    case ControlKind::List: {
      auto* list = qobject_cast<QComboBox*>(widget);
      return list != nullptr && list->isEditable();
    }
    case ControlKind::ChoiceList: {
      auto* list = qobject_cast<QComboBox*>(widget);
      return list != nullptr && !list->isEditable();
    }
    case ControlKind::NumberBox:
      return qobject_cast<IgnoreSpinBox*>(widget) != nullptr;
    case ControlKind::RadioButton:
      return qobject_cast<QRadioButton*>(widget) != nullptr;
    case ControlKind::CheckBox:
      return qobject_cast<QCheckBox*>(widget) != nullptr;
    case ControlKind::Label:
      return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::Frame:
      return qobject_cast<QGroupBox*>(widget) != nullptr;
    case ControlKind::StatusBar:
      return qobject_cast<QStatusBar*>(widget) != nullptr;
    case ControlKind::ProgressBar:
      return qobject_cast<QProgressBar*>(widget) != nullptr;
    default:
      return false;
  }
}

std::string QtDriver::Caption(Control control) const {
  QWidget* widget = Widget(control);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ToUtf8(button->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToUtf8(label->text());
  return std::string();
}

std::string QtDriver::Text(Control control) const { return windows->main_view.Text(control); }

std::vector<std::string> QtDriver::Entries(Control list) const {
  std::vector<std::string> entries;
  const auto* box = qobject_cast<QComboBox*>(Widget(list));
  for (int i = 0; i < box->count(); ++i) entries.push_back(ToUtf8(box->itemText(i)));
  return entries;
}

int QtDriver::Selected(Control list) const { return windows->main_view.SelectedIndex(list); }

bool QtDriver::IsChecked(Control choice) const { return windows->main_view.IsChecked(choice); }

bool QtDriver::IsEnabled(Control control) const { return Widget(control)->isEnabled(); }

bool QtDriver::IsShown(Control control) const { return Widget(control)->isVisible(); }

bool QtDriver::IsReadOnly(Control box) const {
  if (const auto* edit = qobject_cast<QLineEdit*>(Widget(box))) return edit->isReadOnly();
  return false;
}

std::pair<int, int> QtDriver::Range(Control control) const {
  QWidget* widget = Widget(control);
  if (const auto* spin = qobject_cast<QSpinBox*>(widget)) return {spin->minimum(), spin->maximum()};
  if (const auto* bar = qobject_cast<QProgressBar*>(widget))
    return {bar->minimum(), bar->maximum()};
  return {0, 0};
}

int QtDriver::Progress() const {
  return qobject_cast<QProgressBar*>(Widget(Control::ProgressBar))->value();
}

ScreenRect QtDriver::Place(Control control) const { return FromQRect(Widget(control)->geometry()); }

std::optional<Control> QtDriver::Focused() const {
  // A list's or a number box's text field stands for its control.
  for (const QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    for (const MainControlDesign& design : kMainControls) {
      if (Widget(design.Control) == widget) return design.Control;
    }
  }
  return std::nullopt;
}

bool QtDriver::CaptionFits(Control control) const {
  QWidget* widget = Widget(control);
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    return button->fontMetrics().horizontalAdvance(button->text()) <=
           button->contentsRect().width();
  }
  // A label's and a choice's size hint is the width its whole caption takes.
  return widget->width() >= widget->sizeHint().width();
}

Colour QtDriver::Background(Control box) const {
  QWidget* widget = Widget(box);
  return FromQColor(widget->palette().color(
      widget->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
}

Colour QtDriver::TooltipColour() const {
  return FromQColor(QApplication::palette().color(QPalette::ToolTipBase));
}

void QtDriver::Click(Control button) { qobject_cast<QAbstractButton*>(Widget(button))->click(); }

void QtDriver::Choose(Control list, int index) {
  auto* box = qobject_cast<QComboBox*>(Widget(list));
  box->setCurrentIndex(index);
  emit box->activated(index);
}

QLineEdit* QtDriver::Field(Control control) const {
  QWidget* widget = Widget(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
  if (auto* list = qobject_cast<QComboBox*>(widget)) return list->lineEdit();
  return widget->findChild<QLineEdit*>();
}

void QtDriver::TypeAtEnd(Control control, std::string_view text) {
  Activate();
  QLineEdit* field = Field(control);
  field->end(/*mark=*/false);
  QTest::keyClicks(field, FromUtf8(text));
}

void QtDriver::Retype(Control control, std::string_view text) {
  Activate();
  QLineEdit* field = Field(control);
  field->selectAll();
  QTest::keyClicks(field, FromUtf8(text));
}

void QtDriver::PressOn(QWidget* window, Key key) {
  static constexpr std::pair<Key, Qt::Key> kKeys[] = {{Key::Tab, Qt::Key_Tab},
                                                      {Key::Return, Qt::Key_Return},
                                                      {Key::Up, Qt::Key_Up},
                                                      {Key::Down, Qt::Key_Down},
                                                      {Key::Escape, Qt::Key_Escape}};
  // While a list's entries show, the keys go to them.
  QWidget* target = QApplication::activePopupWidget();
  if (target != nullptr && target->focusWidget() != nullptr) target = target->focusWidget();
  if (target == nullptr) target = QApplication::focusWidget();
  if (target == nullptr) target = window;
  for (const auto& [ours, qt] : kKeys) {
    if (ours == key) QTest::keyClick(target, qt);
  }
  // What the key set off in the windows (one becoming active) happens.
  QCoreApplication::processEvents();
}

void QtDriver::Press(Key key) {
  Activate();
  PressOn(&windows->main_view, key);
}

void QtDriver::Activate(Window window) {
  QWidget* widget = WindowWidget(window);
  widget->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(widget)) << Caption(window);
}

void QtDriver::ActivateAnotherProgram() {
  if (other_program_ == nullptr) {
    other_program_ = std::make_unique<QWidget>();
    other_program_->setWindowTitle("Another program");
    other_program_->resize(200, 100);
  }
  other_program_->show();
  other_program_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(other_program_.get()));
}

void QtDriver::PressIn(Window window, Key key) {
  Activate(window);
  PressOn(WindowWidget(window), key);
}

void QtDriver::Focus(Control control) {
  Activate();
  Widget(control)->setFocus(Qt::MouseFocusReason);
}

bool QtDriver::DropFiles(const std::vector<std::string>& paths, Control onto) {
  // The drag's events as Qt hands them to the control under the pointer (a
  // box's text field, which takes drops of its own).
  QWidget* target = Widget(onto);
  if (QLineEdit* field = Field(onto)) target = field;
  // A control that takes no drops leaves them to the window it is in.
  while (!target->acceptDrops() && !target->isWindow()) target = target->parentWidget();
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(FromUtf8(path));
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return move.isAccepted() && drop.isAccepted();
}

void QtDriver::OpenList(Control list) {
  Focus(list);
  auto* box = qobject_cast<QComboBox*>(Widget(list));
  box->showPopup();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
}

bool QtDriver::IsListOpen(Control list) const {
  return qobject_cast<QComboBox*>(Widget(list))->view()->window()->isVisible();
}

bool QtDriver::EscapesARealDialog(const std::function<void()>& action) {
  DialogRecorder::Stop();
  bool shown = false;
  // The dialog is looked for as it shows, from its own wait.
  QTimer look;
  int rounds = 0;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) {
      if (++rounds > 500) look.stop();
      return;
    }
    look.stop();
    shown = true;
    // Esc as a key press arrives: at the dialog's native window.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
  });
  look.start(20);
  action();
  look.stop();
  QApplication::processEvents();
  DialogRecorder::Start();
  return shown;
}

AnsweredBox QtDriver::ClickAnsweringTheBox(Control button) {
  AnsweredBox answered;
  // The box is looked for as the run shows it, from the run's own wait.
  QTimer look;
  int rounds = 0;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) {
      if (++rounds > 500) look.stop();
      return;
    }
    look.stop();
    answered.text = ToUtf8(box->findChild<QLabel*>("qt_msgbox_label")->text());
    // The user clicks Info and Exit and closes the main window while the
    // run waits...
    for (Control other : {Control::InfoButton, Control::ExitButton}) {
      QTest::mouseClick(Widget(other), Qt::LeftButton);
    }
    windows->main_view.close();
    // ...then answers the box with Return, as a key press arrives: at its
    // native window.
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
  });
  answered.program_ended = EndsTheProgram([&] {
    look.start(20);
    Click(button);
  });
  return answered;
}

std::vector<std::string> QtDriver::ReportLines() const {
  std::vector<std::string> lines;
  for (const QString& line : windows->report_view.Lines()) lines.push_back(ToUtf8(line));
  return lines;
}

bool QtDriver::ReportIsReadOnly() const { return windows->report_view.Log()->isReadOnly(); }

std::string QtDriver::Caption(InfoControl control) const {
  QWidget* widget = windows->info_view.Part(control);
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToUtf8(label->text());
  if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) return ToUtf8(text->toPlainText());
  return std::string();
}

ScreenRect QtDriver::Place(InfoControl control) const {
  return FromQRect(windows->info_view.Part(control)->geometry());
}

void QtDriver::ClickLink() {
  QTest::mouseClick(windows->info_view.Part(InfoControl::GuideLink), Qt::LeftButton);
}

Colour QtDriver::LinkColour() const {
  return FromQColor(
      windows->info_view.Part(InfoControl::GuideLink)->palette().color(QPalette::WindowText));
}

bool QtDriver::LinkIsUnderlined() const {
  return windows->info_view.Part(InfoControl::GuideLink)->font().underline();
}

bool QtDriver::LinkShowsAHand() const {
  return windows->info_view.Part(InfoControl::GuideLink)->cursor().shape() ==
         Qt::PointingHandCursor;
}

}  // namespace rowlink::ui::qt::testing
