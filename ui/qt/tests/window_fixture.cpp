#include "ui/qt/tests/window_fixture.h"

#include <QPushButton>

#include "ui/dialog_recorder.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/form_builder.h"

namespace rowlink::ui::qt::testing {

Windows::Windows()
    : windows(std::make_unique<ProgramWindows>()),
      form1(&windows->form1_view),
      form2(&windows->form2_view),
      form3(&windows->form3_view) {
  form1->show();
  DialogRecorder::Start();
}

QString Windows::File(const char* name, std::string_view bytes) const {
  rowlink::testing::WriteBytes(dir.File(name), bytes);
  return PathOf(name);
}

QString Windows::PathOf(const char* name) const { return QString::fromStdString(dir.File(name)); }

void Windows::PickInput(const QString& path) {
  DialogRecorder::QueueFileAnswer(ToUtf8(path));
  Find<QPushButton>("Button2")->click();
}

void Windows::ChooseSeparator(int index) {
  QComboBox* list = List("Seperator");
  list->setCurrentIndex(index);
  emit list->activated(index);
}

QStringList Windows::Entries(const char* name) const {
  QStringList entries;
  const QComboBox* list = List(name);
  for (int i = 0; i < list->count(); ++i) entries.append(list->itemText(i));
  return entries;
}

namespace {

QStringList Listed(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list.append(FromUtf8(text));
  return list;
}

}  // namespace

QStringList TakeMessages() { return Listed(DialogRecorder::TakeMessages()); }
QStringList TakeDialogStarts() { return Listed(DialogRecorder::TakeDialogStarts()); }
QStringList TakeOpenedAddresses() { return Listed(DialogRecorder::TakeOpenedAddresses()); }

}  // namespace rowlink::ui::qt::testing
