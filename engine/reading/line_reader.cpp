#include "engine/reading/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/reading/byte_search.h"
#include "engine/reading/wide_scan.h"

namespace rowlink {

LineReader::LineReader(ByteSource& source, LineRules rules, size_t block_size)
    : source_(source), rules_(rules),
      buffer_(source, rules.CtrlZEndsText ? CtrlZ::EndsText : CtrlZ::IsText, rules.MaxLineBytes,
              block_size),
      wide_(!rules.PortableScan && wide::UsesWideScan()) {}

char* LineReader::FindLineEnd(char* from, char* last) {
#if ROWLINK_WIDE_SCAN
  if (wide_) return FindLineEndWide(from, last);
#endif
  return FindByte(from, last, '\n');
}

#if ROWLINK_WIDE_SCAN
ROWLINK_SSE2 char* LineReader::FindLineEndWide(char* from, char* last) {
  char* const base = buffer_.Data();
  size_t at = static_cast<size_t>(from - base);
  const size_t end = static_cast<size_t>(last - base);
  // Lines are shorter than the window, so most line ends are in the one
  // that the line before found.
  if (window_ != kNoWindow && at >= window_ && at - window_ < 64) {
    const uint64_t later = window_lfs_ & (~uint64_t{0} << (at - window_));
    if (later != 0) return base + window_ + std::countr_zero(later);
    at = window_ + 64;
  }
  const __m128i lf = wide::Splat('\n');
  for (; end - at >= 64; at += 64) {
    const uint64_t lfs = wide::Mask64(base + at, lf);
    if (lfs != 0) {
      window_ = at;
      window_lfs_ = lfs;
      return base + at + std::countr_zero(lfs);
    }
  }
  // The last bytes read, fewer than a window: their LFs are looked for
  // once more when more bytes have come.
  ForgetWindow();
  return FindByte(base + at, last, '\n');
}
#else
char* LineReader::FindLineEndWide(char* from, char* last) { return FindByte(from, last, '\n'); }
#endif

// Inline: it runs for every line, and ReadLines's loop is the way of most.
inline bool LineReader::TakeBufferedLine(std::span<char>& line) {
  char* const first = buffer_.Data() + buffer_.Begin();
  const size_t unread = buffer_.End() - buffer_.Begin();
  char* const last = first + unread;
  if (char* lf = FindLineEnd(first + scanned_, last); lf != last) {
    line = Taken(first, lf);
    buffer_.SetBegin(static_cast<size_t>(lf + 1 - buffer_.Data()));
    scanned_ = 0;
    return true;
  }
  scanned_ = unread;
  if (buffer_.AtEnd() && unread > 0) {
    line = Taken(first, first + unread);
    buffer_.SetBegin(buffer_.End());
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
  buffer_.Trade(buffer);
  ForgetWindow();
  // scanned_ counts from the first unread byte and stays; so do the notes
  // on the content, which held for these bytes where they were.
}

int64_t LineReader::CountLines(const std::function<void()>& after_each_block) {
  int64_t count = 0;
  bool partial_line = false;  // bytes follow the last LF seen
  const auto count_buffered = [&] {
    const char* p = buffer_.Data() + buffer_.Begin();
    const char* const last = buffer_.Data() + buffer_.End();
    if (p != last) {
      while ((p = static_cast<const char*>(std::memchr(p, '\n', last - p)))) {
        ++count;
        ++p;
      }
      partial_line = last[-1] != '\n';
    }
    // Counting keeps no line, so every block may overwrite the one before.
    buffer_.Discard();
    scanned_ = 0;
    ForgetWindow();
    return true;
  };
  ReadBuffer::CountBlocks(count_buffered, [this] { return Refill(); }, after_each_block);
  return count + (partial_line ? 1 : 0);
}

bool LineReader::Refill() {
  if (buffer_.AtEnd()) return false;
  ForgetWindow();
  if (!buffer_.Refill(lines_taken_ + 1)) return false;
  if (start_.size() < kByteOrderMark.size()) {
    start_.append(buffer_.Data() + buffer_.Fresh(),
                  std::min(kByteOrderMark.size() - start_.size(), buffer_.End() - buffer_.Fresh()));
  }
  NoteContent();
  return true;
}

namespace {

// Whether [first, last) holds a quote character; whether it holds a CR
// that is not followed by an LF, a CR at `last` counting as one (an LF may
// yet come behind it).
void NoteQuotesAndLoneCr(const char* first, const char* last, bool& may_hold_quotes,
                         bool& may_hold_lone_cr) {
  const size_t size = static_cast<size_t>(last - first);
  may_hold_quotes = std::memchr(first, '"', size) != nullptr ||
                    std::memchr(first, '\'', size) != nullptr;
  may_hold_lone_cr = false;
  for (const char* cr = first; (cr = static_cast<const char*>(std::memchr(cr, '\r', last - cr)));
       ++cr) {
    if (cr + 1 == last || cr[1] != '\n') {
      may_hold_lone_cr = true;
      break;
    }
  }
}

}  // namespace

void LineReader::NoteContent() {
  const char* const first = buffer_.Data() + buffer_.Begin();
  const char* const last = buffer_.Data() + buffer_.End();
  // A CR right before an LF is part of the line end; any other one must be
  // removed from its line. A CR at the very end may yet be followed by an LF.
  if (wide_) {
    NoteContentWide(first, last);
  } else {
    NoteQuotesAndLoneCr(first, last, may_hold_quotes_, may_hold_lone_cr_);
  }
}

#if ROWLINK_WIDE_SCAN
ROWLINK_SSE2 void LineReader::NoteContentWide(const char* first, const char* last) {
  const __m128i double_quote = wide::Splat('"');
  const __m128i single_quote = wide::Splat('\'');
  const __m128i cr = wide::Splat('\r');
  const __m128i lf = wide::Splat('\n');
  bool quotes = false;
  bool lone_cr = false;
  const char* p = first;
  // 64 bytes a step, and the byte behind them, which tells whether a CR at
  // their end is followed by an LF.
  for (; last - p > 64 && !(quotes && lone_cr); p += 64) {
    __m128i quote_hits = _mm_setzero_si128();
    __m128i cr_hits = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
      const __m128i bytes = wide::Load16(p + i);
      quote_hits = _mm_or_si128(quote_hits, _mm_or_si128(_mm_cmpeq_epi8(bytes, double_quote),
                                                         _mm_cmpeq_epi8(bytes, single_quote)));
      cr_hits = _mm_or_si128(cr_hits, _mm_cmpeq_epi8(bytes, cr));
    }
    quotes = quotes || _mm_movemask_epi8(quote_hits) != 0;
    // The bytes of CR LF files hold a CR every line: only then are the LFs
    // behind them looked at.
    if (!lone_cr && _mm_movemask_epi8(cr_hits) != 0) {
      lone_cr = (wide::Mask64(p, cr) & ~wide::Mask64(p + 1, lf)) != 0;
    }
  }
  bool tail_quotes = false;
  bool tail_lone_cr = false;
  if (!(quotes && lone_cr)) NoteQuotesAndLoneCr(p, last, tail_quotes, tail_lone_cr);
  may_hold_quotes_ = quotes || tail_quotes;
  may_hold_lone_cr_ = lone_cr || tail_lone_cr;
}
#else
void LineReader::NoteContentWide(const char* first, const char* last) {
  NoteQuotesAndLoneCr(first, last, may_hold_quotes_, may_hold_lone_cr_);
}
#endif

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
