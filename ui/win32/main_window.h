// The main window on the Win32 API: the controls of its description
// (ui/main_form.h), scaled to the monitor, with their events routed to
// MainWindowLogic.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <memory>
#include <string>

#include "ui/views.h"
#include "ui/win32/window_base.h"

namespace rowlink::ui {
class MainWindowLogic;
}

namespace rowlink::ui::win32 {

class RunGuard;

class MainWindow : public WindowBase, public MainWindowView {
 public:
  MainWindow();
  // Routes no event from its start on: the logic may be gone already.
  ~MainWindow() override;

  // Routes the controls' events to `logic` from now on (after its
  // OnWindowCreated), or to nothing; `logic` must outlive the routing.
  void Connect(MainWindowLogic* logic) { logic_ = logic; }
  // The Info and Report windows, which a run makes deaf too.
  void SetCompanions(HWND info, HWND report);

  // The control of the window's description that `control` names, and its
  // control ID.
  HWND ControlWindow(Control control) const;
  static int ControlId(Control control);
  // The name of the control `id` in the window's description ("" for a
  // label or a frame).
  static std::string ControlNameOfId(int id);
  // The up-down arrows of the lines-to-ignore box.
  HWND SkipLinesArrows() const { return arrows_; }
  // The density the window is laid out for.
  int Dpi() const { return dpi_; }

  std::string Text(Control control) const override;
  void SetText(Control control, std::string_view text) override;
  int SelectedIndex(Control list) const override;
  void SetEntries(Control list, const std::vector<std::string>& entries) override;
  void Select(Control list, int index) override;
  bool IsChecked(Control button) const override;
  void SetChecked(Control button, bool checked) override;
  bool IsEnabled(Control control) const override;
  void SetEnabled(Control control, bool enabled) override;
  void SetVisible(Control control, bool visible) override;
  void SetProgress(int position) override;
  void Focus(Control control) override;
  ScreenRect Frame() const override;
  ScreenRect WorkArea() const override;
  std::optional<std::string> OpenFileName(const std::string& start, FileFilters filters,
                                          int& filter) override;
  std::optional<std::string> SaveFileName(const std::string& start, const std::string& name,
                                          FileFilters filters,
                                          std::string_view default_ending) override;
  void ShowMessage(std::string_view text, MessageIcon icon) override;
  void Quit() override;
  void RunStarts() override;
  void Paint() override;
  void RunEnds() override;

 private:
  void OnCreate() override;
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Layout(int dpi) override;
  // The main window's close ends the program.
  void OnClose() override;
  void OnCommand(int id, int code);
  // Files dropped onto the window: the first becomes the input.
  void OnDropFiles(HDROP drop);
  // Typing into a list's text field deselects its entry, keeping the text.
  void DeselectOnTyping(HWND list);
  // Of each radio group only the checked button is a tab stop.
  void UpdateTabStops();
  void IgnoreTextChanged();
  void Step(int delta);
  void Route(void (MainWindowLogic::*handler)());
  bool IsTooltipColoured(HWND control) const;
  // The control that had the focus when the window was last left (for
  // another program, the Info window or a dialog of its own) gets it back
  // when the window is active again; at first, the first in the tab order.
  void RememberFocus();
  void RestoreFocus();
  // The button that Return presses: the focused push button, else the
  // default one ("Create Kelvo File"), which then looks it too.
  HWND DefaultButton() const;
  void ShowDefaultLook();
  // The focus moved to or within the window.
  void FocusMoved();
  static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wparam,
                                              LPARAM lparam, UINT_PTR id, DWORD_PTR self);

  MainWindowLogic* logic_ = nullptr;
  HWND info_ = nullptr;
  HWND report_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HWND arrows_ = nullptr;
  HWND focus_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH tooltip_brush_ = nullptr;
  int dpi_ = kMainForm.DesignDpi;
  // Set while the view itself changes a control, whose notifications then
  // reach no handler.
  int quiet_ = 0;
  std::wstring ignore_valid_;
  std::unique_ptr<RunGuard> run_;
};

}  // namespace rowlink::ui::win32
