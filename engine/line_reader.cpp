#include "engine/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/byte_search.h"

namespace rowlink {

LineReader::LineReader(ByteSource& source, LineRules rules, size_t block_size)
    : source_(source), rules_(rules), buffer_(static_cast<char*>(std::malloc(block_size))),
      capacity_(block_size), block_size_(block_size) {
  if (!buffer_) throw std::bad_alloc();
}

bool LineReader::TakeBufferedLine(std::span<char>& line) {
  char* const first = buffer_.get() + begin_;
  const size_t unread = end_ - begin_;
  char* const last = first + unread;
  if (char* lf = FindByte(first + scanned_, last, '\n'); lf != last) {
    line = Taken(first, lf);
    begin_ = static_cast<size_t>(lf + 1 - buffer_.get());
    scanned_ = 0;
    return true;
  }
  scanned_ = unread;
  if (at_end_ && unread > 0) {
    line = Taken(first, first + unread);
    begin_ = end_;
    scanned_ = 0;
    return true;
  }
  return false;
}

std::span<char> LineReader::Taken(char* begin, char* end) {
  std::span<char> line = WithoutCarriageReturns(begin, end);
  // The mark holds no CR, so it stands at the start of line 1 still. A line
  // 1 of three bytes or more has been read whole, so its start is known.
  if (lines_taken_++ == 0 && rules_.DropsByteOrderMark && StartsWithByteOrderMark()) {
    line = line.subspan(kByteOrderMark.size());
  }
  return line;
}

bool LineReader::ReadLine(std::span<char>& line) {
  for (;;) {
    if (TakeBufferedLine(line)) return true;
    if (!Refill()) return TakeBufferedLine(line);
  }
}

size_t LineReader::ReadLines(std::span<std::span<char>> lines) {
  size_t count = 0;
  while (count < lines.size() && TakeBufferedLine(lines[count])) ++count;
  // Refilling moves the buffer, so only a batch without any line may do it.
  if (count == 0 && !lines.empty() && ReadLine(lines[0])) count = 1;
  return count;
}

void LineReader::TradeBuffer(Buffer& buffer) {
  const size_t unread = end_ - begin_;
  const size_t needed = std::max(unread, block_size_);
  if (buffer.Capacity < needed) {
    // Nothing in the old memory is worth keeping, so no realloc.
    buffer.Bytes.reset(static_cast<char*>(std::malloc(needed)));
    if (!buffer.Bytes) throw std::bad_alloc();
    buffer.Capacity = needed;
  }
  if (unread > 0) std::memcpy(buffer.Bytes.get(), buffer_.get() + begin_, unread);
  std::swap(buffer.Bytes, buffer_);
  std::swap(buffer.Capacity, capacity_);
  end_ = unread;
  begin_ = 0;
  // scanned_ counts from begin_ and stays; so do the notes on the content,
  // which held for these bytes where they were.
}

int64_t LineReader::CountLines(const std::function<void()>& after_each_block) {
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
    if (after_each_block) after_each_block();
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
    // One line fills the whole buffer: make room for the rest of it, up to
    // the longest line with its CR LF.
    const size_t most = rules_.MaxLineBytes + 2;
    if (capacity_ >= most) throw ELineTooLong(source_.Path(), lines_taken_ + 1);
    const size_t bigger_capacity = std::min(capacity_ * 2, most);
    char* bigger = static_cast<char*>(std::realloc(buffer_.get(), bigger_capacity));
    if (bigger == nullptr) throw std::bad_alloc();
    (void)buffer_.release();
    buffer_.reset(bigger);
    capacity_ = bigger_capacity;
  }
  const size_t got = source_.Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  const size_t read_from = end_;
  end_ += got;
  if (rules_.CtrlZEndsText) {
    if (auto* eof = static_cast<char*>(std::memchr(buffer_.get() + read_from, 26, got))) {
      end_ = static_cast<size_t>(eof - buffer_.get());
      at_end_ = true;
    }
  }
  if (start_.size() < kByteOrderMark.size()) {
    start_.append(buffer_.get() + read_from,
                  std::min(kByteOrderMark.size() - start_.size(), end_ - read_from));
  }
  NoteContent();
  return true;
}

void LineReader::NoteContent() {
  const char* const first = buffer_.get() + begin_;
  const char* const last = buffer_.get() + end_;
  const size_t size = static_cast<size_t>(last - first);
  may_hold_quotes_ = std::memchr(first, '"', size) != nullptr ||
                     std::memchr(first, '\'', size) != nullptr;
  // A CR right before an LF is part of the line end; any other one must be
  // removed from its line. A CR at the very end may yet be followed by an LF.
  may_hold_lone_cr_ = false;
  for (const char* cr = first; (cr = static_cast<const char*>(std::memchr(cr, '\r', last - cr)));
       ++cr) {
    if (cr + 1 == last || cr[1] != '\n') {
      may_hold_lone_cr_ = true;
      break;
    }
  }
}

std::span<char> LineReader::WithoutCarriageReturns(char* begin, char* end) const {
  if (end > begin && end[-1] == '\r') --end;
  if (static_cast<size_t>(end - begin) > rules_.MaxLineBytes) {
    throw ELineTooLong(source_.Path(), lines_taken_ + 1);
  }
  if (!may_hold_lone_cr_) return {begin, end};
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
