// Runs the real program, each time in a folder of its own, and checks what a
// script would see: the files, the exit code and the two output streams.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tests/child_process.h"
#include "engine/tests/run_fixture.h"
#include "shell/tests/program_folder.h"

namespace rowlink::test {
namespace {

using Names = std::vector<std::string>;

TEST(ProgramTest, ConvertsTheShippedSampleAndPausesASecond) {
  ProgramFolder dir;
  // The user's own files of the names older versions used must survive.
  for (const char* name : {"nodes1", "nodes2", "edges"}) dir.Write(name, name);
  std::filesystem::create_directory(dir.File("nets"));
  const std::vector<std::string> parameters = {
      SamplesFolder() + "/clubs.txt", "nets/clubs.net", "semicolon", "1", "2", "3", "1", "2", "1"};
  // A batch run creates no window: with no display, and a window system
  // that does not exist, it must still work.
  SetVariable("QT_QPA_PLATFORM", "no-such-window-system");
  const char* display = std::getenv("DISPLAY");
  const std::string saved_display = display ? display : "";
  SetVariable("DISPLAY", nullptr);
  const ProgramRun r = dir.Run(parameters);
  SetVariable("QT_QPA_PLATFORM", nullptr);
  if (!saved_display.empty()) SetVariable("DISPLAY", saved_display.c_str());
  ASSERT_EQ(r.exit_code, 0) << r.Shown();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.errors, "");
  EXPECT_GE(r.seconds, 1.0);
  EXPECT_EQ(dir.Read("nets/clubs.net"),
            "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n");
  EXPECT_EQ(dir.Names(), (Names{"edges", "nets", "nodes1", "nodes2"}));
  EXPECT_EQ(FileNames(dir.File("nets")), Names{"clubs.net"});
  for (const char* name : {"nodes1", "nodes2", "edges"}) EXPECT_EQ(dir.Read(name), name);
}

TEST(ProgramTest, PathsOutsideASCIIReachTheFileSystemUnchanged) {
  ProgramFolder dir;
  // UTF-8 in the parameters; on Windows the command line carries UTF-16.
  const std::string folder = "Ordner \xC3\xA4 \xE6\x9D\xB1\xE4\xBA\xAC";  // Ordner ä 東京
  const std::string input = "Z\xC3\xBCrich \xE2\x82\xAC.csv";             // Zürich €.csv
  const std::string output = folder + "/Netz \xF0\x9F\x94\x97.net";       // Netz 🔗.net
  std::filesystem::create_directory(FromPathText(dir.File(folder)));
  dir.Write(input, "a;b\n");
  const std::vector<std::string> parameters = {input, output, "semicolon", "1", "2",
                                               "0",   "0",    "1",         "1"};
  const ProgramRun r = dir.Run(parameters);
  ASSERT_EQ(r.exit_code, 0) << r.Shown();
  EXPECT_EQ(dir.Read(output), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n");
  EXPECT_EQ(dir.Names(), (Names{folder, input}));
}

#ifdef _WIN32
TEST(ProgramTest, SplitsItsCommandLineByItsOwnRules) {
  ProgramFolder dir;
  dir.Write("in put.csv", "a;b\n");
  std::filesystem::create_directory(FromPathText(dir.File("nets")));
  // An empty quoted argument is no parameter, and a backslash before a quote
  // escapes nothing, as batch files written for Rowlink expect.
  TempDir streams;
  ChildProcess program = ChildProcess::WithRawCommandLine(
      ProgramPath(), "\"\" \"in put.csv\" \"\" \"nets\\\"o.net semicolon 1 2 0 0 1 1", dir.Path(),
      streams.File("stdout"), streams.File("stderr"));
  ASSERT_EQ(program.Wait(60), 0) << ReadBytes(streams.File("stderr"));
  EXPECT_EQ(dir.Read("nets\\o.net"), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n");
}
#endif

TEST(ProgramTest, FailuresExitWithOneAndTouchNothing) {
  struct Case {
    std::vector<std::string> parameters;
    std::string errors;
  };
  const Case cases[] = {
      {{"in.csv", "out.net"},
       "Exception EConvertError in module rowlink: '''' is not a valid integer value.\n"},
      {{"missing.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1"},
       "Error: Input file does not exist!\n"},
      {{"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "$x"},
       "Exception EConvertError in module rowlink: ''$x'' is not a valid integer value.\n"},
      {{"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1", "-merge=sum"},
       "Error: Unknown parameter -merge=sum!\n"},
      {{"--input=in.csv", "--output=out.net", "stray"}, "Error: Unknown parameter stray!\n"},
      {{"--input=in.csv", "--output=out.net", "--skip=99999999999"},
       "Error: Option --skip (99999999999) is out of range, not a number from 0 to "
       "2147483647!\n"},
  };
  for (const Case& c : cases) {
    ProgramFolder dir;
    dir.Write("in.csv", "a,b\n");
    dir.Write("out.net", "old");
    const ProgramRun r = dir.Run(c.parameters);
    SCOPED_TRACE(r.Shown());
    EXPECT_EQ(r.exit_code, 1);
    // Only a run that started pauses; a bad parameter fails at once.
    if (c.parameters.size() == 9 && c.parameters[8] == "1") {
      EXPECT_GE(r.seconds, 1.0);
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors, StreamLines(c.errors));
    EXPECT_EQ(dir.Read("out.net"), "old");
    EXPECT_EQ(dir.Names(), (Names{"in.csv", "out.net"}));
  }
}

// Scripts that pass more than the nine get the network the nine describe,
// and a warning for each parameter the run did not read.
TEST(ProgramTest, AParameterBehindTheNinthIsIgnoredWithAWarning) {
  ProgramFolder dir;
  dir.Write("in.csv", "a,b\n");
  const std::vector<std::string> parameters = {"in.csv", "out.net", "comma", "1", "2",
                                               "0",      "0",       "1",     "1", "extra"};
  const ProgramRun r = dir.Run(parameters);
  ASSERT_EQ(r.exit_code, 0) << r.Shown();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.errors, StreamLines("Warning: Parameter 10 (extra) was ignored!\n"));
  EXPECT_EQ(dir.Read("out.net"), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n");
}

TEST(ProgramTest, EightRunsAtOnceInOneFolder) {
  ProgramFolder dir;
  std::string input;
  for (int n = 0; n < 200000; ++n) {
    input.append("p").append(std::to_string(n % 5000)).append(",c");
    input.append(std::to_string(n % 777)).append(",").append(std::to_string(n)).append("\n");
  }
  dir.Write("in.csv", input);
  auto parameters = [](int run) {
    return std::vector<std::string>{"in.csv", "out" + std::to_string(run) + ".net",
                                    "comma",  "1",
                                    "2",      "3",
                                    "0",      run % 2 ? "2" : "1",
                                    "1"};
  };
  // One run alone gives each kind of network to compare with.
  std::string expected[2];
  for (int kind = 0; kind < 2; ++kind) {
    const ProgramRun alone = dir.Run(parameters(kind));
    ASSERT_EQ(alone.exit_code, 0) << alone.errors;
    expected[kind] = ReadBytes(dir.File("out" + std::to_string(kind) + ".net"));
    std::filesystem::remove(dir.File("out" + std::to_string(kind) + ".net"));
  }
  std::vector<std::future<ProgramRun>> runs;
  for (int run = 0; run < 8; ++run) {
    runs.push_back(std::async(std::launch::async, [&, run] { return dir.Run(parameters(run)); }));
  }
  Names names = {"in.csv"};
  for (int run = 0; run < 8; ++run) {
    const ProgramRun r = runs[run].get();
    EXPECT_EQ(r.exit_code, 0) << "run " << run << ": " << r.errors;
    const std::string output = "out" + std::to_string(run) + ".net";
    EXPECT_TRUE(dir.Read(output) == expected[run % 2]) << output << " differs";
    names.push_back(output);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.Names(), names);
}

TEST(ProgramTest, HelpVersionAndNoParameters) {
  ProgramFolder dir;
  for (const char* option : {"--help", "-h"}) {
    const ProgramRun help = dir.Run({option});
    SCOPED_TRACE(help.Shown());
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with(StreamLines(
        "Usage: rowlink INPUT OUTPUT SEPARATOR FIRST SECOND VALUE SKIP MODE DIRECTION\n")));
    EXPECT_NE(help.out.find("rowlink clubs.txt clubs.net semicolon 1 2 3 1 2 1"),
              std::string::npos);
    EXPECT_EQ(help.errors, "");
  }
  const ProgramRun version = dir.Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("rowlink [0-9]+\\.[0-9]+\\.[0-9]+\r?\n")))
      << version.out;

#ifdef ROWLINK_WITH_GUI
  // Without parameters the window opens and stays until it is closed.
  SetVariable("QT_QPA_PLATFORM", "offscreen");
  const ProgramRun window = dir.Run({}, 2.0);
  SetVariable("QT_QPA_PLATFORM", nullptr);
  EXPECT_EQ(window.exit_code, -2) << window.errors;
  EXPECT_EQ(window.out, "");
#else
  const ProgramRun none = dir.Run({});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(none.errors.starts_with("Usage: rowlink")) << none.errors;
#endif
  EXPECT_TRUE(dir.Names().empty());
}

#ifdef ROWLINK_WITH_GUI
// A file dropped on the program, or opened with it, arrives as its one
// parameter: the window opens with it and stays until it is closed, and
// nothing is written. One parameter that names no file, or a folder, is a
// batch run as before (window_start_test.cpp has the whole rule).
TEST(ProgramTest, OneParameterNamingAFileOpensTheWindow) {
  ProgramFolder dir;
  dir.Write("clubs.txt", "person;club\nann;chess\n");
  std::filesystem::create_directory(FromPathText(dir.File("folder")));
  SetVariable("QT_QPA_PLATFORM", "offscreen");
  const ProgramRun window = dir.Run({dir.File("clubs.txt")}, 3.0);
  SetVariable("QT_QPA_PLATFORM", nullptr);
  EXPECT_EQ(window.exit_code, -2) << window.errors;
  EXPECT_EQ(window.out, "");
  EXPECT_EQ(dir.Names(), (Names{"clubs.txt", "folder"}));

  for (const char* parameter : {"folder", "none.txt"}) {
    const ProgramRun batch = dir.Run({parameter});
    SCOPED_TRACE(batch.Shown());
    EXPECT_EQ(batch.exit_code, 1);
    EXPECT_EQ(batch.errors, StreamLines("Exception EConvertError in module rowlink: '''' is not a "
                                        "valid integer value.\n"));
  }
}
#endif

#ifndef _WIN32
// Under a file size limit (`ulimit -f`) the write fails rather than SIGXFSZ
// ending the program: the run reports the file error and exits with 1, and
// the old network stays.
TEST(ProgramTest, AFileSizeLimitIsReportedAsAFileError) {
  ProgramFolder dir;
  std::string input;
  for (int row = 0; row < 20000; ++row) {
    input += "p" + std::to_string(row) + ",c" + std::to_string(row % 100) + "\n";
  }
  dir.Write("in.csv", input);
  dir.Write("out.net", "old");
  const std::vector<std::string> parameters = {"-c",          "ulimit -f 1 && exec \"$0\" \"$@\"",
                                               ProgramPath(), "in.csv",
                                               "out.net",     "comma",
                                               "1",           "2",
                                               "0",           "0",
                                               "1",           "1"};
  const ProgramRun r = dir.Run(parameters, 60, "/bin/sh");
  SCOPED_TRACE(r.Shown());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors,
            "Exception EInOutError in module rowlink: I/O error 27.\n"
            "File too large\n"
            "File: .\n");  // the work files' folder, where they outgrew the limit
  EXPECT_EQ(dir.Read("out.net"), "old");
  EXPECT_EQ(dir.Names(), (Names{"in.csv", "out.net"}));
}
#endif

#if defined(ROWLINK_WITH_GUI) && !defined(_WIN32)
// The window module: where the program looks for it, which module it
// refuses, and what it says when the windows cannot open.

const std::string kWindowModule = PathText(std::filesystem::absolute(ROWLINK_WINDOW_MODULE));
const std::string kNotOpened = "The windows could not be opened.\n";

// The first folder of `path` or above it, up to the root, that a user other
// than root and this one may change; empty when there is none.
std::string FolderOthersMayChange(std::filesystem::path path) {
  for (;; path = path.parent_path()) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return path.string();
    // A sticky folder of root's or the user's (/tmp) is no opening: others
    // may not rename or remove what lies in it.
    if ((info.st_uid != 0 && info.st_uid != ::geteuid()) ||
        ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0)) {
      return path.string();
    }
    if (path == path.root_path()) return {};
  }
}

// A fresh folder beneath the build folder, which no other user may change.
// Removed with its content when the object goes.
class PrivateDir {
 public:
  PrivateDir() {
    const std::filesystem::path parent =
        std::filesystem::path(ROWLINK_BUILD_FOLDER) / "module-tests";
    std::filesystem::create_directories(parent);
    ::chmod(parent.c_str(), 0755);
    std::string pattern = (parent / "XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // As the program names it, every link resolved.
    path_ = std::filesystem::canonical(pattern);
  }
  ~PrivateDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// No display while the object lives, and Qt told to use X: started without
// parameters, the program loads its module, and Qt then finds no display.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      SetVariable(name, nullptr);
    }
    SetVariable("QT_QPA_PLATFORM", "xcb");
  }
  ~NoDisplay() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      SetVariable(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }

 private:
  static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  std::vector<std::optional<std::string>> saved_;
};

// Starts `program` without parameters in `folder`, where it may write a core
// file of any size, and with no display.
ProgramRun StartWindows(const std::filesystem::path& folder, const std::string& program) {
  NoDisplay no_display;
  return RunProgramIn(folder, {"-c", "ulimit -c unlimited 2>/dev/null; exec \"$0\"", program}, 60,
                      "/bin/sh");
}

// Whether the module was loaded and ran: with no display, Qt gives up on
// its platform plugin, and the program says so.
bool ModuleRan(const ProgramRun& r) {
  return r.exit_code == 1 && r.errors.find(kNotOpened) != std::string::npos &&
         r.errors.find("platform plugin") != std::string::npos;
}

std::string Unsafe(const std::string& path) {
  return kNotOpened + "The window module is not loaded, as another user may change " + path + ".\n";
}

// A copy of the program in app/ with the module beside it, in a private
// folder.
struct Copy {
  PrivateDir dir;
  std::string app = dir.File("app");
  std::string program = app + "/rowlink";
  std::string module = app + "/rowlink-window.so";
  Copy() {
    std::filesystem::create_directory(app);
    std::filesystem::copy_file(ProgramPath(), program);
    std::filesystem::copy_file(kWindowModule, module);
  }
};

TEST(WindowModuleTest, IsLoadedOnlyFromBesideTheProgramAndWhereNoOtherUserMayChangeIt) {
  if (const std::string open = FolderOthersMayChange(ROWLINK_BUILD_FOLDER); !open.empty()) {
    GTEST_SKIP() << "other users may change " << open << ", so no module below it is loaded";
  }
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* name;
    bool needs_root;  // to give a file to another user
    std::function<void(const Copy&)> change;
    std::function<std::string(const Copy&)> errors;  // empty: the module ran
  };
  const Case cases[] = {
      {"as built", false, [](const Copy&) {}, nullptr},
      {"the module is writable by its group", false,
       [](const Copy& c) { ::chmod(c.module.c_str(), 0664); },
       [](const Copy& c) { return Unsafe(c.module); }},
      {"the module is writable by everyone", false,
       [](const Copy& c) { ::chmod(c.module.c_str(), 0646); },
       [](const Copy& c) { return Unsafe(c.module); }},
      {"its folder is writable by everyone", false,
       [](const Copy& c) { ::chmod(c.app.c_str(), 0777); },
       [](const Copy& c) { return Unsafe(c.app); }},
      {"a folder above is writable by its group", false,
       [](const Copy& c) { ::chmod(c.dir.Path().c_str(), 0770); },
       [](const Copy& c) { return Unsafe(c.dir.Path().string()); }},
      {"a folder above is open to all", false,
       [](const Copy& c) { ::chmod(c.dir.Path().c_str(), 0777); },
       [](const Copy& c) { return Unsafe(c.dir.Path().string()); }},
      // Others may add names to a sticky folder but not move the user's:
      // the folder below it stays the user's.
      {"a folder above is open to all but sticky, as /tmp is", false,
       [](const Copy& c) { ::chmod(c.dir.Path().c_str(), 01777); }, nullptr},
      {"a sticky folder above belongs to another user", true,
       [](const Copy& c) {
         ::chmod(c.dir.Path().c_str(), 01777);
         ::chown(c.dir.Path().c_str(), kNobody, kNobody);
       },
       [](const Copy& c) { return Unsafe(c.dir.Path().string()); }},
      {"the module beside the program links into a folder open to all", false,
       [](const Copy& c) {
         std::filesystem::create_directory(c.dir.File("open"));
         ::chmod(c.dir.File("open").c_str(), 0777);
         std::filesystem::rename(c.module, c.dir.File("open/rowlink-window.so"));
         std::filesystem::create_symlink("../open/rowlink-window.so", c.module);
       },
       [](const Copy& c) { return Unsafe(c.dir.File("open")); }},
      {"the module belongs to another user", true,
       [](const Copy& c) { ::chown(c.module.c_str(), kNobody, kNobody); },
       [](const Copy& c) { return Unsafe(c.module); }},
      {"its folder belongs to another user", true,
       [](const Copy& c) { ::chown(c.app.c_str(), kNobody, kNobody); },
       [](const Copy& c) { return Unsafe(c.app); }},
      // Where an installed program's module lies relative to it: a copy of
      // the program does not look there.
      {"the module lies in ../lib/rowlink/", false,
       [](const Copy& c) {
         std::filesystem::create_directories(c.dir.File("lib/rowlink"));
         std::filesystem::rename(c.module, c.dir.File("lib/rowlink/rowlink-window.so"));
       },
       [](const Copy& c) { return kNotOpened + c.module + ": No such file or directory\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && ::geteuid() != 0) continue;
    Copy copy;
    c.change(copy);
    const ProgramRun r = StartWindows(copy.dir.Path(), copy.program);
    if (c.errors) {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.errors, c.errors(copy));
    } else {
      EXPECT_TRUE(ModuleRan(r)) << "exit code " << r.exit_code << ", stderr: " << r.errors;
    }
  }
}

// The loader maps a module's segments, and one that ends before them would
// end the program with SIGBUS: such a file is refused before it is loaded.
TEST(WindowModuleTest, ACutShortModuleIsRefusedWithoutBeingLoaded) {
  if (const std::string open = FolderOthersMayChange(ROWLINK_BUILD_FOLDER); !open.empty()) {
    GTEST_SKIP() << "other users may change " << open << ", so no module below it is loaded";
  }
  const std::string whole = ReadBytes(kWindowModule);
  for (size_t length : {size_t{0}, size_t{30}, size_t{64}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
    Copy copy;
    WriteBytes(copy.module, whole.substr(0, length));
    const ProgramRun r = StartWindows(copy.dir.Path(), copy.program);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.errors, kNotOpened + "The window module " + copy.module + " is incomplete.\n");
    EXPECT_EQ(FileNames(copy.dir.Path()), Names{"app"});
  }
}

// Qt would abort: exit status 134 and a core file in the user's folder.
TEST(WindowModuleTest, WithoutADisplayTheWindowsSayTheyCannotOpen) {
  TempDir dir;
  const ProgramRun r = StartWindows(dir.Path(), ProgramPath());
  EXPECT_TRUE(ModuleRan(r)) << "exit code " << r.exit_code << ", stderr: " << r.errors;
  // The reason follows the message.
  const size_t message = r.errors.find(kNotOpened);
  ASSERT_NE(message, std::string::npos);
  EXPECT_GT(r.errors.size(), message + kNotOpened.size() + 1);
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

// `cmake --install --prefix` writes the module's folder under that prefix
// into the installed program, which then loads its module from there, and
// from nowhere else, wherever a copy of it lies.
TEST(WindowModuleTest, AnInstalledProgramLoadsItsModuleFromTheInstalledFolder) {
  if (const std::string open = FolderOthersMayChange(ROWLINK_BUILD_FOLDER); !open.empty()) {
    GTEST_SKIP() << "other users may change " << open << ", so no module below it is loaded";
  }
  if (std::filesystem::path(ROWLINK_INSTALL_LIBDIR).is_absolute()) {
    GTEST_SKIP() << "the library folder " << ROWLINK_INSTALL_LIBDIR << " lies outside any prefix";
  }
  PrivateDir dir;
  const std::string prefix = dir.File("prefix");
  const ProgramRun install = RunProgramIn(
      dir.Path(), {"--install", ROWLINK_BUILD_FOLDER, "--prefix", prefix}, 120, ROWLINK_CMAKE);
  ASSERT_EQ(install.exit_code, 0) << install.out << install.errors;
  const std::string program = prefix + "/bin/rowlink";
  const std::string folder = prefix + "/" ROWLINK_INSTALL_LIBDIR "/rowlink";
  ASSERT_TRUE(std::filesystem::is_regular_file(folder + "/rowlink-window.so"));

  EXPECT_TRUE(ModuleRan(StartWindows(dir.Path(), program)));

  // A copy elsewhere, with a broken module where the installed one lies
  // from the program: the copy still loads the installed one.
  std::filesystem::create_directories(dir.File("elsewhere/bin"));
  std::filesystem::create_directories(dir.File("elsewhere/" ROWLINK_INSTALL_LIBDIR "/rowlink"));
  std::filesystem::copy_file(program, dir.File("elsewhere/bin/rowlink"));
  WriteBytes(dir.File("elsewhere/" ROWLINK_INSTALL_LIBDIR "/rowlink/rowlink-window.so"), "");
  EXPECT_TRUE(ModuleRan(StartWindows(dir.Path(), dir.File("elsewhere/bin/rowlink"))));

  // The installed folder's rules hold too.
  ::chmod(folder.c_str(), 0777);
  const ProgramRun open = StartWindows(dir.Path(), program);
  EXPECT_EQ(open.exit_code, 1);
  EXPECT_EQ(open.errors, Unsafe(folder));
}

// Only a start without parameters loads the module: a copy of the program
// with a broken module beside it still converts, and says why it cannot
// open its windows.
TEST(WindowModuleTest, BatchRunsNeverLoadIt) {
  PrivateDir dir;
  const std::string binary = dir.File("rowlink");
  std::filesystem::copy_file(ProgramPath(), binary);
  WriteBytes(dir.File("rowlink-window.so"), "not a module");
  std::filesystem::copy_file(SamplesFolder() + "/clubs.txt", dir.File("clubs.txt"));

  const ProgramRun batch = RunProgramIn(
      dir.Path(), {"clubs.txt", "clubs.net", "semicolon", "1", "2", "3", "1", "2", "1"}, 60,
      binary);
  EXPECT_EQ(batch.exit_code, 0) << batch.errors;
  EXPECT_FALSE(ReadBytes(dir.File("clubs.net")).empty());

  const ProgramRun window = StartWindows(dir.Path(), binary);
  EXPECT_EQ(window.exit_code, 1);
  EXPECT_EQ(window.out, "");
  EXPECT_TRUE(window.errors.starts_with(kNotOpened)) << window.errors;
  EXPECT_NE(window.errors.find("rowlink-window.so"), std::string::npos) << window.errors;
}
#endif

}  // namespace
}  // namespace rowlink::test
