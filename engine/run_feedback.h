// What a run tells its observer, with the rules of when it tells it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/conversion_observer.h"

namespace rowlink {

// The progress share of `done` out of `total` lines, 0 to 50: the quotient
// rounded to the nearest whole number, an exact half going to the even
// neighbour (the default rounding mode). Each pass takes one half of the bar.
inline int ProgressShare(int64_t done, int64_t total) {
  if (total <= 0) return 0;  // only if the input grew after it was counted
  const double share = static_cast<double>(done) / static_cast<double>(total) / 2 * 100;
  return static_cast<int>(std::nearbyint(std::min(share, 50.0)));
}

// Passes a run's report lines, status texts and progress positions to the
// observer in an interactive run, and nothing in a batch run; messages go
// out in both. The progress bar only hears of a position that differs from
// the last one. For the calling thread only, as the window's controls are.
class RunFeedback {
 public:
  RunFeedback(ConversionObserver& observer, bool interactive)
      : observer_(observer), interactive_(interactive) {}

  bool Interactive() const { return interactive_; }
  ConversionObserver& Observer() { return observer_; }

  void Report(std::string_view line) {
    if (interactive_) observer_.AppendReport(line);
  }
  void Status(std::string_view text) {
    if (interactive_) observer_.SetStatus(text);
  }
  void Progress(int position) {
    position = std::clamp(position, 0, 100);
    if (interactive_ && position != progress_) {
      progress_ = position;
      observer_.SetProgress(position);
    }
  }
  void Message(std::string_view text) { observer_.ShowMessage(text); }

 private:
  ConversionObserver& observer_;
  const bool interactive_;
  int progress_ = -1;  // the position last handed to the observer
};

}  // namespace rowlink
