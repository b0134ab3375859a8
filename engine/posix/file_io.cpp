// The file layer on POSIX systems (Linux first): the promises of file_io.h
// kept with the system's own calls.
#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/errors.h"
#include "engine/file_faults.h"
#include "engine/unique_name.h"

namespace rowlink {
namespace {

// A descriptor always fits in the handle's integer.
int Fd(const FileHandle& file) { return static_cast<int>(file.Native()); }

std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

// Creates a new file in `folder` under a name that starts with `prefix` and
// that no other file has, with the permission bits `mode` less the umask.
FileHandle CreateNamedFile(const std::string& folder, std::string_view prefix, mode_t mode,
                           std::string& path) {
  for (int attempt = 0;; ++attempt) {
    std::string name = InFolder(folder, prefix) + UniqueSuffix();
    CheckFault(FileOperation::Open, name);
    int fd;
    do {
      fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      path = std::move(name);
      return FileHandle(fd);
    }
    if (errno != EEXIST || attempt >= 100) throw FileError(name, errno);
  }
}

// An unnamed file in `folder`, where its file system offers one: a handle
// that is not open means it does not.
FileHandle CreateUnnamedIn(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
  CheckFault(FileOperation::Open, folder);
  int fd;
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) return FileHandle(fd);
  // The kernel or this file system has no unnamed files.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw FileError(folder, errno);
#else
  (void)folder;
  (void)mode;
#endif
  return FileHandle();
}

}  // namespace

void FileHandle::Close() noexcept {
  if (native_ != -1) ::close(static_cast<int>(native_));
}

bool FileExists(const std::string& path) {
  struct stat info;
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
  if (FileHandle unnamed = CreateUnnamedIn(folder, 0600); unnamed.IsOpen()) return unnamed;
  // Otherwise a new file that loses its name at once; the open handle
  // keeps the content.
  std::string path;
  FileHandle handle = CreateNamedFile(folder, ".rowlink-work-", 0600, path);
  const int error = InjectedFault(FileOperation::Remove);
  if (error != 0 || ::unlink(path.c_str()) != 0) {
    const int reported = error != 0 ? error : errno;
    RemoveFileQuietly(path);  // once more, on the way out
    throw FileError(path, reported);
  }
  return handle;
}

PendingFile CreatePendingFile(const std::string& folder) {
  PendingFile file;
  file.Folder = folder;
  // 0666 less the umask, as the kernel applies it: a network file is
  // readable by whoever the user's own files are readable by.
  file.Handle = CreateUnnamedIn(folder, 0666);
  if (file.Handle.IsOpen()) {
    file.Path = InFolder(folder, kPendingFilePrefix.substr(0, kPendingFilePrefix.size() - 1));
    return file;
  }
  file.Handle = CreateNamedFile(folder, kPendingFilePrefix, 0666, file.Path);
  file.Named = true;
  return file;
}

void KeepPendingFile(PendingFile& file) {
  if (file.Named) return;
  const std::string descriptor = "/proc/self/fd/" + std::to_string(Fd(file.Handle));
  for (int attempt = 0;; ++attempt) {
    std::string name = InFolder(file.Folder, kPendingFilePrefix) + UniqueSuffix();
    CheckFault(FileOperation::Keep, name);
    // Naming a file through its descriptor alone takes a privilege that
    // most users lack; its entry in /proc takes none.
    int result = ::linkat(Fd(file.Handle), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (result != 0 && errno != EEXIST) {
      result = ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (result == 0) {
      file.Path = std::move(name);
      file.Named = true;
      return;
    }
    if (errno != EEXIST || attempt >= 100) throw FileError(name, errno);
  }
}

void ReplaceWithPendingFile(PendingFile& file, const std::string& target) {
  CheckFault(FileOperation::Rename, target);
  if (::rename(file.Path.c_str(), target.c_str()) != 0) throw FileError(target, errno);
  file.Path = target;
}

void SyncReplacement(const PendingFile&, const std::string& target) {
  // The rename is an entry in the folder: until the folder reaches the
  // disk, a power cut can undo it although the run reported success.
  const std::string folder = FolderOf(target);
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // A folder the user may write but not read cannot be opened to be flushed.
  if (fd < 0) return;
  const FileHandle closer(fd);
  CheckFault(FileOperation::SyncFolder, folder);
  // EINVAL: this file system does not flush folders (its renames are as
  // durable as it makes them).
  if (::fsync(fd) != 0 && errno != EINVAL) throw FileError(target, errno);
}

FileHandle OpenForWriting(const std::string& path) {
  CheckFault(FileOperation::Open, path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(path, errno);
  return FileHandle(fd);
}

void CheckWritable(const std::string& path) {
  // Opening without O_TRUNC changes nothing, and applies exactly the rules
  // (modes, ACLs, read-only mounts, immutable files) that writing would.
  CheckFault(FileOperation::Open, path);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(path, errno);
  ::close(fd);
}

size_t ReadSome(const FileHandle& file, const std::string& path, char* buffer, size_t size) {
  CheckFault(FileOperation::Read, path);
  for (;;) {
    const ssize_t got = ::read(Fd(file), buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw FileError(path, errno);
  }
}

void WriteAll(const FileHandle& file, const std::string& path, const char* data, size_t size) {
  CheckFault(FileOperation::Write, path);
  while (size > 0) {
    const ssize_t put = ::write(Fd(file), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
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
    const ssize_t copied = ::copy_file_range(Fd(from), nullptr, Fd(to), nullptr,
                                             size_t{1} << 30, 0);
    if (copied == 0) return;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    // Older kernels and some file systems cannot copy between these two
    // files; the bytes then go through this process.
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
    throw FileError(to_path, errno);
  }
  CopyBlocks(from, from_path, to, to_path);
}

void Rewind(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Read, path);
  if (::lseek(Fd(file), 0, SEEK_SET) < 0) throw FileError(path, errno);
}

void SyncFile(const FileHandle& file, const std::string& path) {
  CheckFault(FileOperation::Sync, path);
  if (::fsync(Fd(file)) != 0) throw FileError(path, errno);
}

void SetPermissions(const FileHandle& file, const std::string& path, unsigned mode) {
  CheckFault(FileOperation::Write, path);
  if (::fchmod(Fd(file), static_cast<mode_t>(mode)) != 0) throw FileError(path, errno);
}

void RemoveFileQuietly(const std::string& path) noexcept {
  if (!path.empty()) ::unlink(path.c_str());
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

OutputTarget ResolveOutputTarget(const std::string& path) {
  OutputTarget target;
  target.Path = path;
  // Follow the links by hand, so that a link to a file not yet made leads to
  // where the file is to be made. The limit is the system's own.
  for (int depth = 0;; ++depth) {
    struct stat info;
    if (::lstat(target.Path.c_str(), &info) != 0) {
      if (errno != ENOENT) throw FileError(target.Path, errno);
      target.Kind = TargetKind::Missing;
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      if (depth >= 40) throw FileError(path, ELOOP);
      std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
      const ssize_t length = ::readlink(target.Path.c_str(), link.data(), link.size());
      if (length < 0) throw FileError(target.Path, errno);
      link.resize(static_cast<size_t>(length));
      target.Path = link.starts_with('/') ? link : FolderOf(target.Path) + "/" + link;
      continue;
    }
    if (S_ISDIR(info.st_mode)) throw FileError(target.Path, EISDIR);
    if (S_ISREG(info.st_mode)) {
      CheckWritable(target.Path);
      target.Kind = TargetKind::Regular;
      target.Mode = info.st_mode & 07777;
    } else {
      target.Kind = TargetKind::Special;
    }
    return target;
  }
}

}  // namespace rowlink
