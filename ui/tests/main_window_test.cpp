// The main window's controls and handlers, driven by control name.
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include "ui/dialogs.h"
#include "ui/ignore_spin_box.h"
#include "ui/tests/window_fixture.h"

namespace rowlink::ui {
namespace {

using testing::Windows;

// The settings in one line, so that a table row can state all of them.
QString Describe(const ConversionSettings& s) {
  // The value part is "none", "one" or "column N", where N is ValueColumn; for example, a
  // ValueKind that is neither NoValue nor ConstantOne with ValueColumn 2 gives "column 2".
  QString value = s.ValueKind == ValueKind::NoValue       ? "none"
                  : s.ValueKind == ValueKind::ConstantOne ? "one"
                                                          : "column " + QString::number(s.ValueColumn);
  // Each info column shows as column[prefix|suffix], and the two-string arg calls fill two
  // placeholders at once. The booleans print as 0 or 1, so the loaded defaults read "sep=[;]
  // columns=1,2 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 loops=1".
  return QString("sep=[%1] columns=%2,%3 value=%4 info=%5[%6|%7],%8[%9|%10] skip=%11 %12 %13 "
                 "empty=%14 loops=%15")
      .arg(QString::fromStdString(s.Separator))
      .arg(s.FirstColumn)
      .arg(s.SecondColumn)
      .arg(value)
      .arg(s.Info1Column)
      .arg(QString::fromStdString(s.Info1Prefix), QString::fromStdString(s.Info1Suffix))
      .arg(s.Info2Column)
      .arg(QString::fromStdString(s.Info2Prefix), QString::fromStdString(s.Info2Suffix))
      .arg(s.SkipLines)
      .arg(s.TwoMode ? "2-mode" : "1-mode", s.Undirected ? "edges" : "arcs")
      .arg(s.AllowEmptyCells)
      .arg(s.AllowLoops);
}

}  // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the table rows for the
// slot of the same name without the suffix. Every test builds a fresh Windows fixture, so no state
// carries between tests.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the state right after construction: titles, both secondary forms hidden, separator list
  // on tab with the own-separator edit disabled, radio defaults, check boxes, spin box, status
  // text and button captions. RadioButton4 counts as checked even though it is hidden.
  void startsWithTheDesignedControls() {
    Windows w;
    QCOMPARE(w.form1->windowTitle(), QString("Rowlink: Create Kelvo Files from Text Files"));
    QCOMPARE(w.form3->windowTitle(), QString("Rowlink: Report"));
    QCOMPARE(w.form2->windowTitle(), QString("Info"));
    QVERIFY(!w.form2->isVisible());
    QVERIFY(!w.form3->isVisible());
    QCOMPARE(w.Entries("Seperator"), QStringList({"tab", "comma", "semicolon", "blank", "other"}));
    QCOMPARE(w.List("Seperator")->currentIndex(), 0);
    QVERIFY(!w.Edit("other")->isEnabled());
    QCOMPARE(w.Edit("other")->text(), QString(":"));
    QVERIFY(w.Edit("preview")->isReadOnly());
    QCOMPARE(w.Entries("ComboBox3"), QStringList({"1"}));
    QCOMPARE(w.List("ComboBox3")->currentText(), QString("1"));
    QCOMPARE(w.List("ComboBox1")->count(), 0);
    QVERIFY(w.Find<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(w.Find<QRadioButton>("RadioButton4")->isChecked());
    QVERIFY(!w.Find<QRadioButton>("RadioButton3")->isVisible());
    QVERIFY(!w.Find<QRadioButton>("RadioButton4")->isVisible());
    QVERIFY(w.Find<QCheckBox>("loops")->isChecked());
    QVERIFY(!w.Find<QCheckBox>("empty")->isChecked());
    QCOMPARE(w.Find<QSpinBox>("Ignore")->value(), 0);
    QCOMPARE(w.Find<QStatusBar>("StatusBar1")->currentMessage(), QString("Ready"));
    QCOMPARE(w.Find<QProgressBar>("ProgressBar1")->value(), 0);
    const std::pair<const char*, const char*> captions[] = {
        {"Button1", "Create Kelvo File"}, {"Button2", "Input File"}, {"Button3", "Output File"},
        {"Button4", "Exit"}, {"Button5", "Info"}};
    for (const auto& [name, caption] : captions) {
      QCOMPARE(w.Find<QPushButton>(name)->text(), QString(caption));
    }
  }

  // Walks the focus chain from Button1 until it returns there. It keeps only names from the
  // expected list, each at its first visit, so unnamed or inner child widgets are skipped.
  void tabOrderStartsAtTheCreateButton() {
    Windows w;
    const QStringList expected = {
        "Button1", "Button2", "SourceFileName", "DestinationFileName", "Button3", "Button4",
        "Button5", "Ignore", "ComboBox1", "ComboBox2", "Seperator", "other", "preview",
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "ComboBox3", "ComboBox4",
        "ComboBox5", "Pre1", "Suff1", "Pre2", "Suff2", "empty", "loops"};
    QStringList chain;
    QWidget* start = w.Find<QPushButton>("Button1");
    QWidget* widget = start;
    // The do-while takes at least one step, because the loop ends when the walk comes back to the
    // start.
    do {
      if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName())) {
        chain.append(widget->objectName());
      }
      widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(chain, expected);
    // Button1 also holds the focus when the window opens.
    QCOMPARE(w.form1->focusWidget(), start);
  }

  // In each row the output name is the input name with its last four characters replaced by
  // ".net". So "ties.text" becomes "ties..net" and "ties" becomes ".net".
  void pickingTheInputDerivesTheOutput_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("output");
    QTest::newRow("txt") << "ties.txt" << "ties.net";
    QTest::newRow("longer extension") << "ties.text" << "ties..net";
    QTest::newRow("no extension") << "ties" << ".net";
  }

  // An output file chosen before any input is overwritten once an input is picked, but both
  // choices are logged in the report.
  void pickingTheInputDerivesTheOutput() {
    QFETCH(QString, name);
    QFETCH(QString, output);
    Windows w;
    const QString input = w.File(name.toUtf8().constData(), "from\tto\tweight\nann\tbob\t3\n");
    w.Find<QPushButton>("Button3")->click();  // cancelled: changes nothing
    QCOMPARE(w.Edit("DestinationFileName")->text(), QString());
    Dialogs::QueueFileAnswer(w.PathOf("chosen.net"));
    w.Find<QPushButton>("Button3")->click();
    // Choosing only the output file does not show the report window; picking the input does.
    QVERIFY(!w.form3->isVisible());
    w.PickInput(input);

    // The input path ends with name, so cutting name.size() characters leaves its folder part, to
    // which the expected output name is appended.
    const QString derived = input.left(input.size() - name.size()) + output;
    QCOMPARE(w.Edit("SourceFileName")->text(), input);
    QCOMPARE(w.Edit("DestinationFileName")->text(), derived);
    // The preview joins the first line's fields with "___".
    QCOMPARE(w.Edit("preview")->text(), QString("from___to___weight"));
    QVERIFY(w.form3->isVisible());
    const QRect main = w.form1->frameGeometry();
    // The report window sits directly under the main window's frame, at the same left edge.
    QCOMPARE(w.form3->pos(), QPoint(main.left(), main.top() + main.height()));
    QCOMPARE(w.form3->Lines(), QStringList({"Output file selected: " + w.PathOf("chosen.net"),
                                            "Input file selected: " + input,
                                            "Output file selected: " + derived}));
    // Three file dialogs were opened, one per click, counting the cancelled one.
    QCOMPARE(Dialogs::TakeDialogStarts(), QStringList({"", "", ""}));
  }

  // Separator indexes follow the list: 0 tab, 1 comma, 2 semicolon, 3 blank, 4 own. ComboBox2
  // selects entry 1 when there are at least two fields and -1 otherwise. The rows show that quotes
  // are removed before splitting, a trailing separator adds no field, and an own separator of
  // blanks does not split. Bytes that are not valid UTF-8 are read as Windows-1252, and a typed
  // own separator matches in either encoding.
  void columnListsFollowTheFirstLine_data() {
    QTest::addColumn<QByteArray>("first_line");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("second");  // the selected entry of ComboBox2
    QTest::newRow("tab") << QByteArray("from\tto\tweight") << 0 << "" << "from___to___weight"
                         << QStringList{"from", "to", "weight"} << 1;
    QTest::newRow("empty field") << QByteArray("a,,b") << 1 << "" << "a______b"
                                 << QStringList{"a", "", "b"} << 1;
    QTest::newRow("separator at the end") << QByteArray("a,b,") << 1 << "" << "a___b"
                                          << QStringList{"a", "b"} << 1;
    QTest::newRow("quotes go first") << QByteArray("\"x,y\",z") << 1 << "" << "x___y___z"
                                     << QStringList{"x", "y", "z"} << 1;
    QTest::newRow("own separator") << QByteArray("a::b") << 4 << "::" << "a___b"
                                   << QStringList{"a", "b"} << 1;
    QTest::newRow("blank own separator") << QByteArray("a;b") << 4 << " \t" << "a;b"
                                         << QStringList{"a;b"} << -1;
    QTest::newRow("one field") << QByteArray("alone") << 2 << "" << "alone"
                               << QStringList{"alone"} << -1;
    QTest::newRow("empty first line") << QByteArray("") << 1 << "" << "" << QStringList{} << -1;
    QTest::newRow("UTF-8") << QByteArray("M\xc3\xbcller;\xc5\x81\xc3\xb3\x64\xc5\xba;\xe6\x9d\xb1\xe4\xba\xac")
                           << 2 << "" << QString::fromUtf8("Müller___Łódź___東京")
                           << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Łódź"),
                                          QString::fromUtf8("東京")}
                           << 1;
    QTest::newRow("Windows-1252") << QByteArray("M\xfcller;\x80") << 2 << ""
                                  << QString::fromUtf8("Müller___€")
                                  << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("€")}
                                  << 1;
    QTest::newRow("own separator in Windows-1252") << QByteArray("a\xa7" "b\xfc") << 4
                                                   << QString::fromUtf8("§") << QString::fromUtf8("a___bü")
                                                   << QStringList{"a", QString::fromUtf8("bü")} << 1;
    QTest::newRow("own separator in UTF-8") << QByteArray("a\xc2\xa7" "b") << 4
                                            << QString::fromUtf8("§") << "a___b"
                                            << QStringList{"a", "b"} << 1;
  }

  // The second line uses semicolons, so splitting it would give different lists; matching lists
  // show that only the first line is read. Setting the path text alone does not read the file;
  // choosing the separator, or typing the own separator, does.
  void columnListsFollowTheFirstLine() {
    QFETCH(QByteArray, first_line);
    QFETCH(int, separator);
    QFETCH(QString, other);
    QFETCH(QString, preview);
    QFETCH(QStringList, fields);
    QFETCH(int, second);
    Windows w;
    w.Edit("SourceFileName")->setText(w.File("in.txt", (first_line + "\nmore;lines\n").toStdString()));
    w.ChooseSeparator(separator);
    if (separator == 4) w.Edit("other")->setText(other);
    QCOMPARE(Dialogs::TakeMessages(), QStringList());
    QCOMPARE(w.Edit("preview")->text(), preview);
    QCOMPARE(w.Entries("ComboBox1"), fields);
    QCOMPARE(w.Entries("ComboBox2"), fields);
    QCOMPARE(w.Entries("ComboBox3"), QStringList({"<ignore>", "1"}) + fields);
    QCOMPARE(w.Entries("ComboBox4"), QStringList({"<ignore>"}) + fields);
    QCOMPARE(w.Entries("ComboBox5"), QStringList({"<ignore>"}) + fields);
    QCOMPARE(w.List("ComboBox1")->currentIndex(), fields.isEmpty() ? -1 : 0);
    QCOMPARE(w.List("ComboBox2")->currentIndex(), second);
    // With nothing selected, the editable field of ComboBox2 is empty.
    if (second < 0) QCOMPARE(w.List("ComboBox2")->currentText(), QString());
    for (const char* list : {"ComboBox3", "ComboBox4", "ComboBox5"}) {
      QCOMPARE(w.List(list)->currentText(), QString("<ignore>"));
    }
  }

  // The two report lines come from the input and derived output selections; the empty file adds
  // two more, although its error is shown and the previous lists stay.
  void columnListErrorsKeepTheLists() {
    Windows w;
    w.PickInput(w.File("in.txt", "a;b\n"));
    w.ChooseSeparator(2);
    QCOMPARE(w.Entries("ComboBox1"), QStringList({"a", "b"}));
    QCOMPARE(w.form3->Lines().size(), 2);

    w.PickInput(w.File("empty.txt", ""));  // the handler goes on after the message
    QCOMPARE(Dialogs::TakeMessages(), QStringList({"Error: The input file is empty!"}));
    QCOMPARE(w.Entries("ComboBox1"), QStringList({"a", "b"}));
    QCOMPARE(w.form3->Lines().size(), 4);

    // An empty text, a missing file and the folder's path with an empty name each give the same
    // message on a separator change.
    for (const QString& path : {QString(), w.PathOf("missing.txt"), w.PathOf("")}) {
      w.Edit("SourceFileName")->setText(path);
      w.ChooseSeparator(1);
      QCOMPARE(Dialogs::TakeMessages(), QStringList({"Error: The input file does not exist!"}));
    }
    // Every keystroke in the own separator tries again.
    w.ChooseSeparator(4);
    // Clears the message from choosing the own separator while the path is still invalid, so only
    // the typed keys are counted below.
    Dialogs::TakeMessages();
    QTest::keyClicks(w.Edit("other"), "ab");
    // Two keys give two messages, one per failed reread, and the lists and preview keep the last
    // good read.
    QCOMPARE(Dialogs::TakeMessages().size(), 2);
    QCOMPARE(w.Entries("ComboBox1"), QStringList({"a", "b"}));
    QCOMPARE(w.Edit("preview")->text(), QString("a___b"));

    // Blanks around a typed path are trimmed.
    w.Edit("SourceFileName")->setText("  " + w.PathOf("in.txt") + " ");
    // Once the blanks are trimmed, the path names the readable file, so no message is shown.
    w.ChooseSeparator(2);
    QCOMPARE(Dialogs::TakeMessages(), QStringList());
  }

  // The own-separator edit is enabled only while entry 4 is selected. Leaving entry 4 keeps the
  // edit's text.
  void separatorAndModeHandlers() {
    Windows w;
    w.Edit("SourceFileName")->setText(w.File("in.txt", "a;b\n"));
    QLineEdit* other = w.Edit("other");
    w.ChooseSeparator(4);
    QVERIFY(other->isEnabled());
    w.ChooseSeparator(1);
    QVERIFY(!other->isEnabled());
    QCOMPARE(other->text(), QString(":"));
    QCOMPARE(w.form1->CurrentSeparator(), QString(","));
    // Typing into the list deselects its entry: the separator is a tab.
    w.ChooseSeparator(4);
    // Typing into the separator list's field drops the selection to -1, which disables the
    // own-separator edit and falls back to a tab.
    QTest::keyClicks(w.List("Seperator")->lineEdit(), "x");
    QCOMPARE(w.List("Seperator")->currentIndex(), -1);
    QVERIFY(!other->isEnabled());
    QCOMPARE(w.form1->CurrentSeparator(), QString("\t"));

    auto* one_mode = w.Find<QRadioButton>("RadioButton1");
    auto* two_mode = w.Find<QRadioButton>("RadioButton2");
    auto* directed = w.Find<QRadioButton>("RadioButton3");
    one_mode->click();
    QVERIFY(directed->isVisible());
    QVERIFY(w.Find<QRadioButton>("RadioButton4")->isVisible());
    directed->click();
    // Clicking the directed choice leaves the one-mode choice checked, because the two pairs are
    // separate groups.
    QVERIFY(one_mode->isChecked());  // the pairs are separate groups
    two_mode->click();
    QVERIFY(!directed->isVisible());
    // After switching back to two-mode, the hidden directed choice still gives Undirected false.
    QVERIFY(!w.form1->SettingsFromControls().Undirected);
  }

  // Each number selects a case of the switch in the test. For "a;b;c", ComboBox3's entries are
  // "<ignore>", "1", "a", "b", "c", so index 3 is column 2. ComboBox4's are "<ignore>", "a", "b",
  // so index 2 is column 2. Typing into ComboBox1 sets its column to 0, and an own separator of
  // blanks gives an empty separator.
  void settingsFromTheControls_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("settings");
    const QString loaded = "sep=[;] columns=1,2 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 loops=1";
    QTest::newRow("before loading") << 0 << "sep=[\t] columns=0,0 value=none info=0[|],0[|] skip=0 2-mode edges empty=0 loops=1";
    QTest::newRow("after loading") << 1 << loaded;
    QTest::newRow("constant value") << 2 << QString(loaded).replace("value=none", "value=one");
    QTest::newRow("value column") << 3 << QString(loaded).replace("value=none", "value=column 2");
    QTest::newRow("info columns") << 4 << QString(loaded).replace("info=0[|],0[|]", "info=2[ <|> ],1[|;]");
    QTest::newRow("typed column") << 5 << QString(loaded).replace("columns=1,2", "columns=0,2");
    QTest::newRow("options") << 6 << "sep=[;] columns=1,2 value=none info=0[|],0[|] skip=3 1-mode arcs empty=1 loops=0";
    // The whole line is then one field, so the second column has no entry.
    QTest::newRow("blank own separator")
        << 7 << QString(loaded).replace("sep=[;] columns=1,2", "sep=[] columns=1,0");
  }

  void settingsFromTheControls() {
    QFETCH(int, change);
    QFETCH(QString, settings);
    Windows w;
    if (change > 0) {
      w.Edit("SourceFileName")->setText(w.File("in.txt", "a;b;c\n"));
      w.ChooseSeparator(2);
    }
    switch (change) {
      case 2: w.List("ComboBox3")->setCurrentIndex(1); break;
      case 3: w.List("ComboBox3")->setCurrentIndex(3); break;
      case 4:
        w.List("ComboBox4")->setCurrentIndex(2);
        w.Edit("Pre1")->setText(" <");
        w.Edit("Suff1")->setText("> ");
        w.List("ComboBox5")->setCurrentIndex(1);
        w.Edit("Suff2")->setText(";");
        break;
      case 5: QTest::keyClicks(w.List("ComboBox1")->lineEdit(), "z"); break;
      case 6:
        w.Find<QSpinBox>("Ignore")->setValue(3);
        w.Find<QRadioButton>("RadioButton1")->click();
        w.Find<QRadioButton>("RadioButton3")->click();
        w.Find<QCheckBox>("empty")->click();
        w.Find<QCheckBox>("loops")->click();
        break;
      case 7:
        w.ChooseSeparator(4);
        w.Edit("other")->setText("  ");
        break;
    }
    // Clears any messages recorded during setup, so they do not remain in the record after this
    // test.
    Dialogs::TakeMessages();
    const ConversionSettings s = w.form1->SettingsFromControls();
    // Settings read from the controls are always marked interactive here.
    QVERIFY(s.Interactive);
    QCOMPARE(Describe(s), settings);
  }

  // The arrows stay within 0 to 10: one step down from 0 stays at 0, and twelve steps up stop at
  // 10. Typed text, however, may go beyond that range. ClampToRange pulls 25 back to 10 but leaves
  // a lone "-" as it is, and SkipLines then reads 0.
  void ignoreBoxReadsItsTypedText() {
    Windows w;
    auto* ignore = w.Find<IgnoreSpinBox>("Ignore");
    QLineEdit* typed = ignore->findChild<QLineEdit*>();
    ignore->stepDown();
    QCOMPARE(ignore->value(), 0);
    for (int i = 0; i < 12; ++i) ignore->stepUp();
    QCOMPARE(ignore->value(), 10);

    typed->clear();
    QTest::keyClicks(typed, "25x");  // the letter is refused
    QCOMPARE(typed->text(), QString("25"));
    QCOMPARE(ignore->TypedValue(), 25);
    ignore->ClampToRange();
    QCOMPARE(typed->text(), QString("10"));

    typed->clear();
    QTest::keyClicks(typed, "-");
    ignore->ClampToRange();
    QCOMPARE(typed->text(), QString("-"));
    QCOMPARE(w.form1->SettingsFromControls().SkipLines, 0);
  }
};

}  // namespace rowlink::ui

// Runs every test slot of MainWindowTest with the given command line, returning zero when all of
// them pass.
int RunMainWindowTests(int argc, char** argv) {
  rowlink::ui::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
