#include "ui/qt/run_guard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace rowlink::ui::qt {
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
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

RunGuard::RunGuard(std::initializer_list<const QWidget*> blocked) : blocked_(blocked) {
  qApp->installEventFilter(this);
}

RunGuard::~RunGuard() {
  // Input that arrived during the run is delivered now, to the filter, so
  // that no click made while the run worked acts after it.
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
}

void RunGuard::Paint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool RunGuard::eventFilter(QObject* watched, QEvent* event) {
  return IsUserInput(event->type()) && IsBlocked(watched);
}

bool RunGuard::IsBlocked(const QObject* receiver) const {
  // Input reaches the native window first and then the control under it.
  if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
    for (const QWidget* blocked : blocked_) {
      if (blocked != nullptr && blocked->windowHandle() == window) return true;
    }
    return false;
  }
  const auto* widget = qobject_cast<const QWidget*>(receiver);
  if (widget == nullptr) return false;
  const QWidget* top = widget->window();
  return std::find(blocked_.begin(), blocked_.end(), top) != blocked_.end();
}

}  // namespace rowlink::ui::qt
