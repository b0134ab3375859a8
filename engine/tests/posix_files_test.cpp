// The POSIX rules the file layer follows: permission bits and the umask,
// pipes, signals, links, unnamed files, and the system's error numbers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/errors.h"
#include "engine/interrupt_cleanup.h"
#include "engine/output_file.h"
#include "engine/tests/run_fixture.h"
#include "engine/work_file.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteOutput;
using Names = std::vector<std::string>;

// The umask as the kernel reports it, read without changing it.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  ADD_FAILURE() << "no Umask line in /proc/self/status";
  return 0;
}

// A new network file gets what the kernel makes of 0666 and the umask, and
// the run never touches the umask: another thread creating a file at the
// same moment would get its bits from it.
TEST(OutputFileTest, NewFileGetsTheUsualPermissionsAndTheUmaskStays) {
  TempDir dir;
  WriteBytes(dir.File("in.csv"), "a;b\n");
  const mode_t saved = ::umask(027);
  ConversionSettings settings = testing::SemicolonSettings(dir.File("in.csv"), dir.File("out.net"));
  testing::RecordingObserver observer;
  const RunOutcome outcome = RunConversion(settings, observer);
  const mode_t after = CurrentUmask();
  ::umask(saved);
  ASSERT_EQ(outcome, RunOutcome::Written);
  EXPECT_EQ(after, 027u);
  struct stat info;
  ASSERT_EQ(::stat(dir.File("out.net").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Until the commit, the new network has no name in the folder; a kill at
// any moment before it leaves nothing behind.
TEST(OutputFileTest, ThePendingNetworkHasNoNameUntilItIsComplete) {
  TempDir dir;
  WriteBytes(dir.File("out.net"), "old");
  OutputFile out(OutputTarget::Open(dir.File("out.net")));
  WriteOutput(out, "new");
  EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  out.Commit();
  EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  EXPECT_EQ(ReadBytes(dir.File("out.net")), "new");
}

TEST(OutputFileTest, APipeIsWrittenIntoNotReplaced) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader runs apart, so that a regression cannot hang the test run.
  auto reader = std::async(std::launch::async, [fifo] { return ReadBytes(fifo); });
  {
    OutputFile out(OutputTarget::Open(fifo));
    WriteOutput(out, "through the pipe");
    out.Commit();
  }
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(), "through the pipe");
  struct stat info;
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(OutputFileTest, ASignalRemovesTheUnfinishedNetwork) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    InstallInterruptCleanup();
    OutputFile out(OutputTarget::Open(dir.File("out.net")));
    ::raise(SIGTERM);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

// The kernel follows the links: the file they lead to takes the network
// and the links stay; a link to nothing creates the file it names.
TEST(OutputTargetTest, FollowsLinksAndRefusesWhatCannotBeWritten) {
  struct Case {
    std::string name;
    std::string expected;  // the file that holds the network, or the error's message
  };
  const Case cases[] = {
      {"missing", "missing"},
      {"file", "file"},
      {"link", "file"},
      {"link-to-link", "file"},
      {"dangling", "folder/new.net"},
      {"folder", "File access denied"},
      {"file/below", "Invalid file name - %s"},
      {"nowhere/new.net", "The specified file was not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink("file", dir.File("link"));
    std::filesystem::create_symlink("folder/new.net", dir.File("dangling"));
    std::filesystem::create_symlink("link", dir.File("link-to-link"));
    std::string found;
    try {
      OutputFile out(OutputTarget::Open(dir.File(c.name)));
      WriteOutput(out, "new");
      out.Commit();
      for (const char* name : {"missing", "file", "folder/new.net"}) {
        if (std::filesystem::exists(dir.File(name)) && ReadBytes(dir.File(name)) == "new") found = name;
      }
    } catch (const EInOutError& error) {
      found = error.what();
    }
    EXPECT_EQ(found, c.expected);
    for (const char* link : {"link", "dangling", "link-to-link"}) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;
    }
  }
}

TEST(OutputTargetTest, AWriteProtectedFileIsRefused) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  WriteBytes(target, "old");
  ::chmod(target.c_str(), 0444);
  ::chmod(dir.Path().c_str(), 0777);
  const int result = testing::RunUnprivileged(dir.Path(), [&] {
    try {
      OutputTarget::Open(target);
    } catch (const EInOutError& error) {
      return error.Code() == 5 ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(target), "old");
}

TEST(FileErrorTest, MapsSystemErrorsToClassicMessages) {
  testing::ExpectFileErrors({
      {ENOENT, "The specified file was not found"},
      {ENOTDIR, "Invalid file name - %s"},
      {ENAMETOOLONG, "Invalid file name - %s"},
      {EMFILE, "Too many open files"},
      {EACCES, "File access denied"},
      {EROFS, "File access denied"},
      {EISDIR, "File access denied"},
      {ENOSPC, "Disk full"},
      {EIO, "I/O error 5"},  // EIO is 5, which is not "access denied"
      {EXDEV, "I/O error 18"},
  });
}

}  // namespace
}  // namespace rowlink
