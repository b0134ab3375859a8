/*
 * Starts a program as a Windows child process for the tests. Its standard input is NUL and its
 * output and error go to the given files, and the caller can then wait for it, kill it and read
 * its exit code. Parameters arrive as UTF-8 and become one UTF-16 command line, each quoted where
 * needed, or are passed raw by WithRawCommandLine. native_ holds the process handle as an integer,
 * -1 once moved from, and exit_code_ keeps the code once known.
 */
#include "engine/tests/child_process.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/utf16.h"

namespace rowlink::test {
namespace {

// Throws invalid_argument naming the text when it is not valid UTF-8.
std::wstring Wide(const std::string& text) {
  std::wstring wide;
  if (!Utf8ToUtf16(text, wide)) throw std::invalid_argument("not UTF-8: " + text);
  return wide;
}

// One parameter as the program's command line carries it: in quotes when it
// holds blanks or control characters. The program's rules have no escapes,
// so no parameter can hold a quote.
std::wstring Quoted(const std::wstring& parameter) {
  // An empty parameter is not plain, so it becomes a pair of quotes and still takes its place; a b
  // becomes "a b".
  const bool plain = !parameter.empty() &&
      std::none_of(parameter.begin(), parameter.end(), [](wchar_t c) { return c <= L' '; });
  return plain ? parameter : L"\"" + parameter + L"\"";
}

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  // Inheritable so the child can take it as a standard stream; CREATE_ALWAYS empties an old output
  // file.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A child inherits every inheritable handle open at its start, so no other
// child's stream files may be open then.
std::mutex g_start_mutex;

HANDLE Process(intptr_t native) { return reinterpret_cast<HANDLE>(native); }

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& parameters,
                           const std::filesystem::path& folder, const std::string& out_path,
                           const std::string& err_path) {
  std::string command_line;
  for (const std::string& parameter : parameters) {
    command_line += Utf16ToUtf8(Quoted(Wide(parameter))) + " ";
  }
  Start(program, command_line, {}, folder, out_path, err_path);
}

ChildProcess ChildProcess::WithRawCommandLine(const std::string& program,
                                              const std::string& raw_parameters,
                                              const std::filesystem::path& folder,
                                              const std::string& out_path,
                                              const std::string& err_path) {
  ChildProcess child;
  child.Start(program, raw_parameters, {}, folder, out_path, err_path);
  return child;
}

void ChildProcess::Start(const std::string& program, const std::string& parameters,
                         const std::vector<std::string>&, const std::filesystem::path& folder,
                         const std::string& out_path, const std::string& err_path) {
  std::wstring command_line = Quoted(Wide(program)) + L" " + Wide(parameters);
  PROCESS_INFORMATION process{};
  // Held until the parent has closed its copies of the three handles below.
  std::lock_guard<std::mutex> lock(g_start_mutex);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  const BOOL started = ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, folder.wstring().c_str(), &startup, &process);
  // The child keeps its inherited copies. The parent's copies are closed whether or not the start
  // succeeded, and handles that failed to open are skipped.
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  if (!started) throw std::runtime_error("cannot start " + program);
  ::CloseHandle(process.hThread);
  native_ = reinterpret_cast<intptr_t>(process.hProcess);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : native_(std::exchange(other.native_, -1)), exit_code_(other.exit_code_) {}

ChildProcess::~ChildProcess() {
  if (native_ == -1) return;
  // A child with no known exit code is killed before its handle is closed.
  if (!exit_code_) Kill();
  ::CloseHandle(Process(native_));
}

std::optional<int> ChildProcess::Wait(double seconds) {
  if (exit_code_) return exit_code_;
  // The wait is in milliseconds, e.g. 2.5 seconds waits 2500; on a timeout exit_code_ stays empty
  // and nothing is returned.
  if (::WaitForSingleObject(Process(native_), static_cast<DWORD>(seconds * 1000)) == WAIT_OBJECT_0) {
    DWORD code = 0;
    ::GetExitCodeProcess(Process(native_), &code);
    exit_code_ = static_cast<int>(code);
  }
  return exit_code_;
}

void ChildProcess::Kill() {
  if (exit_code_) return;
  ::TerminateProcess(Process(native_), 255);
  ::WaitForSingleObject(Process(native_), INFINITE);
  // Recorded as -1, not the 255 the process is ended with.
  exit_code_ = -1;
}

// A null value is passed as an empty one, which _putenv_s takes as removing the variable.
void SetVariable(const char* name, const char* value) { ::_putenv_s(name, value ? value : ""); }

}  // namespace rowlink::test
