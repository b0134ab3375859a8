#include "shell/message_boxes.h"

#include <utility>

namespace rowlink {

MessageBoxBuffer::~MessageBoxBuffer() { sync(); }

int MessageBoxBuffer::sync() {
  std::string text = str();
  str({});
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) show_(text);
  return 0;
}

BatchStream::BatchStream(bool reaches_user, std::ostream& stream, ShowMessageBox show)
    : boxes_(std::move(show)), box_stream_(&boxes_), stream_(reaches_user ? stream : box_stream_) {}

BatchStream::~BatchStream() { stream_.flush(); }

}  // namespace rowlink
