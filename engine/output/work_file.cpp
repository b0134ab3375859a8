#include "engine/output/work_file.h"

#include <cstring>

#include "engine/system/errors.h"
#include "engine/text.h"

namespace rowlink {

WorkFile WorkFile::Create(const std::string& folder) {
  FileHandle handle = CreateUnnamedFile(folder);
  // Messages name the folder: the file itself has no name to act on.
  return WorkFile(std::move(handle), folder);
}

namespace {

// A work file that ends inside a record: another program cut it short.
[[noreturn]] void ThrowReadBeyondEnd(const std::string& path) {
  constexpr int kReadBeyondEnd = 100;
  throw EInOutError(kReadBeyondEnd, InOutErrorMessage(kReadBeyondEnd), path, 0);
}

}  // namespace

RecordReader::RecordReader(WorkFile& file)
    : file_(file),
      buffer_(new char[BufferedWriter::kDefaultCapacity]),
      capacity_(BufferedWriter::kDefaultCapacity) {
  file_.Rewind();
}

bool RecordReader::Next(std::string_view& record) {
  if (!Have(sizeof(uint32_t))) {
    if (begin_ == end_) return false;
    ThrowReadBeyondEnd(file_.Path());
  }
  const size_t length = WordAt(buffer_.get() + begin_);
  if (!Have(sizeof(uint32_t) + length)) ThrowReadBeyondEnd(file_.Path());
  record = std::string_view(buffer_.get() + begin_ + sizeof(uint32_t), length);
  begin_ += sizeof(uint32_t) + length;
  return true;
}

bool RecordReader::Have(size_t size) {
  if (end_ - begin_ >= size) return true;
  // What is left moves to the front, into a buffer that holds the record.
  const size_t left = end_ - begin_;
  if (size > capacity_) {
    std::unique_ptr<char[]> bigger(new char[size]);
    std::memcpy(bigger.get(), buffer_.get() + begin_, left);
    buffer_ = std::move(bigger);
    capacity_ = size;
  } else {
    std::memmove(buffer_.get(), buffer_.get() + begin_, left);
  }
  begin_ = 0;
  end_ = left;
  while (end_ < size) {
    const size_t got =
        ReadSome(file_.Handle(), file_.Path(), buffer_.get() + end_, capacity_ - end_);
    if (got == 0) return false;
    end_ += got;
  }
  return true;
}

}  // namespace rowlink
