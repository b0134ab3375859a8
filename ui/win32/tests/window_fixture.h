// The windows as the program creates them, in a fresh folder, with the
// dialog layer answering from a queue instead of a person.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tests/run_fixture.h"
#include "ui/win32/windows.h"

namespace rowlink::ui::win32::testing {

// Whether windows can be made here (under Wine: whether there is a display).
bool HaveDesktop();

class Windows {
 public:
  Windows();
  ~Windows();

  HWND Window(Control control) const { return windows->form1_view.ControlWindow(control); }
  HWND Main() const { return windows->form1_view.Handle(); }
  HWND Info() const { return windows->form2_view.Handle(); }
  HWND Report() const { return windows->form3_view.Handle(); }
  std::string Text(Control control) const { return windows->form1_view.Text(control); }
  bool Checked(Control control) const { return windows->form1_view.IsChecked(control); }
  int Selected(Control list) const { return windows->form1_view.SelectedIndex(list); }
  std::vector<std::string> Entries(Control list) const;
  std::vector<std::string> ReportLines() const { return windows->form3_view.Lines(); }

  // Writes `bytes` to `name` in the folder and returns its path.
  std::string File(const char* name, std::string_view bytes) const;
  std::string PathOf(const char* name) const { return dir.File(name); }

  // As a user would: a click, typed characters, a key press that goes
  // through the program's own loop, a pick from a list.
  void Click(Control button);
  void Type(HWND control, const std::wstring& text);
  void Press(UINT key);
  void PickInput(const std::string& path);
  void Choose(Control list, int index);
  void SetText(Control control, const std::string& text);

  // The messages waiting for the windows, handled as the program's loop does.
  static void Pump();

  TForm1& Logic() const { return windows->form1; }

  rowlink::testing::TempDir dir;
  std::unique_ptr<ProgramWindows> windows;
};

// Skips the test when no windows can be made here.
#define ROWLINK_NEED_DESKTOP()                                     \
  do {                                                             \
    if (!::rowlink::ui::win32::testing::HaveDesktop())             \
      GTEST_SKIP() << "no desktop to open windows on (no display)"; \
  } while (false)

}  // namespace rowlink::ui::win32::testing
