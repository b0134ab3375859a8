// The shell tests' runs of the program, each in a folder of its own: the
// real binary started there as a script starts it, or the batch entry
// called in this process with that folder as the current directory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tests/run_fixture.h"

namespace rowlink::test {

// The program built with the tests and the folder of the shipped samples,
// as absolute paths taken when the tests start, before any test changes
// the current directory.
const std::string& ProgramPath();
const std::string& SamplesFolder();

// The lines of `text` as the program writes them on its streams: ended by
// CR LF on Windows, where the C run-time writes text so.
std::string StreamLines(std::string text);

// What one run left behind it.
struct ProgramRun {
  std::vector<std::string> parameters;
  int exit_code = -1;  // -2 for a program ended at its timeout
  std::string out;     // standard output (empty for the batch entry)
  std::string errors;  // standard error
  double seconds = 0;  // from the start to the end

  // The command, its exit code and its standard error, for a failure's text.
  std::string Shown() const;
};

// Starts `program` with `parameters` in `folder`, its streams going to files
// outside that folder, and waits for its end; one still running after
// `timeout` seconds is ended.
ProgramRun RunProgramIn(const std::filesystem::path& folder,
                        const std::vector<std::string>& parameters, double timeout = 60,
                        const std::string& program = ProgramPath());

// A fresh folder for runs, removed with its content when the object goes.
class ProgramFolder {
 public:
  const std::filesystem::path& Path() const { return dir_.Path(); }
  // The path of `name` inside the folder.
  std::string File(std::string_view name) const { return dir_.File(name); }
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

  // The real program (or `program`), run in this folder: RunProgramIn.
  ProgramRun Run(const std::vector<std::string>& parameters, double timeout = 60,
                 const std::string& program = ProgramPath()) const {
    return RunProgramIn(Path(), parameters, timeout, program);
  }
  // The batch entry (RunBatch) in this process, without the pause at the
  // end of a run, the folder the current directory meanwhile.
  ProgramRun RunBatchHere(const std::vector<std::string>& parameters) const;
  // Calls `body` with the folder as the current directory.
  void Within(const std::function<void()>& body) const;

 private:
  TempDir dir_;
};

}  // namespace rowlink::test
