// The writer that every file of a run is written through: small appends
// collected into large writes, and the line end that all of Rowlink's
// files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/system/file_io.h"
#include "engine/text.h"

namespace rowlink {

class OutputFile;

// Collects small writes into large ones. Nothing reaches the file before
// Flush or a full buffer; the destructor does not flush, so a writer that is
// abandoned on an error path writes nothing more. `file` and `path` must
// outlive the writer.
class BufferedWriter {
 public:
  BufferedWriter(const FileHandle& file, const std::string& path,
                 size_t capacity = kDefaultCapacity);
  template <class File>
  explicit BufferedWriter(const File& file) : BufferedWriter(file.Handle(), file.Path()) {}
  // Into the network file, which it tells to start its write-out every
  // OutputFile::kWriteOutStep bytes (OutputFile::WriteOut).
  explicit BufferedWriter(const OutputFile& file);

  // Inline, as a tie line is a handful of short appends.
  void Append(std::string_view bytes) {
    // An empty text wraps round to the largest size and takes the slow path,
    // which does nothing with it (its view may have no data at all).
    if (bytes.size() - 1 < capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
    AppendSlowly(bytes);
  }
  void Append(char byte) {
    if (used_ == capacity_) Drain();
    buffer_[used_++] = byte;
  }
  void AppendDecimal(int64_t value) {
    if (capacity_ - used_ < kMaxDecimalBytes) Drain();
    used_ = static_cast<size_t>(FormatDecimal(value, buffer_.get() + used_) - buffer_.get());
  }
  // Ends a line as every line of Rowlink's files ends: CR LF.
  void EndLine() { Append(std::string_view("\r\n", 2)); }
  void Flush();

  static constexpr size_t kDefaultCapacity = 1 << 20;

 private:
  void AppendSlowly(std::string_view bytes);
  void Drain();
  // Counts `size` bytes written to the file, for the write-out.
  void Wrote(size_t size);

  const FileHandle& file_;
  const std::string& path_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t used_ = 0;
  const OutputFile* output_ = nullptr;  // the network file, when it is one
  size_t since_write_out_ = 0;
};

}  // namespace rowlink
