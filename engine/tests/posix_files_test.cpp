// The POSIX rules the file layer follows: permission bits and the umask,
// pipes, signals, links, unnamed files, and the system's error numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/output/output_file.h"
#include "engine/output/work_file.h"
#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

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
  ConversionSettings settings = SemicolonSettings(dir.File("in.csv"), dir.File("out.net"));
  RecordingObserver observer;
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

// Whether what `read` gives until it gives nothing is `size` bytes 'w',
// then `size` bytes 'c'. Checked a block at a time: a test that kept tens
// of megabytes would leave this process large for the tests after it.
bool IsWrittenThenCopied(const std::function<ssize_t(char*, size_t)>& read, size_t size) {
  std::vector<char> block(1 << 16);
  size_t at = 0;
  for (ssize_t got; (got = read(block.data(), block.size())) > 0; at += static_cast<size_t>(got)) {
    for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
      if (block[i] != (at + i < size ? 'w' : 'c')) return false;
    }
  }
  return at == 2 * size;
}

bool FileIsWrittenThenCopied(const std::string& path, size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool found =
      IsWrittenThenCopied([fd](char* to, size_t room) { return ::read(fd, to, room); }, size);
  ::close(fd);
  return found;
}

// Appends `size` bytes `byte`, in short pieces, as a network's lines come.
void AppendPieces(BufferedWriter& writer, char byte, size_t size) {
  const std::string piece(1000, byte);
  for (size_t at = 0; at < size; at += piece.size()) {
    writer.Append(std::string_view(piece).substr(0, std::min(piece.size(), size - at)));
  }
  writer.Flush();
}

// The network is handed to the system to write out behind the writer and
// behind every step of a copy, whatever way it takes to its target; the
// write-out is no promise, so one that fails leaves the run to the flush in
// Commit, and the network whole.
TEST(OutputFileTest, IsWrittenOutAsItIsWrittenAndAFailingWriteOutIsNoError) {
  // More than two steps written by the writer, and as much again copied.
  const size_t step = OutputFile::kWriteOutStep;
  const size_t size = 2 * step + step / 2;
  enum class Kind { NewFile, OldFile, InPlace, Descriptor, Pipe };
  struct Case {
    const char* name;
    Kind kind;
    int write_outs;  // calls that hand something to write out
  };
  // The writer's two steps, the copy's three; the old file written in
  // place takes the whole network in five more at its end.
  const Case cases[] = {{"a new file", Kind::NewFile, 5},
                        {"an old file replaced", Kind::OldFile, 5},
                        {"an old file written in place", Kind::InPlace, 10},
                        {"a descriptor's file", Kind::Descriptor, 5},
                        {"a pipe", Kind::Pipe, 0}};
  for (const Case& c : cases) {
    for (const int failing : {0, 1, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", write-out #" + std::to_string(failing) + " failing");
      TempDir dir;
      const std::string file = dir.File("out.net");
      std::string output = file;
      int descriptor = -1;
      int ends[2] = {-1, -1};
      std::future<bool> reader;
      switch (c.kind) {
        case Kind::NewFile:
          break;
        case Kind::OldFile:
          WriteBytes(file, "old");
          break;
        case Kind::InPlace:
          WriteBytes(file, "old");
          std::filesystem::create_hard_link(file, dir.File("other.net"));
          break;
        case Kind::Descriptor:
          descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
          ASSERT_GE(descriptor, 0);
          output = "/dev/fd/" + std::to_string(descriptor);
          break;
        case Kind::Pipe:
          ASSERT_EQ(::pipe(ends), 0);
          output = "/dev/fd/" + std::to_string(ends[1]);
          reader = std::async(std::launch::async, [&ends, size] {
            return IsWrittenThenCopied(
                [&ends](char* to, size_t room) { return ::read(ends[0], to, room); }, size);
          });
          break;
      }
      {
        WorkFile work = WorkFile::Create(dir.Path().string());
        {
          BufferedWriter to_work(work);
          AppendPieces(to_work, 'c', size);
        }
        work.Rewind();
        if (failing != 0) {
          InjectFileFault(FileOperation::WriteOut, failing, EIO);
        } else {
          ClearFileFaults();  // which counts from naught
        }
        OutputFile out(OutputTarget::Open(output));
        {
          BufferedWriter writer(out);
          AppendPieces(writer, 'w', size);
        }
        out.CopyIn(work.Handle(), work.Path());
        EXPECT_NO_THROW(out.Commit());
        EXPECT_EQ(FileOperationCount(FileOperation::WriteOut), c.write_outs);
        ClearFileFaults();
      }
      if (descriptor >= 0) ::close(descriptor);
      if (c.kind == Kind::Pipe) {
        ::close(ends[1]);
        EXPECT_TRUE(reader.get());
        ::close(ends[0]);
      } else {
        EXPECT_TRUE(FileIsWrittenThenCopied(file, size));
      }
      if (c.kind == Kind::InPlace) {
        EXPECT_TRUE(FileIsWrittenThenCopied(dir.File("other.net"), size));
      }
    }
  }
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
  const int result = RunUnprivileged(dir.Path(), [&] {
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
  ExpectFileErrors({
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
}  // namespace rowlink::test
