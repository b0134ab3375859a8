#include "engine/line_reader.h"

#include <cstring>

namespace rowlink {

LineReader::LineReader(ByteSource& source, LineRules rules, size_t block_size)
    : source_(source), rules_(rules), buffer_(new char[block_size]), capacity_(block_size) {}

bool LineReader::ReadLine(std::span<char>& line) {
  for (;;) {
    char* const first = buffer_.get() + begin_;
    const size_t unread = end_ - begin_;
    if (auto* lf = static_cast<char*>(std::memchr(first + scanned_, '\n', unread - scanned_))) {
      line = WithoutCarriageReturns(first, lf);
      begin_ = static_cast<size_t>(lf + 1 - buffer_.get());
      scanned_ = 0;
      return true;
    }
    scanned_ = unread;
    if (!Refill()) {
      if (unread == 0) return false;
      line = WithoutCarriageReturns(first, first + unread);
      begin_ = end_;
      scanned_ = 0;
      return true;
    }
  }
}

int64_t LineReader::CountLines() {
  int64_t count = 0;
  bool partial_line = false;  // bytes follow the last LF seen
  for (;;) {
    const char* p = buffer_.get() + begin_;
    const char* const last = buffer_.get() + end_;
    if (p != last) {
      while ((p = static_cast<const char*>(std::memchr(p, '\n', last - p)))) {
        ++count;
        ++p;
      }
      partial_line = last[-1] != '\n';
    }
    // Counting keeps no line, so every block may overwrite the one before.
    begin_ = end_ = scanned_ = 0;
    if (!Refill()) return count + (partial_line ? 1 : 0);
  }
}

bool LineReader::Refill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) {
    // One line fills the whole buffer: make room for the rest of it.
    auto bigger = std::make_unique<char[]>(capacity_ * 2);
    std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    capacity_ *= 2;
  }
  const size_t got = source_.Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  if (rules_.CtrlZEndsText) {
    if (auto* eof = static_cast<char*>(std::memchr(buffer_.get() + end_, 26, got))) {
      end_ = static_cast<size_t>(eof - buffer_.get());
      at_end_ = true;
      return true;
    }
  }
  end_ += got;
  return true;
}

std::span<char> LineReader::WithoutCarriageReturns(char* begin, char* end) {
  if (end > begin && end[-1] == '\r') --end;
  char* cr = static_cast<char*>(std::memchr(begin, '\r', end - begin));
  if (cr == nullptr) return {begin, end};
  // A lone CR is not a line end; it is dropped so that files written on old
  // Macintosh systems or with stray CRs give the same names as clean ones.
  char* out = cr;
  for (char* in = cr; in != end; ++in) {
    if (*in != '\r') *out++ = *in;
  }
  return {begin, out};
}

}  // namespace rowlink
