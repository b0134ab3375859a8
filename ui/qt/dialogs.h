// Everything the windows ask of the user or of the desktop goes through
// here: message boxes, file dialogs, opening a web address. While tests or
// tools record the dialogs (ui/dialog_recorder.h), nothing is shown and
// nobody is asked. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace rowlink::ui::qt {

class Dialogs {
 public:
  // A modal message box with `text` and one OK button, captioned with the
  // application's title.
  static void ShowMessage(QWidget* parent, std::string_view text);

  // An open-file dialog starting at `start`, showing the files that the
  // one `filter` entry names ("Textdateien (*.txt)" shows *.txt); a typed
  // name need not exist. The chosen path, or nothing when cancelled.
  static std::optional<std::string> OpenFileName(QWidget* parent, const std::string& start,
                                                 std::string_view filter);

  // A save-file dialog starting at `start`, without filter or questions; the
  // chosen path, or nothing when cancelled.
  static std::optional<std::string> SaveFileName(QWidget* parent, const std::string& start);

  // Hands `address` to the desktop's program for it. Failures stay silent.
  static void OpenAddress(const std::string& address);
};

}  // namespace rowlink::ui::qt
