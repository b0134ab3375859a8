// A ByteSource over a string, for the tests of the CSV reading.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/reading/line_reader.h"

namespace rowlink {

// Hands out a string's bytes, at most `step` at a time, as a file or a pipe
// might, so that every unit of the text can be split across reads.
class StepSource : public ByteSource {
 public:
  StepSource(std::string bytes, size_t step, std::string path = "ties.csv")
      : bytes_(std::move(bytes)), step_(step), path_(std::move(path)) {}
  size_t Read(char* buffer, size_t size) override {
    const size_t n = std::min({size, step_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  const std::string& Path() const override { return path_; }

 private:
  std::string bytes_;
  size_t step_;
  std::string path_;
  size_t position_ = 0;
};

}  // namespace rowlink
