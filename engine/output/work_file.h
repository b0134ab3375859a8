// Files that a run creates for itself: the work files that hold the
// network's vertices and ties between the passes (what they hold is the
// network writer's, engine/output/network_writer.h), and the framing of
// the records in them.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/output/buffered_writer.h"
#include "engine/reading/line_reader.h"
#include "engine/system/file_io.h"

namespace rowlink {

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
