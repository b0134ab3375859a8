#include "engine/work_file.h"

#include <cstring>

#include "engine/text.h"

namespace rowlink {

WorkFile WorkFile::Create(const std::string& folder) {
  FileHandle handle = CreateUnnamedFile(folder);
  return WorkFile(std::move(handle), folder + "/.rowlink-work");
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
