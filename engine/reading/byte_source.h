// Where the readings get their bytes: an input file, or memory in tests.
#pragma once

#include <cstddef>
#include <string>

#include "engine/system/file_io.h"

namespace rowlink {

// What a reader (LineReader, CsvRecordReader, a TextSource) reads from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; returns 0 only at the end.
  virtual size_t Read(char* buffer, size_t size) = 0;
  // The file's path, for errors; empty for memory.
  virtual const std::string& Path() const {
    static const std::string none;
    return none;
  }
};

// An input file opened for reading.
class InputFileSource : public ByteSource {
 public:
  explicit InputFileSource(const std::string& path)
      : path_(path), handle_(OpenForReading(path)) {}
  size_t Read(char* buffer, size_t size) override {
    return ReadSome(handle_, path_, buffer, size);
  }
  const std::string& Path() const override { return path_; }

 private:
  std::string path_;
  FileHandle handle_;
};

}  // namespace rowlink
