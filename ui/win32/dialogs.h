// Everything the windows ask of the user or of the desktop goes through
// here: message boxes, file dialogs, opening a web address. While tests or
// tools record the dialogs (ui/dialog_recorder.h), nothing is shown and
// nobody is asked. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace rowlink::ui::win32 {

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
};

// The pattern that a filter entry names: "*.txt" for "Textdateien (*.txt)",
// the whole entry when it holds no parentheses.
std::string FilterPattern(std::string_view filter);

}  // namespace rowlink::ui::win32
