/*
 * Routes a batch run's output to message boxes when no one would see its streams. BatchStream
 * binds its stream either to the caller's stream or to a MessageBoxBuffer, which only gathers
 * text. The buffer's destructor cuts that text into lines, groups them into boxes and shows each
 * group.
 */
#include "shell/message_boxes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/messages.h"

namespace rowlink {
namespace {

// The text of `message` up to its first variable part: what every line
// made from it begins with.
std::string_view FixedStart(std::string_view message) {
  // Without a '{', find gives npos and the whole message is kept.
  return message.substr(0, message.find('{'));
}

}  // namespace

BoxIcon IconOfErrorLine(std::string_view line) {
  if (line.starts_with("Warning:")) return BoxIcon::Warning;
  static constexpr std::string_view kNews[] = {
      messages::kAccountLines,           messages::kAccountTies,
      messages::kAccountCells,           messages::kAccountVerticesTwoMode,
      messages::kAccountVerticesOneMode, messages::kAccountNamesChanged,
      messages::kCheckedOnly,            messages::kFinished,
      messages::kFinishedReport,
  };
  for (const std::string_view news : kNews) {
    if (line.starts_with(FixedStart(news))) return BoxIcon::Information;
  }
  return BoxIcon::Error;
}

MessageBoxBuffer::~MessageBoxBuffer() {
  const std::string text = str();
  std::vector<std::string_view> lines;
  // A closing line end stops the loop exactly at the text's size, so it adds no empty line; a line
  // that ends in "\r\n" loses its '\r' below.
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Example: 65 lines give boxes of 30, 30 and 5; std::max picks the most urgent icon because
  // BoxIcon runs from Information to Error.
  for (size_t first = 0; first < lines.size(); first += kLinesPerBox) {
    const size_t last = std::min(first + kLinesPerBox, lines.size());
    std::string box;
    BoxIcon icon = BoxIcon::Information;
    for (size_t n = first; n < last; ++n) {
      if (n > first) box += '\n';
      box += lines[n];
      icon = std::max(icon, icon_of_(lines[n]));
    }
    show_(box, icon);
  }
}

BatchStream::BatchStream(bool reaches_user, std::ostream& stream, bool errors,
                         ShowMessageBox show)
    : boxes_(std::move(show),
             errors ? IconOfErrorLine : +[](std::string_view) { return BoxIcon::Information; }),
      box_stream_(&boxes_),
      stream_(reaches_user ? stream : box_stream_) {}

// The flush must come first: boxes_ is declared first, so it is destroyed last and then shows
// whatever the flush passed on.
BatchStream::~BatchStream() { stream_.flush(); }

}  // namespace rowlink
