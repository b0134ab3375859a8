#include "ui/qt/application.h"

#include <QApplication>

#include "ui/application_title.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/windows.h"

namespace rowlink::ui::qt {

int RunWindows(int& argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(FromUtf8(kApplicationTitle));
  // The main window decides when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);

  ProgramWindows windows;
  windows.ShowMainWindow();
  QApplication::exec();
  return 0;
}

}  // namespace rowlink::ui::qt
