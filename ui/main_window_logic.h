// The main window's logic: where the user sets up a conversion and starts
// it. It holds no settings of its own: a run's settings are read from the
// view's controls when "Create Kelvo File" is pressed. Each handler is
// named On, the control by its role and what the user did with it; a view
// calls them through Handle, so that an error that escapes one is shown in
// a message box and the program goes on.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_settings.h"
#include "ui/main_form.h"
#include "ui/views.h"

namespace rowlink::ui {

class InfoWindowLogic;
class ReportWindowLogic;

// The open dialog's file types: the text files first, then what
// spreadsheets and databases write, then every file.
inline constexpr std::string_view kInputFilter = "Textdateien (*.txt)";
inline constexpr std::string_view kInputFilters[] = {kInputFilter, "CSV and TSV (*.csv;*.tsv)",
                                                     "All files (*.*)"};
// The save dialog's one file type, and the ending a typed name gets.
inline constexpr std::string_view kOutputFilters[] = {"Kelvo networks (*.net)"};
inline constexpr std::string_view kOutputEnding = "net";

class MainWindowLogic {
 public:
  // `view`, `text`, `info` and `report` must outlive the object.
  MainWindowLogic(MainWindowView& view, const TextSystem& text, InfoWindowLogic& info,
                  ReportWindowLogic& report);

  // Puts every control into its state at start, as the window's description
  // (main_form.h) gives it, and the focus on the first control in the tab
  // order; the view calls it once, after creating its controls and before
  // it routes their events here.
  void OnWindowCreated();

  // Runs `handler`; an error that escapes it is shown in a message box.
  void Handle(void (MainWindowLogic::*handler)());

  // A file dropped onto the window, or named when the program was started:
  // it becomes the input, as if picked with "Input File". Errors are shown
  // as Handle shows them.
  void OnFileDropped(const std::string& path);

  // The settings that the controls choose at this moment, each read as its
  // binding says (setting_bindings.h).
  ConversionSettings SettingsFromControls() const;

  // The separator that the separator controls choose (UTF-8): a named one
  // (engine/reading/separators.h), or the trimmed text of `other` (which may be
  // empty); a text typed into the list means a tab.
  std::string CurrentSeparator() const;

  // Fills the preview and the five column lists from the input's first
  // record, as the chosen reading and trimming give its cells. In the
  // spreadsheet CSV reading a sep= first line, which the run follows, also
  // chooses the separator shown, and the Report says so.
  void LoadColumns();

  void OnCreatePressed();      // runs the conversion
  void OnInputFilePressed();   // picks the input file
  void OnOutputFilePressed();  // picks the output file
  void OnExitPressed();        // ends the program
  void OnInfoPressed();        // shows the Info window
  // The separator list, and the box beside "other": both reload the
  // preview and the column lists.
  void OnSeparatorChanged();
  void OnOtherSeparatorChanged();
  // The way of reading the input, and the trimming of its cells: both
  // reload the preview and the column lists.
  void OnReadAsChanged();
  void OnTrimClicked();
  // "drop loops": "allow loops" has no say while it is checked.
  void OnDropLoopsClicked();
  // The network's mode: neither changes another control.
  void OnOneModeChosen();
  void OnTwoModeChosen();
  // The lines-to-ignore box lost the focus: a value outside its range
  // (main_form.h) becomes the nearer bound.
  void OnSkipLinesLeft();

 private:
  // The encoding of the input's first record: true for UTF-8 and for the
  // UTF-16 that the spreadsheet CSV reading hands on as UTF-8 (and when the
  // record cannot be read). A separator and the prefixes and suffixes typed
  // in the window are written in it.
  bool InputIsUtf8() const;
  // The same, but a file that exists and cannot be read throws EInOutError.
  bool FirstRecordIsUtf8() const;
  // The settings that the first record is read by: the input, the
  // separator written for an input in UTF-8 or not, the reading and the
  // trimming.
  ConversionSettings ReadingSettings(bool utf8) const;
  // The way of reading that `list` chooses (kNamedReadings): the text
  // reading when it chooses none.
  InputReading ChosenReading(Control list) const;
  // The way with duplicate ties that `list` chooses (kNamedMergings):
  // keeping them all when it chooses none.
  DuplicateTies ChosenMerging(Control list) const;
  // LoadColumns; when a sep= line changed the separator shown, the
  // Report's line that says so, for the caller to add.
  std::optional<std::string> FillColumns();
  // Shows `separator` (bytes of the input, UTF-8 when `utf8`), which a sep=
  // line sets, in the separator list, or in the box beside "other".
  void ShowSepLineSeparator(const std::string& separator, bool utf8);
  // Puts the control of `design` into its state at start, but for its
  // being enabled.
  void ApplyStart(const MainControlDesign& design);
  // Gives `list` its entries, which ChosenIndex compares a typed text with.
  void SetListEntries(Control list, std::vector<std::string> entries);
  // The entry of `list` that the user chose: the selected one, or else the
  // one that the typed text reads as, the case of a to z and the blanks
  // around it aside; -1 for none.
  int ChosenIndex(Control list) const;
  // When the separator chosen splits the input's first record into no
  // more than one cell but exactly one of tab, comma and semicolon splits
  // it, chooses that one and returns its name. Never where a sep= line
  // sets the separator.
  std::optional<std::string_view> ChooseTheFilesSeparator();
  // When the text reading is chosen and the input looks written by a
  // spreadsheet, chooses the spreadsheet CSV reading and returns the
  // Report's line that says why: for a file that starts with a UTF-16
  // byte-order mark, and (with `quotes`) for one whose first record has a
  // quoted cell that holds the separator chosen, a doubled quote or a line
  // break.
  std::optional<std::string> ChooseTheFilesReading(bool quotes);
  // Shows `error` in a message box, with what the system says of a file
  // error on the lines below (engine/system/errors.h), and sets the status back
  // to "Ready".
  void ShowError(const std::exception& error);
  // The typed input path as the file layer takes it, trimmed.
  std::string InputPath() const;
  // Makes `path` the input, derives the output from it, fills the lists and
  // shows the Report window, as picking it with "Input File" does.
  void PickInput(const std::string& path);
  // The folder a file dialog opens in: the current input's.
  std::string DialogFolder() const;
  // The folder the open dialog opens in: the current input's; before one
  // is chosen, the current folder when it holds a .txt or .csv file (the
  // Start menu's shortcut starts in the sample's folder), else the user's
  // documents (empty).
  std::string OpenFolder() const;

  MainWindowView& view_;
  const TextSystem& text_;
  InfoWindowLogic& info_;
  ReportWindowLogic& report_;
  std::array<std::vector<std::string>, kControlCount> entries_;  // of each list, by control
  // The open dialog's file type that the user chose last (kInputFilters),
  // which the next open dialog chooses.
  int input_filter_ = 0;
};

}  // namespace rowlink::ui
