#include "engine/reading/csv_record_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace rowlink {
namespace {

constexpr bool IsLineEndByte(char c) { return c == '\n' || c == '\r'; }

// The first LF, CR or double quote in [p, end), or `end`: eight bytes at a
// time, as FindByte (engine/reading/byte_search.h) looks for one byte.
const char* FindLineEndOrQuote(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const auto zero_marks = [](uint64_t word) { return (word - kOnes) & ~word; };
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // A false mark stands only above a true one of its own byte, so the
    // lowest mark of the three is the first byte looked for.
    const uint64_t marks = (zero_marks(word ^ (kOnes * '\n')) | zero_marks(word ^ (kOnes * '\r')) |
                            zero_marks(word ^ (kOnes * '"'))) &
                           kHigh;
    if (marks != 0) return p + std::countr_zero(marks) / 8;
  }
  for (; p != end; ++p) {
    if (IsLineEndByte(*p) || *p == '"') return p;
  }
  return end;
}

}  // namespace

CsvRecordReader::CsvRecordReader(ByteSource& source, CsvRules rules, LineRules limits,
                                 size_t block_size)
    : source_(source), rules_(std::move(rules)), limits_(limits),
      buffer_(source, limits.CtrlZEndsText ? CtrlZ::LastDropped : CtrlZ::IsText,
              limits.MaxLineBytes, block_size) {}

const CsvRules& CsvRecordReader::Rules() {
  Start();
  return rules_;
}

void CsvRecordReader::Start() {
  if (started_) return;
  started_ = true;
  // "sep=", a character of up to four bytes, and one byte more, which tells
  // whether the line ends behind the character.
  constexpr size_t kDecidingBytes = 4 + 4 + 1;
  const char* line_end = nullptr;
  for (;;) {
    const char* const first = buffer_.Data() + buffer_.Begin();
    const size_t unread = buffer_.End() - buffer_.Begin();
    const char* const last = first + std::min(unread, kDecidingBytes);
    line_end = std::find_if(first, last, IsLineEndByte);
    if (line_end != last) break;
    line_end = nullptr;
    if (unread >= kDecidingBytes || !Refill()) break;
  }
  char* const first = buffer_.Data() + buffer_.Begin();
  const size_t length =
      line_end ? static_cast<size_t>(line_end - first) : buffer_.End() - buffer_.Begin();
  std::optional<std::string> separator = SepLineSeparator({first, length});
  if (!separator) return;
  rules_.Separator = std::move(*separator);
  buffer_.SetBegin(buffer_.Begin() + length);
  if (line_end == nullptr) {
    partial_last_line_ = true;  // the file is its sep= line and nothing else
    return;
  }
  ++line_breaks_;
  buffer_.SetBegin(buffer_.Begin() + 1);
  skip_lf_ = *line_end == '\r';
}

bool CsvRecordReader::ReadLine(std::span<char>& record) {
  Start();
  for (;;) {
    if (TakeBufferedRecord(record)) return true;
    if (fault_) return false;
    if (!Refill()) return TakeBufferedRecord(record);
  }
}

size_t CsvRecordReader::ReadLines(std::span<std::span<char>> records,
                                  std::span<int64_t> first_lines) {
  Start();
  size_t count = 0;
  const auto note_line = [&] {
    if (!first_lines.empty()) first_lines[count] = record_line_;
    ++count;
  };
  while (count < records.size() && TakeBufferedRecord(records[count])) note_line();
  // Refilling moves the buffer, so only a batch without any record may do it.
  if (count == 0 && !records.empty() && ReadLine(records[0])) note_line();
  return count;
}

bool CsvRecordReader::TakeBufferedRecord(std::span<char>& record) {
  if (fault_) return false;
  if (skip_lf_) {
    const size_t begin = buffer_.Begin();
    // The byte behind the CR may not be read yet.
    if (begin == buffer_.End() && !buffer_.AtEnd()) return false;
    if (begin != buffer_.End() && buffer_.Data()[begin] == '\n') buffer_.SetBegin(begin + 1);
    skip_lf_ = false;
  }
  if (buffer_.Begin() == buffer_.End() && buffer_.AtEnd()) return false;
  size_t record_end = 0, line_end = 0;
  if (ScanRecord(record_end, line_end) != ScanEnd::Record) return false;
  char* const first = buffer_.Data() + buffer_.Begin();
  record_line_ = line_breaks_ + 1;
  // Outside quotes a line break ends the record, so every one inside it
  // stands in a quoted cell.
  if (quoted_) line_breaks_ += CountLineBreaks({first, record_end});
  line_breaks_ += static_cast<int64_t>(line_end);
  if (line_end == 0) partial_last_line_ = true;
  skip_lf_ = line_end == 1 && first[record_end] == '\r';
  buffer_.SetBegin(buffer_.Begin() + record_end + line_end);
  scanned_ = 0;
  state_ = Scan::CellStart;
  quoted_ = false;
  record = {first, record_end};
  return true;
}

int CsvRecordReader::SeparatorAt(const char* at, const char* last) const {
  const std::string& separator = rules_.Separator;
  if (separator.empty() || *at != separator[0]) return 0;
  const size_t available = static_cast<size_t>(last - at);
  if (available >= separator.size()) {
    return std::memcmp(at, separator.data(), separator.size()) == 0 ? 1 : 0;
  }
  if (std::memcmp(at, separator.data(), available) != 0) return 0;
  return buffer_.AtEnd() ? 0 : -1;
}

CsvRecordReader::ScanEnd CsvRecordReader::ScanRecord(size_t& record_end, size_t& line_end) {
  char* const first = buffer_.Data() + buffer_.Begin();
  const char* const last = buffer_.Data() + buffer_.End();
  // The scan stops at the record's byte past the limit, where one is
  // buffered: whether the record is too long, and why, is decided there
  // and nowhere else, so the answer never depends on the blocks.
  const size_t most = limits_.MaxLineBytes;
  const char* const wall = static_cast<size_t>(last - first) > most ? first + most : last;
  const char* p = first + scanned_;
  const std::string& separator = rules_.Separator;
  const bool has_separator = !separator.empty();
  const char separator_start = has_separator ? separator[0] : '\n';
  const auto need_more = [&] {
    scanned_ = static_cast<size_t>(p - first);
    return ScanEnd::NeedMore;
  };
  const auto end_record = [&](size_t end_size) {
    record_end = static_cast<size_t>(p - first);
    line_end = end_size;
    return ScanEnd::Record;
  };
  const auto fail = [&](CsvQuoteProblem problem) {
    fault_ = CsvQuoteFault{problem, line_breaks_ + 1 + CountLineBreaks({first, cell_})};
    return ScanEnd::Fault;
  };
  // The record has `most` bytes before `p` (or, behind a separator that
  // crossed the limit, more): a line end here ends it, or it is too long.
  // A quoted cell still open here is the likelier mistake, and the one the
  // user can find: its opening quote's line.
  const auto at_wall = [&] {
    const bool ends = p == wall && IsLineEndByte(*p);
    if (state_ == Scan::Quoted || (state_ == Scan::QuoteInQuoted && p == wall && *p == '"')) {
      return fail(CsvQuoteProblem::QuotedCellTooLong);
    }
    if (!ends) throw ELineTooLong(source_.Path(), line_breaks_ + 1);
    return end_record(1);
  };
  if (scanned_ == 0 && state_ == Scan::CellStart) {
    // Most records hold no quote: such a record ends at the first LF or CR.
    // A record with a quote, or one whose end is not in the buffer yet, is
    // scanned cell by cell.
    const char* const stop = FindLineEndOrQuote(p, wall);
    if (stop != wall && *stop != '"') {
      p = stop;
      return end_record(1);
    }
  }
  for (;;) {
    if (p >= wall && wall != last) return at_wall();
    if (p == last) {
      if (!buffer_.AtEnd()) return need_more();
      // The text ends, and the record with it, unless a quote is left open.
      if (state_ == Scan::Quoted) return fail(CsvQuoteProblem::UnclosedQuote);
      return end_record(0);
    }
    const char c = *p;
    switch (state_) {
      case Scan::CellStart:
      case Scan::AfterQuote: {
        if (IsLineEndByte(c)) return end_record(1);
        const int separator_match = SeparatorAt(p, last);
        if (separator_match < 0) return need_more();
        if (separator_match > 0) {
          p += separator.size();
          state_ = Scan::CellStart;
        } else if (rules_.Trim && IsBlankOrTab(c)) {
          ++p;
        } else if (state_ == Scan::AfterQuote) {
          // A Ctrl-Z that ends the text is no text behind the quote.
          if (c == 26 && limits_.CtrlZEndsText && p + 1 == last && !buffer_.AtEnd()) {
            return need_more();
          }
          return fail(CsvQuoteProblem::TextAfterClosingQuote);
        } else if (c == '"') {
          cell_ = static_cast<size_t>(p - first);
          quoted_ = true;
          state_ = Scan::Quoted;
          ++p;
        } else {
          state_ = Scan::Unquoted;
          ++p;
        }
        break;
      }
      case Scan::Unquoted: {
        while (p != wall && *p != separator_start && !IsLineEndByte(*p)) ++p;
        if (p == wall) break;
        if (IsLineEndByte(*p)) return end_record(1);
        const int separator_match = SeparatorAt(p, last);
        if (separator_match < 0) return need_more();
        if (separator_match > 0) {
          p += separator.size();
          state_ = Scan::CellStart;
        } else {
          ++p;
        }
        break;
      }
      case Scan::Quoted: {
        const void* quote = std::memchr(p, '"', static_cast<size_t>(wall - p));
        if (quote == nullptr) {
          p = wall;
        } else {
          p = static_cast<const char*>(quote) + 1;
          state_ = Scan::QuoteInQuoted;
        }
        break;
      }
      case Scan::QuoteInQuoted:
        if (c == '"') {
          ++p;
          state_ = Scan::Quoted;  // a doubled quote, one letter of the cell
        } else {
          state_ = Scan::AfterQuote;  // the closing quote; `c` is looked at again
        }
        break;
    }
  }
}

void CsvRecordReader::TradeBuffer(Buffer& buffer) {
  buffer_.Trade(buffer);
  // The scan's state counts from the first unread byte and stays.
}

int64_t CsvRecordReader::CountLines(const std::function<void()>& after_each_block) {
  Start();
  int64_t count = 0;
  std::span<char> record;
  const auto count_buffered = [&] {
    while (TakeBufferedRecord(record)) ++count;
    return !fault_;
  };
  // Counting keeps no record, so each refill may move the unread bytes.
  ReadBuffer::CountBlocks(count_buffered, [this] { return Refill(); }, after_each_block);
  return count;
}

bool CsvRecordReader::Refill() {
  if (buffer_.Refill(line_breaks_ + 1)) return true;
  // Every record before a last Ctrl-Z has been handed out at its line end,
  // so the byte lay in the record being read, or was one of its own.
  if (scanned_ > buffer_.End() - buffer_.Begin()) {
    // The scan had taken the byte in; the record is scanned once more,
    // without it.
    scanned_ = 0;
    state_ = Scan::CellStart;
    quoted_ = false;
  }
  return false;
}

}  // namespace rowlink
