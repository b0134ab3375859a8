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
    file_.Path = target.Path;
    file_.Handle = OpenForWriting(file_.Path);
    return;
  }
  file_ = CreatePendingFile(FolderOf(target.Path));
  pending_ = true;
  // Where the file has a name from the start, a signal must remove it too.
  if (file_.Named) interrupt_guard_.emplace(file_.Path);
}

OutputFile::~OutputFile() {
  if (!pending_) return;
  const bool named = file_.Named;
  file_.Handle = FileHandle();
  // A file without a name went with its handle.
  if (named) RemoveFileQuietly(file_.Path);
}

void OutputFile::Commit() {
  if (!pending_) return;
  // Synced before it is named and moved: otherwise a crash right after the
  // move could leave an empty file where the user's old network file was.
  SyncFile(file_.Handle, file_.Path);
  if (target_.Kind == TargetKind::Regular) SetPermissions(file_.Handle, file_.Path, target_.Mode);
  if (!file_.Named) {
    // From here to the move, the one stretch in which a killed run leaves a
    // file behind; a signal still removes it.
    KeepPendingFile(file_);
    interrupt_guard_.emplace(file_.Path);
  }
  ReplaceWithPendingFile(file_, target_.Path);
  pending_ = false;
  replaced_ = true;
  interrupt_guard_.reset();
  SyncReplacement(file_, target_.Path);
  file_.Handle = FileHandle();
}

BufferedWriter::BufferedWriter(const FileHandle& file, const std::string& path, size_t capacity)
    : file_(file), path_(path), buffer_(new char[capacity]), capacity_(capacity) {}

void BufferedWriter::AppendSlowly(std::string_view bytes) {
  if (bytes.empty()) return;  // an empty field's view may have no data at all
  Drain();
  if (bytes.size() >= capacity_) {
    // A long name goes straight to the file rather than through the buffer.
    WriteAll(file_, path_, bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void BufferedWriter::Drain() {
  WriteAll(file_, path_, buffer_.get(), used_);
  used_ = 0;
}

void BufferedWriter::Flush() { Drain(); }

}  // namespace rowlink
