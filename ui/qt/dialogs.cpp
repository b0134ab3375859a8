#include "ui/qt/dialogs.h"

#include <algorithm>

#include "ui/qt/application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QFontMetrics>
#include <QUrl>

namespace rowlink::ui::qt {
namespace {

struct Recorder {
  bool active = false;
  bool messages_too = true;
  QStringList file_answers;
  QStringList messages;
  QStringList addresses;
  QStringList starts;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

QString NextFileAnswer(const QString& start) {
  Recorder& r = TheRecorder();
  r.starts.append(start);
  return r.file_answers.isEmpty() ? QString() : r.file_answers.takeFirst();
}

}  // namespace

void Dialogs::ShowMessage(QWidget* parent, const QString& text) {
  if (TheRecorder().active && TheRecorder().messages_too) {
    TheRecorder().messages.append(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text,
                  QMessageBox::Ok, parent);
  // A short text would make a box too narrow for its caption: the box is
  // at least as wide as the caption with room for the title bar's buttons.
  // Only a short text gets that width set: a set width replaces the one the
  // box takes from its text, and a longer text would be cut off.
  const QFontMetrics metrics = box.fontMetrics();
  const int least = metrics.horizontalAdvance(QString(kApplicationTitle)) * 3;
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  if (widest < least) {
    box.setStyleSheet(QString("QLabel#qt_msgbox_label { min-width: %1px; }").arg(least));
  }
  box.exec();
}

QString Dialogs::OpenFileName(QWidget* parent, const QString& start, const QString& filter) {
  if (TheRecorder().active) return NextFileAnswer(start);
  // A typed name need not exist yet: the run says so if it still does not.
  QFileDialog dialog(parent, QString(), start, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString Dialogs::SaveFileName(QWidget* parent, const QString& start) {
  if (TheRecorder().active) return NextFileAnswer(start);
  // No question before an existing file is chosen: the run replaces it.
  return QFileDialog::getSaveFileName(parent, QString(), start, QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void Dialogs::OpenAddress(const QString& address) {
  if (TheRecorder().active) {
    TheRecorder().addresses.append(address);
    return;
  }
  QDesktopServices::openUrl(QUrl(address));
}

void Dialogs::StartRecording(bool record_messages) {
  TheRecorder() = Recorder();
  TheRecorder().active = true;
  TheRecorder().messages_too = record_messages;
}

void Dialogs::QueueFileAnswer(const QString& path) { TheRecorder().file_answers.append(path); }

QStringList Dialogs::TakeMessages() { return std::exchange(TheRecorder().messages, {}); }

QStringList Dialogs::TakeOpenedAddresses() { return std::exchange(TheRecorder().addresses, {}); }

QStringList Dialogs::TakeDialogStarts() { return std::exchange(TheRecorder().starts, {}); }

}  // namespace rowlink::ui::qt
