#include "shell/batch_entry.h"

#include <new>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "shell/batch_observer.h"
#include "shell/command_line.h"
#include "shell/exit_codes.h"
#include "shell/messages.h"
#include "shell/parameter_refusal.h"

namespace rowlink {
namespace {

void ReportError(std::ostream& errors, std::string_view program_name, std::string_view class_name,
                 std::string_view message) {
  errors << messages::Fill(messages::kException, {class_name, program_name, message}) << '\n';
}

}  // namespace

int RunBatch(std::span<const std::string> parameters, std::string_view program_name,
             std::ostream& errors, bool pause) {
  // The one place where a failure becomes a message and an exit code.
  try {
    std::vector<std::string> warnings;
    const ConversionSettings settings = SettingsFromCommandLine(parameters, &warnings);
    for (const std::string& warning : warnings) errors << warning << '\n';
    BatchObserver observer(errors, pause && !IsRunByName(parameters));
    const RunOutcome outcome = RunConversion(settings, observer);
    return outcome == RunOutcome::Written ? kExitSuccess : kExitFailure;
  } catch (const ParameterRefusal& refusal) {
    errors << refusal.what() << '\n';
  } catch (const RowlinkError& error) {
    ReportError(errors, program_name, error.ClassName(), error.what());
    // What the system says of a file error, and the file, on the lines
    // below, as the window shows them.
    const std::vector<std::string> lines = ErrorLines(error);
    for (size_t n = 1; n < lines.size(); ++n) errors << lines[n] << '\n';
  } catch (const std::bad_alloc&) {
    ReportError(errors, program_name, "EOutOfMemory", messages::kOutOfMemory);
  } catch (const std::exception& error) {
    ReportError(errors, program_name, "Exception", error.what());
  }
  return kExitFailure;
}

}  // namespace rowlink
