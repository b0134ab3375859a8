#include "engine/reading/read_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/system/errors.h"

namespace rowlink {

ReadBuffer::ReadBuffer(ByteSource& source, CtrlZ ctrl_z, size_t max_line_bytes,
                       size_t block_size)
    : source_(source), ctrl_z_(ctrl_z), max_line_bytes_(max_line_bytes),
      block_size_(block_size), bytes_(static_cast<char*>(std::malloc(block_size))),
      capacity_(block_size) {
  if (!bytes_) throw std::bad_alloc();
}

bool ReadBuffer::Refill(int64_t line) {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(bytes_.get(), bytes_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == capacity_) {
    // One line fills the whole buffer: make room for the rest of it, up to
    // the longest line with its CR LF.
    const size_t most = max_line_bytes_ + 2;
    if (capacity_ >= most) throw ELineTooLong(source_.Path(), line);
    const size_t bigger_capacity = std::min(capacity_ * 2, most);
    char* bigger = static_cast<char*>(std::realloc(bytes_.get(), bigger_capacity));
    if (bigger == nullptr) throw std::bad_alloc();
    (void)bytes_.release();
    bytes_.reset(bigger);
    capacity_ = bigger_capacity;
  }
  fresh_ = end_;
  const size_t got = source_.Read(bytes_.get() + end_, capacity_ - end_);
  if (got == 0) {
    at_end_ = true;
    // Only the end of the text tells that a Ctrl-Z was its last byte.
    if (ctrl_z_ == CtrlZ::LastDropped && end_ != begin_ && bytes_.get()[end_ - 1] == 26) --end_;
    return false;
  }
  end_ += got;
  if (ctrl_z_ == CtrlZ::EndsText) {
    if (auto* eof = static_cast<char*>(std::memchr(bytes_.get() + fresh_, 26, got))) {
      end_ = static_cast<size_t>(eof - bytes_.get());
      at_end_ = true;
    }
  }
  return true;
}

void ReadBuffer::Trade(Memory& memory) {
  const size_t unread = end_ - begin_;
  const size_t needed = std::max(unread, block_size_);
  if (memory.Capacity < needed) {
    // Nothing in the old memory is worth keeping, so no realloc.
    memory.Bytes.reset(static_cast<char*>(std::malloc(needed)));
    if (!memory.Bytes) throw std::bad_alloc();
    memory.Capacity = needed;
  }
  if (unread > 0) std::memcpy(memory.Bytes.get(), bytes_.get() + begin_, unread);
  std::swap(memory.Bytes, bytes_);
  std::swap(memory.Capacity, capacity_);
  end_ = unread;
  begin_ = 0;
}

}  // namespace rowlink
