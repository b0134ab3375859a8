// Loaded into an installed rowlink (LD_PRELOAD) in place of its message
// loop: once the main window is up, it presses Info, clicks the user guide's
// link in the Info window and prints what the link asked the desktop to
// open, then lets the program end. Nothing is opened.
//   QT_QPA_PLATFORM=offscreen LD_PRELOAD=open_info_window.so rowlink
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <cstdio>

namespace {

QString opened;

// The control `name` of the window captioned `caption`; both windows have
// controls of the same names.
template <class Widget>
Widget* Find(const char* caption, const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowTitle() == QLatin1String(caption)) return window->findChild<Widget*>(name);
  }
  return nullptr;
}

void Fail(const char* what) {
  std::fprintf(stderr, "open_info_window: %s\n", what);
  std::fflush(stderr);
}

}  // namespace

bool QDesktopServices::openUrl(const QUrl& url) {
  opened = url.toString(QUrl::FullyEncoded);
  return true;
}

int QApplication::exec() {
  QPushButton* info = Find<QPushButton>("Rowlink: Create Kelvo Files from Text Files", "Button5");
  if (info == nullptr || !info->window()->isVisible()) {
    Fail("the main window with its Info button is not open");
    return 1;
  }
  info->click();
  QLabel* link = Find<QLabel>("Info", "Label3");
  if (link == nullptr || !link->window()->isVisible()) {
    Fail("the Info window did not open");
    return 1;
  }
  const QPointF inside(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, inside, link->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, link->mapToGlobal(inside),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(link, &press);
  QCoreApplication::sendEvent(link, &release);
  if (opened.isEmpty()) {
    Fail("the link opened nothing");
    return 1;
  }
  std::printf("%s\n", opened.toUtf8().constData());
  std::fflush(stdout);
  return 0;
}
