#include "engine/work_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "engine/errors.h"
#include "engine/tests/run_fixture.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(WorkFileTest, IsRemovedUnlessCommitted) {
  TempDir dir;
  std::string path;
  {
    WorkFile file = WorkFile::Create(dir.Path().string(), "edges");
    path = file.Path();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.Path());
    WorkFile moved = std::move(file);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

TEST(WorkFileTest, NeverTakesOverAnExistingFile) {
  TempDir dir;
  WriteBytes(dir.File("edges"), "mine");
  WriteBytes(dir.File("nodes1"), "mine too");
  {
    WorkFile a = WorkFile::Create(dir.Path().string(), "edges");
    WorkFile b = WorkFile::Create(dir.Path().string(), "edges");
    EXPECT_NE(a.Path(), b.Path());
  }
  EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"edges", "nodes1"}));
  EXPECT_EQ(ReadBytes(dir.File("edges")), "mine");
}

TEST(WorkFileTest, CommitReplacesTheTargetWithNewFilePermissions) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  WriteBytes(target, "old content");
  ::chmod(target.c_str(), 0600);
  const mode_t mask = ::umask(022);
  {
    WorkFile file = WorkFile::Create(dir.Path().string(), "network");
    BufferedWriter writer(file, 32);
    writer.Append("a line longer than the writer's small buffer");
    writer.EndLine();
    writer.AppendDecimal(-1234567890123);
    writer.Append('!');
    writer.Flush();
    file.CommitAs(target);
  }
  ::umask(mask);
  EXPECT_EQ(ReadBytes(target), "a line longer than the writer's small buffer\r\n-1234567890123!");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"out.net"});
}

TEST(WorkFileTest, CreateInAMissingFolderFailsWithItsMessage) {
  TempDir dir;
  try {
    WorkFile::Create(dir.File("missing"), "edges");
    FAIL() << "created";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Code(), 2);
    EXPECT_STREQ(error.what(), "The specified file was not found");
  }
}

TEST(FileErrorTest, MapsSystemErrorsToClassicMessages) {
  const std::pair<int, std::string_view> cases[] = {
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
