// The program's name in its messages and the folder of its own file.
#include "engine/system/program_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/system/file_io.h"

namespace rowlink {
namespace {

struct NameCase {
  std::string_view path;
  std::string_view name;
};

TEST(ProgramNameTest, NamesTheProgramWithoutItsFolder) {
  static constexpr NameCase kCases[] = {
      {"rowlink", "rowlink"},
      {"./rowlink", "rowlink"},
      {"/usr/bin/rowlink", "rowlink"},
#ifdef _WIN32
      // Windows names programs with either separator and with or without
      // ".exe" in any case; messages name them alike.
      {"C:\\Program Files\\Rowlink\\rowlink.exe", "rowlink"},
      {"C:/tools/Rowlink.EXE", "Rowlink"},
      {"rowlink.Exe", "rowlink"},
      {".exe", ".exe"},
      {"rowlink.exe.txt", "rowlink.exe.txt"},
#else
      // A backslash is a letter of a POSIX name, and ".exe" a part of it.
      {"tools\\rowlink", "tools\\rowlink"},
      {"rowlink.exe", "rowlink.exe"},
#endif
  };
  for (const NameCase& c : kCases) {
    EXPECT_EQ(ProgramName(c.path), c.name) << c.path;
  }
}

TEST(ProgramNameTest, ProgramFolderHoldsTheRunningProgram) {
  // Whatever folder the tests were started from, the folder holds this
  // test program's own file.
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_NE(folder.back(), '\\');
#ifdef _WIN32
  EXPECT_TRUE(IsRegularFile(folder + "\\engine_tests.exe")) << folder;
#else
  EXPECT_EQ(folder.front(), '/');
  EXPECT_TRUE(IsRegularFile(folder + "/engine_tests")) << folder;
#endif
}

}  // namespace
}  // namespace rowlink
