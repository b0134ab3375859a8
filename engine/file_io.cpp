/*
 * Wraps POSIX file calls so that a failure throws FileError with the path involved, and open, read
 * and write are retried when a signal interrupts them (EINTR). A handle owns a descriptor and
 * closes it when it is replaced or destroyed; Release hands it out and leaves -1. The path helpers
 * work on byte strings separated by '/'.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/errors.h"

namespace rowlink {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Release leaves `other` at -1, so its destructor does not close the descriptor now held here.
    fd_ = other.Release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

int FileHandle::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool FileExists(const std::string& path) {
  struct stat info;
  // Any stat failure, such as a missing file or a denied lookup, counts as not existing.
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

FileHandle OpenForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(path, errno);
  return FileHandle(fd);
}

FileHandle CreateUniqueFile(const std::string& folder, std::string_view prefix,
                            std::string& path) {
  std::string name = folder;
  // The slash is added only when it is missing, so "out/" and "out" give the same name.
  if (!name.empty() && name.back() != '/') name += '/';
  name.append(prefix);
  name += "XXXXXX";
  // mkostemp creates the file with O_EXCL under a name no other file has.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw FileError(name, errno);
  path = std::move(name);
  return FileHandle(fd);
}

size_t ReadSome(const FileHandle& file, const std::string& path, char* buffer, size_t size) {
  for (;;) {
    const ssize_t got = ::read(file.Descriptor(), buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw FileError(path, errno);
  }
}

void WriteAll(const FileHandle& file, const std::string& path, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(file.Descriptor(), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, errno);
    }
    // write may take fewer bytes than asked; the loop resumes after what it took.
    data += put;
    size -= static_cast<size_t>(put);
  }
}

void Rewind(const FileHandle& file, const std::string& path) {
  if (::lseek(file.Descriptor(), 0, SEEK_SET) < 0) throw FileError(path, errno);
}

void SyncFile(const FileHandle& file, const std::string& path) {
  if (::fsync(file.Descriptor()) != 0) throw FileError(path, errno);
}

void SetNewFilePermissions(const FileHandle& file, const std::string& path) {
  // The umask can only be read by setting it; the program has one thread.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022, for example, this gives 0666 & ~022 = 0644.
  if (::fchmod(file.Descriptor(), 0666 & ~mask) != 0) throw FileError(path, errno);
}

void ReplaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(to, errno);
}

void RemoveFileQuietly(const std::string& path) noexcept {
  if (!path.empty()) ::unlink(path.c_str());
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // "/a" keeps "/" rather than an empty folder; "a/b/c" gives "a/b".
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string ReplacementTarget(const std::string& path) {
  struct stat info;
  // Only a symbolic link is resolved; anything else, including a path lstat cannot see, comes back
  // unchanged.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  // A link to nothing is replaced itself, as there is no file to keep it for.
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace rowlink
