#include "ui/qt/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QUrl>
#include <algorithm>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/qt/form_builder.h"

namespace rowlink::ui::qt {
namespace {

std::optional<std::string> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return ToUtf8(path);
}

}  // namespace

void Dialogs::ShowMessage(QWidget* parent, std::string_view text) {
  if (DialogRecorder::RecordMessage(text)) return;
  const QString shown = FromUtf8(text);
  const QString title = FromUtf8(kApplicationTitle);
  QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok, parent);
  // A short text would make a box too narrow for its caption: the box is
  // at least as wide as the caption with room for the title bar's buttons.
  // Only a short text gets that width set: a set width replaces the one the
  // box takes from its text, and a longer text would be cut off.
  const QFontMetrics metrics = box.fontMetrics();
  const int least = metrics.horizontalAdvance(title) * 3;
  int widest = 0;
  for (const QString& line : shown.split('\n'))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  if (widest < least) {
    box.setStyleSheet(QString("QLabel#qt_msgbox_label { min-width: %1px; }").arg(least));
  }
  box.exec();
}

std::optional<std::string> Dialogs::OpenFileName(QWidget* parent, const std::string& start,
                                                 std::string_view filter) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start);
  // A typed name need not exist yet: the run says so if it still does not.
  QFileDialog dialog(parent, QString(), FromUtf8(start), FromUtf8(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().first());
}

std::optional<std::string> Dialogs::SaveFileName(QWidget* parent, const std::string& start) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start);
  // No question before an existing file is chosen: the run replaces it.
  return Chosen(QFileDialog::getSaveFileName(parent, QString(), FromUtf8(start), QString(), nullptr,
                                             QFileDialog::DontConfirmOverwrite));
}

void Dialogs::OpenAddress(const std::string& address) {
  if (DialogRecorder::Recording()) {
    DialogRecorder::RecordAddress(address);
    return;
  }
  QDesktopServices::openUrl(QUrl(FromUtf8(address)));
}

}  // namespace rowlink::ui::qt
