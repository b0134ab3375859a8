#include "engine/work_file.h"

#include <cstring>

#include "engine/text.h"

namespace rowlink {

WorkFile WorkFile::Create(const std::string& folder, std::string_view role) {
  std::string prefix = ".rowlink-";
  prefix.append(role);
  prefix += '-';
  std::string path;
  FileHandle handle = CreateUniqueFile(folder, prefix, path);
  return WorkFile(std::move(handle), std::move(path));
}

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  if (this != &other) {
    Discard();
    handle_ = std::move(other.handle_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

WorkFile::~WorkFile() { Discard(); }

void WorkFile::Discard() noexcept {
  handle_ = FileHandle();
  RemoveFileQuietly(path_);
  path_.clear();
}

void WorkFile::CommitAs(const std::string& target) {
  // Sync before the move: otherwise a crash right after it could leave an
  // empty file where the user's old network file was.
  SyncFile(handle_, path_);
  SetNewFilePermissions(handle_, path_);
  handle_ = FileHandle();
  ReplaceFile(path_, target);
  path_.clear();
}

BufferedWriter::BufferedWriter(const WorkFile& file, size_t capacity)
    : file_(file), buffer_(new char[capacity]), capacity_(capacity) {}

void BufferedWriter::Append(std::string_view bytes) {
  if (bytes.empty()) return;  // an empty field's view may have no data at all
  if (bytes.size() <= capacity_ - used_) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  Drain();
  if (bytes.size() >= capacity_) {
    // A long name goes straight to the file rather than through the buffer.
    WriteAll(file_.Handle(), file_.Path(), bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void BufferedWriter::AppendDecimal(int64_t value) {
  constexpr size_t kMaxDigits = 20;
  if (capacity_ - used_ < kMaxDigits) Drain();
  used_ = static_cast<size_t>(FormatDecimal(value, buffer_.get() + used_) - buffer_.get());
}

void BufferedWriter::Drain() {
  WriteAll(file_.Handle(), file_.Path(), buffer_.get(), used_);
  used_ = 0;
}

void BufferedWriter::Flush() { Drain(); }

}  // namespace rowlink
