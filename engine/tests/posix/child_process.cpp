/*
 * Starts a test program as a POSIX child process, with standard output and error written to given
 * files, standard input read from /dev/null, and the given folder as its working folder. It then
 * waits for the child with a timeout or kills it. The process id is held in native_ and the reaped
 * exit code in exit_code_. Once exit_code_ is set, neither Wait nor Kill touches the child again,
 * and the destructor kills and reaps a child still running. A raw command line throws here, and
 * SetVariable sets or removes an environment variable.
 */
#include "engine/tests/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace rowlink::test {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& parameters,
                           const std::filesystem::path& folder, const std::string& out_path,
                           const std::string& err_path) {
  Start(program, std::string(), parameters, folder, out_path, err_path);
}

ChildProcess ChildProcess::WithRawCommandLine(const std::string&, const std::string&,
                                              const std::filesystem::path&, const std::string&,
                                              const std::string&) {
  throw std::logic_error("a POSIX program gets its arguments already split");
}

void ChildProcess::Start(const std::string& program, const std::string&,
                         const std::vector<std::string>& parameters,
                         const std::filesystem::path& folder, const std::string& out_path,
                         const std::string& err_path) {
  // The program is argv[0] and also the path execv runs, so it must be a path: execv does no PATH
  // search.
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), parameters.begin(), parameters.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The folder text is made before fork, so that the child only makes system calls before exec.
  const std::string folder_text = folder.string();
  // Between fork and exec only calls that are safe in a child of a process
  // with threads: several programs may be started at once.
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  // Any failed open, dup2 or chdir, or a failed execv, ends the child with 127, which Wait then
  // reports. _exit skips the atexit handlers and stdio buffers copied from the parent.
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::dup2(in, 0) < 0 || ::chdir(folder_text.c_str()) != 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  native_ = child;
}

// The moved-from object gets native_ -1, so its destructor kills nothing.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : native_(std::exchange(other.native_, -1)), exit_code_(other.exit_code_) {}

ChildProcess::~ChildProcess() {
  if (native_ != -1 && !exit_code_) Kill();
}

// Polls every 5 ms with WNOHANG until the child is reaped or the deadline passes. On timeout it
// returns nullopt and leaves the child running. A child ended by a signal gives -1.
std::optional<int> ChildProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!exit_code_) {
    int status = 0;
    if (::waitpid(static_cast<pid_t>(native_), &status, WNOHANG) == native_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_code_;
}

// After SIGKILL, a blocking waitpid reaps the child; a child that had already exited keeps its own
// code.
void ChildProcess::Kill() {
  if (exit_code_) return;
  ::kill(static_cast<pid_t>(native_), SIGKILL);
  int status = 0;
  ::waitpid(static_cast<pid_t>(native_), &status, 0);
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A null value removes the variable; otherwise the overwrite flag 1 replaces any existing value.
void SetVariable(const char* name, const char* value) {
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace rowlink::test
