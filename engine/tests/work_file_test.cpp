#include "engine/work_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "engine/errors.h"
#include "engine/tests/run_fixture.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Names = std::vector<std::string>;

std::string ReadBack(WorkFile& file) {
  file.Rewind();
  std::string content(100, '\0');
  content.resize(ReadSome(file.Handle(), file.Path(), content.data(), content.size()));
  return content;
}

TEST(WorkFileTest, LeavesNothingAndKeepsWhatWasWritten) {
  TempDir dir;
  WriteBytes(dir.File("edges"), "the user's own");
  std::optional<WorkFile> work;
  work.emplace(WorkFile::Create(dir.Path().string()));
  WorkFile& file = *work;
#ifdef _WIN32
  // A Windows work file has a name until its handle closes.
  EXPECT_EQ(FileNames(dir.Path()).size(), 2u);
#else
  EXPECT_EQ(FileNames(dir.Path()), Names{"edges"});
#endif
  {
    BufferedWriter writer(file.Handle(), file.Path(), 32);
    writer.Append("a line longer than the writer's small buffer");
    writer.EndLine();
    writer.AppendDecimal(-1234567890123);
    writer.Append('!');
    writer.Flush();
  }
  EXPECT_EQ(ReadBack(file), "a line longer than the writer's small buffer\r\n-1234567890123!");
  EXPECT_EQ(ReadBytes(dir.File("edges")), "the user's own");
  work.reset();
  EXPECT_EQ(FileNames(dir.Path()), Names{"edges"});
}

void WriteOutput(OutputFile& out, std::string_view text) {
  BufferedWriter writer(out);
  writer.Append(text);
  writer.Flush();
}

// On POSIX the replaced file also keeps its permission bits.
TEST(OutputFileTest, CommitReplacesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  WriteBytes(target, "old content");
#ifndef _WIN32
  ::chmod(target.c_str(), 0640);
#endif
  {
    OutputFile out(ResolveOutputTarget(target));
    WriteOutput(out, "new content");
    EXPECT_EQ(ReadBytes(target), "old content");  // until the commit
    out.Commit();
  }
  EXPECT_EQ(ReadBytes(target), "new content");
#ifndef _WIN32
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
  EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
}

TEST(OutputFileTest, UncommittedOutputLeavesNothing) {
  TempDir dir;
  WriteBytes(dir.File("out.net"), "old");
  {
    OutputFile out(ResolveOutputTarget(dir.File("out.net")));
    WriteOutput(out, "half a network");
    EXPECT_EQ(FileNames(dir.Path()).size(), 2u);
  }
  EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  EXPECT_EQ(ReadBytes(dir.File("out.net")), "old");
}

TEST(InterruptCleanupTest, RemovesTheUnfinishedNetworkWhileItIsOpen) {
  TempDir dir;
  // Also in a folder whose path is so long that the unfinished file's name
  // passes Windows's usual limit of 259 characters, while a network file's
  // name there would not.
  const size_t base = testing::FromPathText(dir.File("")).native().size();
  for (const std::string& folder : {dir.File("short"), dir.File(std::string(253 - base, 'f'))}) {
    SCOPED_TRACE(folder.size());
    std::filesystem::create_directory(testing::FromPathText(folder));
    // The unfinished network is created and registered as OutputFile does it.
    std::string path;
    FileHandle file = CreateUniqueFile(folder, ".rowlink-network-", path);
    WriteAll(file, path, "half", 4);
    RemovedOnInterrupt registration(path);
    RemoveFilesRegisteredForInterrupt();
    // Windows removes an open file when its last handle closes.
    file = FileHandle();
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(FileNames(testing::FromPathText(folder)).empty());
  }
}

#ifndef _WIN32
// Permission bits, pipes, signals and links as POSIX has them.

TEST(OutputFileTest, NewFileGetsTheUsualPermissions) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  const mode_t mask = ::umask(027);
  {
    OutputFile out(ResolveOutputTarget(target));
    WriteOutput(out, "new");
    out.Commit();
  }
  ::umask(mask);
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(OutputFileTest, APipeIsWrittenIntoNotReplaced) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader runs apart, so that a regression cannot hang the test run.
  auto reader = std::async(std::launch::async, [fifo] { return ReadBytes(fifo); });
  {
    OutputFile out(ResolveOutputTarget(fifo));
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
    OutputFile out(ResolveOutputTarget(dir.File("out.net")));
    ::raise(SIGTERM);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

TEST(ResolveOutputTargetTest, FollowsLinksAndRefusesWhatCannotBeWritten) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  std::filesystem::create_directory(dir.File("folder"));
  std::filesystem::create_symlink("file", dir.File("link"));
  std::filesystem::create_symlink("folder/new.net", dir.File("dangling"));
  std::filesystem::create_symlink("link", dir.File("link-to-link"));
  struct Case {
    std::string name;
    std::string expected;  // "<kind> <path>" or the error's message
  };
  const Case cases[] = {
      {"missing", "missing " + dir.File("missing")},
      {"file", "regular " + dir.File("file")},
      {"link", "regular " + dir.File("file")},
      {"link-to-link", "regular " + dir.File("file")},
      {"dangling", "missing " + dir.File("folder/new.net")},
      {"folder", "File access denied"},
      {"file/below", "Invalid file name - %s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string found;
    try {
      const OutputTarget target = ResolveOutputTarget(dir.File(c.name));
      found = target.Kind == TargetKind::Missing   ? "missing "
              : target.Kind == TargetKind::Regular ? "regular "
                                                   : "special ";
      found += std::filesystem::path(target.Path).lexically_normal().string();
    } catch (const EInOutError& error) {
      found = error.what();
    }
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ResolveOutputTargetTest, AWriteProtectedFileIsRefused) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  WriteBytes(target, "old");
  ::chmod(target.c_str(), 0444);
  ::chmod(dir.Path().c_str(), 0777);
  const int result = testing::RunUnprivileged(dir.Path(), [&] {
    try {
      ResolveOutputTarget(target);
    } catch (const EInOutError& error) {
      return error.Code() == 5 ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(target), "old");
}

#endif

TEST(FileErrorTest, MapsSystemErrorsToClassicMessages) {
  const std::pair<int, std::string_view> cases[] = {
#ifdef _WIN32
      {ERROR_FILE_NOT_FOUND, "The specified file was not found"},
      {ERROR_PATH_NOT_FOUND, "Invalid file name - %s"},
      {ERROR_INVALID_NAME, "Invalid file name - %s"},
      {ERROR_FILENAME_EXCED_RANGE, "Invalid file name - %s"},
      {ERROR_DIRECTORY, "Invalid file name - %s"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {ERROR_WRITE_PROTECT, "File access denied"},
      {ERROR_DISK_FULL, "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {ERROR_SHARING_VIOLATION, "I/O error 32"},  // another program holds the file
      {ERROR_NOT_SAME_DEVICE, "I/O error 17"},
#else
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
#endif
  };
  for (const auto& [system_error, message] : cases) {
    SCOPED_TRACE(system_error);
    const EInOutError error = FileError("some/path", system_error);
    EXPECT_EQ(std::string_view(error.what()), message);
    EXPECT_EQ(error.Path(), "some/path");
    EXPECT_EQ(error.SystemError(), system_error);
    EXPECT_STREQ(error.ClassName(), "EInOutError");
  }
}

}  // namespace
}  // namespace rowlink
