// What the main window hands a run to report through, and how the window
// stays painted, but deaf to the user, while the run works.
#pragma once

#include <QObject>
#include <exception>
#include <initializer_list>
#include <vector>

#include "engine/conversion_observer.h"
#include "ui/dialogs.h"
#include "ui/text_codec.h"

class QProgressBar;
class QStatusBar;
class QWidget;

namespace rowlink::ui {

class TForm3;

// The observer of an interactive run: the Report window's log, the status
// bar, the progress bar and message boxes. Every change is painted at once,
// and while the object lives the program's own windows (`blocked`) take no
// input; the run's message boxes take theirs as usual.
class RunFeedback : public ConversionObserver, private QObject {
 public:
  RunFeedback(QWidget& window, QStatusBar& status, QProgressBar& progress, TForm3& report,
              std::initializer_list<const QWidget*> blocked);
  ~RunFeedback() override;

  void AppendReport(std::string_view line) override;
  void SetStatus(std::string_view text) override;
  void SetProgress(int position) override;
  void ShowMessage(std::string_view text) override;
  void KeepAlive() override { Paint(); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Lets the windows repaint (a large file must not leave them blank)
  // without taking the user's input.
  void Paint();

  // Whether `receiver` is one of the blocked windows, a control in one, or
  // the native window behind one.
  bool IsBlocked(const QObject* receiver) const;

  QWidget& window_;
  std::vector<const QWidget*> blocked_;
  QStatusBar& status_;
  QProgressBar& progress_;
  TForm3& report_;
};

// Runs `handler`; an error that escapes it is shown in a message box, and
// the program goes on, as for every handler of the windows.
template <class Handler>
void Guarded(QWidget* owner, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Dialogs::ShowMessage(owner, DisplayText(error.what()));
  }
}

}  // namespace rowlink::ui
