// Runs the Qt view's tests headless, with the application set up as the
// program sets it up.
#include <gtest/gtest.h>
#include <QApplication>

#include "ui/application_title.h"
#include "ui/qt/form_builder.h"

int main(int argc, char** argv) {
  // Headless; a test may give the offscreen platform its options (a screen
  // of another size).
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  QApplication::setApplicationName(rowlink::ui::qt::FromUtf8(rowlink::ui::kApplicationTitle));
  // The main window decides when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
