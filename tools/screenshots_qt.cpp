// rowlink-screenshots: opens Rowlink's windows as a user would see them,
// picks an input file, and saves a picture of each window and of the whole
// screen, so that anyone can look at the windows without clicking through.
//   rowlink-screenshots INPUT FOLDER [CSV_INPUT]
// With CSV_INPUT, a spreadsheet's CSV file, the main window is then shown
// once more with it picked in the spreadsheet CSV reading (main-window-csv.png).
//   rowlink-screenshots --start-with INPUT FOLDER
// starts as the program started with INPUT does and saves the whole screen
// (start-with-file.png), to show where the Report window goes.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <iostream>
#include <string_view>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/qt/application.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/windows.h"

namespace {

void PrintFrame(const char* name, const QWidget& window) {
  const QRect frame = window.frameGeometry();
  std::cout << name << " frame: " << frame.x() << " " << frame.y() << " " << frame.width() << " "
            << frame.height() << " (bottom " << frame.y() + frame.height() << ")\n";
}

// The program as started with a file: the main window shows and picks it
// as the program does (PickOnceShown); a picture of the whole screen then
// shows where the Report window went, and the frames are printed.
int StartWithFile(const QString& input, const QDir& folder) {
  rowlink::ui::qt::ProgramWindows program;
  program.ShowMainWindow();
  rowlink::ui::qt::PickOnceShown(program, rowlink::ui::qt::ToUtf8(input));
  int status = 0;
  QTimer::singleShot(2000, [&] {
    PrintFrame("main", program.main_view);
    PrintFrame("report", program.report_view);
    QScreen* screen = QApplication::primaryScreen();
    if (screen == nullptr || !screen->grabWindow(0).save(folder.filePath("start-with-file.png"))) {
      status = 1;
    }
    QApplication::quit();
  });
  QApplication::exec();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const bool start_with_file = argc == 4 && std::string_view(argv[1]) == "--start-with";
  if (argc != 3 && argc != 4 && argc != 6) {
    std::cerr << "Usage: rowlink-screenshots INPUT FOLDER [CSV_INPUT [UTF16_INPUT OPEN_QUOTE_INPUT]]\n"
                 "       rowlink-screenshots --start-with INPUT FOLDER\n";
    return 1;
  }
  const auto absolute = [&](int n) {
    return rowlink::ui::qt::ToUtf8(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[n])));
  };
  QApplication application(argc, argv);
  QApplication::setApplicationName(rowlink::ui::qt::FromUtf8(rowlink::ui::kApplicationTitle));
  if (start_with_file) {
    QDir().mkpath(QString::fromLocal8Bit(argv[3]));
    return StartWithFile(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])),
                         QDir(QString::fromLocal8Bit(argv[3])));
  }
  const QString input = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  const QDir folder(QString::fromLocal8Bit(argv[2]));
  QDir().mkpath(folder.path());

  using rowlink::ui::DialogRecorder;
  using rowlink::ui::MainWindowLogic;
  rowlink::ui::qt::ProgramWindows program;
  rowlink::ui::qt::MainWindow& main_window = program.main_view;
  rowlink::ui::qt::InfoWindow& info_window = program.info_view;
  rowlink::ui::qt::ReportWindow& report_window = program.report_view;
  program.ShowMainWindow();
  // The file dialog answers with the input; messages are recorded, not shown.
  DialogRecorder::Start();
  DialogRecorder::QueueFileAnswer(rowlink::ui::qt::ToUtf8(input));
  program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
  // The sample is separated by semicolons and has a header line.
  main_window.findChild<QComboBox*>("Seperator")->setCurrentIndex(2);
  program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
  main_window.findChild<QSpinBox*>("Ignore")->setValue(1);
  // The hours as the ties' values, as the user guide's example has them.
  main_window.findChild<QComboBox*>("ComboBox3")->setCurrentIndex(4);
  program.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
  program.main_logic.Handle(&MainWindowLogic::OnInfoPressed);

  int status = 0;
  QTimer::singleShot(500, [&] {
    const std::pair<QWidget*, const char*> windows[] = {{&main_window, "main-window.png"},
                                                        {&info_window, "info-window.png"},
                                                        {&report_window, "report-window.png"}};
    for (const auto& [window, name] : windows) {
      if (!window->grab().save(folder.filePath(name))) status = 1;
    }
    if (QScreen* screen = QApplication::primaryScreen()) {
      if (!screen->grabWindow(0).save(folder.filePath("screen.png"))) status = 1;
    }
    if (argc >= 4) {
      main_window.findChild<QComboBox*>("ReadAs")->setCurrentIndex(1);
      program.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
      DialogRecorder::QueueFileAnswer(absolute(3));
      program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
      main_window.findChild<QSpinBox*>("Ignore")->setValue(0);
      main_window.findChild<QComboBox*>("ComboBox3")->setCurrentIndex(4);
      main_window.activateWindow();
    }
    QTimer::singleShot(300, [&] {
      if (argc >= 4 && !main_window.grab().save(folder.filePath("main-window-csv.png"))) status = 1;
      if (argc < 6) {
        for (const std::string& message : DialogRecorder::TakeMessages()) {
          std::cout << "message: " << message << '\n';
        }
        QApplication::quit();
        return;
      }
      // A UTF-16 export picked in the text reading: the window chooses the
      // spreadsheet CSV reading, and the Report says why.
      main_window.findChild<QComboBox*>("ReadAs")->setCurrentIndex(0);
      program.main_logic.Handle(&MainWindowLogic::OnReadAsChanged);
      main_window.findChild<QComboBox*>("Seperator")->setCurrentIndex(0);
      program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
      DialogRecorder::QueueFileAnswer(absolute(4));
      program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
      main_window.findChild<QSpinBox*>("Ignore")->setValue(1);
      main_window.activateWindow();
      QTimer::singleShot(300, [&] {
        if (!main_window.grab().save(folder.filePath("main-window-utf16.png"))) status = 1;
        if (!report_window.grab().save(folder.filePath("report-window-utf16.png"))) status = 1;
        // A run that a quote left open stops: the Report gives the reason.
        DialogRecorder::QueueFileAnswer(absolute(5));
        program.main_logic.Handle(&MainWindowLogic::OnInputFilePressed);
        main_window.findChild<QComboBox*>("Seperator")->setCurrentIndex(2);
        program.main_logic.Handle(&MainWindowLogic::OnSeparatorChanged);
        main_window.findChild<QSpinBox*>("Ignore")->setValue(1);
        program.main_logic.Handle(&MainWindowLogic::OnCreatePressed);
        QTimer::singleShot(300, [&] {
          if (!report_window.grab().save(folder.filePath("report-window-open-quote.png")))
            status = 1;
          for (const std::string& message : DialogRecorder::TakeMessages()) {
            std::cout << "message: " << message << '\n';
          }
          QApplication::quit();
        });
      });
    });
  });
  QApplication::exec();
  return status;
}
