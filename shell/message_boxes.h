// The messages of a batch run started without a console (from the file
// manager, a shortcut, or a file dropped on the program): no one would see
// its standard output or error, so what it writes there is shown in message
// boxes instead, as the windows show theirs.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace rowlink {

// The icon of a box, from the least to the most urgent.
enum class BoxIcon { Information, Warning, Error };

// Shows one message box with `text` (its lines ended by '\n', none at the
// end) and `icon`, and returns when the user has dismissed it.
using ShowMessageBox = std::function<void(std::string_view text, BoxIcon icon)>;

// The icon that a line written to standard error calls for: a warning
// ("Warning: ...") the warning icon; a line of a run's account (the lines
// of --summary and --check) or "Finished" the information icon; any other
// line (a refusal, an error, the lines below an error) the error icon.
BoxIcon IconOfErrorLine(std::string_view line);

// The most lines one box shows: a box higher than the screen would hide its
// button.
inline constexpr size_t kLinesPerBox = 30;

// A stream buffer that gathers what a run writes to it and shows it when it
// goes (once the run has returned): one box for all of it, or, when there
// are more lines than a box shows, one box for each kLinesPerBox of them.
// A box's icon is the most urgent that its lines call for (`icon_of`), so
// that an error is never shown as news. Nothing written, nothing shown; a
// box's text has no closing line end.
class MessageBoxBuffer : public std::stringbuf {
 public:
  MessageBoxBuffer(ShowMessageBox show, std::function<BoxIcon(std::string_view)> icon_of)
      : show_(std::move(show)), icon_of_(std::move(icon_of)) {}
  ~MessageBoxBuffer() override;
  MessageBoxBuffer(const MessageBoxBuffer&) = delete;
  MessageBoxBuffer& operator=(const MessageBoxBuffer&) = delete;

 private:
  ShowMessageBox show_;
  std::function<BoxIcon(std::string_view)> icon_of_;
};

// Where one of a batch run's standard streams goes: to `stream` itself when
// it reaches someone (`reaches_user`: a console, or the file or pipe it was
// redirected to), else into message boxes shown with `show` when the object
// goes. `errors` says which stream it is: standard error's lines get the
// icons of IconOfErrorLine, standard output's (the usage, the version) the
// information icon. The object must outlive every use of Stream().
class BatchStream {
 public:
  BatchStream(bool reaches_user, std::ostream& stream, bool errors, ShowMessageBox show);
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
