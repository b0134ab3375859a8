/*
 * Implements the helpers that tests use to run conversions on real files: scratch folders, UTF-8
 * path text, a scoped current directory and environment variable, dropping root on POSIX,
 * whole-file reads and writes, and an observer that records events. Each scoped object undoes its
 * change in its destructor through the error_code overloads, so a destructor never throws.
 * RunUnprivileged hands the folder to nobody first and then calls RunAsNobody, which forks.
 */
#include "engine/tests/run_fixture.h"

#include <cstdlib>

#ifndef _WIN32
#include <stdlib.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/output/output_file.h"
#include "engine/output/work_file.h"
#include "engine/system/errors.h"

namespace rowlink::test {

TempDir::TempDir() {
#ifdef _WIN32
  // create_directory fails on a folder that exists, so no two tests share one.
  std::random_device random;
  // Random names are tried until create_directory makes a new folder, with about a hundred
  // attempts at most.
  for (int attempt = 0; path_.empty(); ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() /
                           ("rowlink-test-" + std::to_string(random() % 1000000000u));
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
    if (attempt > 100) throw std::runtime_error("no temporary folder");
  }
#else
  // mkdtemp rewrites the six X's in place, which is why it gets the string's writable buffer; on
  // success `pattern` is the new folder's path.
  std::string pattern = (std::filesystem::temp_directory_path() / "rowlink-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
  return PathText(path_ / FromPathText(name));
}

std::string PathText(const std::filesystem::path& path) {
  // u8string yields UTF-8 on every platform; its bytes are copied one by one into a plain string,
  // the form the engine takes.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path FromPathText(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

#ifndef _WIN32
int RunAsNobody(const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  // fork returns 0 in the child. setgroups and setgid need root, so they must come before setuid
  // gives it up; _exit skips the parent's exit handlers and stdio flushing in the child.
  if (child == 0) {
    // Without root's groups too, which would let the child into root's files.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(255);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit code 255 means the child could not drop its privileges, so a body that returns 255 also
  // yields -1, as does a child killed by a signal.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

int RunUnprivileged(const std::filesystem::path& folder, const std::function<int()>& body) {
  if (::geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  // The folder goes to nobody first, so the child can write into it.
  if (::chown(folder.c_str(), kNobody, kNobody) != 0) return -1;
  return RunAsNobody(body);
}
#endif

namespace {
// A null value removes the variable; on Windows an empty value to _putenv_s does the same.
void SetVariable(const std::string& name, const std::string* value) {
#ifdef _WIN32
  ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}
}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // With an empty value set_ stays false, so the destructor leaves the variable alone.
  if (value.empty()) return;
  if (const char* previous = std::getenv(name_.c_str())) {
    had_ = true;
    previous_ = previous;
  }
  SetVariable(name_, &value);
  set_ = true;
}

ScopedEnvironment::~ScopedEnvironment() {
  // The old value comes back when there was one; otherwise the variable is removed again.
  if (set_) SetVariable(name_, had_ ? &previous_ : nullptr);
}

ConversionSettings SemicolonSettings(const std::string& input, const std::string& output) {
  ConversionSettings settings;
  settings.InputPath = input;
  settings.OutputPath = output;
  settings.Separator = ";";
  settings.FirstColumn = 1;
  settings.SecondColumn = 2;
  return settings;
}

void ExpectFileErrors(std::initializer_list<std::pair<int, std::string_view>> cases) {
  for (const auto& [system_error, message] : cases) {
    SCOPED_TRACE(system_error);
    const EInOutError error = FileError("some/path", system_error);
    EXPECT_EQ(std::string_view(error.what()), message);
    EXPECT_EQ(error.Path(), "some/path");
    EXPECT_EQ(error.SystemError(), system_error);
    EXPECT_STREQ(error.ClassName(), "EInOutError");
  }
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(FromPathText(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteOutput(OutputFile& out, std::string_view text) {
  BufferedWriter writer(out);
  writer.Append(text);
  // The explicit Flush writes the appended text before the writer is destroyed.
  writer.Flush();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(FromPathText(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(PathText(entry.path().filename()));
  }
  // Sorting keeps comparisons independent of the order the folder is listed in.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> RecordingObserver::EventsOf(std::string_view kind) const {
  std::vector<std::string> found;
  for (const std::string& event : events_) {
    // Matching is by prefix, so "report: " matches "report: a;b" but not "status: report".
    if (event.starts_with(kind)) found.push_back(event);
  }
  return found;
}

void RecordingObserver::Add(std::string_view kind, std::string_view text) {
  std::string event(kind);
  event += text;
  events_.push_back(std::move(event));
}

}  // namespace rowlink::test
