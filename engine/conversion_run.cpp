#include "engine/conversion_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/byte_search.h"
#include "engine/file_io.h"
#include "engine/first_pass.h"
#include "engine/line_reader.h"
#include "engine/messages.h"
#include "engine/output_file.h"
#include "engine/run_feedback.h"
#include "engine/text.h"
#include "engine/work_file.h"

namespace rowlink {

void ConversionObserver::Pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

namespace {

constexpr std::chrono::milliseconds kBatchPause{1000};

// The work files' lines are the program's own, made from input lines of at
// most kMaxLineBytes with numbers, quotes, prefixes and suffixes around
// them: they are read whatever their length.
constexpr size_t kWorkLineBytes = SIZE_MAX / 4;

std::string_view View(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

// The whole number at the start of a line the run wrote itself.
int64_t LeadingNumber(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Which number of a work-file line the second pass moves behind the first mode.
enum class Renumber { None, First, Second };

class Conversion {
 public:
  Conversion(const ConversionSettings& settings, ConversionObserver& observer)
      : s_(settings),
        feedback_(observer, settings.Interactive),
        input_path_(Trimmed(settings.InputPath)),
        output_path_(Trimmed(settings.OutputPath)) {}

  RunOutcome Execute();

 private:
  struct Stop {
    std::string message;  // the error shown to the user
  };

  std::optional<std::string> Check() const;
  // Ends a run that stopped without a network: the Report says so, the
  // progress bar is full, `message` is shown, and the status is "Ready".
  void CloseStopped(std::string_view message);
  std::optional<Stop> WriteNetwork();
  void SecondPass(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges, const OutputFile& out);
  void CopyLines(WorkFile& from, BufferedWriter& to, const OutputFile& out, Renumber renumber);

  void Report(std::string_view line) { feedback_.Report(line); }
  void Status(std::string_view text) { feedback_.Status(text); }
  void Progress(int position) { feedback_.Progress(position); }

  const ConversionSettings& s_;
  RunFeedback feedback_;
  const std::string input_path_;
  const std::string output_path_;
  bool network_in_place_ = false;  // an error came after the move

  int64_t line_total_ = 0;  // interactive runs: every line of the input
  // What the first pass found.
  int32_t first_count_ = 0;
  int32_t second_count_ = 0;
  int64_t ties_ = 0;
  int64_t lines_copied_ = 0;  // second pass: lines copied into the network
};

RunOutcome Conversion::Execute() {
  Report(messages::kRunStart);
  Status(messages::kStatusAnalyse);
  Report(s_.TwoMode ? messages::kCreatingTwoMode : messages::kCreatingOneMode);

  if (std::optional<std::string> refusal = Check()) {
    Report(*refusal);
    feedback_.Message(*refusal);
    return RunOutcome::Refused;
  }

  std::optional<Stop> stop;
  try {
    if (s_.Interactive) {
      InputFileSource input(input_path_);
      line_total_ = LineReader(input).CountLines([this] { feedback_.Observer().KeepAlive(); });
      Report(messages::Fill(messages::kLineTotal, {DecimalText(line_total_)}));
      Status(messages::kStatusCreate);
    }
    // The work files are gone by the time the user reads the closing message.
    stop = WriteNetwork();
  } catch (const ELineTooLong& refusal) {
    // Found wherever the line is, so the run closes as a stopped run does.
    Report(refusal.what());
    CloseStopped(refusal.what());
    return RunOutcome::Refused;
  } catch (...) {
    // An error of the file layer ends the run, and the caller shows it. The
    // run closes first as a stopped run closes, so that the window does not
    // look as if it were still working.
    if (!network_in_place_) Report(messages::kNoNetwork);
    Progress(100);
    Status(messages::kStatusReady);
    throw;
  }
  if (stop) {
    CloseStopped(stop->message);
    return RunOutcome::Stopped;
  }
  Status(messages::kStatusReady);
  Progress(100);
  Report(messages::kFinishedReport);
  if (s_.Interactive) feedback_.Message(messages::kFinished);
  Progress(0);
  return RunOutcome::Written;
}

void Conversion::CloseStopped(std::string_view message) {
  Report(messages::kNoNetwork);
  Progress(100);
  feedback_.Message(message);
  Status(messages::kStatusReady);
}

std::optional<std::string> Conversion::Check() const {
  if (!FileExists(input_path_)) return std::string(messages::kInputMissing);
  // A batch run is refused a blank output path too: there is nowhere to write.
  if (output_path_.empty()) return std::string(messages::kNoOutput);
  if (s_.Interactive && s_.Separator.empty()) return std::string(messages::kNoSeparator);
  // Writing the network over its own input would destroy the input. The
  // window derives "ties.net" from an input named "ties.net", for one.
  if (SameFile(input_path_, output_path_)) return std::string(messages::kOutputIsInput);
  // An interactive run reads the input twice, and a pipe gives its lines once.
  if (s_.Interactive && !IsRegularFile(input_path_)) {
    return std::string(messages::kNotOrdinaryFile);
  }
  return std::nullopt;
}

std::optional<Conversion::Stop> Conversion::WriteNetwork() {
  // What the output path holds is settled first, so that an output the user
  // may not write fails before the input is read.
  OutputTarget target = OutputTarget::Open(output_path_);
  // The work files take space where the network will be written first.
  const std::string& work_folder = target.WorkFolder();

  std::optional<WorkFile> nodes2;
  if (s_.TwoMode) nodes2 = WorkFile::Create(work_folder);
  WorkFile nodes1 = WorkFile::Create(work_folder);
  WorkFile edges = WorkFile::Create(work_folder);
  WorkFile* const nodes2_file = nodes2 ? &*nodes2 : nullptr;

  {
    // The registries go with the pass, before the second pass begins.
    FirstPass pass(s_, feedback_, line_total_);
    if (std::optional<std::string> stop = pass.Run(nodes2_file, nodes1, edges)) {
      return Stop{std::move(*stop)};
    }
    first_count_ = pass.FirstModeCount();
    second_count_ = pass.SecondModeCount();
    ties_ = pass.TieCount();
  }

  Status(messages::kStatusSave);
  OutputFile out(std::move(target));
  SecondPass(nodes2_file, nodes1, edges, out);
  try {
    out.Commit();
  } catch (...) {
    network_in_place_ = out.HasReplacedTarget();
    throw;
  }
  return std::nullopt;
}

void Conversion::SecondPass(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges,
                            const OutputFile& out) {
  BufferedWriter writer(out);
  const int32_t all = first_count_ + second_count_;
  writer.Append("*Vertices ");
  writer.AppendDecimal(all);
  if (s_.TwoMode) {
    writer.Append(' ');
    writer.AppendDecimal(first_count_);
  }
  writer.EndLine();
  if (s_.TwoMode) {
    Report(messages::Fill(messages::kVerticesTwoMode, {DecimalText(all), DecimalText(first_count_),
                                                       DecimalText(second_count_)}));
  } else {
    Report(messages::Fill(messages::kVerticesOneMode, {DecimalText(first_count_)}));
  }

  CopyLines(nodes1, writer, out, Renumber::None);
  if (nodes2) CopyLines(*nodes2, writer, out, Renumber::First);
  writer.Append(s_.Undirected ? "*Edges" : "*Arcs");
  writer.EndLine();
  CopyLines(edges, writer, out, s_.TwoMode ? Renumber::Second : Renumber::None);
  writer.Flush();
}

void Conversion::CopyLines(WorkFile& from, BufferedWriter& to, const OutputFile& out,
                           Renumber renumber) {
  from.Rewind();
  const int64_t lines_to_copy = ties_ + first_count_ + second_count_;
  if (renumber == Renumber::None) {
    // Unchanged lines are copied as blocks; a batch run lets the kernel do it.
    to.Flush();
    if (!s_.Interactive) {
      CopyFileContent(from.Handle(), from.Path(), out.Handle(), out.Path());
      return;
    }
    CopyBlocks(from.Handle(), from.Path(), out.Handle(), out.Path(), [&](std::string_view block) {
      const char* const end = block.data() + block.size();
      for (const char* p = block.data(); (p = FindByte(p, end, '\n')) != end; ++p) {
        ++lines_copied_;
        Progress(50 + ProgressShare(lines_copied_, lines_to_copy));
      }
    });
    return;
  }
  WorkFileSource source(from);
  LineReader reader(source, LineRules{.CtrlZEndsText = false, .MaxLineBytes = kWorkLineBytes});
  std::span<char> bytes;
  while (reader.ReadLine(bytes)) {
    const std::string_view line = View(bytes);
    // Every line is "<number> <rest>" as the first pass wrote it, so the
    // blanks are there.
    const size_t first_blank = line.find(' ');
    switch (renumber) {
      case Renumber::None:
        to.Append(line);
        break;
      case Renumber::First:
        to.AppendDecimal(LeadingNumber(line) + first_count_);
        to.Append(line.substr(first_blank));
        break;
      case Renumber::Second: {
        const std::string_view rest = line.substr(first_blank + 1);
        to.Append(line.substr(0, first_blank + 1));
        to.AppendDecimal(LeadingNumber(rest) + first_count_);
        to.Append(rest.substr(std::min(rest.find(' '), rest.size())));
        break;
      }
    }
    to.EndLine();
    ++lines_copied_;
    if (s_.Interactive) Progress(50 + ProgressShare(lines_copied_, lines_to_copy));
  }
}

}  // namespace

RunOutcome RunConversion(const ConversionSettings& settings, ConversionObserver& observer) {
  const RunOutcome outcome = Conversion(settings, observer).Execute();
  // An error thrown out of the run skips the pause, as the caller is told at once.
  if (!settings.Interactive) observer.Pause(kBatchPause);
  return outcome;
}

}  // namespace rowlink
