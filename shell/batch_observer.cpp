/*
 * Messages become flushed lines on the stream; the closing pause runs only when enabled.
 */
#include "shell/batch_observer.h"

namespace rowlink {

void BatchObserver::ShowMessage(std::string_view text) {
  errors_ << text << '\n';
  errors_.flush();
}

void BatchObserver::Pause(std::chrono::milliseconds duration) {
  if (pause_) ConversionObserver::Pause(duration);
}

}  // namespace rowlink
