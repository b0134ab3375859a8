// The rules of the Windows file system that the Windows build follows:
// sharing, the read-only attribute, devices, drive letters and the limit of
// 259 characters on a name; and how an old network file is replaced or,
// where a replace cannot keep what it has, written over in place.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/output/output_file.h"
#include "engine/system/errors.h"
#include "engine/system/file_io.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/system/windows/pending_file.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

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
  return ::CreateFileW(FromPathText(path).wstring().c_str(), GENERIC_READ, share, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::wstring Wide(const std::string& path) { return FromPathText(path).wstring(); }

DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

// The number of the file that `path` names on its volume: a replace gives
// the name a new file, a write in place keeps the old one.
uint64_t FileIndex(const std::string& path) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file != INVALID_HANDLE_VALUE) {
    ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
  }
  return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// Gives `path` the access rules that `sddl` writes down, in place of its own.
bool SetRules(const std::string& path, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR rules = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &rules,
                                                              nullptr)) {
    return false;
  }
  const bool set = ::SetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, rules) != 0;
  ::LocalFree(rules);
  return set;
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  WindowsFilesTest() {
    WriteBytes(dir_.File("in.csv"), "a;b\n");
    WriteBytes(dir_.File("out.net"), "the old network");
  }
  ConversionSettings Settings() const {
    return SemicolonSettings(dir_.File("in.csv"), dir_.File("out.net"));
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
      // That program lets others write and remove the file: the system's
      // replace, or where it cannot replace an open file the write in
      // place, gives it the new network.
      {"output open for all", "out.net", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
       "written"},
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
  const auto out = FromPathText(dir_.File("out.net"));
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
  std::filesystem::create_hard_link(FromPathText(dir_.File("in.csv")),
                                    FromPathText(dir_.File("hard.link")));
  const std::string spellings[] = {
      dir_.File("IN.CSV"),                      // names differ from the file's only in case
      ".\\in.csv",                              // relative to the current folder
      dir_.File("sub\\..\\in.csv"),             // through a folder that need not exist
      dir_.File("hard.link"),                   // another name of the same file
  };
  ScopedCurrentDirectory current(dir_.Path());
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    ConversionSettings settings = Settings();
    settings.OutputPath = spelling;
    EXPECT_EQ(RunToEnd(settings), "refused: message: Error: The output file is the input file!");
  }
  EXPECT_EQ(ReadBytes(dir_.File("in.csv")), "a;b\n");
  EXPECT_EQ(FileNames(dir_.Path()), (Names{"hard.link", "in.csv", "out.net"}));
}

TEST_F(WindowsFilesTest, AReplacedFileKeepsItsAttributes) {
  // The attributes that say how the file is to be treated; as its content
  // changed, it is marked for backup (archive) whether the old one was or
  // not. Windows's replace also keeps the old file's named streams, and the
  // new file is kept out of the content index as the old one was, neither
  // of which Wine has (a name with a colon is a file of its own there).
  const std::string out = dir_.File("out.net");
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  const DWORD cases[] = {0, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
  for (const DWORD old_attributes : cases) {
    SCOPED_TRACE(old_attributes);
    ::SetFileAttributesW(Wide(out).c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteBytes(out, "the old network");
    ASSERT_TRUE(::SetFileAttributesW(Wide(out).c_str(),
                                     old_attributes == 0 ? FILE_ATTRIBUTE_NORMAL : old_attributes));
    // (Wine marks every file for backup.)
    constexpr DWORD kSet = kKept & ~FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_EQ(Attributes(out) & kSet, old_attributes & kSet);
    const uint64_t old_file = FileIndex(out);
    EXPECT_FALSE(OutputTarget::Open(out).WritesInPlace());
    EXPECT_EQ(RunToEnd(Settings()), "written");
    EXPECT_EQ(ReadBytes(out), kNetwork);
    EXPECT_EQ(Attributes(out) & kKept, old_attributes | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_NE(FileIndex(out), old_file);
    EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "out.net"}));
  }
  ::SetFileAttributesW(Wide(out).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, AFileWithAnotherNameIsWrittenInPlace) {
  // A replace would leave the other name with the old network.
  const std::string out = dir_.File("out.net");
  ASSERT_TRUE(::CreateHardLinkW(Wide(dir_.File("other.net")).c_str(), Wide(out).c_str(), nullptr));
  // Old networks shorter and longer than the new one: the file ends where
  // the new one does.
  for (const std::string& old : {std::string("old"), std::string(5000, 'o')}) {
    for (bool interactive : {false, true}) {
      SCOPED_TRACE(std::to_string(old.size()) +
                   (interactive ? " bytes, interactive" : " bytes, batch"));
      WriteBytes(out, old);
      const uint64_t old_file = FileIndex(out);
      {
        const OutputTarget target = OutputTarget::Open(out);
        EXPECT_TRUE(target.WritesInPlace());
        // The folder lets the user make files: the network is written
        // beside the old one first.
        EXPECT_EQ(target.WorkFolder(), FolderOf(out));
      }
      ConversionSettings settings = Settings();
      settings.Interactive = interactive;
      EXPECT_EQ(RunToEnd(settings), "written");
      EXPECT_EQ(ReadBytes(out), kNetwork);
      EXPECT_EQ(ReadBytes(dir_.File("other.net")), kNetwork);
      EXPECT_EQ(FileIndex(out), old_file);
      EXPECT_EQ(FileNames(dir_.Path()), (Names{"in.csv", "other.net", "out.net"}));
    }
  }
}

TEST(WindowsFolderTest, AFolderThatTakesNoNewFilesHasItsFileWrittenInPlace) {
  TempDir dir;
  const std::string folder = dir.File("locked");
  const std::string out = folder + "\\out.net";
  std::filesystem::create_directory(FromPathText(folder));
  WriteBytes(dir.File("in.csv"), "a;b\n");
  WriteBytes(out, "the old network");
  // Everyone may do everything in the folder but add files to it; the file
  // in it keeps the rules it has.
  ASSERT_TRUE(SetRules(folder, L"D:P(D;;0x2;;;WD)(A;;FA;;;WD)"));
  const HANDLE probe = ::CreateFileW(Wide(folder + "\\probe").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    // Wine does not apply a folder's rules to the files made in it, and
    // there a user with root's rights may make files anywhere.
    ::CloseHandle(probe);
    ASSERT_TRUE(SetRules(folder, L"D:P(A;OICI;FA;;;WD)"));
    GTEST_SKIP() << "this system lets the user make files in the folder anyway";
  }
  {
    const OutputTarget target = OutputTarget::Open(out);
    EXPECT_TRUE(target.WritesInPlace());
    EXPECT_EQ(target.WorkFolder(), TemporaryFolder());
  }
  EXPECT_EQ(RunToEnd(SemicolonSettings(dir.File("in.csv"), out)), "written");
  EXPECT_EQ(ReadBytes(out), kNetwork);
  EXPECT_EQ(FileNames(FromPathText(folder)), Names{"out.net"});
  ASSERT_TRUE(SetRules(folder, L"D:P(A;OICI;FA;;;WD)"));
}

// Where the file system makes no second names, the system's replace
// replaces the target itself, and it can fail in ways that it documents,
// after some of which the old file has left its name. Each is settled so
// that the target is the old file or all of the new network, and nothing
// else is left beside it once the run ends.
TEST(FailedReplaceTest, LeavesTheOldFileOrTheNewNetworkAndNothingElse) {
  enum class Left { BothNames, OldMovedAway, OldRemoved, NewMoved };
  struct Case {
    const char* name;
    Left left;
    DWORD error;
    const char* outcome;  // "in place", "replaced" or the error's message
    const char* target;   // what the target holds then
  };
  const Case cases[] = {
      {"the old file could not be removed", Left::BothNames, ERROR_UNABLE_TO_REMOVE_REPLACED,
       "in place", "old"},
      {"the old file's rules could not be given", Left::BothNames, ERROR_ACCESS_DENIED, "in place",
       "old"},
      {"the disk is full", Left::BothNames, ERROR_DISK_FULL, "Disk full", "old"},
      {"the old file is under another name", Left::OldMovedAway,
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, "in place", "old"},
      {"the old file is gone", Left::OldRemoved, ERROR_UNABLE_TO_MOVE_REPLACEMENT, "replaced",
       "new"},
      {"the new file has the name after all", Left::NewMoved, ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       "replaced", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string out = dir.File("out.net");
    WriteBytes(out, "old");
    const uint64_t old_file = FileIndex(out);
    const windows::ResolvedTarget target = windows::ResolveOutputTarget(out);
    windows::PendingFile file;
    ASSERT_TRUE(windows::TryCreatePendingFile(FolderOf(out), windows::PendingUse::Replacing, file));
    WriteAll(file.Handle, file.Path, "new", 3);
    windows::KeepPendingFile(file);
    file.Handle = FileHandle();
    const std::string pending = file.Path;
    switch (c.left) {
      case Left::BothNames:
        break;
      case Left::OldMovedAway:
        ASSERT_TRUE(::MoveFileW(Wide(out).c_str(), Wide(dir.File("out.tmp")).c_str()));
        break;
      case Left::OldRemoved:
        ASSERT_TRUE(::DeleteFileW(Wide(out).c_str()));
        break;
      case Left::NewMoved:
        ASSERT_TRUE(
            ::MoveFileExW(Wide(pending).c_str(), Wide(out).c_str(), MOVEFILE_REPLACE_EXISTING));
        break;
    }
    std::string outcome;
    try {
      const windows::ReplaceOutcome settled = windows::SettleFailedReplace(file, target, c.error);
      outcome = settled == windows::ReplaceOutcome::Replaced ? "replaced" : "in place";
    } catch (const EInOutError& error) {
      outcome = error.what();
    }
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(ReadBytes(out), c.target);
    EXPECT_EQ(FileIndex(out) == old_file, std::string(c.target) == "old");
    // Until the run writes in place or reports the error, the new network
    // is beside the old one, and its owner removes it then.
    const bool pending_left = outcome != "replaced";
    EXPECT_EQ(file.Named, pending_left);
    EXPECT_EQ(FileExists(pending), pending_left);
    if (file.Named) RemoveFileQuietly(file.Path);
    EXPECT_EQ(FileNames(dir.Path()), Names{"out.net"});
  }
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
  std::filesystem::remove(FromPathText(longest.OutputPath));

  // In a folder this deep the network file's name is within the limit but
  // the files that the run makes beside it are not, which must not matter.
  const std::string deep = folder + std::string(253 - base, 'f');
  std::filesystem::create_directory(FromPathText(deep));
  ConversionSettings in_deep_folder = Settings();
  in_deep_folder.OutputPath = deep + "\\o.net";
  ASSERT_EQ(std::filesystem::path(in_deep_folder.OutputPath).wstring().size(), 259u);
  for (bool interactive : {false, true}) {
    in_deep_folder.Interactive = interactive;
    EXPECT_EQ(RunToEnd(in_deep_folder), "written");
    EXPECT_EQ(ReadBytes(in_deep_folder.OutputPath), kNetwork);
  }
  EXPECT_EQ(FileNames(FromPathText(deep)), Names{"o.net"});
  std::filesystem::remove_all(FromPathText(deep));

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
  const size_t base = FromPathText(dir.File("")).native().size();
  for (const std::string& folder : {dir.File("short"), dir.File(std::string(253 - base, 'f'))}) {
    SCOPED_TRACE(folder.size());
    std::filesystem::create_directory(FromPathText(folder));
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
    EXPECT_TRUE(FileNames(FromPathText(folder)).empty());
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
  EXPECT_TRUE(std::filesystem::is_directory(FromPathText(folder))) << folder;
  EXPECT_NE(folder.back(), '\\');
}

TEST(FileErrorTest, MapsSystemErrorsToClassicMessages) {
  ExpectFileErrors({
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
}  // namespace rowlink::test
