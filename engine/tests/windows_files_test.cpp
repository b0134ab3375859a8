// The rules of the Windows file system that the Windows build follows:
// sharing, the read-only attribute, devices, drive letters and the limit of
// 259 characters on a name.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/interrupt_cleanup.h"
#include "engine/tests/run_fixture.h"
#include "engine/windows/pending_file.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::RecordingObserver;
using testing::TempDir;
using testing::WriteBytes;
using Names = std::vector<std::string>;

constexpr const char* kNetwork = "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n";

// What a run did: "written", "refused: <message>" or the error's message.
std::string RunToEnd(const ConversionSettings& settings) {
  RecordingObserver observer;
  try {
    switch (RunConversion(settings, observer)) {
      case RunOutcome::Written: return "written";
      case RunOutcome::Stopped: return "stopped";
      case RunOutcome::Refused: return "refused: " + observer.EventsOf("message: ").at(0);
    }
  } catch (const EInOutError& error) {
    return error.what();
  }
  return "?";
}

// Opens `path` as another program would, letting others do only what `share` allows.
HANDLE HoldOpen(const std::string& path, DWORD share) {
  return ::CreateFileW(testing::FromPathText(path).wstring().c_str(), GENERIC_READ, share, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  WindowsFilesTest() {
    WriteBytes(dir_.File("in.csv"), "a;b\n");
    WriteBytes(dir_.File("out.net"), "the old network");
  }
  ConversionSettings Settings() const {
    return testing::SemicolonSettings(dir_.File("in.csv"), dir_.File("out.net"));
  }
  TempDir dir_;
};

TEST_F(WindowsFilesTest, FilesHeldByAnotherProgram) {
  struct Case {
    const char* name;
    const char* held;
    DWORD share;
    const char* result;
  };
  const Case cases[] = {
      // Reading alongside another reader is allowed, as Rowlink's own
      // readers and writers allow it.
      {"input read by another program", "in.csv", FILE_SHARE_READ, "written"},
      {"input locked by another program", "in.csv", 0, "I/O error 32"},
      {"output read by another program", "out.net", FILE_SHARE_READ, "I/O error 32"},
      {"output open, not to be removed", "out.net", FILE_SHARE_READ | FILE_SHARE_WRITE,
       "I/O error 32"},
      // Writing is allowed then, but Windows cannot replace an open file:
      // the final move fails, and the old network stays.
      {"output open for all", "out.net", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       "File access denied"},
  };
  for (const Case& c : cases) {
    for (bool interactive : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (interactive ? ", interactive" : ", batch"));
      WriteBytes(dir_.File("out.net"), "the old network");
      const HANDLE held = HoldOpen(dir_.File(c.held), c.share);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      ConversionSettings settings = Settings();
      settings.Interactive = interactive;
      EXPECT_EQ(RunToEnd(settings), c.result);
      ::CloseHandle(held);
      EXPECT_EQ(ReadBytes(dir_.File("out.net")),
                std::string(c.result) == "written" ? kNetwork : "the old network");
      EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "out.net"}));
    }
  }
}

TEST_F(WindowsFilesTest, AReadOnlyOutputIsRefusedAndKept) {
  const auto out = testing::FromPathText(dir_.File("out.net"));
  std::filesystem::permissions(out, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  const std::string result = RunToEnd(Settings());
  const bool read_only = (::GetFileAttributesW(out.wstring().c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
  // Writable again, so that the folder can go however the test ends.
  std::filesystem::permissions(out, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  ASSERT_TRUE(read_only);
  EXPECT_EQ(result, "File access denied");
  EXPECT_EQ(ReadBytes(dir_.File("out.net")), "the old network");
  EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "out.net"}));
}

TEST_F(WindowsFilesTest, TheDeviceNulTakesTheNetwork) {
  for (const char* device : {"NUL", "nul"}) {
    SCOPED_TRACE(device);
    ConversionSettings settings = Settings();
    settings.OutputPath = device;
    EXPECT_EQ(RunToEnd(settings), "written");
    EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "out.net"}));
  }
}

TEST_F(WindowsFilesTest, TheInputUnderAnotherNameIsNoOutput) {
  std::filesystem::create_hard_link(testing::FromPathText(dir_.File("in.csv")),
                                    testing::FromPathText(dir_.File("hard.link")));
  const std::string spellings[] = {
      dir_.File("IN.CSV"),                      // names differ from the file's only in case
      ".\\in.csv",                              // relative to the current folder
      dir_.File("sub\\..\\in.csv"),             // through a folder that need not exist
      dir_.File("hard.link"),                   // another name of the same file
  };
  testing::ScopedCurrentDirectory current(dir_.Path());
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    ConversionSettings settings = Settings();
    settings.OutputPath = spelling;
    EXPECT_EQ(RunToEnd(settings), "refused: message: Error: The output file is the input file!");
  }
  EXPECT_EQ(ReadBytes(dir_.File("in.csv")), "a;b\n");
  EXPECT_EQ(FileNames(dir_.Path()), (Names{"hard.link", "in.csv", "out.net"}));
}

TEST_F(WindowsFilesTest, NamesOfMoreThan259CharactersAreRefused) {
  // The folder's own path is part of each name; what is left is filled up.
  const std::string folder = dir_.File("");
  const size_t base = std::filesystem::path(folder).wstring().size();
  ASSERT_LT(base + 20, size_t{259});
  auto name_of_length = [&](size_t length) {
    std::string file(length - base - 4, 'n');
    return folder + file + ".net";
  };
  ConversionSettings longest = Settings();
  longest.OutputPath = name_of_length(259);
  EXPECT_EQ(RunToEnd(longest), "written");
  EXPECT_EQ(ReadBytes(longest.OutputPath), kNetwork);
  std::filesystem::remove(testing::FromPathText(longest.OutputPath));

  // In a folder this deep the network file's name is within the limit but
  // the files that the run makes beside it are not, which must not matter.
  const std::string deep = folder + std::string(253 - base, 'f');
  std::filesystem::create_directory(testing::FromPathText(deep));
  ConversionSettings in_deep_folder = Settings();
  in_deep_folder.OutputPath = deep + "\\o.net";
  ASSERT_EQ(std::filesystem::path(in_deep_folder.OutputPath).wstring().size(), 259u);
  for (bool interactive : {false, true}) {
    in_deep_folder.Interactive = interactive;
    EXPECT_EQ(RunToEnd(in_deep_folder), "written");
    EXPECT_EQ(ReadBytes(in_deep_folder.OutputPath), kNetwork);
  }
  EXPECT_EQ(FileNames(testing::FromPathText(deep)), Names{"o.net"});
  std::filesystem::remove_all(testing::FromPathText(deep));

  ConversionSettings too_long = Settings();
  too_long.OutputPath = name_of_length(260);
  EXPECT_EQ(RunToEnd(too_long), "Invalid file name - %s");
  ConversionSettings long_input = Settings();
  long_input.InputPath = name_of_length(260);
  EXPECT_EQ(RunToEnd(long_input), "refused: message: Error: Input file does not exist!");
  EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "out.net"}));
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
    // The unfinished network is named and registered as OutputFile does it
    // in the moment before the move.
    windows::PendingFile file = windows::CreatePendingFile(folder);
    WriteAll(file.Handle, file.Path, "half", 4);
    windows::KeepPendingFile(file);
    RemovedOnInterrupt registration(file.Path);
    RemoveFilesRegisteredForInterrupt();
    // Windows removes an open file when its last handle closes.
    file.Handle = FileHandle();
    EXPECT_FALSE(FileExists(file.Path));
    EXPECT_TRUE(FileNames(testing::FromPathText(folder)).empty());
  }
}

TEST(WindowsPathTest, FolderOfKnowsDrivesAndBothSeparators) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\nets\\out.net", "C:\\nets"}, {"C:/nets/out.net", "C:/nets"},
      {"C:\\out.net", "C:\\"},           {"C:out.net", "C:"},
      {"\\out.net", "\\"},               {"out.net", "."},
      {"nets\\sub/out.net", "nets\\sub"}, {"\\\\server\\share\\out.net", "\\\\server\\share"},
      {"\\\\?\\C:\\out.net", "\\\\?\\C:\\"}, {"\\\\?\\C:\\nets\\out.net", "\\\\?\\C:\\nets"},
      {"\\\\?\\UNC\\server\\share\\out.net", "\\\\?\\UNC\\server\\share"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(WindowsPathTest, TheTemporaryFolderExists) {
  const std::string folder = TemporaryFolder();
  EXPECT_TRUE(std::filesystem::is_directory(testing::FromPathText(folder))) << folder;
  EXPECT_NE(folder.back(), '\\');
}

TEST(FileErrorTest, MapsSystemErrorsToClassicMessages) {
  testing::ExpectFileErrors({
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
  });
}

}  // namespace
}  // namespace rowlink
