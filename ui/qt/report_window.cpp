#include "ui/qt/report_window.h"

#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <QWindow>

#include "ui/qt/window_scale.h"
#include "ui_report_window.h"

namespace rowlink::ui::qt {

ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window), ui_(new Ui::TForm3) {
  ui_->setupUi(this);
  ScaleToScreen(this, 96, 11);
  QPalette palette = ui_->Memo1->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
  ui_->Memo1->setPalette(palette);
  ui_->Memo1->setUndoRedoEnabled(false);
  // Where the window first appears, until the main window puts it below itself.
  move(ScaledPixels(96, 238), ScaledPixels(96, 537));
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::AppendLine(std::string_view line) {
  ui_->Memo1->appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  ++lines_;
  QScrollBar* bar = ui_->Memo1->verticalScrollBar();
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

QStringList ReportWindow::Lines() const {
  // An empty log and a log of one empty line hold the same text.
  if (lines_ == 0) return {};
  return ui_->Memo1->toPlainText().split('\n');
}

}  // namespace rowlink::ui::qt
