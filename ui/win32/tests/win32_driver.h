// The view suite's driver of the Win32 view (ui/tests/view_driver.h): the
// program's windows on the desktop that Wine draws on a virtual display,
// driven by the messages that a user's input sends, through the program's
// own message loop where the loop matters (the dialog keys).
#pragma once

#include <windows.h>

#include <memory>

#include "ui/tests/view_driver.h"
#include "ui/win32/windows.h"

namespace rowlink::ui::win32::testing {

class Win32Driver : public ui::testing::ViewDriver {
 public:
  Win32Driver();
  ~Win32Driver() override;

  // Whether windows can be made here (under Wine: whether there is a display).
  static bool CanOpenWindows();

  MainWindowLogic& MainLogic() override { return windows->main_logic; }
  InfoWindowLogic& InfoLogic() override { return windows->info_logic; }
  int Scaled(const FormDesign& form, int design_pixels) const override;

  std::string Caption(ui::testing::Window window) const override;
  bool IsShown(ui::testing::Window window) const override;
  ScreenRect ClientArea(ui::testing::Window window) const override;
  bool IsResizable(ui::testing::Window window) const override;
  ScreenRect Frame(ui::testing::Window window) const override;
  ScreenRect WorkArea() const override;
  void MoveBy(ui::testing::Window window, int right, int down) override;
  void Close(ui::testing::Window window) override;
  void Activate(ui::testing::Window window) override;
  void ActivateAnotherProgram() override;
  void PressIn(ui::testing::Window window, ui::testing::Key key) override;
  bool EndsTheProgram(const std::function<void()>& action) override;

  bool IsOfKind(Control control, ControlKind kind) const override;
  std::string Caption(Control control) const override;
  std::string Text(Control control) const override;
  std::vector<std::string> Entries(Control list) const override;
  int Selected(Control list) const override;
  bool IsChecked(Control choice) const override;
  bool IsEnabled(Control control) const override;
  bool IsShown(Control control) const override;
  bool IsReadOnly(Control box) const override;
  std::pair<int, int> Range(Control control) const override;
  int Progress() const override;
  ScreenRect Place(Control control) const override;
  std::optional<Control> Focused() const override;
  bool CaptionFits(Control control) const override;
  Colour Background(Control box) const override;
  Colour TooltipColour() const override;

  void Click(Control button) override;
  void Choose(Control list, int index) override;
  void TypeAtEnd(Control control, std::string_view text) override;
  void Retype(Control control, std::string_view text) override;
  void Press(ui::testing::Key key) override;
  void Focus(Control control) override;
  bool DropFiles(const std::vector<std::string>& paths, Control onto) override;
  void OpenList(Control list) override;
  bool IsListOpen(Control list) const override;
  bool EscapesARealDialog(const std::function<void()>& action) override;
  ui::testing::AnsweredBox ClickAnsweringTheBox(Control button) override;

  std::vector<std::string> ReportLines() const override;
  bool ReportIsReadOnly() const override;

  std::string Caption(InfoControl control) const override;
  ScreenRect Place(InfoControl control) const override;
  void ClickLink() override;
  Colour LinkColour() const override;
  bool LinkIsUnderlined() const override;
  bool LinkShowsAHand() const override;

  HWND Handle(ui::testing::Window window) const;
  HWND ControlWindow(Control control) const { return windows->main_view.ControlWindow(control); }
  // The colour that `control` asks its window `window` for with `message`,
  // as it paints itself.
  static COLORREF BackgroundOf(HWND window, HWND control, UINT message);
  // The messages waiting for the windows, handled as the program's loop does.
  static void Pump();

  std::unique_ptr<ProgramWindows> windows;

 private:
  // Where typing into `control` goes: a list's text field, else the control.
  HWND Field(Control control) const;
  void Type(HWND field, std::string_view text);
  // `key` pressed on the focused control, or on `window` where none has
  // the focus.
  void PressOn(HWND window, ui::testing::Key key);
  // Makes `window` the active one and waits until Windows agrees.
  void ActivateWindow(HWND window);

  // The window of another program.
  HWND other_program_ = nullptr;
};

// The text field of a list.
HWND ListField(HWND list);

}  // namespace rowlink::ui::win32::testing
