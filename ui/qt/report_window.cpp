#include "ui/qt/report_window.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

#include "ui/qt/form_builder.h"
#include "ui/qt/window_scale.h"
#include "ui/report_form.h"

namespace rowlink::ui::qt {

ReportWindow::ReportWindow(QWidget* parent) : CompanionWindow(parent) {
  DesignWindow(this, kReportForm);
  log_ =
      qobject_cast<QPlainTextEdit*>(MakeControl(this, kReportForm, DesignOf(ReportControl::Log)));
  QPalette palette = log_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  log_->setPalette(palette);
  log_->setUndoRedoEnabled(false);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::AppendLine(std::string_view line) {
  log_->appendPlainText(FromUtf8(line));
  ++lines_;
  QScrollBar* bar = log_->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void ReportWindow::Show() {
  show();
  raise();
  // The window manager frames a window some time after it is first shown;
  // its frame's size is known only then.
  if (QWindow* native = windowHandle()) {
    for (int round = 0; round < 20 && native->frameMargins().isNull(); ++round) {
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
  }
}

ScreenRect ReportWindow::Frame() const {
  const QRect frame = frameGeometry();
  return ScreenRect{frame.left(), frame.top(), frame.width(), frame.height()};
}

void ReportWindow::MoveFrameTo(int left, int top) {
  // A shown, framed window moves by its frame, so that the title bar sits
  // where the main window ends.
  move(left, top);
}

void ReportWindow::SetClientHeight(int pixels) {
  setFixedHeight(pixels);
  log_->resize(log_->width(), std::max(pixels - log_->y(), 0));
}

int ReportWindow::ScreenPixels(int design_pixels) const {
  return ScaledPixels(kReportForm.DesignDpi, design_pixels);
}

QStringList ReportWindow::Lines() const {
  // An empty log and a log of one empty line hold the same text.
  if (lines_ == 0) return {};
  return log_->toPlainText().split('\n');
}

}  // namespace rowlink::ui::qt
