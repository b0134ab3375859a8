// The observer of a batch run: no window exists, so only messages are shown,
// as lines on standard error.
#pragma once

#include <ostream>

#include "engine/conversion_observer.h"

namespace rowlink {

class BatchObserver : public ConversionObserver {
 public:
  // Writes messages to `errors`, which must outlive the observer. With
  // `pause` false the closing pause of a run is skipped (tests, benchmarks).
  explicit BatchObserver(std::ostream& errors, bool pause = true)
      : errors_(errors), pause_(pause) {}

  void AppendReport(std::string_view) override {}
  void SetStatus(std::string_view) override {}
  void SetProgress(int) override {}
  void ShowMessage(std::string_view text) override;
  void Pause(std::chrono::milliseconds duration) override;

 private:
  std::ostream& errors_;
  bool pause_;
};

}  // namespace rowlink
