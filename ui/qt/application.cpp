#include "ui/qt/application.h"

#include <QApplication>
#include <QScreen>
#include <memory>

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
  MainWindow& form1 = windows.form1_view;
  // The main window opens in the middle of the screen.
  if (const QScreen* screen = form1.screen()) {
    form1.move(screen->availableGeometry().center() - form1.rect().center());
  }
  form1.show();
  QApplication::exec();
  return 0;
}

}  // namespace rowlink::ui::qt
