// Runs the real program, each time in a folder of its own, and checks what a
// script would see: the files, the exit code and the two output streams.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/run_fixture.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Names = std::vector<std::string>;

struct Result {
  int exit_code = -1;
  std::string out;
  std::string errors;
  double seconds = 0;
};

// Runs the program with `parameters` in `folder`; its output streams go to
// files outside that folder. A program still running after `timeout`
// seconds is ended, and its exit code is then -2.
Result RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& parameters,
                  double timeout = 60) {
  TempDir streams;
  const std::string out_path = streams.File("stdout");
  const std::string err_path = streams.File("stderr");
  std::vector<std::string> arguments = {ROWLINK_BINARY};
  arguments.insert(arguments.end(), parameters.begin(), parameters.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  // Between fork and exec only calls that are safe in a child of a process
  // with threads: several runs may be started at once.
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::dup2(in, 0) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(timeout)) {
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  Result result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.exit_code = !ended ? -2 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
      std::string(ROWLINK_SAMPLES) + "/clubs.csv", "nets/clubs.net", "semicolon", "1", "2", "3",
      "1", "2", "1"};
  // A batch run creates no window: with no display, and a window system
  // that does not exist, it must still work.
  ::setenv("QT_QPA_PLATFORM", "no-such-window-system", 1);
  const char* display = std::getenv("DISPLAY");
  const std::string saved_display = display ? display : "";
  ::unsetenv("DISPLAY");
  const Result r = RunProgram(dir.Path(), parameters);
  ::unsetenv("QT_QPA_PLATFORM");
  if (!saved_display.empty()) ::setenv("DISPLAY", saved_display.c_str(), 1);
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
    EXPECT_EQ(r.errors, c.errors);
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
        "Usage: rowlink INPUT OUTPUT SEPARATOR FIRST SECOND VALUE SKIP MODE DIRECTION\n"));
    EXPECT_NE(help.out.find("rowlink clubs.csv clubs.net semicolon 1 2 3 1 2 1"),
              std::string::npos);
    EXPECT_EQ(help.errors, "");
  }
  const Result version = RunProgram(dir.Path(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("rowlink [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;

#ifdef ROWLINK_WITH_GUI
  // Without parameters the window opens and stays until it is closed.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Result window = RunProgram(dir.Path(), {}, 2.0);
  ::unsetenv("QT_QPA_PLATFORM");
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

}  // namespace
}  // namespace rowlink
