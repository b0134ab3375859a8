// Everything the windows ask of the user or of the desktop goes through
// here: message boxes, file dialogs, opening a web address. Tests switch it
// to answering from a queue and recording what would have been shown, so
// that nothing waits for a person. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowlink::ui::win32 {

// The title of the application, which captions its message boxes.
inline constexpr const wchar_t* kApplicationTitle = L"Rowlink";

class Dialogs {
 public:
  // A modal message box with `text` and one OK button, captioned with the
  // application's title.
  static void ShowMessage(HWND owner, std::string_view text);

  // An open-file dialog starting at `start`, listing the files that the
  // one `filter` entry names ("Textdateien (*.txt)" lists *.txt); a typed
  // name need not exist. The chosen path, or nothing when cancelled.
  static std::optional<std::string> OpenFileName(HWND owner, const std::string& start,
                                                 std::string_view filter);
  // A save-file dialog starting at `start`, without filter or questions.
  static std::optional<std::string> SaveFileName(HWND owner, const std::string& start);

  // Hands `address` to the shell's "open". Failures stay silent.
  static void OpenAddress(HWND owner, const std::string& address);

  // For tests: from now on nothing is shown. Messages and addresses are
  // recorded; each file dialog takes the next queued answer (an empty text,
  // or an empty queue, is a cancel). With `record_messages` false, message
  // boxes are shown for real, for a test that answers them as a user would.
  static void StartRecording(bool record_messages = true);
  static void StopRecording();
  static void QueueFileAnswer(const std::string& path);
  static std::vector<std::string> TakeMessages();
  static std::vector<std::string> TakeOpenedAddresses();
  // The start path each file dialog was opened with, in order.
  static std::vector<std::string> TakeDialogStarts();
};

// The pattern that a filter entry names: "*.txt" for "Textdateien (*.txt)",
// the whole entry when it holds no parentheses.
std::string FilterPattern(std::string_view filter);

}  // namespace rowlink::ui::win32
