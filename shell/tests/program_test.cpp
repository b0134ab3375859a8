// Runs the real program, each time in a folder of its own, and checks what a
// script would see: the files, the exit code and the two output streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/child_process.h"
#include "engine/tests/run_fixture.h"

namespace rowlink {
namespace {

using testing::ChildProcess;
using testing::FileNames;
using testing::PathText;
using testing::ReadBytes;
using testing::SetVariable;
using testing::TempDir;
using testing::WriteBytes;
using Names = std::vector<std::string>;

struct Result {
  int exit_code = -1;
  std::string out;
  std::string errors;
  double seconds = 0;
};

// Absolute paths, taken before any test changes the current directory.
const std::string kBinary = PathText(std::filesystem::absolute(ROWLINK_BINARY));
const std::string kSamples = PathText(std::filesystem::absolute(ROWLINK_SAMPLES));

// The lines of `text` as the program writes them to its streams: ended by
// CR LF on Windows, where the C run-time writes text so.
std::string Lines(std::string text) {
#ifdef _WIN32
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
#endif
  return text;
}

// Runs the program with `parameters` in `folder`; its output streams go to
// files outside that folder. A program still running after `timeout`
// seconds is ended, and its exit code is then -2.
Result RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& parameters,
                  double timeout = 60, const std::string& binary = kBinary) {
  TempDir streams;
  const std::string out_path = streams.File("stdout");
  const std::string err_path = streams.File("stderr");
  const auto start = std::chrono::steady_clock::now();
  Result result;
  {
    ChildProcess program(binary, parameters, folder, out_path, err_path);
    const std::optional<int> exit_code = program.Wait(timeout);
    result.exit_code = exit_code ? *exit_code : -2;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.out = ReadBytes(out_path);
  result.errors = ReadBytes(err_path);
  return result;
}

std::string Show(const std::vector<std::string>& parameters, const Result& r) {
  return "rowlink " + ::testing::PrintToString(parameters) + "\nexit code " +
         std::to_string(r.exit_code) + "\nstderr: " + r.errors;
}

TEST(ProgramTest, ConvertsTheShippedSampleAndPausesASecond) {
  TempDir dir;
  // The user's own files of the names older versions used must survive.
  for (const char* name : {"nodes1", "nodes2", "edges"}) WriteBytes(dir.File(name), name);
  std::filesystem::create_directory(dir.File("nets"));
  const std::vector<std::string> parameters = {
      kSamples + "/clubs.txt", "nets/clubs.net", "semicolon", "1", "2", "3", "1", "2", "1"};
  // A batch run creates no window: with no display, and a window system
  // that does not exist, it must still work.
  SetVariable("QT_QPA_PLATFORM", "no-such-window-system");
  const char* display = std::getenv("DISPLAY");
  const std::string saved_display = display ? display : "";
  SetVariable("DISPLAY", nullptr);
  const Result r = RunProgram(dir.Path(), parameters);
  SetVariable("QT_QPA_PLATFORM", nullptr);
  if (!saved_display.empty()) SetVariable("DISPLAY", saved_display.c_str());
  ASSERT_EQ(r.exit_code, 0) << Show(parameters, r);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.errors, "");
  EXPECT_GE(r.seconds, 1.0);
  EXPECT_EQ(ReadBytes(dir.File("nets/clubs.net")),
            "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n");
  EXPECT_EQ(FileNames(dir.Path()), (Names{"edges", "nets", "nodes1", "nodes2"}));
  EXPECT_EQ(FileNames(dir.File("nets")), Names{"clubs.net"});
  for (const char* name : {"nodes1", "nodes2", "edges"}) EXPECT_EQ(ReadBytes(dir.File(name)), name);
}

TEST(ProgramTest, PathsOutsideASCIIReachTheFileSystemUnchanged) {
  TempDir dir;
  // UTF-8 in the parameters; on Windows the command line carries UTF-16.
  const std::string folder = "Ordner \xC3\xA4 \xE6\x9D\xB1\xE4\xBA\xAC";      // Ordner ä 東京
  const std::string input = "Z\xC3\xBCrich \xE2\x82\xAC.csv";                 // Zürich €.csv
  const std::string output = folder + "/Netz \xF0\x9F\x94\x97.net";           // Netz 🔗.net
  std::filesystem::create_directory(testing::FromPathText(dir.File(folder)));
  WriteBytes(dir.File(input), "a;b\n");
  const std::vector<std::string> parameters = {input, output, "semicolon", "1", "2", "0",
                                               "0", "1", "1"};
  const Result r = RunProgram(dir.Path(), parameters);
  ASSERT_EQ(r.exit_code, 0) << Show(parameters, r);
  EXPECT_EQ(ReadBytes(dir.File(output)), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n");
  EXPECT_EQ(FileNames(dir.Path()), (Names{folder, input}));
}

#ifdef _WIN32
TEST(ProgramTest, SplitsItsCommandLineByItsOwnRules) {
  TempDir dir;
  WriteBytes(dir.File("in put.csv"), "a;b\n");
  std::filesystem::create_directory(testing::FromPathText(dir.File("nets")));
  // An empty quoted argument is no parameter, and a backslash before a quote
  // escapes nothing, as batch files written for Rowlink expect.
  TempDir streams;
  ChildProcess program = ChildProcess::WithRawCommandLine(
      kBinary, "\"\" \"in put.csv\" \"\" \"nets\\\"o.net semicolon 1 2 0 0 1 1", dir.Path(),
      streams.File("stdout"), streams.File("stderr"));
  ASSERT_EQ(program.Wait(60), 0) << ReadBytes(streams.File("stderr"));
  EXPECT_EQ(ReadBytes(dir.File("nets\\o.net")),
            "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n");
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
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir.File("in.csv"), "a,b\n");
    WriteBytes(dir.File("out.net"), "old");
    const Result r = RunProgram(dir.Path(), c.parameters);
    SCOPED_TRACE(Show(c.parameters, r));
    EXPECT_EQ(r.exit_code, 1);
    // Only a run that started pauses; a bad parameter fails at once.
    if (c.parameters.size() == 9 && c.parameters[8] == "1") {
      EXPECT_GE(r.seconds, 1.0);
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors, Lines(c.errors));
    EXPECT_EQ(ReadBytes(dir.File("out.net")), "old");
    EXPECT_EQ(FileNames(dir.Path()), (Names{"in.csv", "out.net"}));
  }
}

TEST(ProgramTest, EightRunsAtOnceInOneFolder) {
  TempDir dir;
  std::string input;
  for (int n = 0; n < 200000; ++n) {
    input.append("p").append(std::to_string(n % 5000)).append(",c");
    input.append(std::to_string(n % 777)).append(",").append(std::to_string(n)).append("\n");
  }
  WriteBytes(dir.File("in.csv"), input);
  auto parameters = [](int run) {
    return std::vector<std::string>{"in.csv", "out" + std::to_string(run) + ".net", "comma", "1",
                                    "2", "3", "0", run % 2 ? "2" : "1", "1"};
  };
  // One run alone gives each kind of network to compare with.
  std::string expected[2];
  for (int kind = 0; kind < 2; ++kind) {
    const Result alone = RunProgram(dir.Path(), parameters(kind));
    ASSERT_EQ(alone.exit_code, 0) << alone.errors;
    expected[kind] = ReadBytes(dir.File("out" + std::to_string(kind) + ".net"));
    std::filesystem::remove(dir.File("out" + std::to_string(kind) + ".net"));
  }
  std::vector<std::future<Result>> runs;
  for (int run = 0; run < 8; ++run) {
    runs.push_back(std::async(std::launch::async,
                              [&, run] { return RunProgram(dir.Path(), parameters(run)); }));
  }
  Names names = {"in.csv"};
  for (int run = 0; run < 8; ++run) {
    const Result r = runs[run].get();
    EXPECT_EQ(r.exit_code, 0) << "run " << run << ": " << r.errors;
    const std::string output = "out" + std::to_string(run) + ".net";
    EXPECT_TRUE(ReadBytes(dir.File(output)) == expected[run % 2]) << output << " differs";
    names.push_back(output);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(FileNames(dir.Path()), names);
}

TEST(ProgramTest, HelpVersionAndNoParameters) {
  TempDir dir;
  for (const char* option : {"--help", "-h"}) {
    const Result help = RunProgram(dir.Path(), {option});
    SCOPED_TRACE(Show({option}, help));
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with(
        Lines("Usage: rowlink INPUT OUTPUT SEPARATOR FIRST SECOND VALUE SKIP MODE DIRECTION\n")));
    EXPECT_NE(help.out.find("rowlink clubs.txt clubs.net semicolon 1 2 3 1 2 1"),
              std::string::npos);
    EXPECT_EQ(help.errors, "");
  }
  const Result version = RunProgram(dir.Path(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("rowlink [0-9]+\\.[0-9]+\\.[0-9]+\r?\n")))
      << version.out;

#ifdef ROWLINK_WITH_GUI
  // Without parameters the window opens and stays until it is closed.
  SetVariable("QT_QPA_PLATFORM", "offscreen");
  const Result window = RunProgram(dir.Path(), {}, 2.0);
  SetVariable("QT_QPA_PLATFORM", nullptr);
  EXPECT_EQ(window.exit_code, -2) << window.errors;
  EXPECT_EQ(window.out, "");
#else
  const Result none = RunProgram(dir.Path(), {});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_TRUE(none.errors.starts_with("Usage: rowlink")) << none.errors;
#endif
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

#ifndef _WIN32
// Under a file size limit (`ulimit -f`) the write fails rather than SIGXFSZ
// ending the program: the run reports the file error and exits with 1, and
// the old network stays.
TEST(ProgramTest, AFileSizeLimitIsReportedAsAFileError) {
  TempDir dir;
  std::string input;
  for (int row = 0; row < 20000; ++row) {
    input += "p" + std::to_string(row) + ",c" + std::to_string(row % 100) + "\n";
  }
  WriteBytes(dir.File("in.csv"), input);
  WriteBytes(dir.File("out.net"), "old");
  const std::vector<std::string> parameters = {
      "-c", "ulimit -f 1 && exec \"$0\" \"$@\"", kBinary, "in.csv", "out.net", "comma", "1", "2",
      "0", "0", "1", "1"};
  const Result r = RunProgram(dir.Path(), parameters, 60, "/bin/sh");
  SCOPED_TRACE(Show(parameters, r));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "Exception EInOutError in module rowlink: I/O error 27.\n");
  EXPECT_EQ(ReadBytes(dir.File("out.net")), "old");
  EXPECT_EQ(FileNames(dir.Path()), (Names{"in.csv", "out.net"}));
}
#endif

#if defined(ROWLINK_WITH_GUI) && !defined(_WIN32)
// The windows are a module of their own, loaded only without parameters: a
// copy of the program with a broken module beside it still converts, and
// says why it cannot open its windows.
TEST(ProgramTest, BatchRunsNeverLoadTheWindowModule) {
  TempDir dir;
  const std::string binary = dir.File("rowlink");
  std::filesystem::copy_file(kBinary, binary);
  WriteBytes(dir.File("rowlink-window.so"), "not a module");
  std::filesystem::copy_file(kSamples + "/clubs.txt", dir.File("clubs.txt"));

  const Result batch = RunProgram(dir.Path(), {"clubs.txt", "clubs.net", "semicolon", "1", "2",
                                               "3", "1", "2", "1"}, 60, binary);
  EXPECT_EQ(batch.exit_code, 0) << batch.errors;
  EXPECT_FALSE(ReadBytes(dir.File("clubs.net")).empty());

  const Result window = RunProgram(dir.Path(), {}, 60, binary);
  EXPECT_EQ(window.exit_code, 1);
  EXPECT_EQ(window.out, "");
  EXPECT_TRUE(window.errors.starts_with("The windows could not be opened.\n")) << window.errors;
  EXPECT_NE(window.errors.find("rowlink-window.so"), std::string::npos) << window.errors;
}
#endif

}  // namespace
}  // namespace rowlink
