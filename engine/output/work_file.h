// Files that a run creates for itself: the work files that hold vertex and
// tie lines during the first pass, and the writer that fills them and the
// network file (engine/output_file.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reading/line_reader.h"
#include "engine/system/file_io.h"
#include "engine/text.h"

namespace rowlink {

class OutputFile;

// A file in which a run keeps lines for itself, for reading and writing. It
// has no name: it is never a user's file, no other run sees it, and nothing
// is left of it however the process ends. Move-only.
class WorkFile {
 public:
  // Creates the file on the file system of `folder`.
  static WorkFile Create(const std::string& folder);

  const FileHandle& Handle() const { return handle_; }
  // The folder the file lies in, for error messages: the file has no name
  // of its own that a user could act on.
  const std::string& Path() const { return path_; }

  // Moves the position back to the start, to read what was written.
  void Rewind() { rowlink::Rewind(handle_, path_); }

 private:
  WorkFile(FileHandle handle, std::string path)
      : handle_(std::move(handle)), path_(std::move(path)) {}

  FileHandle handle_;
  std::string path_;
};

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

// Work files that the second pass renders rather than copies hold records:
// a length of 32 bits and that many bytes. Numbers in them are 32 bits too,
// in the machine's own order, as the files never leave the run.
inline void AppendWord(BufferedWriter& to, uint32_t word) {
  char bytes[sizeof word];
  std::memcpy(bytes, &word, sizeof word);
  to.Append(std::string_view(bytes, sizeof bytes));
}
inline uint32_t WordAt(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Reads the records of a work file from its start, one at a time.
class RecordReader {
 public:
  explicit RecordReader(WorkFile& file);
  // Stores the next record's bytes in `record` and returns true; returns
  // false at the end of the file. The view lasts until the next call. A
  // file that ends inside a record throws EInOutError.
  bool Next(std::string_view& record);

 private:
  // Makes sure that `size` bytes from `begin_` on are in the buffer; false
  // when the file ends before them.
  bool Have(size_t size);

  WorkFile& file_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t begin_ = 0, end_ = 0;
};

// Reads a work file from its current position for a LineReader.
class WorkFileSource : public ByteSource {
 public:
  explicit WorkFileSource(const WorkFile& file) : file_(file) {}
  size_t Read(char* buffer, size_t size) override {
    return ReadSome(file_.Handle(), file_.Path(), buffer, size);
  }

 private:
  const WorkFile& file_;
};

}  // namespace rowlink
