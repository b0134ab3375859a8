// Which command lines open the windows with a file: one parameter naming an
// existing ordinary file, and nothing else.
#include "shell/window_start.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

TEST(WindowInputFileTest, OnlyOneParameterNamingAnOrdinaryFile) {
  TempDir dir;
  ScopedCurrentDirectory current(dir.Path());
  WriteBytes("clubs.txt", "person;club\n");
  WriteBytes("empty.txt", "");
  // Files that bear the names of options, and one whose name begins with
  // a "-" but is no option.
  for (const char* name : {"--help", "--version", "-h", "-x.txt"}) WriteBytes(name, "a;b\n");
  std::filesystem::create_directory("folder");
  std::filesystem::create_directory("folder.txt");
  // Paths arrive as UTF-8 on Windows, and so does this name on Linux.
  const std::string foreign = "Z\xC3\xBC" "rich \xE2\x82\xAC.txt";
  WriteBytes(foreign, "a;b\n");
  const std::string absolute = dir.File("clubs.txt");

  struct Case {
    std::vector<std::string> parameters;
    bool opens;  // the windows with the one parameter as the file
  };
  std::vector<Case> cases = {
      {{"clubs.txt"}, true},
      {{absolute}, true},
      {{"./clubs.txt"}, true},
      {{"empty.txt"}, true},
      {{foreign}, true},
      {{"./--help"}, true},
      {{"-x.txt"}, true},
      // Options keep their meaning, whatever file they name.
      {{"--help"}, false},
      {{"--version"}, false},
      {{"-h"}, false},
      // No file: a batch run, as before.
      {{"none.txt"}, false},
      {{""}, false},
      {{" clubs.txt"}, false},
      {{"folder"}, false},
      {{"folder.txt"}, false},
      {{"."}, false},
      // More parameters: a batch run, also when the first names a file.
      {{}, false},
      {{"clubs.txt", "clubs.net"}, false},
      {{"clubs.txt", "clubs.net", "semicolon", "1", "2", "3", "1", "2", "1"}, false},
  };
#ifdef _WIN32
  cases.push_back({{dir.File("CLUBS.TXT")}, true});
  cases.push_back({{PathText(dir.Path()) + "\\clubs.txt"}, true});
#else
  std::filesystem::create_symlink("clubs.txt", "link.txt");
  std::filesystem::create_symlink("folder", "folder-link.txt");
  std::filesystem::create_symlink("none.txt", "dangling.txt");
  ASSERT_EQ(::mkfifo("pipe.txt", 0600), 0);
  cases.push_back({{"link.txt"}, true});
  cases.push_back({{"folder-link.txt"}, false});
  cases.push_back({{"dangling.txt"}, false});
  // The window would wait on its first line for ever.
  cases.push_back({{"pipe.txt"}, false});
  cases.push_back({{"/dev/null"}, false});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.parameters));
    std::vector<std::string> arguments{"rowlink"};
    arguments.insert(arguments.end(), c.parameters.begin(), c.parameters.end());
    const std::optional<std::string> file = WindowInputFile(arguments);
    if (c.opens) {
      EXPECT_EQ(file, c.parameters[0]);
    } else {
      EXPECT_EQ(file, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace rowlink::test
