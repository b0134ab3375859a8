#include "ui/report_window.h"

#include <QPalette>
#include <QScrollBar>

#include "ui/window_scale.h"
#include "ui_report_window.h"

namespace rowlink::ui {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window), ui_(new Ui::TForm3) {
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

TForm3::~TForm3() = default;

void TForm3::AppendReport(const QString& line) {
  ui_->Memo1->appendPlainText(line);
  ++lines_;
  QScrollBar* bar = ui_->Memo1->verticalScrollBar();
  bar->setValue(bar->maximum());
}

QStringList TForm3::Lines() const {
  // An empty log and a log of one empty line hold the same text.
  if (lines_ == 0) return {};
  return ui_->Memo1->toPlainText().split('\n');
}

}  // namespace rowlink::ui
