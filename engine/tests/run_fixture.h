// Helpers for tests that run conversions on real files.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conversion_observer.h"
#include "engine/conversion_run.h"
#include "engine/conversion_settings.h"

namespace rowlink {
class OutputFile;
}

namespace rowlink::test {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder, as a string.
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// A path as the engine takes it (UTF-8 on Windows), and back.
std::string PathText(const std::filesystem::path& path);
std::filesystem::path FromPathText(std::string_view text);

// Makes `folder` the current directory until the object goes.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder);
  ~ScopedCurrentDirectory();

 private:
  std::filesystem::path previous_;
};

// Sets the environment variable `name` to `value` until the object goes,
// when `value` is not empty; an empty one changes nothing.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool set_ = false;
  bool had_ = false;
  std::string previous_;
};

// Runs `body` without root's privileges, as the user "nobody" in a child
// process that gets `folder` as its own, when the tests run as root; else
// in this process. Returns what `body` returned, or -1 when the child could
// not drop its privileges or died.
#ifndef _WIN32
int RunUnprivileged(const std::filesystem::path& folder, const std::function<int()>& body);
// Runs `body` as the user nobody, without root's groups, in a child process
// (the caller must be root); returns what it returned, or -1.
int RunAsNobody(const std::function<int()>& body);
#endif

// Batch settings that read `input` and write `output`: separator ";",
// columns 1 and 2, no value, 1-mode, undirected.
ConversionSettings SemicolonSettings(const std::string& input, const std::string& output);

// Checks, for each pair, that FileError turns the system error number into
// the message, and keeps the path and the number.
void ExpectFileErrors(std::initializer_list<std::pair<int, std::string_view>> cases);

void WriteBytes(const std::string& path, std::string_view bytes);
// Writes `text` into the network file that `out` is writing.
void WriteOutput(OutputFile& out, std::string_view text);
std::string ReadBytes(const std::string& path);
// The names in `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// Records every call of a run as one text: "report: <line>", "status: <text>",
// "progress: <n>", "message: <text>", "pause: <ms>".
class RecordingObserver : public ConversionObserver {
 public:
  void AppendReport(std::string_view line) override { Add("report: ", line); }
  void SetStatus(std::string_view text) override { Add("status: ", text); }
  void SetProgress(int position) override { Add("progress: ", std::to_string(position)); }
  void ShowMessage(std::string_view text) override { Add("message: ", text); }
  void Pause(std::chrono::milliseconds duration) override {
    Add("pause: ", std::to_string(duration.count()));
  }

  const std::vector<std::string>& Events() const { return events_; }
  // Only the events whose text starts with `kind`, for instance "report: ".
  std::vector<std::string> EventsOf(std::string_view kind) const;

 private:
  void Add(std::string_view kind, std::string_view text);
  std::vector<std::string> events_;
};

// A test whose runs work in a fresh folder that is also the current
// directory, reading input.csv and writing out.net there.
class RunFolderTest : public ::testing::Test {
 protected:
  // Batch settings for `input`, written to input.csv: SemicolonSettings.
  ConversionSettings Settings(std::string_view input) {
    WriteBytes(dir_.File("input.csv"), input);
    return SemicolonSettings(dir_.File("input.csv"), dir_.File("out.net"));
  }
  // A run with a fresh observer, whose events the test then reads.
  RunOutcome Run(const ConversionSettings& settings) {
    observer_ = RecordingObserver();
    return RunConversion(settings, observer_);
  }
  std::string Output() const { return ReadBytes(dir_.File("out.net")); }

  TempDir dir_;
  ScopedCurrentDirectory current_{dir_.Path()};
  RecordingObserver observer_;
};

}  // namespace rowlink::test
