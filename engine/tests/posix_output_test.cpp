// Where a network goes on POSIX systems, and what the file it replaces
// keeps: descriptors written into, links followed by the kernel alone, a
// replaced file's owner, group, attributes and other names, and the ways
// that write the old file in place when a move cannot keep it whole.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/output/output_file.h"
#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Names = std::vector<std::string>;

constexpr uid_t kNobody = 65534;
constexpr const char* kInput = "ann;bob\nbob;cid\n";
constexpr const char* kNetwork =
    "*Vertices 3\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"cid\"\r\n*Edges\r\n1 2\r\n2 3\r\n";

// Converts `input` into `output`; the error's message, or "written".
std::string Convert(const std::string& input, const std::string& output) {
  RecordingObserver observer;
  try {
    const RunOutcome outcome = RunConversion(SemicolonSettings(input, output), observer);
    return outcome == RunOutcome::Written ? "written" : "not written";
  } catch (const EInOutError& error) {
    return error.what();
  }
}

struct stat Stat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A folder of `owner` with `mode`, below a temporary one that everyone may
// pass through.
std::string Folder(const TempDir& dir, const std::string& name, uid_t owner, mode_t mode) {
  ::chmod(dir.Path().c_str(), 0755);
  const std::string folder = dir.File(name);
  std::filesystem::create_directory(folder);
  EXPECT_EQ(::chown(folder.c_str(), owner, owner), 0);
  EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
  return folder;
}

// An output that names a descriptor of the process is written into that
// descriptor, whatever it leads to, and nothing is made from the text of
// its link (which names a path cut short at 64 bytes, or "pipe:[N]", or a
// deleted file's old name).
TEST(DescriptorOutputTest, IsWrittenIntoWhateverItLeadsTo) {
  TempDir dir;
  // A path far longer than the 64 bytes that the link's size reports.
  const std::string folder = dir.File(std::string(80, 'd'));
  std::filesystem::create_directory(folder);
  const std::string input = folder + "/in.txt";
  WriteBytes(input, kInput);
  struct Case {
    const char* name;
    std::function<int()> open;  // the descriptor to write into
    const char* before;         // what the file held before the run
    const char* expected;       // "written", or the refusal
    std::string content;        // what the descriptor's file holds afterwards
  };
  const std::string out = input + ".net";
  const Case cases[] = {
      {"a file", [&] { return ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }, "",
       "written", kNetwork},
      {"a file written at its end", [&] { return ::open(out.c_str(), O_WRONLY | O_APPEND); },
       "first\n", "written", std::string("first\n") + kNetwork},
      {"a file opened without emptying it, at its start",
       [&] { return ::open(out.c_str(), O_RDWR); },
       "a much longer old content than the network "
       "has, which must not stay behind it ......................................",
       "written", kNetwork},
      {"a file opened for reading only", [&] { return ::open(out.c_str(), O_RDONLY); }, "old",
       "File access denied", "old"},
      // (refused with a message of its own: AClosedDescriptorIsSaidToBeClosed)
      {"a descriptor that is not open", [] { return 900; }, "old", "not written", "old"},
  };
  for (const Case& c : cases) {
    for (const char* form : {"/dev/fd/", "/proc/self/fd/"}) {
      SCOPED_TRACE(std::string(c.name) + " through " + form);
      WriteBytes(out, c.before);
      const int fd = c.open();
      ASSERT_GE(fd, 0);
      EXPECT_EQ(Convert(input, form + std::to_string(fd)), c.expected);
      if (fd != 900) ::close(fd);
      EXPECT_EQ(ReadBytes(out), c.content);
      EXPECT_EQ(ReadBytes(input), kInput);
      EXPECT_EQ(FileNames(folder), (Names{"in.txt", "in.txt.net"}));
    }
  }
}

TEST(DescriptorOutputTest, APipeAndADeletedFileAreWrittenInto) {
  TempDir dir;
  WriteBytes(dir.File("in.txt"), kInput);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_EQ(Convert(dir.File("in.txt"), "/dev/fd/" + std::to_string(ends[1])), "written");
  ::close(ends[1]);
  std::string through_pipe(1000, '\0');
  through_pipe.resize(
      static_cast<size_t>(std::max<ssize_t>(0, ::read(ends[0], through_pipe.data(), 1000))));
  ::close(ends[0]);
  EXPECT_EQ(through_pipe, kNetwork);

  const int gone = ::open(dir.File("gone.net").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(gone, 0);
  ::unlink(dir.File("gone.net").c_str());
  EXPECT_EQ(Convert(dir.File("in.txt"), "/proc/self/fd/" + std::to_string(gone)), "written");
  std::string kept(1000, '\0');
  kept.resize(static_cast<size_t>(std::max<ssize_t>(0, ::pread(gone, kept.data(), 1000, 0))));
  ::close(gone);
  EXPECT_EQ(kept, kNetwork);
  EXPECT_EQ(FileNames(dir.Path()), Names{"in.txt"});
}

// A descriptor that is not open (the program was started with its output
// closed) is said to be so, before anything is read.
TEST(DescriptorOutputTest, AClosedDescriptorIsSaidToBeClosed) {
  TempDir dir;
  WriteBytes(dir.File("in.txt"), kInput);
  for (const std::string output : {"/dev/fd/987", "/proc/self/fd/987"}) {
    SCOPED_TRACE(output);
    ASSERT_EQ(::fcntl(987, F_GETFD), -1);
    RecordingObserver observer;
    EXPECT_EQ(RunConversion(SemicolonSettings(dir.File("in.txt"), output), observer),
              RunOutcome::Refused);
    EXPECT_EQ(observer.EventsOf("message: "),
              Names{"message: Error: The output file " + output +
                    " is a descriptor that is not open!"});
  }
  EXPECT_EQ(FileNames(dir.Path()), Names{"in.txt"});
}

// The case that destroyed users' files: the program's standard output
// redirected to a file whose path is longer than 64 bytes.
TEST(DescriptorOutputTest, StandardOutputRedirectedToALongPath) {
  TempDir dir;
  const std::string folder = dir.File(std::string(70, 'x'));
  std::filesystem::create_directory(folder);
  const std::string input = folder + "/in.txt";
  WriteBytes(input, kInput);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open((input + ".net").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) != 1) ::_exit(2);
    ::_exit(Convert(input, "/dev/stdout") == "written" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadBytes(input), kInput);
  EXPECT_EQ(ReadBytes(input + ".net"), kNetwork);
  EXPECT_EQ(FileNames(folder), (Names{"in.txt", "in.txt.net"}));
}

// The descriptors of this process that lead to the file `info` describes,
// with what the system tells of that file through each.
std::vector<struct stat> OpenedAs(const struct stat& info) {
  std::vector<struct stat> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat opened {};
    if (::stat(entry.path().c_str(), &opened) == 0 && opened.st_dev == info.st_dev &&
        opened.st_ino == info.st_ino) {
      found.push_back(opened);
    }
  }
  return found;
}

// The file that a move replaces stays open across the move, so that the
// system frees its blocks after it rather than in it; once the folder is
// flushed it is closed, and nothing of it stays open.
TEST(ReplacedFileTest, StaysOpenAcrossTheMoveAndIsClosedAfterIt) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  for (const bool folder_flush_fails : {true, false}) {
    SCOPED_TRACE(folder_flush_fails ? "the folder's flush fails" : "the run succeeds");
    WriteBytes(target, std::string(1 << 20, 'o'));
    const struct stat old_file = Stat(target);
    {
      OutputFile out(OutputTarget::Open(target));
      WriteOutput(out, "new");
      if (folder_flush_fails) {
        InjectFileFault(FileOperation::SyncFolder, 1, EIO);
        EXPECT_THROW(out.Commit(), EInOutError);
        ClearFileFaults();
        // Moved over, its name gone, and its blocks still its own.
        EXPECT_TRUE(out.HasReplacedTarget());
        const std::vector<struct stat> open = OpenedAs(old_file);
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].st_nlink, 0u);
        EXPECT_EQ(open[0].st_blocks, old_file.st_blocks);
      } else {
        out.Commit();
      }
      EXPECT_EQ(ReadBytes(target), "new");
    }
    WaitForReplacedFilesClosed();
    EXPECT_TRUE(OpenedAs(old_file).empty());
    EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  }
}

// The ACL "user::rw-, user:nobody:r--, group::r--, mask::r--, other::---"
// as the kernel stores it.
std::string AccessAcl() {
  struct Entry {
    uint16_t tag, permissions;
    uint32_t id;
  };
  const uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, 0xffffffff},
                           {0x02, 4, kNobody},
                           {0x04, 4, 0xffffffff},
                           {0x10, 4, 0xffffffff},
                           {0x20, 0, 0xffffffff}};
  std::string value(reinterpret_cast<const char*>(&version), sizeof version);
  value.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return value;
}

std::string Attribute(const std::string& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? "none" : value.substr(0, static_cast<size_t>(size));
}

// A replaced file keeps what it had; what a move cannot keep makes the run
// write the old file in place, which keeps everything.
TEST(ReplacedFileTest, KeepsOwnerGroupAttributesAndOtherNames) {
  struct Case {
    const char* name;
    bool needs_root;
    std::function<void(const std::string& out)> prepare;
    std::function<void(const std::string& out, const struct stat& before)> check;
  };
  const Case cases[] = {
      {"permission bits, without setuid, setgid and sticky", false,
       [](const std::string& out) { ::chmod(out.c_str(), 07751); },
       [](const std::string& out, const struct stat&) {
         EXPECT_EQ(Stat(out).st_mode & 07777, 0751u);
       }},
      {"another owner and group", true,
       [](const std::string& out) {
         ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
         ::chmod(out.c_str(), 0640);
       },
       [](const std::string& out, const struct stat& before) {
         const struct stat after = Stat(out);
         EXPECT_EQ(after.st_uid, kNobody);
         EXPECT_EQ(after.st_gid, kNobody);
         EXPECT_EQ(after.st_mode & 07777, 0640u);
         EXPECT_NE(after.st_ino, before.st_ino);  // replaced by a move
       }},
      {"extended attributes and an ACL", false,
       [](const std::string& out) {
         ::chmod(out.c_str(), 0640);
         const std::string acl = AccessAcl();
         ASSERT_EQ(::setxattr(out.c_str(), "user.origin", "survey", 6, 0), 0)
             << std::strerror(errno);
         ASSERT_EQ(::setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
             << std::strerror(errno);
       },
       [](const std::string& out, const struct stat&) {
         EXPECT_EQ(Attribute(out, "user.origin"), "survey");
         EXPECT_EQ(Attribute(out, "system.posix_acl_access"), AccessAcl());
         EXPECT_EQ(Stat(out).st_mode & 0777, 0640u);  // the group bits are the ACL's mask
       }},
      {"another hard link: written in place", false,
       [](const std::string& out) { ::link(out.c_str(), (out + ".other").c_str()); },
       [](const std::string& out, const struct stat& before) {
         EXPECT_EQ(Stat(out).st_ino, before.st_ino);
         EXPECT_EQ(ReadBytes(out + ".other"), kNetwork);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && ::geteuid() != 0) continue;
    TempDir dir;
    WriteBytes(dir.File("in.txt"), kInput);
    const std::string out = dir.File("out.net");
    WriteBytes(out, "the old network, longer than the new one ......................");
    c.prepare(out);
    const struct stat before = Stat(out);
    EXPECT_EQ(Convert(dir.File("in.txt"), out), "written");
    EXPECT_EQ(ReadBytes(out), kNetwork);
    c.check(out, before);
    for (const std::string& name : FileNames(dir.Path())) {
      EXPECT_FALSE(name.starts_with(".rowlink")) << name;
    }
  }
}

// A user's run where the move over the old file is not the user's to make:
// the old file takes the network in place, and the folder holds nothing new.
TEST(ReplacedFileTest, WhatTheUserMayNotMoveOverIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of two users";
  struct Case {
    const char* name;
    uid_t folder_owner;
    mode_t folder_mode;
    uid_t file_owner;
    bool in_place;
  };
  const Case cases[] = {
      {"a writable file in a folder the user may not write", 0, 0755, 0, true},
      {"root's file in a sticky folder that everyone may write", 0, 01777, 0, true},
      {"root's file in the user's own folder: no owner to give", kNobody, 0755, 0, true},
      {"the user's file in a folder the user may write but not read", kNobody, 0333, kNobody,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File("in.txt"), kInput);
    ::chmod(dir.File("in.txt").c_str(), 0644);
    const std::string folder = Folder(dir, "out", 0, 0755);
    const std::string out = folder + "/out.net";
    WriteBytes(out, "old");
    ASSERT_EQ(::chown(out.c_str(), c.file_owner, c.file_owner), 0);
    ::chmod(out.c_str(), 0666);
    ASSERT_EQ(::chown(folder.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    const ino_t before = Stat(out).st_ino;
    const std::string input = dir.File("in.txt");
    EXPECT_EQ(RunAsNobody([&] { return Convert(input, out) == "written" ? 0 : 1; }), 0);
    EXPECT_EQ(ReadBytes(out), kNetwork);
    EXPECT_EQ(Stat(out).st_ino == before, c.in_place);
    EXPECT_EQ(Stat(out).st_uid, c.file_owner);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(FileNames(folder), Names{"out.net"});
  }
}

TEST(ReplacedFileTest, AFileMountedOverAnotherIsWrittenInPlace) {
  TempDir dir;
  WriteBytes(dir.File("in.txt"), kInput);
  WriteBytes(dir.File("elsewhere.net"), "old");
  WriteBytes(dir.File("out.net"), "hidden beneath");
  if (::mount(dir.File("elsewhere.net").c_str(), dir.File("out.net").c_str(), nullptr, MS_BIND,
              nullptr) != 0) {
    GTEST_SKIP() << "no bind mounts here: " << std::strerror(errno);
  }
  const std::string result = Convert(dir.File("in.txt"), dir.File("out.net"));
  ::umount(dir.File("out.net").c_str());
  EXPECT_EQ(result, "written");
  EXPECT_EQ(ReadBytes(dir.File("elsewhere.net")), kNetwork);
  EXPECT_EQ(ReadBytes(dir.File("out.net")), "hidden beneath");
  EXPECT_EQ(FileNames(dir.Path()), (Names{"elsewhere.net", "in.txt", "out.net"}));
}

// The names made beside the output are short, whatever its path's length.
TEST(ReplacedFileTest, AnOutputPathOfNearlyThePathLimit) {
  TempDir dir;
  WriteBytes(dir.File("in.txt"), kInput);
  std::string folder = dir.File("");
  while (folder.size() < 4085 - 250) folder += std::string(200, 'f') + "/";
  std::filesystem::create_directories(folder);
  const std::string out = folder + std::string(4085 - folder.size(), 'n');
  ASSERT_EQ(out.size(), 4085u);
  for (const char* old : {"", "old"}) {
    SCOPED_TRACE(*old ? "replacing a file" : "a new file");
    if (*old) WriteBytes(out, old);
    EXPECT_EQ(Convert(dir.File("in.txt"), out), "written");
    EXPECT_EQ(ReadBytes(out), kNetwork);
    EXPECT_EQ(FileNames(folder), Names{std::string(4085 - folder.size(), 'n')});
  }
}

// fs.protected_symlinks is the kernel's: a link that another user planted
// in a sticky folder that everyone may write is not followed by root's run.
TEST(OutputLinkTest, TheKernelsLinkProtectionApplies) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root and a second user";
  const char* setting = "/proc/sys/fs/protected_symlinks";
  std::string was;
  std::getline(std::ifstream(setting), was);
  // Turned on for the test where the machine has it off, and back after.
  if (was != "1") {
    std::ofstream(setting) << "1";
    std::string now;
    std::getline(std::ifstream(setting), now);
    if (now != "1") GTEST_SKIP() << "fs.protected_symlinks cannot be turned on here";
  }
  TempDir dir;
  WriteBytes(dir.File("in.txt"), kInput);
  WriteBytes(dir.File("precious"), "root's own");
  const std::string shared = Folder(dir, "shared", 0, 01777);
  const std::string link = shared + "/out.net";
  ASSERT_EQ(::symlink(dir.File("precious").c_str(), link.c_str()), 0);
  ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
  const std::string result = Convert(dir.File("in.txt"), link);
  if (was != "1") std::ofstream(setting) << was;
  EXPECT_EQ(result, "File access denied");
  EXPECT_EQ(ReadBytes(dir.File("precious")), "root's own");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A folder on a file system without unnamed files: a FUSE mount of a
// temporary folder (bindfs, where it is installed and the tests run as
// root), or the file layer told to act as on one.
class FolderWithoutUnnamedFiles {
 public:
  explicit FolderWithoutUnnamedFiles(bool fuse) {
    if (fuse) {
      const std::string mount_point = dir_.File("mounted");
      std::filesystem::create_directory(dir_.File("beneath"));
      std::filesystem::create_directory(mount_point);
      const std::string command =
          "bindfs " + dir_.File("beneath") + " " + mount_point + " 2>/dev/null";
      if (::geteuid() != 0 || std::system(command.c_str()) != 0) return;
      path_ = mount_point;
      mounted_ = true;
    } else {
      path_ = dir_.File("");
      SimulateNoUnnamedFiles(true);
    }
  }
  ~FolderWithoutUnnamedFiles() {
    if (mounted_) {
      std::system(("fusermount -u " + path_ + " 2>/dev/null || umount " + path_).c_str());
    } else {
      SimulateNoUnnamedFiles(false);
    }
  }
  // Empty when there is none.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  TempDir dir_;
  std::string path_;
  bool mounted_ = false;
};

// The unfinished network's named files in `folder`, with their modes.
std::vector<unsigned> PendingModes(const std::string& folder) {
  std::vector<unsigned> modes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".rowlink-network-")) {
      modes.push_back(Stat(entry.path().string()).st_mode & 07777);
    }
  }
  return modes;
}

// Calls `each` whenever the run moves its progress bar in its second pass,
// while the unfinished network is being written.
struct SecondPassObserver : RecordingObserver {
  std::function<void()> each;
  void SetProgress(int position) override {
    if (position > 50 && position < 100) each();
    RecordingObserver::SetProgress(position);
  }
};

ConversionSettings InteractiveSettings(const FolderWithoutUnnamedFiles& folder) {
  ConversionSettings settings = SemicolonSettings(folder.File("in.txt"), folder.File("out.net"));
  settings.Interactive = true;
  return settings;
}

// Where the file system has no unnamed files, the unfinished network has
// a name from the start, and nobody but the user may read it.
TEST(NamedPendingFileTest, IsReadableByTheUserAloneUntilItIsComplete) {
  for (const bool fuse : {false, true}) {
    for (const bool replacing : {false, true}) {
      SCOPED_TRACE(std::string(fuse ? "on FUSE" : "simulated") +
                   (replacing ? ", replacing a 0644 file" : ", a new file"));
      const FolderWithoutUnnamedFiles folder(fuse);
      if (folder.Path().empty()) continue;  // no bindfs here
      WriteBytes(folder.File("in.txt"), kInput);
      if (replacing) {
        WriteBytes(folder.File("out.net"), "old");
        ::chmod(folder.File("out.net").c_str(), 0644);
      }
      std::vector<unsigned> modes;
      SecondPassObserver observer;
      observer.each = [&] {
        for (unsigned mode : PendingModes(folder.Path())) modes.push_back(mode);
      };
      const mode_t umask = ::umask(022);
      EXPECT_EQ(RunConversion(InteractiveSettings(folder), observer), RunOutcome::Written);
      ::umask(umask);
      ASSERT_FALSE(modes.empty());
      for (unsigned mode : modes) EXPECT_EQ(mode, 0600u);
      EXPECT_EQ(ReadBytes(folder.File("out.net")), kNetwork);
      EXPECT_EQ(Stat(folder.File("out.net")).st_mode & 0777, 0644u);
      EXPECT_EQ(FileNames(folder.Path()), (Names{"in.txt", "out.net"}));
    }
  }
}

// Every signal that ends the program from outside removes the named
// unfinished network first.
TEST(NamedPendingFileTest, ASignalRemovesIt) {
  for (const bool fuse : {false, true}) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM, SIGXCPU}) {
      SCOPED_TRACE(std::string(fuse ? "on FUSE" : "simulated") + ", signal " +
                   std::to_string(signal_number));
      const FolderWithoutUnnamedFiles folder(fuse);
      if (folder.Path().empty()) continue;
      WriteBytes(folder.File("in.txt"), kInput);
      WriteBytes(folder.File("out.net"), "old");
      const pid_t child = ::fork();
      if (child == 0) {
        InstallInterruptCleanup();
        SecondPassObserver observer;
        observer.each = [&] {
          if (!PendingModes(folder.Path()).empty()) ::raise(signal_number);
        };
        RunConversion(InteractiveSettings(folder), observer);
        ::_exit(0);  // not reached: the signal ends the process
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
      EXPECT_EQ(FileNames(folder.Path()), (Names{"in.txt", "out.net"}));
      EXPECT_EQ(ReadBytes(folder.File("out.net")), "old");
    }
  }
}

// What a killed run left on such a file system, the next run removes:
// the user's own pending file that no live run holds (a run locks its
// own), has no other name and has not changed for a minute. Nothing else.
TEST(NamedPendingFileTest, TheNextRunRemovesWhatAKilledRunLeft) {
  for (const bool fuse : {false, true}) {
    SCOPED_TRACE(fuse ? "on FUSE" : "simulated");
    const FolderWithoutUnnamedFiles folder(fuse);
    if (folder.Path().empty()) continue;
    WriteBytes(folder.File("in.txt"), kInput);
    const std::string prefix = folder.File(".rowlink-network-");
    const auto left = [&](const std::string& name, bool old) {
      WriteBytes(prefix + name, "a half-written network");
      if (old) {
        const timespec an_hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, (prefix + name).c_str(), an_hour_ago, 0), 0);
      }
    };
    left("killed", true);
    left("live", true);
    left("new", false);
    left("linked", true);
    std::filesystem::create_hard_link(prefix + "linked", folder.File("the user's own"));
    Names kept = {".rowlink-network-linked", ".rowlink-network-live", ".rowlink-network-new",
                  "in.txt", "out.net", "the user's own"};
    if (::geteuid() == 0) {
      left("nobody's", true);
      EXPECT_EQ(::chown((prefix + "nobody's").c_str(), kNobody, kNobody), 0);
      kept.insert(kept.begin(), ".rowlink-network-nobody's");
    }
    // A live run's lock, held by another open file of this process.
    const int live = ::open((prefix + "live").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);
    RecordingObserver observer;
    EXPECT_EQ(RunConversion(InteractiveSettings(folder), observer), RunOutcome::Written);
    ::close(live);
    // (bindfs counts one name for every file, so the second name is all
    // that keeps the user's file there.)
    if (fuse) std::erase(kept, ".rowlink-network-linked");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FileNames(folder.Path()), kept);
    EXPECT_EQ(ReadBytes(folder.File("out.net")), kNetwork);
    EXPECT_EQ(ReadBytes(folder.File("the user's own")), "a half-written network");
  }
}

}  // namespace
}  // namespace rowlink::test
