#include "engine/output/buffered_writer.h"

#include "engine/output/output_file.h"

namespace rowlink {

BufferedWriter::BufferedWriter(const FileHandle& file, const std::string& path, size_t capacity)
    : file_(file), path_(path), buffer_(new char[capacity]), capacity_(capacity) {}

BufferedWriter::BufferedWriter(const OutputFile& file)
    : BufferedWriter(file.Handle(), file.Path()) {
  output_ = &file;
}

void BufferedWriter::AppendSlowly(std::string_view bytes) {
  if (bytes.empty()) return;  // an empty field's view may have no data at all
  Drain();
  if (bytes.size() >= capacity_) {
    // A long name goes straight to the file rather than through the buffer.
    WriteAll(file_, path_, bytes.data(), bytes.size());
    Wrote(bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void BufferedWriter::Drain() {
  WriteAll(file_, path_, buffer_.get(), used_);
  Wrote(used_);
  used_ = 0;
}

void BufferedWriter::Wrote(size_t size) {
  if (output_ == nullptr) return;
  since_write_out_ += size;
  if (since_write_out_ >= OutputFile::kWriteOutStep) {
    since_write_out_ = 0;
    output_->WriteOut();
  }
}

void BufferedWriter::Flush() { Drain(); }

}  // namespace rowlink
