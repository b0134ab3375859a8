// Files that a run creates for itself: the work files that hold vertex and tie
// lines during the first pass, and the new network file before it replaces
// the old one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/file_io.h"
#include "engine/line_reader.h"

namespace rowlink {

// A file that the run created under a name of its own and that it removes
// again on every way out, unless CommitAs moved it into place. It is never a
// file that existed before: creation is exclusive. Move-only.
class WorkFile {
 public:
  // Creates an empty file "<folder>/.rowlink-<role>-XXXXXX" (X random) for
  // reading and writing.
  static WorkFile Create(const std::string& folder, std::string_view role);

  WorkFile(WorkFile&& other) noexcept
      : handle_(std::move(other.handle_)), path_(std::exchange(other.path_, {})) {}
  WorkFile& operator=(WorkFile&&) noexcept;
  ~WorkFile();

  const std::string& Path() const { return path_; }
  const FileHandle& Handle() const { return handle_; }

  // Moves the position back to the start, to read what was written.
  void Rewind() { rowlink::Rewind(handle_, path_); }

  // Flushes the file to storage, gives it the permissions of a newly created
  // file and moves it over `target` in one step. Afterwards the file is
  // `target`'s and this object no longer removes it.
  void CommitAs(const std::string& target);

 private:
  WorkFile(FileHandle handle, std::string path)
      : handle_(std::move(handle)), path_(std::move(path)) {}
  void Discard() noexcept;

  FileHandle handle_;
  std::string path_;  // empty once committed or moved from
};

// Collects small writes into large ones. Nothing reaches the file before
// Flush or a full buffer; the destructor does not flush, so a writer that is
// abandoned on an error path writes nothing more. `file` must outlive it.
class BufferedWriter {
 public:
  explicit BufferedWriter(const WorkFile& file, size_t capacity = kDefaultCapacity);

  void Append(std::string_view bytes);
  void Append(char byte) {
    if (used_ == capacity_) Drain();
    buffer_[used_++] = byte;
  }
  void AppendDecimal(int64_t value);
  // Ends a line as every line of Rowlink's files ends: CR LF.
  void EndLine() { Append(std::string_view("\r\n", 2)); }
  void Flush();

  static constexpr size_t kDefaultCapacity = 1 << 20;

 private:
  void Drain();

  const WorkFile& file_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t used_ = 0;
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
