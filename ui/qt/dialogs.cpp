#include "ui/qt/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "engine/text.h"
#include "ui/qt/form_builder.h"
#include "ui/window_text.h"

namespace rowlink::ui::qt {
namespace {

std::optional<std::string> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return ToUtf8(path);
}

// The entries as Qt reads them: its patterns in the parentheses are
// separated by blanks.
QStringList NameFilters(FileFilters filters) {
  QStringList list;
  for (const std::string_view entry : filters) {
    const size_t open = entry.rfind('(');
    QStringList patterns;
    for (const std::string& pattern : FilterPatterns(entry)) patterns << FromUtf8(pattern);
    const std::string_view name =
        open == std::string_view::npos ? std::string_view() : Trimmed(entry.substr(0, open));
    list << (name.empty() ? patterns.join(' ')
                          : FromUtf8(name) + " (" + patterns.join(' ') + ")");
  }
  return list;
}

// A file dialog opening in `start`, a folder, or in the user's documents,
// with `name` in its name field and entry `filter` of `filters` chosen;
// `filter` then becomes the entry chosen when the user picked a file.
std::optional<std::string> FileDialog(QWidget* parent, const std::string& start,
                                      const std::string& name, FileFilters filters, int& filter,
                                      std::string_view default_ending, bool save) {
  const QString folder = start.empty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : FromUtf8(start);
  QFileDialog dialog(parent, QString(), folder);
  const QStringList names = NameFilters(filters);
  dialog.setNameFilters(names);
  if (filter >= 0 && filter < names.size()) dialog.selectNameFilter(names[filter]);
  if (!name.empty()) dialog.selectFile(FromUtf8(name));
  if (save) {
    // No question before an existing file is chosen: the run replaces it.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(FromUtf8(default_ending));
  } else {
    // A typed name need not exist yet: the run says so if it still does not.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  if (const int chosen = names.indexOf(dialog.selectedNameFilter()); chosen >= 0) filter = chosen;
  return Chosen(dialog.selectedFiles().first());
}

}  // namespace

void Dialogs::ShowMessage(QWidget* parent, std::string_view text, MessageIcon icon) {
  if (DialogRecorder::RecordMessage(text)) return;
  const QString shown = FromUtf8(text);
  const QString title = FromUtf8(kApplicationTitle);
  QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                  title, shown, QMessageBox::Ok, parent);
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
                                                 FileFilters filters, int& filter) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start, filter);
  return FileDialog(parent, start, {}, filters, filter, {}, /*save=*/false);
}

std::optional<std::string> Dialogs::SaveFileName(QWidget* parent, const std::string& start,
                                                 const std::string& name, FileFilters filters,
                                                 std::string_view default_ending) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start + name);
  int filter = 0;
  return FileDialog(parent, start, name, filters, filter, default_ending, /*save=*/true);
}

void Dialogs::OpenAddress(const std::string& address) {
  if (DialogRecorder::Recording()) {
    DialogRecorder::RecordAddress(address);
    return;
  }
  QDesktopServices::openUrl(QUrl(FromUtf8(address)));
}

}  // namespace rowlink::ui::qt
