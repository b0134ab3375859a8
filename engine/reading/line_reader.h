// Reading a text file line by line, in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/reading/byte_source.h"
#include "engine/reading/read_buffer.h"
#include "engine/system/errors.h"

namespace rowlink {

// The longest line a LineReader holds. A longer one is no edge list (a file
// read with the wrong separator gives long lines, not lines of this size),
// and holding it would take memory without bound.
inline constexpr size_t kMaxLineBytes = size_t{64} << 20;

// The UTF-8 byte-order mark, which Notepad and spreadsheets write at the
// start of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct LineRules {
  // A byte of value 26 (Ctrl-Z) marks the end of the text: it and everything
  // behind it are not read. True for input files; the work files are the
  // program's own and are read to their real end. (The spreadsheet CSV
  // reading drops only a last Ctrl-Z: see CsvRecordReader.)
  bool CtrlZEndsText = true;
  // The longest line, without its line end, that the reader takes; a longer
  // one throws ELineTooLong. Input files have kMaxLineBytes; the work files
  // hold lines the program made from such lines, with numbers and quotes
  // around them, and are read whatever their length.
  size_t MaxLineBytes = kMaxLineBytes;
  // A kByteOrderMark that opens the text is not part of line 1: it counts
  // toward the line's length and its number, but is not handed out, so a
  // text of the mark alone is one empty line. The same bytes anywhere else
  // are text like any other. True for input files.
  bool DropsByteOrderMark = true;
  // Looks for line ends, quotes and CRs eight bytes at a time, as on a
  // processor without vector instructions, even where it has them: the
  // lines are the same either way, and the tests compare the two.
  bool PortableScan = false;
};

// Splits the bytes of a source into lines. A line ends at LF or CR LF; a CR
// anywhere else does not end the line and is dropped from it. A last line
// without a line end is a line like any other, and a text that ends with a
// line end has no empty line behind it. The source must outlive the reader.
class LineReader {
 public:
  // Memory that holds lines: a reader's buffer, or one that a reader gave
  // away with TradeBuffer. Empty when default-made.
  using Buffer = ReadBuffer::Memory;

  explicit LineReader(ByteSource& source, LineRules rules = {},
                      size_t block_size = kDefaultBlockSize);

  // Stores the next line, without its line end and without CRs (line 1
  // without the byte-order mark that the rules drop), in `line` and
  // returns true; returns false at the end of the text. A line longer
  // than the rules' MaxLineBytes (its line end not counted, its lone CRs
  // counted) throws ELineTooLong. The line lies in
  // the reader's buffer: it may be changed in place, and it stays valid
  // until the next call.
  bool ReadLine(std::span<char>& line);

  // Stores up to lines.size() of the next lines in `lines`, at least one
  // unless the text is at its end, and returns how many. All of them lie in
  // the buffer, may be changed in place, and stay valid until the next call.
  size_t ReadLines(std::span<std::span<char>> lines);

  // False when no line handed out since the last refill can hold a quote
  // character: such lines need no StripQuotes.
  bool MayHoldQuotes() const { return may_hold_quotes_; }

  // Gives the buffer that holds every line handed out so far to the caller
  // and goes on in `buffer`'s memory, into which it moves the bytes it has
  // not handed out yet. The lines handed out stay valid, wherever `buffer`
  // goes, until its memory is freed or handed back to a reader, so that
  // another thread can work on them while this reader reads on. An empty
  // `buffer` gets memory of the reader's block size; a smaller one than the
  // unread bytes need is grown.
  void TradeBuffer(Buffer& buffer);

  // The size of the reader's buffer: its block size, unless a long line
  // made it grow.
  size_t Capacity() const { return buffer_.Capacity(); }

  // Counts the lines from the current position to the end, reading them
  // all; calls `after_each_block`, when given, after each block read.
  int64_t CountLines(const std::function<void()>& after_each_block = {});

  // Whether the text starts with kByteOrderMark (which the rules may drop).
  // Known once three bytes of the text have been read, or all of a shorter
  // one; false until then.
  bool StartsWithByteOrderMark() const { return start_ == kByteOrderMark; }
  // Whether the text starts with a UTF-16 byte-order mark (FF FE or FE FF),
  // which this reader reads as bytes like any other. Known as the mark above.
  bool StartsWithUtf16Mark() const {
    return start_.starts_with("\xFF\xFE") || start_.starts_with("\xFE\xFF");
  }

  static constexpr size_t kDefaultBlockSize = 1 << 20;

 private:
  // Reads more bytes behind the unread ones (ReadBuffer::Refill) and notes
  // them. Returns false when the source has nothing more.
  bool Refill();
  // Takes the next line if it is in the buffer already.
  bool TakeBufferedLine(std::span<char>& line);
  // Hands out the line from `begin` to `end` (its LF not included), as
  // ReadLine gives it: without its CRs, and line 1 without the mark that
  // the rules drop.
  std::span<char> Taken(char* begin, char* end);
  // The line from `begin` to `end` (its LF not included) without its CRs;
  // throws ELineTooLong for a line too long.
  std::span<char> WithoutCarriageReturns(char* begin, char* end) const;
  // Looks at the buffer's bytes once, so that lines need not be searched
  // for lone CRs and quotes where the buffer has none.
  void NoteContent();
  // The first LF in [from, last), or `last`; `last` is the end of the bytes
  // read.
  char* FindLineEnd(char* from, char* last);
  char* FindLineEndWide(char* from, char* last);
  void NoteContentWide(const char* first, const char* last);
  // Forgets the window of LFs, whose bytes have moved or gone.
  void ForgetWindow() { window_ = kNoWindow; }

  ByteSource& source_;
  LineRules rules_;
  ReadBuffer buffer_;
  size_t scanned_ = 0;  // bytes from the buffer's Begin() on already known to hold no LF
  bool may_hold_lone_cr_ = true;
  bool may_hold_quotes_ = true;
  bool wide_;  // the line ends are found 16 bytes at a time
  // The LFs of the 64 bytes from buffer offset window_ on, bit i for byte
  // window_ + i, as the last search for a line end found them: the next
  // lines' ends are taken from it without looking at the bytes again. The
  // window lies wholly in the bytes read; its bytes stay as they are until
  // the buffer's bytes move, as only lines before the search's start are
  // changed in place.
  static constexpr size_t kNoWindow = ~size_t{0};
  size_t window_ = kNoWindow;
  uint64_t window_lfs_ = 0;
  int64_t lines_taken_ = 0;  // handed out so far, for the error of a long line
  // The text's first bytes, up to the byte-order mark's length, gathered as
  // they are read: a source may hand them out one at a time.
  std::string start_;
};

}  // namespace rowlink
