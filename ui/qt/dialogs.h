// Everything the windows ask of the user or of the desktop goes through
// here: message boxes, file dialogs, opening a web address. While tests or
// tools record the dialogs (ui/dialog_recorder.h), nothing is shown and
// nobody is asked. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/views.h"

class QWidget;

namespace rowlink::ui::qt {

class Dialogs {
 public:
  // A modal message box with `text`, `icon` and one OK button, captioned
  // with the application's title.
  static void ShowMessage(QWidget* parent, std::string_view text, MessageIcon icon);
  // The file dialogs of MainWindowView (ui/views.h).
  static std::optional<std::string> OpenFileName(QWidget* parent, const std::string& start,
                                                 FileFilters filters, int& filter);
  static std::optional<std::string> SaveFileName(QWidget* parent, const std::string& start,
                                                 const std::string& name, FileFilters filters,
                                                 std::string_view default_ending);
  // Hands `address` to the desktop's program for it. Failures stay silent.
  static void OpenAddress(const std::string& address);
};

}  // namespace rowlink::ui::qt
