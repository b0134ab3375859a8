// Views that record what the window logic asks of them, and answer its
// questions from what a test put there, so that the logic runs without a
// window.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tests/run_fixture.h"
#include "ui/info_window_logic.h"
#include "ui/main_window_logic.h"
#include "ui/report_window_logic.h"
#include "ui/views.h"

namespace rowlink::ui::testing {

struct FakeControl {
  std::string text;
  std::vector<std::string> entries;
  int selected = -1;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
};

class FakeMainWindow : public MainWindowView {
 public:
  FakeMainWindow();

  std::string Text(Control control) const override { return At(control).text; }
  void SetText(Control control, std::string_view text) override { At(control).text = text; }
  int SelectedIndex(Control list) const override { return At(list).selected; }
  void SetEntries(Control list, const std::vector<std::string>& entries) override;
  void Select(Control list, int index) override;
  bool IsChecked(Control button) const override { return At(button).checked; }
  void SetChecked(Control button, bool checked) override;
  bool IsEnabled(Control control) const override { return At(control).enabled; }
  void SetEnabled(Control control, bool enabled) override { At(control).enabled = enabled; }
  void SetVisible(Control control, bool visible) override { At(control).visible = visible; }
  void SetProgress(int position) override { progress = position; }
  void Focus(Control control) override { focus = control; }
  ScreenRect Frame() const override { return frame; }
  ScreenRect WorkArea() const override { return work_area; }
  std::optional<std::string> OpenFileName(const std::string& start, FileFilters filters,
                                          int& filter) override;
  std::optional<std::string> SaveFileName(const std::string& start, const std::string& name,
                                          FileFilters filters,
                                          std::string_view default_ending) override;
  void ShowMessage(std::string_view text, MessageIcon icon) override {
    messages.emplace_back(text);
    message_icons.push_back(icon);
  }
  void Quit() override { quit = true; }
  void RunStarts() override { ++runs_started; }
  void Paint() override {}
  void RunEnds() override { ++runs_ended; }

  // A user's actions.
  void Type(Control control, std::string_view text);  // into an edit box or a list's field
  void Choose(Control list, int index);               // picks an entry
  void Check(Control radio);                          // checks it; its group's others go
  void Toggle(Control check_box);

  FakeControl& At(Control control) { return controls_[control]; }
  const FakeControl& At(Control control) const { return controls_.at(control); }

  std::deque<std::optional<std::string>> file_answers;  // nothing: cancelled
  // The filter that each answer chooses, first first; where none is
  // queued, the dialog's filter stays.
  std::deque<int> filter_answers;
  bool dialogs_run_out_of_memory = false;               // a dialog throws std::bad_alloc
  std::vector<std::string> dialog_starts;
  std::vector<std::string> dialog_names;  // what the save dialogs proposed
  std::vector<int> dialog_filter_starts;  // the filter each open dialog opened with
  // The file types and the default ending of the last file dialog.
  std::vector<std::string> dialog_filters;
  std::string dialog_ending;
  std::vector<std::string> messages;
  std::vector<MessageIcon> message_icons;
  int progress = -1;
  std::optional<Control> focus;
  bool quit = false;
  int runs_started = 0;
  int runs_ended = 0;
  ScreenRect frame{100, 50, 1000, 340};
  ScreenRect work_area{0, 0, 1920, 1040};

 private:
  std::map<Control, FakeControl> controls_;
};

class FakeReportWindow : public ReportWindowView {
 public:
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void Show() override { ++shown; }
  ScreenRect Frame() const override { return frame; }
  void MoveFrameTo(int left, int top) override { frame.Left = left, frame.Top = top; }
  void SetClientHeight(int pixels) override { frame.Height = pixels + frame_only; }
  // Twice the layout's pixels, as on a screen of 192 pixels per inch.
  int ScreenPixels(int design_pixels) const override { return 2 * design_pixels; }

  std::vector<std::string> lines;
  int shown = 0;
  ScreenRect frame{0, 0, 800, 230};
  int frame_only = 30;  // the title bar's and the borders' height
};

class FakeInfoWindow : public InfoWindowView {
 public:
  void Show(bool centred) override { shows.push_back(centred); }
  void OpenAddress(const std::string& address) override { opened.push_back(address); }

  std::vector<bool> shows;  // whether each show centred the window
  std::vector<std::string> opened;
};

// Texts as Linux keeps them: Windows-1252 for 8-bit files, paths as typed.
class FakeTextSystem : public TextSystem {
 public:
  std::string FromCodePage(std::string_view bytes) const override;
  std::string ToCodePage(std::string_view text) const override;
  std::string PathBytes(const std::string& text) const override { return text; }
  // Those of the system the tests run on, whose paths they use.
  std::string_view FolderSeparators() const override {
    return std::filesystem::path::preferred_separator == '/' ? "/" : "\\/:";
  }
};

// The three windows' logic on fake views, set up as the program starts,
// in a fresh folder.
struct FakeWindows {
  FakeWindows();

  // Writes `bytes` to `name` in the folder and returns its path.
  std::string File(const std::string& name, std::string_view bytes) const;
  std::string PathOf(const std::string& name) const { return dir.File(name); }
  // Picks `path` through the Input File button.
  void PickInput(const std::string& path);
  // Chooses separator entry `index` as a user would.
  void ChooseSeparator(int index);

  rowlink::test::TempDir dir;
  FakeTextSystem text;
  FakeMainWindow main;
  FakeInfoWindow info;
  FakeReportWindow report;
  InfoWindowLogic info_logic{info, "file:///guide.html"};
  ReportWindowLogic report_logic{report};
  MainWindowLogic main_logic{main, text, info_logic, report_logic};
};

}  // namespace rowlink::ui::testing
