// Everything the windows ask of the user or of the desktop goes through
// here: message boxes, file dialogs, opening a web address. Tests switch it
// to answering from a queue and recording what would have been shown, so
// that nothing waits for a person.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace rowlink::ui::qt {

class Dialogs {
 public:
  // A modal message box with `text` and one OK button, captioned with the
  // application's title.
  static void ShowMessage(QWidget* parent, const QString& text);

  // An open-file dialog starting at `start`, showing files that match
  // `filter`; the chosen path, or an empty text when the user cancelled.
  static QString OpenFileName(QWidget* parent, const QString& start, const QString& filter);

  // A save-file dialog starting at `start`, without filter or questions; the
  // chosen path, or an empty text when the user cancelled.
  static QString SaveFileName(QWidget* parent, const QString& start);

  // Hands `address` to the desktop's program for it. Failures stay silent.
  static void OpenAddress(const QString& address);

  // For tests: from now on nothing is shown. Messages and addresses are
  // recorded; each file dialog takes the next queued answer (an empty text,
  // or an empty queue, is a cancel). With `record_messages` false, message
  // boxes are shown for real, for a test that answers them as a user would.
  static void StartRecording(bool record_messages = true);
  static void QueueFileAnswer(const QString& path);
  static QStringList TakeMessages();
  static QStringList TakeOpenedAddresses();
  // The start path each file dialog was opened with, in order.
  static QStringList TakeDialogStarts();
};

}  // namespace rowlink::ui::qt
