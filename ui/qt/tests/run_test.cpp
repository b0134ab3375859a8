// Conversions started from the window, and the Report and Info windows.
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <cerrno>

#include "engine/file_faults.h"

#include "ui/dialog_recorder.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/tests/window_fixture.h"

namespace rowlink::ui::qt {
namespace {

using testing::Windows;

constexpr std::string_view kClubs = "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n";

// The clubs example as a user sets it up: picked, semicolon, one line to
// skip, 2-mode, the hours as values.
void SetUpClubs(Windows& w) {
  w.PickInput(w.File("clubs.txt", kClubs));
  w.ChooseSeparator(2);
  w.Find<QSpinBox>("Ignore")->setValue(1);
  w.List("ComboBox3")->setCurrentIndex(4);
}

QStringList Tail(const QStringList& lines, qsizetype count) {
  return lines.mid(lines.size() - count);
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  void finishedRunWritesTheNetwork() {
    Windows w;
    SetUpClubs(w);
    w.Find<QPushButton>("Button1")->click();
    QCOMPARE(QString::fromStdString(rowlink::testing::ReadBytes(w.dir.File("clubs.net"))),
             QString("*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
                     "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n"));
    QCOMPARE(Tail(w.form3->Lines(), 5),
             QStringList({" ", "Creating 2-mode network...", "4 lines in the text file",
                          "4 vertices created. 1st mode: 2, 2nd mode: 2", "Finished."}));
    QCOMPARE(testing::TakeMessages(), QStringList({"Finished!"}));
    QCOMPARE(w.Find<QStatusBar>("StatusBar1")->currentMessage(), QString("Ready"));
    QCOMPARE(w.Find<QProgressBar>("ProgressBar1")->value(), 0);
  }

  void theRunsMessageBoxTakesTheUsersAnswer() {
    Windows w;
    SetUpClubs(w);
    DialogRecorder::Start(/*record_messages=*/false);
    QString shown;
    // Answer the box as a user's key press arrives: at its native window.
    QTimer::singleShot(200, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        shown = box->findChild<QLabel*>("qt_msgbox_label")->text();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
      }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { qFatal("the message box could not be answered"); });
    guard.start(10000);
    w.Find<QPushButton>("Button1")->click();
    guard.stop();
    QCOMPARE(shown, QString("Finished!"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Clicks made while the run worked never reach the windows afterwards.
    QCOMPARE(w.Find<QStatusBar>("StatusBar1")->currentMessage(), QString("Ready"));
  }

  void aPickedInputNamedLikeItsOutputIsRefused() {
    Windows w;
    const QString input = w.File("ties.net", "a;b\n");
    w.PickInput(input);
    QCOMPARE(w.Edit("DestinationFileName")->text(), input);
    w.ChooseSeparator(2);
    w.Find<QPushButton>("Button1")->click();
    QCOMPARE(testing::TakeMessages(), QStringList({"Error: The output file is the input file!"}));
    QCOMPARE(QString::fromStdString(rowlink::testing::ReadBytes(w.dir.File("ties.net"))),
             QString("a;b\n"));
  }

  void anErrorInTheInputHandlerStopsItThere() {
    Windows w;
    const QString input = w.File("ties.txt", "a;b\n");
    InjectFileFault(FileOperation::Open, 1, EIO);  // the first line cannot be read
    w.PickInput(input);
    ClearFileFaults();
    QCOMPARE(testing::TakeMessages(), QStringList({"I/O error 5"}));
    QCOMPARE(w.Edit("SourceFileName")->text(), input);
    QCOMPARE(w.Edit("DestinationFileName")->text(), w.PathOf("ties.net"));
    QVERIFY(!w.form3->isVisible());
    QCOMPARE(w.form3->Lines(), QStringList());
  }

  // A message box shows its whole text, however long, and a short one in a
  // box wide enough for its caption.
  void messageBoxesShowTheirWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "Finished!";
    QTest::newRow("a stop") << "Error: Dataset contains an empty cell! (row number 1: person;club;hours )";
    QTest::newRow("longer than a line") << QString("Error: Dataset contains a loop! (row number 7: %1 %1)")
                                               .arg(QString(120, 'x'));
  }
  void messageBoxesShowTheirWholeText() {
    QFETCH(QString, text);
    DialogRecorder::Start(/*record_messages=*/false);
    bool seen = false;
    int label_width = 0, label_height = 0, needed_width = 0, needed_height = 0, box_width = 0;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    QTimer::singleShot(200, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      seen = true;
      const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      label_width = label->width();
      label_height = label->height();
      // A wrapped text needs its height at the label's width; one line, its width.
      needed_width = label->wordWrap() ? 0 : QFontMetrics(label->font()).horizontalAdvance(text);
      needed_height = label->wordWrap() ? label->heightForWidth(label_width) : 0;
      box_width = box->width();
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    Dialogs::ShowMessage(nullptr, ToUtf8(text));
    QVERIFY(seen);
    QVERIFY2(label_width >= needed_width && label_height >= needed_height,
             qPrintable(QString("label %1 x %2, text %3 x %4")
                            .arg(label_width).arg(label_height).arg(needed_width).arg(needed_height)));
    QVERIFY(box_width >= metrics.horizontalAdvance("Rowlink") * 3);
  }

  void stopsAndRefusals_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("progress");
    QTest::newRow("empty cell") << 0 << "Error: Dataset contains an empty cell! (row number 2: ann )" << 100;
    QTest::newRow("loop") << 1 << "Error: Dataset contains a loop! (row number 1: person person)" << 100;
    QTest::newRow("no output") << 2 << "Error: No output file selected!" << 0;
    QTest::newRow("no separator") << 3 << "Error: No seperator selected!" << 0;
    QTest::newRow("no input") << 4 << "Error: Input file does not exist!" << 0;
    QTest::newRow("output is the input") << 5 << "Error: The output file is the input file!" << 0;
  }

  void stopsAndRefusals() {
    QFETCH(int, setup);
    QFETCH(QString, message);
    QFETCH(int, progress);
    Windows w;
    w.PickInput(w.File("clubs.txt", "person;club\nann;\n"));
    w.ChooseSeparator(2);
    rowlink::testing::WriteBytes(w.dir.File("clubs.net"), "the old network");
    switch (setup) {
      case 1:
        w.List("ComboBox2")->setCurrentIndex(0);
        w.Find<QCheckBox>("loops")->click();
        break;
      case 2: w.Edit("DestinationFileName")->setText("  "); break;
      case 3:
        w.ChooseSeparator(4);
        w.Edit("other")->setText(" ");
        break;
      case 4: w.Edit("SourceFileName")->setText(w.PathOf("missing.txt")); break;
      case 5: w.Edit("DestinationFileName")->setText(w.PathOf("clubs.txt")); break;
    }
    testing::TakeMessages();
    w.Find<QPushButton>("Button1")->click();
    QCOMPARE(testing::TakeMessages(), QStringList({message}));
    QCOMPARE(w.form3->Lines().contains(message.replace("Error: Dataset", "Info: Dataset")), true);
    QCOMPARE(w.Find<QProgressBar>("ProgressBar1")->value(), progress);
    QCOMPARE(QString::fromStdString(rowlink::testing::ReadBytes(w.dir.File("clubs.net"))),
             QString("the old network"));
    QCOMPARE(QString::fromStdString(rowlink::testing::ReadBytes(w.dir.File("clubs.txt"))),
             QString("person;club\nann;\n"));
  }

  void logKeepsTheLinesOfEveryRun() {
    Windows w;
    // A run from a typed path writes into the hidden Report window.
    w.Edit("SourceFileName")->setText(w.File("clubs.txt", kClubs));
    w.Edit("DestinationFileName")->setText(w.PathOf("first.net"));
    w.Find<QPushButton>("Button1")->click();
    QVERIFY(!w.form3->isVisible());
    const QStringList first = w.form3->Lines();
    QCOMPARE(first.first(), QString(" "));
    QCOMPARE(first.last(), QString("-> No .net file created!"));  // a tab splits nothing here

    w.form3->close();
    SetUpClubs(w);
    QVERIFY(w.form3->isVisible());
    w.Find<QPushButton>("Button1")->click();
    const QStringList all = w.form3->Lines();
    QCOMPARE(all.mid(0, first.size()), first);
    QCOMPARE(all[first.size()], "Input file selected: " + w.PathOf("clubs.txt"));
    QCOMPARE(all[first.size() + 2], QString(" "));
    QCOMPARE(all.last(), QString("Finished."));
    // The log can be read and copied, not changed.
    QVERIFY(w.Find<QPlainTextEdit>("Memo1")->isReadOnly());
  }

  void errorsOfAHandlerAreShownAndTheWindowGoesOn() {
    Windows w;
    SetUpClubs(w);
    w.Edit("DestinationFileName")->setText(QString::fromStdString(w.dir.Path().string()));
    w.Find<QPushButton>("Button1")->click();
    QCOMPARE(testing::TakeMessages(), QStringList({"File access denied"}));
    w.Edit("DestinationFileName")->setText(w.PathOf("clubs.net"));
    w.Find<QPushButton>("Button1")->click();
    QCOMPARE(testing::TakeMessages(), QStringList({"Finished!"}));
  }

  void infoWindowOpensTheUserGuide() {
    Windows w;
    w.Find<QPushButton>("Button5")->click();
    QVERIFY(w.form2->isVisible());
    w.form2->move(w.form2->pos() + QPoint(30, 20));
    const QPoint moved = w.form2->pos();
    w.form2->close();
    QVERIFY(!w.form2->isVisible());
    w.Find<QPushButton>("Button5")->click();
    w.Find<QPushButton>("Button5")->click();
    QVERIFY(w.form2->isVisible());
    QCOMPARE(w.form2->pos(), moved);
    QCOMPARE(w.form2->findChildren<QLabel*>().size(), 3);  // still one window, its own labels
    QCOMPARE(w.form2->findChild<QLabel*>("Label1")->text(), QString("Rowlink"));
    QCOMPARE(w.form2->findChild<QLabel*>("Label2")->text(), QString("Version: June 2012"));
    QVERIFY(w.Find<QPlainTextEdit>("Memo2")->toPlainText().startsWith(
        "Converting text file data sets into Kelvo format. \n"));

    auto* link = w.form2->findChild<QLabel*>("Label3");
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(testing::TakeOpenedAddresses(),
             QStringList({QString::fromStdString(w.windows->form2.UserGuideAddress())}));
    // The default address is the user guide that ships beside the program.
    const QUrl guide(QString::fromStdString(w.windows->form2.UserGuideAddress()));
    QVERIFY(guide.isLocalFile());
    QVERIFY2(QFile::exists(guide.toLocalFile()), qPrintable(guide.toLocalFile()));
  }
};

}  // namespace rowlink::ui::qt

int RunRunTests(int argc, char** argv) {
  rowlink::ui::qt::RunTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "run_test.moc"
