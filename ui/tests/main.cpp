// Runs the window tests headless.
#include <QApplication>
#include <QTest>

#include "ui/application.h"

int RunMainWindowTests(int argc, char** argv);
int RunRunTests(int argc, char** argv);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(rowlink::ui::kApplicationTitle);
  int failed = RunMainWindowTests(argc, argv);
  failed += RunRunTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
