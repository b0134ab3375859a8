// Another program started by a test: the real rowlink binary, mostly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rowlink::test {

// A program running beside the test. Its standard input is the null device,
// its standard output and error go to the files `out_path` and `err_path`,
// and it runs in `folder`. Several may be started at once from several
// threads. A program still running when the object goes is killed.
class ChildProcess {
 public:
  // Starts `program` with `parameters` behind its name (POSIX: as the
  // program's arguments; Windows: each put in quotes when it holds blanks,
  // as a command line carries it). Throws std::runtime_error when the
  // program cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& parameters,
               const std::filesystem::path& folder, const std::string& out_path,
               const std::string& err_path);
  // Windows only: starts `program` with the command line `program` and
  // `raw_parameters` exactly as written, for tests of the program's own
  // splitting of its command line.
  static ChildProcess WithRawCommandLine(const std::string& program,
                                         const std::string& raw_parameters,
                                         const std::filesystem::path& folder,
                                         const std::string& out_path, const std::string& err_path);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  // Waits at most `seconds` for the program to end. Its exit code, -1 when a
  // signal ended it, or nothing when it still runs.
  std::optional<int> Wait(double seconds);

  // Ends the program at once, without letting it clean up (SIGKILL on
  // POSIX, TerminateProcess on Windows), and waits until it has ended.
  void Kill();

 private:
  ChildProcess() = default;
  void Start(const std::string& program, const std::string& command_line,
             const std::vector<std::string>& parameters, const std::filesystem::path& folder,
             const std::string& out_path, const std::string& err_path);

  intptr_t native_ = -1;  // a process id (POSIX) or a process HANDLE (Windows)
  std::optional<int> exit_code_;
};

// Sets the environment variable `name` to `value` for this process and the
// programs it starts from now on; a null `value` removes it.
void SetVariable(const char* name, const char* value);

}  // namespace rowlink::test
