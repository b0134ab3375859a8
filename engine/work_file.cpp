#include "engine/work_file.h"

#include <cstring>

#include "engine/text.h"

namespace rowlink {

WorkFile WorkFile::Create(const std::string& folder) {
  FileHandle handle = CreateUnnamedFile(folder);
  return WorkFile(std::move(handle), folder + "/.rowlink-work");
}

OutputFile::OutputFile(const OutputTarget& target) : target_(target) {
  if (target.Kind == TargetKind::Special) {
    path_ = target.Path;
    handle_ = OpenForWriting(path_);
    return;
  }
  handle_ = CreateUniqueFile(FolderOf(target.Path), ".rowlink-network-", path_);
  interrupt_guard_.emplace(path_);
  pending_ = true;
}

OutputFile::~OutputFile() {
  if (pending_) {
    handle_ = FileHandle();
    RemoveFileQuietly(path_);
  }
}

void OutputFile::Commit() {
  if (!pending_) return;
  // Sync before the move: otherwise a crash right after it could leave an
  // empty file where the user's old network file was.
  SyncFile(handle_, path_);
  SetPermissions(handle_, path_,
                 target_.Kind == TargetKind::Regular ? target_.Mode : NewFilePermissions());
  handle_ = FileHandle();
  ReplaceFile(path_, target_.Path);
  pending_ = false;
}

BufferedWriter::BufferedWriter(const FileHandle& file, const std::string& path, size_t capacity)
    : file_(file), path_(path), buffer_(new char[capacity]), capacity_(capacity) {}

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
    WriteAll(file_, path_, bytes.data(), bytes.size());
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
  WriteAll(file_, path_, buffer_.get(), used_);
  used_ = 0;
}

void BufferedWriter::Flush() { Drain(); }

}  // namespace rowlink
