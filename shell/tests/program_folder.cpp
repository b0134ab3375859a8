/*
 * Runs the program for the shell tests, either as a child process whose standard output and error
 * go to files in a separate temporary folder, or as the batch entry called in this process with a
 * ProgramFolder as the current directory. Both paths fill a ProgramRun with the parameters, the
 * exit code, the captured streams and the elapsed seconds.
 */
#include "shell/tests/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>

#include "engine/tests/child_process.h"
#include "shell/batch_entry.h"

namespace rowlink::test {
namespace {

// Absolute paths, taken before any test changes the current directory.
const std::string kProgram = PathText(std::filesystem::absolute(ROWLINK_BINARY));
const std::string kSamples = PathText(std::filesystem::absolute(ROWLINK_SAMPLES));

}  // namespace

const std::string& ProgramPath() { return kProgram; }
const std::string& SamplesFolder() { return kSamples; }

std::string StreamLines(std::string text) {
#ifdef _WIN32
  // Puts a CR before each LF, then searches again from at + 2 to step past that CR and LF:
  // "a\nb\n" becomes "a\r\nb\n" (next search starts at 3), then "a\r\nb\r\n".
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.insert(at, 1, '\r');
  }
#endif
  return text;
}

std::string ProgramRun::Shown() const {
  return "rowlink " + ::testing::PrintToString(parameters) + "\nexit code " +
         std::to_string(exit_code) + "\nstderr: " + errors;
}

ProgramRun RunProgramIn(const std::filesystem::path& folder,
                        const std::vector<std::string>& parameters, double timeout,
                        const std::string& program) {
  const TempDir streams;
  const std::string out_path = streams.File("stdout");
  const std::string err_path = streams.File("stderr");
  const auto start = std::chrono::steady_clock::now();
  ProgramRun run;
  run.parameters = parameters;
  {
    // The child object lives only in this block, so it is destroyed before the stream files are
    // read.
    ChildProcess child(program, parameters, folder, out_path, err_path);
    const std::optional<int> exit_code = child.Wait(timeout);
    // An empty result from Wait, a run stopped at its timeout, is recorded as -2.
    run.exit_code = exit_code ? *exit_code : -2;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.out = ReadBytes(out_path);
  run.errors = ReadBytes(err_path);
  return run;
}

void ProgramFolder::Write(std::string_view name, std::string_view bytes) const {
  WriteBytes(File(name), bytes);
}

std::string ProgramFolder::Read(std::string_view name) const { return ReadBytes(File(name)); }

std::vector<std::string> ProgramFolder::Names() const { return FileNames(Path()); }

ProgramRun ProgramFolder::RunBatchHere(const std::vector<std::string>& parameters) const {
  ProgramRun run;
  run.parameters = parameters;
  const auto start = std::chrono::steady_clock::now();
  Within([&] {
    std::ostringstream errors;
    // Standard error is captured in a string stream, and nothing captures standard output, so
    // run.out stays empty.
    run.exit_code = RunBatch(parameters, "rowlink", errors, /*pause=*/false);
    run.errors = errors.str();
  });
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

void ProgramFolder::Within(const std::function<void()>& body) const {
  const ScopedCurrentDirectory current(Path());
  body();
}

}  // namespace rowlink::test
