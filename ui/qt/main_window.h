// The main window in Qt Widgets: the controls of its description
// (ui/main_form.h), scaled to the screen, with their events routed to MainWindowLogic.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "ui/views.h"

namespace rowlink::ui {
class MainWindowLogic;
}

class QPushButton;

namespace rowlink::ui::qt {

class RunGuard;

class MainWindow : public QWidget, public MainWindowView {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  // Routes no event from its start on: the logic may be gone already.
  ~MainWindow() override;

  // Routes the controls' events to `logic` from now on (after its
  // OnWindowCreated), or to nothing; `logic` must outlive the routing.
  void Connect(MainWindowLogic* logic);

  // The control of the window's description that `control` names.
  QWidget* ControlWidget(Control control) const;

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

  // The Info and Report windows, which a run makes deaf too.
  void SetCompanions(QWidget* info, QWidget* report);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A file dragged over the window, whichever control is under it, and
  // dropped there becomes the input (MainWindowLogic::OnFileDropped); of several
  // files the first. Other things dragged (text, a web address) go to the
  // control under them, as in any window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Return in a box, a closed list, the number box or a choice, which leave
  // the key to the window, presses the default button ("Create Kelvo
  // File"); a focused push button takes Return itself, and an open list's
  // entries take it to close the list.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs `handler` of the logic, when the window routes events.
  void Route(void (MainWindowLogic::*handler)());
  // The default button, which Return in a box presses.
  QPushButton* DefaultButton() const;
  // The focused push button looks like the one Return presses; with the
  // focus anywhere else in the window the default button does.
  void ShowDefaultFor(QWidget* focus);

  std::array<QWidget*, kControlCount> controls_{};
  MainWindowLogic* logic_ = nullptr;
  QWidget* info_ = nullptr;
  QWidget* report_ = nullptr;
  std::unique_ptr<RunGuard> run_;
};

}  // namespace rowlink::ui::qt
