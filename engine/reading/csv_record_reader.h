// Reading a spreadsheet CSV file record by record, in large blocks: the
// counterpart of LineReader (engine/reading/line_reader.h) for the CSV reading,
// with the same calls, so that it can take a LineReader's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "engine/reading/csv_format.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/read_buffer.h"

namespace rowlink {

// Splits the bytes of a source into records by the rules of
// engine/reading/csv_format.h. A record ends at LF, CR LF or a lone CR outside
// quotes; inside a quoted cell they are part of the cell. Records are
// handed out raw, quotes and quoted line breaks still in: SplitCsvRecord
// takes them apart. A last record without a line end is a record like any
// other, and a text that ends with a line end has no empty record behind
// it. When the text's first line is a sep= line (SepLineSeparator), its
// separator replaces the rules' one and the line is no record: it is
// neither handed out nor counted, but its line number is.
//
// The reader looks at every cell's quoting. At a record that breaks the
// quoting rule it stops: that record and those behind it are not handed
// out, the calls that read return false or 0 as at the end, and Fault()
// tells what and where. A caller must look at Fault() once they do.
//
// The source must outlive the reader. The source is read as it gives its
// bytes: a file with a byte-order mark is to be read through a TextSource
// (engine/reading/text_source.h).
class CsvRecordReader {
 public:
  using Buffer = ReadBuffer::Memory;

  // `limits` as for a LineReader, but for these differences. A Ctrl-Z is a
  // byte of its cell like any other, in quotes or not: spreadsheets write
  // it as one. CtrlZEndsText drops only a Ctrl-Z that is the text's last
  // byte, as old editors wrote one behind a file's end. A record longer
  // than MaxLineBytes, without its line end, throws ELineTooLong with the
  // source's path and the line on which the record began, unless its first
  // byte past the limit stands inside a quoted cell (a quote left open
  // early in a large file, mostly): that is the fault QuotedCellTooLong,
  // on the line of the cell's opening quote. DropsByteOrderMark has no say
  // here: a TextSource drops the mark.
  CsvRecordReader(ByteSource& source, CsvRules rules, LineRules limits = {},
                  size_t block_size = LineReader::kDefaultBlockSize);

  // Stores the next record, without its line end, in `record` and returns
  // true; returns false at the end of the text or at a fault. The record
  // lies in the reader's buffer: it may be changed in place, and it stays
  // valid until the next call. RecordLine() then tells where it began.
  bool ReadLine(std::span<char>& record);

  // Stores up to records.size() of the next records in `records`, at least
  // one unless the text is at its end or at a fault, and returns how many.
  // All of them lie in the buffer, may be changed in place, and stay valid
  // until the next call. When `first_lines` is given (as long as `records`
  // at least), it gets the line on which each record began.
  size_t ReadLines(std::span<std::span<char>> records, std::span<int64_t> first_lines = {});

  // The line, counted from 1, on which the record handed out last began;
  // 0 before the first one.
  int64_t RecordLine() const { return record_line_; }

  // The lines of the file that the records handed out so far (and a sep=
  // line) took, their quoted line breaks included.
  int64_t LinesRead() const { return line_breaks_ + (partial_last_line_ ? 1 : 0); }

  // The record at which the reader stopped, if it stopped at one.
  const std::optional<CsvQuoteFault>& Fault() const { return fault_; }

  // The rules in force: the constructor's, with the separator of a sep=
  // line. Reads as far as the first line if that has not been read yet.
  const CsvRules& Rules();

  // As LineReader::TradeBuffer: the records handed out stay valid in
  // `buffer`'s memory while the reader reads on in memory of its own.
  void TradeBuffer(Buffer& buffer);

  // The size of the reader's buffer: its block size, unless a long record
  // made it grow.
  size_t Capacity() const { return buffer_.Capacity(); }

  // Counts the records from the current position to the end, reading them
  // all; calls `after_each_block`, when given, after each block read.
  // Stops at a fault, counting the records before it, and throws
  // ELineTooLong where reading would.
  int64_t CountLines(const std::function<void()>& after_each_block = {});

 private:
  // Where the scan of the record being read stands.
  enum class Scan : uint8_t {
    CellStart,      // a cell begins here (or its blanks, under Trim)
    Unquoted,       // inside an unquoted cell
    Quoted,         // inside a quoted cell
    QuoteInQuoted,  // right behind a quote inside a quoted cell
    AfterQuote,     // behind a cell's closing quote
  };
  // How the scan of the buffered bytes ended.
  enum class ScanEnd : uint8_t { Record, NeedMore, Fault };

  // Reads the sep= line if the text has not been started yet.
  void Start();
  // Reads more bytes behind the unread ones (ReadBuffer::Refill). At the
  // end of the text, where the buffer dropped a last Ctrl-Z (CtrlZEndsText),
  // begins the scan of the record again if it had passed it.
  bool Refill();
  // Takes the next record if it is in the buffer already.
  bool TakeBufferedRecord(std::span<char>& record);
  // Scans from where the scan stood; on Record, `record_end` is the
  // record's last byte's successor and `line_end` the size of its line end
  // (0 at the end of the text, 1 for LF or CR; a CR's LF is skipped later).
  // Never scans a record's bytes past MaxLineBytes: at that byte the record
  // ends, or it is too long.
  ScanEnd ScanRecord(size_t& record_end, size_t& line_end);
  // The separator's match at `at`, of the bytes up to `last`: 1 for a
  // match, 0 for none, -1 when the bytes there are a start of it that more
  // bytes may complete.
  int SeparatorAt(const char* at, const char* last) const;

  ByteSource& source_;
  CsvRules rules_;
  LineRules limits_;
  ReadBuffer buffer_;
  bool started_ = false; // the sep= line has been looked for
  // The record being read: how far it has been scanned (from the buffer's
  // Begin()), in
  // what state, where its last cell began, and whether it has a quoted cell.
  size_t scanned_ = 0;
  Scan state_ = Scan::CellStart;
  size_t cell_ = 0;
  bool quoted_ = false;
  bool skip_lf_ = false;  // the last record ended at a CR: an LF behind it is its line end
  int64_t line_breaks_ = 0;  // line breaks before the buffer's Begin()
  bool partial_last_line_ = false;
  int64_t record_line_ = 0;
  std::optional<CsvQuoteFault> fault_;
};

}  // namespace rowlink
