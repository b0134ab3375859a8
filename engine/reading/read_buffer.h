// The memory that both readings read their input into, in large blocks:
// the text reading's LineReader (engine/reading/line_reader.h) and the
// spreadsheet CSV reading's CsvRecordReader (engine/reading/
// csv_record_reader.h) find their lines and records in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/reading/byte_source.h"

namespace rowlink {

// What a byte of value 26 (Ctrl-Z) means to a reading.
enum class CtrlZ : uint8_t {
  IsText,       // a byte like any other
  EndsText,     // the first one ends the text: it and everything behind it
                // are not read (the text reading)
  LastDropped,  // only one that is the text's last byte is not read, as old
                // editors wrote one behind a file's end; anywhere else it is
                // text (the spreadsheet CSV reading)
};

// A source's bytes, read a block at a time behind the ones not handed out
// yet: the bytes from Begin() to End() of Data(). The reader hands out
// lines from them and moves Begin() past them. The block size is the
// buffer's size unless a line fills it: then the buffer grows, doubling,
// up to the longest line a reading takes with its CR LF. The source must
// outlive the buffer.
class ReadBuffer {
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };

 public:
  // Memory that holds lines: a buffer's, or one that a buffer gave away
  // with Trade. Empty when default-made.
  struct Memory {
    std::unique_ptr<char, Free> Bytes;
    size_t Capacity = 0;
  };

  // `max_line_bytes`: the longest line, without its line end, that the
  // buffer grows for.
  ReadBuffer(ByteSource& source, CtrlZ ctrl_z, size_t max_line_bytes, size_t block_size);

  char* Data() const { return bytes_.get(); }
  // The first byte not handed out, and the end of the bytes read, as
  // offsets into Data().
  size_t Begin() const { return begin_; }
  size_t End() const { return end_; }
  void SetBegin(size_t begin) { begin_ = begin; }
  // The source has nothing more to give: the bytes up to End() are all.
  bool AtEnd() const { return at_end_; }
  // The buffer's size: its block size, unless a long line made it grow.
  size_t Capacity() const { return capacity_; }

  // Reads more bytes behind the unread ones, first moving those to the
  // buffer's start (so Begin() becomes 0, and views of them move). When
  // they fill the whole buffer, it grows; when it has its largest size
  // already, throws ELineTooLong with the source's path and `line`, the
  // line on which the unread bytes begin. Then applies the Ctrl-Z rule.
  // Returns false when the source has nothing more, and from then on; the
  // bytes of the last read begin at Fresh().
  bool Refill(int64_t line);
  // Where the bytes of the last Refill begin, as an offset into Data().
  size_t Fresh() const { return fresh_; }

  // Forgets the bytes read: a count, which keeps no line, lets the next
  // block overwrite them.
  void Discard() { begin_ = end_ = 0; }

  // Gives the memory that holds every line handed out so far to the caller
  // and goes on in `memory`, into which it moves the unread bytes. An
  // empty `memory` gets the block size; a smaller one than the unread bytes
  // need is grown. Begin() is 0 afterwards.
  void Trade(Memory& memory);

  // Counts the lines of the rest of a source, a block at a time:
  // `count_buffered` counts what the buffer holds (returning false to stop
  // there, at a fault), `after_each_block`, when given, follows each
  // block's count, and `refill` reads the next block; once it finds the
  // source's end, `count_buffered` counts what that end left.
  template <class CountBuffered, class Refill>
  static void CountBlocks(CountBuffered count_buffered, Refill refill,
                          const std::function<void()>& after_each_block) {
    for (;;) {
      if (!count_buffered()) return;
      if (after_each_block) after_each_block();
      if (!refill()) {
        count_buffered();
        return;
      }
    }
  }

 private:
  ByteSource& source_;
  const CtrlZ ctrl_z_;
  const size_t max_line_bytes_;
  const size_t block_size_;
  // Grown with realloc, which moves a large buffer by remapping its pages:
  // a long line then never needs the old and the new buffer at once.
  std::unique_ptr<char, Free> bytes_;
  size_t capacity_;
  size_t begin_ = 0;
  size_t end_ = 0;
  size_t fresh_ = 0;
  bool at_end_ = false;
};

}  // namespace rowlink
