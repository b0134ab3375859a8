// The view suite's driver of the Qt view (ui/tests/view_driver.h): the
// program's windows, headless, with the main window active, driven through
// Qt's own input events (QTest) where a user's input matters.
#pragma once

#include <memory>

#include "ui/qt/windows.h"
#include "ui/tests/view_driver.h"

class QLineEdit;

namespace rowlink::ui::qt::testing {

class QtDriver : public ui::testing::ViewDriver {
 public:
  QtDriver();
  ~QtDriver() override;

  static bool CanOpenWindows() { return true; }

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

  QWidget* Widget(Control control) const { return windows->main_view.ControlWidget(control); }
  QWidget* WindowWidget(ui::testing::Window window) const;

  std::unique_ptr<ProgramWindows> windows;

 private:
  // The text field that typing into `control` goes to.
  QLineEdit* Field(Control control) const;
  // The main window is where the keys go.
  void Activate();
  // `key` on the focused control: of an open list's entries, else of the
  // active window, else `window`.
  void PressOn(QWidget* window, ui::testing::Key key);

  // The window of another program.
  std::unique_ptr<QWidget> other_program_;
};

}  // namespace rowlink::ui::qt::testing
