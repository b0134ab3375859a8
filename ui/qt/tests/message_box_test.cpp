// What only the Qt view does itself: its message boxes, which size
// themselves from their text.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"

namespace rowlink::ui::qt {
namespace {

// A message box shows its whole text, however long, and a short one in a
// box wide enough for its caption.
TEST(QtMessageBoxTest, ShowsItsWholeTextAndItsCaption) {
  const std::pair<const char*, std::string> cases[] = {
      {"short", "Finished!"},
      {"a stop", "Error: Dataset contains an empty cell! (row number 1: person;club;hours )"},
      {"longer than a line", "Error: Dataset contains a loop! (row number 7: " +
                                 std::string(120, 'x') + " " + std::string(120, 'x') + ")"},
  };
  const QFontMetrics metrics(QApplication::font("QMessageBox"));
  const int caption = metrics.horizontalAdvance(FromUtf8(kApplicationTitle));
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    DialogRecorder::Start(/*record_messages=*/false);
    bool seen = false;
    int label_width = 0, label_height = 0, needed_width = 0, needed_height = 0, box_width = 0;
    QTimer::singleShot(200, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      seen = true;
      const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      label_width = label->width();
      label_height = label->height();
      // A wrapped text needs its height at the label's width; one line, its width.
      needed_width =
          label->wordWrap() ? 0 : QFontMetrics(label->font()).horizontalAdvance(FromUtf8(text));
      needed_height = label->wordWrap() ? label->heightForWidth(label_width) : 0;
      box_width = box->width();
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    Dialogs::ShowMessage(nullptr, text, MessageIcon::Error);
    DialogRecorder::Stop();
    ASSERT_TRUE(seen) << "no message box appeared";
    EXPECT_GE(label_width, needed_width);
    EXPECT_GE(label_height, needed_height);
    EXPECT_GE(box_width, caption * 3);
  }
}

}  // namespace
}  // namespace rowlink::ui::qt
