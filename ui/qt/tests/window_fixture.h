// The windows as the program creates them, in a fresh folder, with the
// dialog layer answering from a queue instead of a person.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <string>

#include "engine/tests/run_fixture.h"
#include "ui/qt/windows.h"

namespace rowlink::ui::qt::testing {

class Windows {
 public:
  Windows();

  template <class Control>
  Control* Find(const char* name) const {
    for (QWidget* window : {static_cast<QWidget*>(form1), static_cast<QWidget*>(form2),
                            static_cast<QWidget*>(form3)}) {
      if (auto* control = window->findChild<Control*>(name)) return control;
    }
    return nullptr;
  }
  QComboBox* List(const char* name) const { return Find<QComboBox>(name); }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }

  // Writes `bytes` to `name` in the folder and returns its path.
  QString File(const char* name, std::string_view bytes) const;
  QString PathOf(const char* name) const;
  // Picks `path` through the Input File button.
  void PickInput(const QString& path);
  // Selects entry `index` of the separator list as a user would.
  void ChooseSeparator(int index);

  QStringList Entries(const char* list) const;

  // The main window's logic.
  TForm1& Logic() const { return windows->form1; }

  rowlink::testing::TempDir dir;
  std::unique_ptr<ProgramWindows> windows;
  MainWindow* form1;
  InfoWindow* form2;
  ReportWindow* form3;
};

// What the dialogs recorded since the last take.
QStringList TakeMessages();
QStringList TakeDialogStarts();
QStringList TakeOpenedAddresses();

}  // namespace rowlink::ui::qt::testing
