#include "engine/output/work_file.h"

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

#include "engine/output/output_file.h"
#include "engine/system/errors.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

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

// On POSIX the replaced file also keeps its permission bits.
TEST(OutputFileTest, CommitReplacesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.net");
  WriteBytes(target, "old content");
#ifndef _WIN32
  ::chmod(target.c_str(), 0640);
#endif
  {
    OutputFile out(OutputTarget::Open(target));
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
    OutputFile out(OutputTarget::Open(dir.File("out.net")));
    WriteOutput(out, "half a network");
  }
  EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  EXPECT_EQ(ReadBytes(dir.File("out.net")), "old");
}

}  // namespace
}  // namespace rowlink::test
