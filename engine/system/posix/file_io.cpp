// The file layer on POSIX systems (Linux first): the promises of file_io.h
// kept with the system's own calls.
#include "engine/system/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/system/posix/descriptors.h"
#include "engine/system/unique_name.h"

namespace rowlink {
namespace posix {

// Adds a slash only when the folder does not already end in one: ("tmp", "x") gives "tmp/x", ("/",
// "x") gives "/x", and an empty folder gives "x".
std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

FileHandle CreateNamedFile(int folder_fd, const std::string& reported, std::string_view prefix,
                           mode_t mode, std::string& name) {
  // Each attempt draws a new suffix and counts as one Open call. Only EEXIST is retried, for
  // attempts 0 to 100; after that, or on any other error, the errno is thrown against `reported`.
  for (int attempt = 0;; ++attempt) {
    std::string made = std::string(prefix) + UniqueSuffix();
    CheckFault(FileOperation::Open, reported);
    int fd;
    do {
      // O_EXCL makes the call fail on an existing name instead of opening it, so a returned handle
      // always belongs to a file made here.
      fd = ::openat(folder_fd, made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      name = std::move(made);
      return FileHandle(fd);
    }
    if (errno != EEXIST || attempt >= 100) throw FileError(reported, errno);
  }
}

FileHandle CreateUnnamedIn(int folder_fd, const std::string& where, mode_t mode) {
#ifdef O_TMPFILE
  // Under simulation it returns before the Open count, so a test that counts opens sees only the
  // named file that follows.
  if (NoUnnamedFilesSimulated()) return FileHandle();
  CheckFault(FileOperation::Open, where);
  // With AT_FDCWD the folder path itself is opened. Otherwise "." resolves against `folder_fd`,
  // which is that folder.
  const char* const folder = folder_fd == AT_FDCWD ? where.c_str() : ".";
  int fd;
  do {
    fd = ::openat(folder_fd, folder, O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) return FileHandle(fd);
  // The kernel or this file system has no unnamed files.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FileError(where, errno);
#else
  (void)folder_fd;
  (void)where;
  (void)mode;
#endif
  // A handle that is not open tells the caller to fall back to a named file. Without O_TMPFILE the
  // result is always this.
  return FileHandle();
}

}  // namespace posix

using posix::Fd;

void FileHandle::Close() noexcept {
  // Leaves native_ as it is. Its callers either end the object or overwrite native_ right after.
  if (native_ != -1) ::close(static_cast<int>(native_));
}

bool FileExists(const std::string& path) {
  struct stat info;
  // stat follows links, so a broken link or any stat failure gives false.
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t RegularFileSize(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // The same device and inode identify one file, however it is spelled or linked.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileHandle OpenForReading(const std::string& path) {
  CheckFault(FileOperation::Open, path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(path, errno);
  return FileHandle(fd);
}

FileHandle CreateUnnamedFile(const std::string& folder) {
  // Work files are the program's own: readable by their owner only.
  if (FileHandle unnamed = posix::CreateUnnamedIn(AT_FDCWD, folder, 0600); unnamed.IsOpen()) {
    return unnamed;
  }
  // Otherwise a new file that loses its name at once; the open handle
  // keeps the content.
  std::string path;
  // With AT_FDCWD the prefix is a full path, so `path` is one too and unlink can use it directly.
  // Errors name the folder.
  FileHandle handle =
      posix::CreateNamedFile(AT_FDCWD, folder, posix::InFolder(folder, ".rowlink-work-"), 0600, path);
  // The Remove fault is counted before the unlink. On a fault or a failure, the file is removed
  // once more and the handle closes as the exception leaves.
  const int error = InjectedFault(FileOperation::Remove);
  if (error != 0 || ::unlink(path.c_str()) != 0) {
    const int reported = error != 0 ? error : errno;
    RemoveFileQuietly(path);  // once more, on the way out
    throw FileError(folder, reported);
  }
  return handle;
}

size_t ReadSome(const FileHandle& file, const std::string& path, char* buffer, size_t size) {
  CheckFault(FileOperation::Read, path);
  for (;;) {
    // Only EINTR retries. The fault is counted once per call, not once per retry.
    const ssize_t got = ::read(Fd(file), buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw FileError(path, errno);
  }
}

void WriteAll(const FileHandle& file, const std::string& path, const char* data, size_t size) {
  CheckFault(FileOperation::Write, path);
  // Handles short writes. For 10 bytes of which write takes 6, data moves on by 6 and 4 remain.
  while (size > 0) {
    const ssize_t put = ::write(Fd(file), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A pipe or device that another program handed over non-blocking:
      // wait until it takes more.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait_for{Fd(file), POLLOUT, 0};
        // Waits with no time limit. If poll fails other than by EINTR, its errno is thrown.
        if (::poll(&wait_for, 1, -1) >= 0 || errno == EINTR) continue;
      }
      throw FileError(path, errno);
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
}

void CopyFileContent(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                     const std::string& to_path) {
  CheckFault(FileOperation::Write, to_path);
  for (;;) {
    // Null offsets use and advance both files' positions, up to 1 GiB per call. A result of 0
    // means `from` is at its end.
    const ssize_t copied = ::copy_file_range(Fd(from), nullptr, Fd(to), nullptr,
                                             size_t{1} << 30, 0);
    if (copied == 0) return;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    // Older kernels and some file systems cannot copy between these two
    // files, nor can the kernel copy into a file written at its end (EBADF
    // for O_APPEND); the bytes then go through this process.
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
        errno == EBADF) {
      break;
    }
    throw FileError(to_path, errno);
  }
  // Resumes from both files' current positions, so bytes the kernel already copied are not copied
  // again. Its reads and writes count Read and Write faults of their own.
  CopyBlocks(from, from_path, to, to_path);
}

uint64_t FileSize(const FileHandle& file, const std::string& path) {
  struct stat info;
  // The size has no fault point.
  if (::fstat(Fd(file), &info) != 0) throw FileError(path, errno);
  return static_cast<uint64_t>(info.st_size);
}

void Rewind(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Read, path);
  if (::lseek(Fd(file), 0, SEEK_SET) < 0) throw FileError(path, errno);
}

void MoveTo(const FileHandle& file, const std::string& path, uint64_t offset) {
  CheckFault(FileOperation::Read, path);
  const off_t to = static_cast<off_t>(offset);
  // An offset outside off_t's range fails with EOVERFLOW. With a 64-bit off_t, 2^63 casts to a
  // negative value.
  if (to < 0 || static_cast<uint64_t>(to) != offset) throw FileError(path, EOVERFLOW);
  if (::lseek(Fd(file), to, SEEK_SET) < 0) throw FileError(path, errno);
}

void SyncFile(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Sync, path);
  if (::fsync(Fd(file)) != 0) throw FileError(path, errno);
}

void RemoveFileQuietly(const std::string& path) noexcept {
  // An empty path is skipped, and an unlink failure is ignored.
  if (!path.empty()) ::unlink(path.c_str());
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  // "b" gives ".", "/b" gives "/", "a/b" gives "a", and "a/" gives "a".
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace rowlink
