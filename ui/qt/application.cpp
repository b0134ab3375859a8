#include "ui/qt/application.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <string>
#include <utility>

#include "ui/application_title.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/windows.h"

namespace rowlink::ui::qt {
namespace {

// Watches the main window for its first expose and then picks the file,
// once; goes with the pick.
class PickOnExpose : public QObject {
 public:
  PickOnExpose(ProgramWindows& windows, std::string path)
      : QObject(&windows.main_view), windows_(windows), path_(std::move(path)) {}

  void Watch() {
    QWindow* window = windows_.main_view.windowHandle();
    if (window == nullptr || window->isExposed()) {
      PickSoon();
      return;
    }
    window->installEventFilter(this);
    QTimer::singleShot(1000, this, [this] { PickSoon(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      const QWindow* window = windows_.main_view.windowHandle();
      if (window != nullptr && window->isExposed()) PickSoon();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // From the loop, as a drop is: an error box then runs its own loop in
  // front of the main window, outside of the expose's handling.
  void PickSoon() {
    if (picking_) return;
    picking_ = true;
    if (QWindow* window = windows_.main_view.windowHandle()) window->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      windows_.main_logic.OnFileDropped(path_);
      deleteLater();
    });
  }

  ProgramWindows& windows_;
  const std::string path_;
  bool picking_ = false;
};

}  // namespace

void PickOnceShown(ProgramWindows& windows, std::string path) {
  (new PickOnExpose(windows, std::move(path)))->Watch();
}

int RunWindows(int& argc, char** argv, const char* input_file) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(FromUtf8(kApplicationTitle));
  // The main window decides when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);

  ProgramWindows windows;
  windows.ShowMainWindow();
  if (input_file != nullptr) PickOnceShown(windows, ToUtf8(QFile::decodeName(input_file)));
  QApplication::exec();
  return 0;
}

}  // namespace rowlink::ui::qt
