// One view of the windows as the view suite (view_suite.h) drives it: the
// three windows as the program makes them, in a fresh folder, with the
// dialogs recorded (ui/dialog_recorder.h); what the user does to them and
// what the user sees of them. Each view's tests implement it: QtDriver
// (ui/qt/tests/), Win32Driver (ui/win32/tests/).
//
// Places and frames are in the view's pixels. Texts are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tests/run_fixture.h"
#include "ui/dialog_recorder.h"
#include "ui/info_form.h"
#include "ui/info_window_logic.h"
#include "ui/main_window_logic.h"
#include "ui/report_form.h"
#include "ui/views.h"

namespace rowlink::ui::testing {

enum class Window { Main, Info, Report };
enum class Key { Tab, Return, Up, Down, Escape };

// What a run's message box showed, answered as the user answers it.
struct AnsweredBox {
  std::optional<std::string> text;  // nothing when no box showed
  bool program_ended = false;       // whether the program ended meanwhile
};

class ViewDriver {
 public:
  virtual ~ViewDriver() = default;

  // The logic behind the windows.
  virtual MainWindowLogic& MainLogic() = 0;
  virtual InfoWindowLogic& InfoLogic() = 0;

  // `design_pixels` of a window described as `form`, as the view scales them
  // to the screen.
  virtual int Scaled(const FormDesign& form, int design_pixels) const = 0;

  // The windows.
  virtual std::string Caption(Window window) const = 0;
  virtual bool IsShown(Window window) const = 0;
  // The client area's width and height.
  virtual ScreenRect ClientArea(Window window) const = 0;
  virtual bool IsResizable(Window window) const = 0;
  // The frame as the user sees it, on the screen.
  virtual ScreenRect Frame(Window window) const = 0;
  // The work area of the screen the main window is on.
  virtual ScreenRect WorkArea() const = 0;
  // Moves the window as the user drags it.
  virtual void MoveBy(Window window, int right, int down) = 0;
  // The window's close button.
  virtual void Close(Window window) = 0;
  // Makes the shown `window` the active one, as a click on its title bar
  // does.
  virtual void Activate(Window window) = 0;
  // Makes a window of another program the active one, as the user switches
  // to it.
  virtual void ActivateAnotherProgram() = 0;
  // A key pressed in `window`, made active first, on its focused control.
  virtual void PressIn(Window window, Key key) = 0;
  // Whether `action`, taken while the program's event loop runs, ends the
  // program (the loop returns).
  virtual bool EndsTheProgram(const std::function<void()>& action) = 0;

  // The main window's controls, as the user sees them.
  // Whether the control is the toolkit's control for `kind`.
  virtual bool IsOfKind(Control control, ControlKind kind) const = 0;
  // The caption of a button, label or choice.
  virtual std::string Caption(Control control) const = 0;
  // The text of an edit box, a list's field, the number box, the status bar.
  virtual std::string Text(Control control) const = 0;
  virtual std::vector<std::string> Entries(Control list) const = 0;
  virtual int Selected(Control list) const = 0;
  virtual bool IsChecked(Control choice) const = 0;
  virtual bool IsEnabled(Control control) const = 0;
  virtual bool IsShown(Control control) const = 0;
  virtual bool IsReadOnly(Control box) const = 0;
  // The range of the number box's arrows or of the progress bar.
  virtual std::pair<int, int> Range(Control control) const = 0;
  virtual int Progress() const = 0;
  // Its place in the client area (a number box's with its arrows).
  virtual ScreenRect Place(Control control) const = 0;
  // The control that has the keyboard focus, when it is one of these.
  virtual std::optional<Control> Focused() const = 0;
  // Whether its whole caption shows.
  virtual bool CaptionFits(Control control) const = 0;
  // The colour behind a box's text, and the tooltip colour boxes show.
  virtual Colour Background(Control box) const = 0;
  virtual Colour TooltipColour() const = 0;

  // What the user does: a click; a pick from a list; typing, key by key, at
  // the end of the text or over the whole text; a key pressed on the focused
  // control; a click into a control, which takes the focus there.
  virtual void Click(Control button) = 0;
  virtual void Choose(Control list, int index) = 0;
  virtual void TypeAtEnd(Control control, std::string_view text) = 0;
  virtual void Retype(Control control, std::string_view text) = 0;
  virtual void Press(Key key) = 0;
  virtual void Focus(Control control) = 0;
  // Drags the files `paths` from the file manager over the control `onto`
  // and drops them there; whether the window took them.
  virtual bool DropFiles(const std::vector<std::string>& paths, Control onto) = 0;
  // Opens a list's entries below it, as a click on its arrow does, which
  // gives the list the focus; whether its entries show.
  virtual void OpenList(Control list) = 0;
  virtual bool IsListOpen(Control list) const = 0;
  // Takes `action` with the dialogs shown for real, not recorded, and closes
  // the first dialog that shows (a file dialog or a message box) with Esc,
  // as the user does; whether one showed. The dialogs are recorded again
  // afterwards, from an empty record.
  virtual bool EscapesARealDialog(const std::function<void()>& action) = 0;
  // Presses `button` and answers the message box that it shows with
  // Return; meanwhile the user clicks Info and Exit and closes the main
  // window.
  virtual AnsweredBox ClickAnsweringTheBox(Control button) = 0;

  // The Report window's log, its lines first first, and whether it can be
  // changed.
  virtual std::vector<std::string> ReportLines() const = 0;
  virtual bool ReportIsReadOnly() const = 0;

  // The Info window's controls.
  virtual std::string Caption(InfoControl control) const = 0;
  virtual ScreenRect Place(InfoControl control) const = 0;
  virtual void ClickLink() = 0;
  virtual Colour LinkColour() const = 0;
  virtual bool LinkIsUnderlined() const = 0;
  virtual bool LinkShowsAHand() const = 0;

  // Writes `bytes` to `name` in the test's folder; its path.
  std::string File(const std::string& name, std::string_view bytes) const {
    rowlink::test::WriteBytes(dir.File(name), bytes);
    return PathOf(name);
  }
  std::string PathOf(const std::string& name) const { return dir.File(name); }
  // Picks `path` with the Input File button, as the user does.
  void PickInput(const std::string& path) {
    DialogRecorder::QueueFileAnswer(path);
    Click(Control::InputFileButton);
  }

  rowlink::test::TempDir dir;
};

}  // namespace rowlink::ui::testing
