// The window module's entry (kWindowModuleEntryName). The windows and Qt
// live in this module, which the program loads only when started without
// parameters or with a file to open.
#include "ui/window_entry.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "engine/system/interrupt_cleanup.h"
#include "ui/messages.h"
#include "ui/qt/application.h"

namespace {

QtMessageHandler g_qt_messages = nullptr;

// Qt ends the program with abort() after a fatal message, as when it finds
// no display to open the windows on: exit status 134 and perhaps a core
// file in the user's folder. Instead the program says that the windows
// could not be opened, with Qt's reason on the lines below, removes what a
// run has half written, and exits with 1. Other messages go to Qt's
// handler, as before.
void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_qt_messages != nullptr) g_qt_messages(type, context, text);
    return;
  }
  const QByteArray reason =
      text.trimmed().replace(QStringLiteral("\n\n"), QStringLiteral("\n")).toLocal8Bit();
  std::fprintf(stderr, "%.*s\n%s\n", static_cast<int>(rowlink::messages::kWindowsNotOpened.size()),
               rowlink::messages::kWindowsNotOpened.data(), reason.constData());
  std::fflush(stderr);
  rowlink::RemoveFilesRegisteredForInterrupt();
  ::_exit(EXIT_FAILURE);
}

}  // namespace

// The module holds its own copy of the engine, whose files are the ones an
// interrupt has to remove: its cleanup is the one installed.
extern "C" __attribute__((visibility("default"))) int rowlink_run_windows(int* argc, char** argv,
                                                                           const char* input_file) {
  rowlink::InstallInterruptCleanup();
  g_qt_messages = qInstallMessageHandler(EndOnFatalMessage);
  return rowlink::ui::qt::RunWindows(*argc, argv, input_file);
}

// The entry has the type the program calls it by.
[[maybe_unused]] constexpr rowlink::ui::WindowModuleEntry kEntry = &rowlink_run_windows;
