#include "ui/run_observer.h"

#include "engine/messages.h"

#include "ui/report_window_logic.h"
#include "ui/window_text.h"

namespace rowlink::ui {

RunObserver::RunObserver(MainWindowView& view, const TextSystem& text, ReportWindowLogic& report)
    : view_(view), text_(text), report_(report) {
  view_.RunStarts();
}

RunObserver::~RunObserver() { view_.RunEnds(); }

void RunObserver::AppendReport(std::string_view line) {
  report_.AppendReport(DisplayText(line, text_));
  view_.Paint();
}

void RunObserver::SetStatus(std::string_view text) {
  view_.SetText(Control::StatusBar, DisplayText(text, text_));
  view_.Paint();
}

void RunObserver::SetProgress(int position) {
  view_.SetProgress(position);
  view_.Paint();
}

void RunObserver::ShowMessage(std::string_view text) {
  // A run's one piece of news is its end; everything else it has to say
  // stops it.
  const MessageIcon icon =
      text == messages::kFinished ? MessageIcon::Information : MessageIcon::Error;
  view_.ShowMessage(DisplayText(text, text_), icon);
}

}  // namespace rowlink::ui
