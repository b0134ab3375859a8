// What the Info and Report windows share in Qt Widgets: each is a window of
// its own beside the main window, which Esc closes (hides) as its close
// button does, and which, closed while active, hands the activation back to
// the main window, whose focused control has the focus again (as a window
// manager would).
#pragma once

#include <QWidget>

namespace rowlink::ui::qt {

class CompanionWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CompanionWindow(QWidget* parent = nullptr);

  // The main window, which becomes active when this one closes; it must
  // outlive this window, or be set back to nothing first.
  void SetMainWindow(QWidget* main) { main_ = main; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* main_ = nullptr;
  bool closed_while_active_ = false;
};

}  // namespace rowlink::ui::qt
