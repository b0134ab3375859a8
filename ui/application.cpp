#include "ui/application.h"

#include <QApplication>
#include <QScreen>
#include <memory>

#include "ui/info_window.h"
#include "ui/main_window.h"
#include "ui/report_window.h"

namespace rowlink::ui {

int RunWindows(int& argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(kApplicationTitle);
  // The main window decides when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);

  auto form1 = std::make_unique<TForm1>();
  auto form2 = std::make_unique<TForm2>();
  auto form3 = std::make_unique<TForm3>();
  form1->SetCompanions(form2.get(), form3.get());
  // The main window opens in the middle of the screen.
  if (const QScreen* screen = form1->screen()) {
    form1->move(screen->availableGeometry().center() - form1->rect().center());
  }
  form1->show();
  QApplication::exec();
  return 0;
}

}  // namespace rowlink::ui
