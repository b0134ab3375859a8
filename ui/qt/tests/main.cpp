// Runs the window tests headless.
#include <QApplication>
#include <QTest>

#include "ui/application_title.h"
#include "ui/qt/form_builder.h"

int RunMainWindowTests(int argc, char** argv);
int RunRunTests(int argc, char** argv);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A fatal test error ends the run at once instead of waiting for a debugger.
  qputenv("QTEST_DISABLE_STACK_DUMP", "1");
  QApplication application(argc, argv);
  QApplication::setApplicationName(rowlink::ui::qt::FromUtf8(rowlink::ui::kApplicationTitle));
  int failed = RunMainWindowTests(argc, argv);
  failed += RunRunTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
