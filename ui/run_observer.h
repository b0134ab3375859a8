// What the main window hands a run to report through: the Report window's
// log, the status bar, the progress bar and message boxes. While the
// object lives the program's windows take no input but show every change
// at once; the run's message boxes take theirs as usual.
#pragma once

#include "engine/conversion_observer.h"
#include "ui/views.h"

namespace rowlink::ui {

class ReportWindowLogic;

class RunObserver : public ConversionObserver {
 public:
  // The arguments must outlive the object.
  RunObserver(MainWindowView& view, const TextSystem& text, ReportWindowLogic& report);
  ~RunObserver() override;
  RunObserver(const RunObserver&) = delete;
  RunObserver& operator=(const RunObserver&) = delete;

  void AppendReport(std::string_view line) override;
  void SetStatus(std::string_view text) override;
  void SetProgress(int position) override;
  void ShowMessage(std::string_view text) override;
  // A large file must not leave the windows blank while it is counted.
  void KeepAlive() override { view_.Paint(); }

 private:
  MainWindowView& view_;
  const TextSystem& text_;
  ReportWindowLogic& report_;
};

}  // namespace rowlink::ui
