// What the window logic asks of a window toolkit. Each toolkit's view (ui/qt/,
// ui/win32/) implements these interfaces: it creates the controls that the
// windows' descriptions (main_form.h, info_form.h, report_form.h) name, with
// their captions and at their places, moves texts and states in and out,
// routes the controls' events to the logic's handlers (MainWindowLogic, InfoWindowLogic), and
// supplies the dialogs and the repainting during a run. It decides nothing
// itself: the logic gives every control its state at start.
//
// Every text crosses in UTF-8. Every call comes on the user-interface thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/main_form.h"

namespace rowlink::ui {

// A rectangle on the screen, in the toolkit's pixels.
struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
};

// The icon a message box carries: a stop or a failure, or news (a finished
// run).
enum class MessageIcon { Error, Information };

// The choices of a file dialog's list of file types, the first chosen at
// start: each entry as the list shows it, its patterns in the parentheses
// at its end, separated by ';' (for instance "CSV and TSV (*.csv;*.tsv)").
using FileFilters = std::span<const std::string_view>;

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The text of an edit box, of a list's text field, of the spin box as
  // typed, or of the status bar.
  virtual std::string Text(Control control) const = 0;
  virtual void SetText(Control control, std::string_view text) = 0;

  // A list's selected entry; -1 when none is (typing into its text field
  // deselects the entry and keeps what was typed).
  virtual int SelectedIndex(Control list) const = 0;
  // Empties the list, entries and text, and adds `entries` in their order
  // (no sorting); nothing is selected afterwards.
  virtual void SetEntries(Control list, const std::vector<std::string>& entries) = 0;
  // Selects entry `index`, its text shown from its start; -1 selects none
  // and empties the text.
  virtual void Select(Control list, int index) = 0;

  virtual bool IsChecked(Control button) const = 0;
  // Checks or unchecks a radio button or check box; checking a radio button
  // unchecks the other choices of its group. No handler hears of it.
  virtual void SetChecked(Control button, bool checked) = 0;
  virtual bool IsEnabled(Control control) const = 0;
  virtual void SetEnabled(Control control, bool enabled) = 0;
  virtual void SetVisible(Control control, bool visible) = 0;
  virtual void SetProgress(int position) = 0;
  // Gives `control` the keyboard focus.
  virtual void Focus(Control control) = 0;

  // The window's outer frame (title bar and borders included), and the work
  // area of the screen it is on.
  virtual ScreenRect Frame() const = 0;
  virtual ScreenRect WorkArea() const = 0;

  // The open-file dialog, opening in the folder `start` (the user's
  // documents folder when it is empty) and offering `filters`, with entry
  // `filter` chosen; when the user picks a file, `filter` becomes the entry
  // chosen then. A typed name need not exist. The chosen path, or nothing
  // when cancelled.
  virtual std::optional<std::string> OpenFileName(const std::string& start, FileFilters filters,
                                                  int& filter) = 0;
  // The save-file dialog, opening as the open-file dialog does with its
  // first filter chosen and `name` (a file name, or empty) in its name
  // field, without a question before an existing file is chosen; a name
  // typed without an ending gets `default_ending` (without its dot).
  virtual std::optional<std::string> SaveFileName(const std::string& start,
                                                  const std::string& name, FileFilters filters,
                                                  std::string_view default_ending) = 0;
  // A modal message box with `text`, `icon` and one OK button, captioned
  // with the application's title.
  // The user can answer it during a run too.
  virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;

  // Ends the program: the event loop returns.
  virtual void Quit() = 0;

  // Between RunStarts and RunEnds a run holds the user-interface thread:
  // the program's windows take no input, but Paint brings every change
  // onto the screen. Input that arrived meanwhile is dropped.
  virtual void RunStarts() = 0;
  virtual void Paint() = 0;
  virtual void RunEnds() = 0;
};

class ReportWindowView {
 public:
  virtual ~ReportWindowView() = default;
  // Appends `line` as the log's new last line and scrolls to it; never
  // shows, moves, raises or focuses the window.
  virtual void AppendLine(std::string_view line) = 0;
  // Shows the window and brings it to the front; its frame is then known.
  virtual void Show() = 0;
  // The window's outer frame.
  virtual ScreenRect Frame() const = 0;
  // Moves the window's outer frame so that its top left corner is there.
  virtual void MoveFrameTo(int left, int top) = 0;
  // Gives the window's client area, which the log fills, `pixels` of
  // height; its width and the frame's top left corner stay.
  virtual void SetClientHeight(int pixels) = 0;
  // `design_pixels` at the window's own density (kReportForm) in the
  // screen's pixels.
  virtual int ScreenPixels(int design_pixels) const = 0;
};

class InfoWindowView {
 public:
  virtual ~InfoWindowView() = default;
  // Shows the window, not modal, and brings it to the front; with `centred`
  // it first goes to the middle of its screen's work area.
  virtual void Show(bool centred) = 0;
  // Hands `address` to the desktop's program for it (the Windows shell's
  // "open"). A failure stays silent.
  virtual void OpenAddress(const std::string& address) = 0;
};

// The system's side of the texts the windows show and take.
class TextSystem {
 public:
  virtual ~TextSystem() = default;
  // Bytes in the system's 8-bit code page (Windows's ANSI code page;
  // Windows-1252 elsewhere), as UTF-8.
  virtual std::string FromCodePage(std::string_view bytes) const = 0;
  // UTF-8 text in the 8-bit code page; what it lacks becomes "?".
  virtual std::string ToCodePage(std::string_view text) const = 0;
  // A path shown in a window (UTF-8) as the file layer takes it.
  virtual std::string PathBytes(const std::string& text) const = 0;
  // The characters that end a folder's name in such a path: "/" on Linux;
  // on Windows "\\", "/" and the ":" behind a drive letter.
  virtual std::string_view FolderSeparators() const = 0;
};

}  // namespace rowlink::ui
