#include "ui/qt/application.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <string>

#include "ui/application_title.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/windows.h"

namespace rowlink::ui::qt {

int RunWindows(int& argc, char** argv, const char* input_file) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(FromUtf8(kApplicationTitle));
  // The main window decides when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);

  ProgramWindows windows;
  windows.ShowMainWindow();
  if (input_file != nullptr) {
    // Picked from the loop, as a drop is, once the main window is on the
    // screen: the Report window then opens below it, and an error box in
    // front of it.
    const std::string path = ToUtf8(QFile::decodeName(input_file));
    QTimer::singleShot(0, &windows.form1_view, [&windows, path] { windows.form1.FormDragDrop(path); });
  }
  QApplication::exec();
  return 0;
}

}  // namespace rowlink::ui::qt
