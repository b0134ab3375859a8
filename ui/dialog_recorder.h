// What the views' dialogs do instead while a test or a tool records them:
// nothing is shown and nobody is asked. Message boxes and opened addresses
// are recorded, and each file dialog takes the next queued answer. Each
// view's dialogs (ui/qt/dialogs.h, ui/win32/dialogs.h) ask here first.
// Texts are UTF-8. Only the user-interface thread uses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowlink::ui {

class DialogRecorder {
 public:
  // From now on the dialogs are recorded, from an empty record. With
  // `record_messages` false, message boxes are shown for real, for a test
  // that answers them as a user would.
  static void Start(bool record_messages = true);
  // The dialogs are shown again; the record is dropped.
  static void Stop();

  // The answer of a file dialog to come: its path; an empty one, or none
  // queued, is a cancel. A `filter` of 0 or more is the entry of the
  // dialog's file types that the answer chose; else it stays as it was.
  static void QueueFileAnswer(std::string path, int filter = -1);
  // What was recorded since the last take, first first.
  static std::vector<std::string> TakeMessages();
  static std::vector<std::string> TakeOpenedAddresses();
  // The start path each file dialog was opened with (for the save dialog,
  // its folder and the name it proposed, joined), and the entry of its file
  // types chosen at its start.
  static std::vector<std::string> TakeDialogStarts();
  static std::vector<int> TakeDialogFilters();

  // For the views' dialogs. Whether file dialogs and addresses are recorded.
  static bool Recording();
  // Records `text` and returns true when message boxes are recorded.
  static bool RecordMessage(std::string_view text);
  // While recording: records `start` and `filter` and returns the next
  // queued answer, nothing for a cancel; sets `filter` to the answer's
  // filter when it has one.
  static std::optional<std::string> NextFileAnswer(const std::string& start, int& filter);
  static std::optional<std::string> NextFileAnswer(const std::string& start) {
    int first = 0;
    return NextFileAnswer(start, first);
  }
  static void RecordAddress(const std::string& address);
};

}  // namespace rowlink::ui
