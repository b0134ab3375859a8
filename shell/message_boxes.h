// The messages of a batch run started without a console (from the file
// manager, a shortcut, or a file dropped on the program): no one would see
// its standard output or error, so what it writes there is shown in message
// boxes instead, as the windows show theirs.
#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace rowlink {

// Shows one message box with `text` (its lines ended by '\n', none at the
// end) and returns when the user has dismissed it.
using ShowMessageBox = std::function<void(std::string_view text)>;

// A stream buffer that gathers what is written to it and shows it as one
// message box at each flush: a run's message (BatchObserver flushes after
// each, before the run's closing pause), or the lines of a refusal or an
// error together, which the program flushes once the run has returned.
// Nothing written, nothing shown; the box's text has no closing line end.
// What is left unflushed is shown when the buffer goes.
class MessageBoxBuffer : public std::stringbuf {
 public:
  explicit MessageBoxBuffer(ShowMessageBox show) : show_(std::move(show)) {}
  ~MessageBoxBuffer() override;
  MessageBoxBuffer(const MessageBoxBuffer&) = delete;
  MessageBoxBuffer& operator=(const MessageBoxBuffer&) = delete;

 protected:
  int sync() override;

 private:
  ShowMessageBox show_;
};

// Where one of a batch run's standard streams goes: to `stream` itself when
// it reaches someone (`reaches_user`: a console, or the file or pipe it was
// redirected to), else into message boxes shown with `show`. The object
// must outlive every use of Stream(); what it has gathered is shown, at
// the latest, when it goes.
class BatchStream {
 public:
  BatchStream(bool reaches_user, std::ostream& stream, ShowMessageBox show);
  ~BatchStream();
  BatchStream(const BatchStream&) = delete;
  BatchStream& operator=(const BatchStream&) = delete;

  std::ostream& Stream() { return stream_; }

 private:
  MessageBoxBuffer boxes_;
  std::ostream box_stream_;
  std::ostream& stream_;
};

}  // namespace rowlink
