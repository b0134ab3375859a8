#include "ui/run_feedback.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>

#include "ui/report_window.h"

namespace rowlink::ui {
namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

RunFeedback::RunFeedback(QWidget& window, QStatusBar& status, QProgressBar& progress,
                         TForm3& report, std::initializer_list<const QWidget*> blocked)
    : window_(window), blocked_(blocked), status_(status), progress_(progress), report_(report) {
  qApp->installEventFilter(this);
}

RunFeedback::~RunFeedback() {
  // Input that arrived during the run is delivered now, to the filter, so
  // that no click made while the run worked acts after it.
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
}

void RunFeedback::AppendReport(std::string_view line) {
  report_.AppendReport(DisplayText(line));
  Paint();
}

void RunFeedback::SetStatus(std::string_view text) {
  status_.showMessage(DisplayText(text));
  Paint();
}

void RunFeedback::SetProgress(int position) {
  progress_.setValue(position);
  Paint();
}

void RunFeedback::ShowMessage(std::string_view text) {
  Dialogs::ShowMessage(&window_, DisplayText(text));
}

bool RunFeedback::eventFilter(QObject* watched, QEvent* event) {
  return IsUserInput(event->type()) && IsBlocked(watched);
}

bool RunFeedback::IsBlocked(const QObject* receiver) const {
  // Input reaches the native window first and then the control under it.
  if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
    for (const QWidget* blocked : blocked_) {
      if (blocked->windowHandle() == window) return true;
    }
    return false;
  }
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  if (widget == nullptr) return false;
  const QWidget* top = widget->window();
  return std::find(blocked_.begin(), blocked_.end(), top) != blocked_.end();
}

void RunFeedback::Paint() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace rowlink::ui
