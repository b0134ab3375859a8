// How a run tells its caller what it is doing.
#pragma once

#include <chrono>
#include <string_view>

namespace rowlink {

// The feedback calls of a run. A batch run calls only ShowMessage and Pause;
// an interactive run calls all but Pause. Texts are bytes, as the run
// produced them from the input file; a window decodes them for display.
class ConversionObserver {
 public:
  virtual ~ConversionObserver() = default;

  // Adds one line to the Report window's log.
  virtual void AppendReport(std::string_view line) = 0;
  // Sets the status bar's text.
  virtual void SetStatus(std::string_view text) = 0;
  // Moves the progress bar, 0 to 100. Called only when the position changes.
  virtual void SetProgress(int position) = 0;
  // Tells the user something that needs an answer before the run goes on:
  // an error, a stop, or that the run has finished.
  virtual void ShowMessage(std::string_view text) = 0;
  // The run is busy with nothing new to show, as while it counts the lines
  // of a large input; a window may repaint. Called about once per megabyte.
  virtual void KeepAlive() {}
  // Waits at the end of a batch run that returns, so that a script sees a
  // run last at least this long. Tests and benchmarks replace it.
  virtual void Pause(std::chrono::milliseconds duration);
};

// Shows nothing and does not pause: for runs that nobody watches, such as
// measurements and fuzzing.
class SilentObserver : public ConversionObserver {
 public:
  void AppendReport(std::string_view) override {}
  void SetStatus(std::string_view) override {}
  void SetProgress(int) override {}
  void ShowMessage(std::string_view) override {}
  void Pause(std::chrono::milliseconds) override {}
};

}  // namespace rowlink
