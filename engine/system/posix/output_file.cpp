// The network file on POSIX systems (Linux first). The output is opened
// through its path, so that the kernel follows its links and applies its
// own checks (permissions, read-only mounts, fs.protected_symlinks in
// sticky folders); the file to replace is then found from what the kernel
// opened, never from the text of a link. Every name the program makes is
// made relative to the folder's descriptor, so it stays short however long
// the folder's path is.
#include "engine/output/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/system/posix/descriptors.h"
#include "engine/system/unique_name.h"

namespace rowlink {

using posix::Fd;

namespace {

// How the network reaches its target.
enum class Way {
  Replace,      // written beside the target and moved over it (or to where nothing is yet)
  InPlace,      // written and flushed elsewhere, then copied over the old file
  Into,         // a device, a pipe or a descriptor: written into directly
};

std::string BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int OpenRetrying(int folder, const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(folder, path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The descriptor that an output path names, when it names one of this
// process's own: /dev/stdout, /dev/stderr, /dev/stdin, /dev/fd/N and
// /proc/self/fd/N (also /proc/thread-self/ and /proc/<this process>/).
std::optional<int> DescriptorOfPath(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  std::string_view number;
  const std::string own_process = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(own_process)}) {
    if (path.starts_with(folder)) number = path.substr(folder.size());
  }
  if (number.empty() || number.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// The path under which the kernel opened `fd`, when it fits and the system
// tells it; a link's target is never cut short.
std::optional<std::string> OpenedPath(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(PATH_MAX + 1, '\0');
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') {
    return std::nullopt;
  }
  path.resize(static_cast<size_t>(length));
  return path;
}

// The mount that `fd` lies on, or 0 when the system does not tell.
uint64_t MountOf(int fd) {
#ifdef STATX_MNT_ID
  struct statx info;
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) == 0 &&
      (info.stx_mask & STATX_MNT_ID) != 0 && info.stx_mnt_id != 0) {
    // (qemu-user, which runs the 32-bit build where the kernel runs no
    // 32-bit code, says it filled the field and leaves it 0.)
    return info.stx_mnt_id;
  }
#endif
  std::ifstream fdinfo("/proc/self/fdinfo/" + std::to_string(fd));
  std::string line;
  while (std::getline(fdinfo, line)) {
    if (line.starts_with("mnt_id:")) return std::stoull(line.substr(7));
  }
  return 0;
}

// The process's umask, read without changing it (changing it would race
// with any other thread that creates a file meanwhile).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;  // the usual one, where the system does not say
}

bool InGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == group) return true;
  }
  return false;
}

// A refusal of the system that leaves the old file as it is, as opposed to
// a failure of the file system.
bool IsRefusal(int error) {
  return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP ||
         error == EINVAL || error == ENOSPC || error == E2BIG || error == ERANGE;
}

// The names of the extended attributes of `fd` (ACLs among them), or
// nothing when there are none or the file system has none.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP || errno == EOPNOTSUPP) return std::vector<std::string>{};
      return std::nullopt;
    }
    list.resize(static_cast<size_t>(size));
    const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // it grew meanwhile: again
  }
  std::vector<std::string> names;
  for (size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::optional<std::string> AttributeValue(int fd, const std::string& name) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

// File capabilities give a program rights, as setuid does; a network file
// never takes them from the file it replaces.
bool CarriesRights(const std::string& name) { return name == "security.capability"; }

constexpr const char* kAccessAcl = "system.posix_acl_access";

// Gives `to` the extended attributes of `from`: false when the system
// refuses one.
bool CopyAttributes(int from, int to) {
  const std::optional<std::vector<std::string>> names = AttributeNames(from);
  if (!names) return false;
  bool has_acl = false;
  for (const std::string& name : *names) {
    if (CarriesRights(name)) continue;
    has_acl = has_acl || name == kAccessAcl;
    const std::optional<std::string> value = AttributeValue(from, name);
    if (!value) return false;
    // Some the new file has already (a security label given by the
    // system, say): those need no right to set.
    if (AttributeValue(to, name) == value) continue;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  // A new file takes the folder's default ACL; the old file had none.
  if (!has_acl && ::fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP &&
      errno != EOPNOTSUPP) {
    return false;
  }
  return true;
}

}  // namespace

struct OutputTarget::State {
  std::string path;  // as the user gave it, for messages
  Way way = Way::Replace;
  // Replace and InPlace: the old file as the kernel opened it for writing
  // (not open when there is none yet); Into: the output itself (not open
  // for a pipe without a reader yet, which is opened when the writing
  // begins, as opening it waits for one).
  FileHandle old_file;
  // Replace: the folder of the entry that names the target, and that name.
  FileHandle folder;
  std::string folder_path;
  std::string name;
  std::string work_folder;
  // Into: the descriptor leads to an ordinary file, which is flushed and
  // cut behind the network, unless it is written at its end.
  bool descriptor_file = false;
  bool appends = false;

  // The new network while it is written: Replace writes it into the folder,
  // InPlace into the work folder.
  FileHandle pending;
  // For messages: the output's own path. The names the program makes are
  // never shown, as the user did not give them and cannot act on them.
  std::string pending_path;
  std::string pending_name;  // Replace: once named, its name in the folder
  std::string pending_file;  // and its path, for removing it on a signal
  bool pending_named = false;
  bool pending_active = false;  // made and not yet in the target's place
  bool prepared = false;        // flushed and ready to take the target's place
  std::optional<RemovedOnInterrupt> interrupt_guard;
  bool replaced = false;
  // How far the pending network (or a descriptor's file) has been handed to
  // the system to write out ahead of the flush.
  uint64_t written_out = 0;
};

namespace {

using State = OutputTarget::State;

// An output that names one of the process's descriptors is written into
// that descriptor, whatever it leads to.
void OpenDescriptor(State& s, int number) {
  s.way = Way::Into;
  s.work_folder = TemporaryFolder();
  CheckFault(FileOperation::Open, s.path);
  const int flags = ::fcntl(number, F_GETFL);
  // A descriptor that is not open is a file that is not there.
  if (flags < 0) throw FileError(s.path, ENOENT);
  if ((flags & O_ACCMODE) == O_RDONLY) throw FileError(s.path, EACCES);
  const int copy = ::fcntl(number, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) throw FileError(s.path, errno);
  s.old_file = FileHandle(copy);
  struct stat info;
  if (::fstat(copy, &info) != 0) throw FileError(s.path, errno);
  s.descriptor_file = S_ISREG(info.st_mode);
  s.appends = (flags & O_APPEND) != 0;
}

// Settles how an existing ordinary file, opened as `s.old_file`, gets the
// new network: by a move where the move keeps all the file has, else in
// place.
void ChooseWay(State& s) {
  const int file = Fd(s.old_file);
  struct stat old_info;
  if (::fstat(file, &old_info) != 0) throw FileError(s.path, errno);
  s.way = Way::InPlace;
  s.work_folder = TemporaryFolder();

  // Find the folder entry that names the file: the path's own last part,
  // unless that is a link, which the kernel followed to where it opened
  // the file.
  struct stat entry;
  const bool through_link = ::lstat(s.path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  std::string located = s.path;
  if (through_link) {
    const std::optional<std::string> opened = OpenedPath(file);
    if (!opened) return;
    located = *opened;
  }
  s.folder_path = FolderOf(located);
  s.name = BaseName(located);
  const int folder =
      OpenRetrying(AT_FDCWD, s.folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  s.folder = FileHandle(folder);
  // The name must still lead to the very file opened; a file that lost its
  // name, or a name that now leads elsewhere, is written in place.
  if (s.name.empty() || ::fstatat(folder, s.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
      entry.st_dev != old_info.st_dev || entry.st_ino != old_info.st_ino) {
    return;
  }
  struct stat folder_info;
  if (::fstat(folder, &folder_info) != 0) return;
  const bool may_write_folder = ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
  if (may_write_folder) s.work_folder = s.folder_path;

  const uid_t user = ::geteuid();
  const bool root = user == 0;
  // The group a new file in this folder gets, before it is changed.
  const gid_t new_group = (folder_info.st_mode & S_ISGID) != 0 ? folder_info.st_gid : ::getegid();
  // Another name of the file would keep the old content after a move.
  if (old_info.st_nlink > 1) return;
  // A file mounted over another cannot be moved over.
  if (MountOf(file) != MountOf(folder)) return;
  // Only root can give a file to another owner, and others only the groups
  // they belong to.
  if (!root && old_info.st_uid != user) return;
  if (!root && old_info.st_gid != new_group && !InGroup(old_info.st_gid)) return;
  if (!may_write_folder) return;
  // In a sticky folder (/tmp), only the owner of the file or of the folder
  // may replace a file.
  if ((folder_info.st_mode & S_ISVTX) != 0 && !root && user != old_info.st_uid &&
      user != folder_info.st_uid) {
    return;
  }
  s.way = Way::Replace;
}

// The path at which opening `path`, a link that leads to nothing, would
// create the file: the last link's target, read relative to that link's
// folder. The kernel has followed the links already (opening found nothing
// behind them), so its checks on links were applied.
std::string WhereLinkLeads(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::string target(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
    if (length < 0) throw FileError(path, errno);
    if (length == 0 || static_cast<size_t>(length) >= target.size()) {
      throw FileError(path, ENAMETOOLONG);
    }
    target.resize(static_cast<size_t>(length));
    at = target.front() == '/' ? target : posix::InFolder(FolderOf(at), target);
    struct stat entry;
    if (::lstat(at.c_str(), &entry) != 0) {
      if (errno == ENOENT) return at;
      throw FileError(path, errno);
    }
    // Something has been made there meanwhile, which this run did not open.
    if (!S_ISLNK(entry.st_mode)) throw FileError(path, EEXIST);
  }
  throw FileError(path, ELOOP);
}

// Where nothing is at the path yet: the new network is moved there. Behind
// a link to nothing, "there" is where the link leads, so that the file the
// link names appears whole, as any other new network does.
void ChooseWayForNewFile(State& s) {
  struct stat entry;
  const bool link = ::lstat(s.path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  const std::string located = link ? WhereLinkLeads(s.path) : s.path;
  s.way = Way::Replace;
  s.folder_path = FolderOf(located);
  s.name = BaseName(located);
  CheckFault(FileOperation::Open, s.folder_path);
  const int folder =
      OpenRetrying(AT_FDCWD, s.folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw FileError(s.path, errno);
  s.folder = FileHandle(folder);
  // A link to "folder/" would make a folder, not a file.
  if (s.name.empty() || s.name == "." || s.name == "..") throw FileError(s.path, link ? EISDIR : ENOENT);
  // A new file needs a folder that the user may write.
  if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) throw FileError(s.path, errno);
  s.work_folder = s.folder_path;
}

// How old an unlocked pending file must be before a run takes it for one
// that a killed run left: far longer than the instant between a file's
// creation and its lock.
constexpr time_t kLeftPendingAge = 60;

// Removes the named pending files in `folder` that killed runs of this
// user left behind, on file systems without unnamed files. A live run holds
// a lock on its pending file from its creation (TakePendingLock); a file
// whose lock this run gets, that is of this user, has no other name and has
// not changed for a minute, is no live run's.
void RemoveLeftPendingFiles(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* const entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kPendingFilePrefix)) continue;
    const int fd = ::openat(folder, entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    const FileHandle file(fd);
    struct stat info, named;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        info.st_nlink != 1 || now - info.st_mtime < kLeftPendingAge ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Still the file that was looked at, under that name.
    if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// Marks the pending file as a live run's until its handle closes.
void TakePendingLock(const FileHandle& pending) {
  // Where the file system takes no locks, a left file stays for the user.
  (void)::flock(Fd(pending), LOCK_EX | LOCK_NB);
}

// Creates the file that the new network is written into before it takes
// the target's place.
void CreatePending(State& s) {
  if (s.way != Way::Replace) {
    // Written over the target at the end: until then a work file, which has
    // no name.
    s.pending = CreateUnnamedFile(s.work_folder);
    // An error in writing it is an error in writing the network.
    s.pending_path = s.path;
    s.pending_active = true;
    return;
  }
  const int folder = Fd(s.folder);
  // Unnamed, nobody else can open it; a new network gets what the system
  // makes of 0666 (the umask, or the folder's default ACL), a replacing one
  // the old file's bits at the end.
  const bool existed = s.old_file.IsOpen();
  s.pending = posix::CreateUnnamedIn(folder, s.folder_path, existed ? 0600 : 0666);
  if (s.pending.IsOpen()) {
    s.pending_path = s.path;
  } else {
    // A file system without unnamed files: a name from the start, readable
    // by the user alone until it is complete. What killed runs left here
    // before goes first.
    RemoveLeftPendingFiles(folder);
    s.pending = posix::CreateNamedFile(folder, s.path, kPendingFilePrefix, 0600, s.pending_name);
    TakePendingLock(s.pending);
    s.pending_path = s.path;
    s.pending_file = posix::InFolder(s.folder_path, s.pending_name);
    s.pending_named = true;
    // A signal must remove it too.
    s.interrupt_guard.emplace(s.pending_file);
  }
  s.pending_active = true;
}

// Gives the finished new file what the old one has: owner and group, the
// extended attributes (ACLs among them) and the permission bits without
// setuid, setgid and sticky. False when the system refuses one of them,
// which leaves the old file to be written in place.
bool CarryOver(State& s) {
  CheckFault(FileOperation::Write, s.pending_path);
  const int from = Fd(s.old_file);
  const int to = Fd(s.pending);
  struct stat old_info, new_info;
  if (::fstat(from, &old_info) != 0) throw FileError(s.path, errno);
  if (::fstat(to, &new_info) != 0) throw FileError(s.pending_path, errno);
  if (old_info.st_uid != new_info.st_uid || old_info.st_gid != new_info.st_gid) {
    if (::fchown(to, old_info.st_uid == new_info.st_uid ? static_cast<uid_t>(-1) : old_info.st_uid,
                 old_info.st_gid == new_info.st_gid ? static_cast<gid_t>(-1) : old_info.st_gid) !=
        0) {
      if (IsRefusal(errno)) return false;
      throw FileError(s.pending_path, errno);
    }
  }
  if (!CopyAttributes(from, to)) return false;
  if (::fchmod(to, old_info.st_mode & 0777) != 0) throw FileError(s.pending_path, errno);
  return true;
}

// Names the finished unnamed file in the folder, so that it can be moved.
void NamePending(State& s) {
  const int folder = Fd(s.folder);
  const std::string descriptor = "/proc/self/fd/" + std::to_string(Fd(s.pending));
  for (int attempt = 0;; ++attempt) {
    std::string name = std::string(kPendingFilePrefix) + UniqueSuffix();
    CheckFault(FileOperation::Keep, s.path);
    // Naming a file through its descriptor alone takes a privilege that
    // most users lack; its entry in /proc takes none.
    int result = ::linkat(Fd(s.pending), "", folder, name.c_str(), AT_EMPTY_PATH);
    if (result != 0 && errno != EEXIST) {
      result = ::linkat(AT_FDCWD, descriptor.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (result == 0) {
      s.pending_file = posix::InFolder(s.folder_path, name);
      s.pending_name = std::move(name);
      s.pending_named = true;
      return;
    }
    if (errno != EEXIST || attempt >= 100) throw FileError(s.path, errno);
  }
}

// Flushes the folder entry of a finished move. A folder that the user may
// write but not read cannot be opened to be flushed: its whole file system
// is, which flushes the entry with everything else.
void SyncFolder(State& s) {
  CheckFault(FileOperation::SyncFolder, s.folder_path);
  const int folder =
      OpenRetrying(AT_FDCWD, s.folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    const FileHandle closer(folder);
    // EINVAL: this file system does not flush folders (its renames are as
    // durable as it makes them).
    if (::fsync(folder) != 0 && errno != EINVAL) throw FileError(s.path, errno);
    return;
  }
  if (::syncfs(Fd(s.pending)) != 0) throw FileError(s.path, errno);
}

// Starts writing to storage what `file` holds from `from` to its position,
// without waiting for it, and moves `from` there. Nothing here fails: the
// flush that follows writes whatever this did not, and reports what fails.
void StartWriteOut(const FileHandle& file, uint64_t& from) {
  const off_t end = ::lseek(Fd(file), 0, SEEK_CUR);
  if (end < 0 || static_cast<uint64_t>(end) <= from) return;
  if (InjectedFault(FileOperation::WriteOut) == 0) {
    ::sync_file_range(Fd(file), static_cast<off64_t>(from), static_cast<off64_t>(end - from),
                      SYNC_FILE_RANGE_WRITE);
  }
  from = static_cast<uint64_t>(end);
}

// Copies `from` from its position to its end into `to`, as CopyFileContent
// does, a step at a time, each written out behind the copy.
void CopyWritingOut(const FileHandle& from, const std::string& from_path, const FileHandle& to,
                    const std::string& to_path, uint64_t& written_out) {
  CheckFault(FileOperation::Write, to_path);
  for (;;) {
    const ssize_t copied =
        ::copy_file_range(Fd(from), nullptr, Fd(to), nullptr, OutputFile::kWriteOutStep, 0);
    if (copied == 0) return;
    if (copied > 0) {
      StartWriteOut(to, written_out);
    } else if (errno != EINTR) {
      break;
    }
  }
  // The kernel cannot copy between these files, or the copy fails: the file
  // layer copies the rest another way, or reports the error.
  CopyFileContent(from, from_path, to, to_path);
  StartWriteOut(to, written_out);
}

// Old files replaced by a move that are still being closed.
std::atomic<int> g_replaced_closing{0};

// Closes the old file that a move has replaced on a thread of its own, as
// the system frees its blocks when it closes, which takes a while for a
// large file. Where no thread can be started, it is closed here.
void CloseLater(FileHandle file) {
  // A process forked meanwhile has none of the threads that close them, and
  // must not wait for them.
  static const bool reset_in_child = ::pthread_atfork(nullptr, nullptr, [] {
    g_replaced_closing.store(0);
  }) == 0;
  (void)reset_in_child;
  g_replaced_closing.fetch_add(1);
  try {
    std::thread([file = std::move(file)]() mutable {
      file = FileHandle();
      if (g_replaced_closing.fetch_sub(1) == 1) g_replaced_closing.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // The thread's function went, and closed the file with it.
    g_replaced_closing.fetch_sub(1);
  }
}

// Makes the file system hold the room for `size` bytes of the old file
// `s.old_file` before anything of it is written over, so that a full disk
// refuses the run while the old network is still whole ("Disk full"),
// rather than in the middle of the copy. The room beyond the file's end
// stays invisible (its size and content are as they were) until the copy
// fills it.
void ReserveRoom(const State& s, uint64_t size) {
  CheckFault(FileOperation::Reserve, s.path);
  if (size == 0) return;
  const int fd = Fd(s.old_file);
  int result;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != ENOTSUP) throw FileError(s.path, errno);
  // A file system that reserves nothing (some FUSE and network ones): what
  // it has free must at least cover what the file needs beyond the blocks
  // it has. Another program may take that room meanwhile; nothing better
  // can be known here.
  struct stat info;
  struct statvfs space;
  if (::fstat(fd, &info) != 0 || ::fstatvfs(fd, &space) != 0) return;
  const uint64_t held = static_cast<uint64_t>(info.st_blocks) * 512;
  const uint64_t free = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
  if (size > held && size - held > free) throw FileError(s.path, ENOSPC);
}

// The whole network is on the disk, and room for it in the old file,
// before the old file is touched.
void PrepareInPlace(const State& s) {
  SyncFile(s.pending, s.pending_path);
  ReserveRoom(s, FileSize(s.pending, s.pending_path));
}

// Copies the finished, flushed network over `file` from its start, cuts
// what is left behind it, and flushes it.
void CopyOver(State& s, const FileHandle& file) {
  Rewind(s.pending, s.pending_path);
  Rewind(file, s.path);
  uint64_t written_out = 0;
  CopyWritingOut(s.pending, s.pending_path, file, s.path, written_out);
  CheckFault(FileOperation::Write, s.path);
  const off_t end = ::lseek(Fd(file), 0, SEEK_CUR);
  if (end < 0 || ::ftruncate(Fd(file), end) != 0) throw FileError(s.path, errno);
  SyncFile(file, s.path);
}

}  // namespace

OutputTarget::OutputTarget(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputTarget::OutputTarget(OutputTarget&&) noexcept = default;
OutputTarget& OutputTarget::operator=(OutputTarget&&) noexcept = default;
OutputTarget::~OutputTarget() = default;

OutputTarget OutputTarget::Open(const std::string& path) {
  auto state = std::make_unique<State>();
  State& s = *state;
  s.path = path;
  if (const std::optional<int> descriptor = DescriptorOfPath(path)) {
    OpenDescriptor(s, *descriptor);
    return OutputTarget(std::move(state));
  }
  // Opening without O_TRUNC changes nothing, and applies exactly the rules
  // (modes, ACLs, read-only mounts, immutable files, protected links) that
  // writing would. O_NONBLOCK: a pipe without a reader does not wait here.
  CheckFault(FileOperation::Open, path);
  const int fd = OpenRetrying(AT_FDCWD, path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    s.old_file = FileHandle(fd);
    struct stat info;
    if (::fstat(fd, &info) != 0) throw FileError(path, errno);
    if (S_ISREG(info.st_mode)) {
      ChooseWay(s);
    } else {
      // A device or a pipe with a reader: written into, as it blocks.
      s.way = Way::Into;
      s.work_folder = TemporaryFolder();
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw FileError(path, errno);
    }
    return OutputTarget(std::move(state));
  }
  const int error = errno;
  struct stat info;
  if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    // A pipe that nobody reads yet: opened when the writing begins.
    s.way = Way::Into;
    s.work_folder = TemporaryFolder();
    return OutputTarget(std::move(state));
  }
  if (error != ENOENT) throw FileError(path, error);
  ChooseWayForNewFile(s);
  return OutputTarget(std::move(state));
}

bool NamesClosedDescriptor(const std::string& path) {
  const std::optional<int> descriptor = DescriptorOfPath(path);
  return descriptor && ::fcntl(*descriptor, F_GETFL) < 0 && errno == EBADF;
}

const std::string& OutputTarget::WorkFolder() const { return state_->work_folder; }

bool OutputTarget::WritesInPlace() const { return state_->way == Way::InPlace; }

bool OutputTarget::WritesInto() const { return state_->way == Way::Into; }

bool OutputTarget::SameDestination(const OutputTarget& other) const {
  const State& a = *state_;
  const State& b = *other.state_;
  struct stat first, second;
  if (a.old_file.IsOpen() || b.old_file.IsOpen()) {
    return a.old_file.IsOpen() && b.old_file.IsOpen() && ::fstat(Fd(a.old_file), &first) == 0 &&
           ::fstat(Fd(b.old_file), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
  }
  // Nothing at either yet: one name in one folder.
  return a.folder.IsOpen() && b.folder.IsOpen() && a.name == b.name &&
         ::fstat(Fd(a.folder), &first) == 0 && ::fstat(Fd(b.folder), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

OutputFile::OutputFile(OutputTarget target) : state_(std::move(target.state_)) {
  State& s = *state_;
  if (s.way == Way::Into) {
    s.pending_path = s.path;
    if (!s.old_file.IsOpen()) {
      CheckFault(FileOperation::Open, s.path);
      const int fd = OpenRetrying(AT_FDCWD, s.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) throw FileError(s.path, errno);
      s.old_file = FileHandle(fd);
    }
    return;
  }
  CreatePending(s);
}

OutputFile::~OutputFile() {
  State& s = *state_;
  if (!s.pending_active) return;
  s.pending = FileHandle();
  // A file without a name went with its handle.
  if (s.pending_named) ::unlinkat(Fd(s.folder), s.pending_name.c_str(), 0);
}

const FileHandle& OutputFile::Handle() const {
  return state_->way == Way::Into ? state_->old_file : state_->pending;
}
const std::string& OutputFile::Path() const { return state_->pending_path; }
bool OutputFile::HasReplacedTarget() const { return state_->replaced; }

void OutputFile::WriteOut() const {
  State& s = *state_;
  // A device or a pipe takes what it is given as it comes.
  if (s.way == Way::Into && !s.descriptor_file) return;
  StartWriteOut(Handle(), s.written_out);
}

void OutputFile::CopyIn(const FileHandle& from, const std::string& from_path) const {
  State& s = *state_;
  if (s.way == Way::Into && !s.descriptor_file) {
    CopyFileContent(from, from_path, Handle(), Path());
    return;
  }
  CopyWritingOut(from, from_path, Handle(), Path(), s.written_out);
}

void WaitForReplacedFilesClosed() {
  for (int closing; (closing = g_replaced_closing.load()) != 0;) {
    g_replaced_closing.wait(closing);
  }
}

void OutputFile::Prepare() {
  State& s = *state_;
  if (s.prepared) return;
  switch (s.way) {
    case Way::Into:
      break;
    case Way::Replace:
      if (s.old_file.IsOpen()) {
        if (!CarryOver(s)) {
          // The system refuses to give the new file what the old one has:
          // the old file takes the new content in place, from the network
          // where it is, beside the old file.
          s.way = Way::InPlace;
          PrepareInPlace(s);
          break;
        }
      } else if (s.pending_named) {
        // What the system would have made of 0666 for a new file.
        CheckFault(FileOperation::Write, s.pending_path);
        if (::fchmod(Fd(s.pending), 0666 & ~CurrentUmask()) != 0)
          throw FileError(s.pending_path, errno);
      }
      // Flushed before it is named and moved: otherwise a crash right after
      // the move could leave an empty file where the user's old network was.
      SyncFile(s.pending, s.pending_path);
      if (!s.pending_named) {
        // From here to the move, the one stretch in which a killed run
        // leaves a file behind; a signal still removes it.
        NamePending(s);
        s.interrupt_guard.emplace(s.pending_file);
      }
      break;
    case Way::InPlace:
      PrepareInPlace(s);
      break;
  }
  s.prepared = true;
}

void OutputFile::Move() {
  State& s = *state_;
  Prepare();
  switch (s.way) {
    case Way::Into:
      if (s.descriptor_file) {
        // The file behind the descriptor holds the network from where it
        // was handed over, and nothing of what it held before behind it.
        if (!s.appends) {
          CheckFault(FileOperation::Write, s.path);
          const off_t end = ::lseek(Fd(s.old_file), 0, SEEK_CUR);
          if (end < 0 || ::ftruncate(Fd(s.old_file), end) != 0) throw FileError(s.path, errno);
        }
        SyncFile(s.old_file, s.path);
      }
      return;
    case Way::Replace:
      CheckFault(FileOperation::Rename, s.path);
      if (::renameat(Fd(s.folder), s.pending_name.c_str(), Fd(s.folder), s.name.c_str()) != 0) {
        throw FileError(s.path, errno);
      }
      s.pending_active = false;
      s.replaced = true;
      s.interrupt_guard.reset();
      return;
    case Way::InPlace:
      CopyOver(s, s.old_file);
      s.replaced = true;
      s.pending_active = false;
      s.pending = FileHandle();
      // A network first written beside the old file under a name of its
      // own (a file system without unnamed files) has served its turn.
      if (s.pending_named) {
        ::unlinkat(Fd(s.folder), s.pending_name.c_str(), 0);
        s.interrupt_guard.reset();
      }
      return;
  }
}

void OutputFile::FlushMove() {
  State& s = *state_;
  if (s.way != Way::Replace || !s.replaced || !s.pending.IsOpen()) return;
  SyncFolder(s);
  s.pending = FileHandle();
  // The old file's blocks are freed once it closes, now that nothing can
  // need it any more.
  if (s.old_file.IsOpen()) CloseLater(std::move(s.old_file));
}

}  // namespace rowlink
