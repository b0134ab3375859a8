#include "ui/qt/companion_window.h"

#include <QKeyEvent>

namespace rowlink::ui::qt {

CompanionWindow::CompanionWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

void CompanionWindow::closeEvent(QCloseEvent* event) {
  // Hidden, the window is no longer the active one: whether it was must be
  // known before.
  closed_while_active_ = isActiveWindow();
  QWidget::closeEvent(event);
}

void CompanionWindow::hideEvent(QHideEvent* event) {
  if (closed_while_active_ && main_ != nullptr && main_->isVisible()) main_->activateWindow();
  closed_while_active_ = false;
  QWidget::hideEvent(event);
}

void CompanionWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace rowlink::ui::qt
