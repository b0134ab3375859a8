// The windows as the program creates them, in a fresh folder, with the
// dialog layer answering from a queue instead of a person.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <string>

#include "engine/tests/run_fixture.h"
#include "ui/info_window.h"
#include "ui/main_window.h"
#include "ui/report_window.h"

namespace rowlink::ui::testing {

class Windows {
 public:
  Windows();

  template <class Control>
  Control* Find(const char* name) const {
    for (QWidget* window : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form2.get()),
                            static_cast<QWidget*>(form3.get())}) {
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

  rowlink::testing::TempDir dir;
  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
};

}  // namespace rowlink::ui::testing
