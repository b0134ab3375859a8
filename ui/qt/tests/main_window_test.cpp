// The main window's controls and handlers, driven by control name.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include "ui/dialog_recorder.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/ignore_spin_box.h"
#include "ui/qt/tests/window_fixture.h"

namespace rowlink::ui::qt {
namespace {

using testing::Windows;

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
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
    do {
      if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName())) {
        chain.append(widget->objectName());
      }
      widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(chain, expected);
    QCOMPARE(w.form1->focusWidget(), start);
  }

  void pickingTheInputDerivesTheOutput() {
    const QString name = "ties.txt";
    const QString output = "ties.net";
    Windows w;
    const QString input = w.File(name.toUtf8().constData(), "from\tto\tweight\nann\tbob\t3\n");
    w.Find<QPushButton>("Button3")->click();  // cancelled: changes nothing
    QCOMPARE(w.Edit("DestinationFileName")->text(), QString());
    DialogRecorder::QueueFileAnswer(ToUtf8(w.PathOf("chosen.net")));
    w.Find<QPushButton>("Button3")->click();
    QVERIFY(!w.form3->isVisible());
    w.PickInput(input);

    const QString derived = input.left(input.size() - name.size()) + output;
    QCOMPARE(w.Edit("SourceFileName")->text(), input);
    QCOMPARE(w.Edit("DestinationFileName")->text(), derived);
    QCOMPARE(w.Edit("preview")->text(), QString("from___to___weight"));
    QVERIFY(w.form3->isVisible());
    const QRect main = w.form1->frameGeometry();
    QCOMPARE(w.form3->pos(), QPoint(main.left(), main.top() + main.height()));
    QCOMPARE(w.form3->Lines(), QStringList({"Output file selected: " + w.PathOf("chosen.net"),
                                            "Input file selected: " + input,
                                            "Output file selected: " + derived}));
    QCOMPARE(testing::TakeDialogStarts(), QStringList({"", "", ""}));
  }

  void separatorAndModeHandlers() {
    Windows w;
    w.Edit("SourceFileName")->setText(w.File("in.txt", "a;b\n"));
    QLineEdit* other = w.Edit("other");
    w.ChooseSeparator(4);
    QVERIFY(other->isEnabled());
    w.ChooseSeparator(1);
    QVERIFY(!other->isEnabled());
    QCOMPARE(other->text(), QString(":"));
    QCOMPARE(w.Logic().CurrentSeparator(), std::string(","));
    // Typing into the list deselects its entry: the separator is a tab.
    w.ChooseSeparator(4);
    QTest::keyClicks(w.List("Seperator")->lineEdit(), "x");
    QCOMPARE(w.List("Seperator")->currentIndex(), -1);
    QVERIFY(!other->isEnabled());
    QCOMPARE(w.Logic().CurrentSeparator(), std::string("\t"));

    auto* one_mode = w.Find<QRadioButton>("RadioButton1");
    auto* two_mode = w.Find<QRadioButton>("RadioButton2");
    auto* directed = w.Find<QRadioButton>("RadioButton3");
    one_mode->click();
    QVERIFY(directed->isVisible());
    QVERIFY(w.Find<QRadioButton>("RadioButton4")->isVisible());
    directed->click();
    QVERIFY(one_mode->isChecked());  // the pairs are separate groups
    two_mode->click();
    QVERIFY(!directed->isVisible());
    QVERIFY(!w.Logic().SettingsFromControls().Undirected);
  }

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
    QCOMPARE(w.Logic().SettingsFromControls().SkipLines, 25);
    // Losing the focus brings it into range.
    QFocusEvent focus_out(QEvent::FocusOut);
    QApplication::sendEvent(ignore, &focus_out);
    QCOMPARE(typed->text(), QString("10"));

    typed->clear();
    QTest::keyClicks(typed, "-");
    QApplication::sendEvent(ignore, &focus_out);
    QCOMPARE(typed->text(), QString("-"));
    QCOMPARE(w.Logic().SettingsFromControls().SkipLines, 0);
  }
  // Tab reaches the controls in the designed order, and of each radio pair
  // only the checked button (the direction pair only while it shows).
  void tabReachesTheCheckedButtonOfEachPair() {
    Windows w;
    auto tab_chain = [&] {
      QStringList chain;
      QWidget* start = w.Find<QPushButton>("Button1");
      QWidget* widget = start;
      do {
        const bool reached = (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                             widget->isEnabled() && widget->window() == w.form1 &&
                             !widget->objectName().isEmpty() &&
                             !widget->objectName().startsWith("qt_");
        if (reached && !chain.contains(widget->objectName())) chain.append(widget->objectName());
        widget = widget->nextInFocusChain();
      } while (widget != start);
      return chain;
    };
    const QStringList head = {"Button1", "Button2", "SourceFileName", "DestinationFileName",
                              "Button3", "Button4", "Button5", "Ignore", "ComboBox1",
                              "ComboBox2", "Seperator", "preview"};
    const QStringList tail = {"ComboBox3", "ComboBox4", "ComboBox5", "Pre1", "Suff1",
                              "Pre2", "Suff2", "empty", "loops"};
    QCOMPARE(tab_chain(), (head + QStringList{"RadioButton2"} + tail));
    w.Find<QRadioButton>("RadioButton1")->click();
    QCOMPARE(tab_chain(), (head + QStringList{"RadioButton1", "RadioButton4"} + tail));
    // The arrow keys move within a pair and check the button they reach.
    QRadioButton* one_mode = w.Find<QRadioButton>("RadioButton1");
    w.form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form1));
    one_mode->setFocus();
    QTest::keyClick(one_mode, Qt::Key_Down);
    QVERIFY(w.Find<QRadioButton>("RadioButton2")->isChecked());
  }

  // Return presses the button that has the focus.
  void returnPressesTheFocusedButton() {
    Windows w;
    QPushButton* info = w.Find<QPushButton>("Button5");
    QVERIFY(info->autoDefault());
    QTest::keyClick(info, Qt::Key_Return);
    QVERIFY(w.form2->isVisible());
  }

  // No caption is cut off, and the disabled own-separator box looks disabled.
  void captionsFitAndDisabledLooksDisabled() {
    Windows w;
    w.Find<QRadioButton>("RadioButton1")->click();
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                             "empty", "loops"}) {
      auto* choice = w.Find<QAbstractButton>(name);
      QVERIFY2(choice->width() >= choice->sizeHint().width(), name);
    }
    QLineEdit* other = w.Edit("other");
    QVERIFY(!other->isEnabled());
    QVERIFY(other->palette().color(QPalette::Disabled, QPalette::Base) !=
            other->palette().color(QPalette::Active, QPalette::Base));
  }
};

}  // namespace rowlink::ui::qt

int RunMainWindowTests(int argc, char** argv) {
  rowlink::ui::qt::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
