#include "engine/conversion_run.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/byte_search.h"
#include "engine/file_io.h"
#include "engine/line_reader.h"
#include "engine/line_splitter.h"
#include "engine/messages.h"
#include "engine/text.h"
#include "engine/vertex_hash_table.h"
#include "engine/work_file.h"

namespace rowlink {

void ConversionObserver::Pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

namespace {

constexpr std::chrono::milliseconds kBatchPause{1000};

std::string_view View(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

// The progress share of `done` out of `total` lines, 0 to 50: the quotient
// rounded to the nearest whole number, an exact half going to the even
// neighbour (the default rounding mode).
int HalfShare(int64_t done, int64_t total) {
  if (total <= 0) return 0;  // only if the input grew after it was counted
  const double share = static_cast<double>(done) / static_cast<double>(total) / 2 * 100;
  return static_cast<int>(std::nearbyint(std::min(share, 50.0)));
}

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

// One line of the first pass between its split and its registration.
struct ParsedLine {
  bool blank;
  bool first_empty, second_empty;  // the cells as read were empty
  std::string_view first, second;  // the names, empty cells replaced
  std::string_view value, info1, info2;
  VertexHashTable::Key first_key, second_key;
};

// Lines per batch. The lookups of a batch fetch their slots together, so
// that a registry larger than the processor's caches waits for memory once
// per batch rather than once per name.
constexpr size_t kBatchLines = 32;

class Conversion {
 public:
  Conversion(const ConversionSettings& settings, ConversionObserver& observer)
      : s_(settings),
        observer_(observer),
        input_path_(Trimmed(settings.InputPath)),
        output_path_(Trimmed(settings.OutputPath)) {}

  RunOutcome Execute();

 private:
  struct Stop {
    std::string message;  // the error shown to the user
  };

  std::optional<std::string> Check() const;
  std::optional<Stop> WriteNetwork();
  std::optional<Stop> FirstPass(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges);
  void Parse(std::span<char> line, bool may_hold_quotes, FieldTable& fields,
             ParsedLine& out) const;
  void SecondPass(WorkFile* nodes2, WorkFile& nodes1, WorkFile& edges, const OutputFile& out);
  void CopyLines(WorkFile& from, BufferedWriter& to, const OutputFile& out, Renumber renumber);
  void WriteTieLine(BufferedWriter& to, int32_t first, int32_t second, const ParsedLine& line);
  // `text` (one of the cell messages) for the line at hand and its two cells.
  std::string CellMessage(std::string_view text, std::string_view first,
                          std::string_view second) const;
  int32_t HighestColumn() const;

  void Report(std::string_view line) {
    if (s_.Interactive) observer_.AppendReport(line);
  }
  void Status(std::string_view text) {
    if (s_.Interactive) observer_.SetStatus(text);
  }
  void Progress(int position) {
    position = std::clamp(position, 0, 100);
    if (s_.Interactive && position != progress_) {
      progress_ = position;
      observer_.SetProgress(position);
    }
  }

  const ConversionSettings& s_;
  ConversionObserver& observer_;
  const std::string input_path_;
  const std::string output_path_;
  const int32_t highest_column_ = HighestColumn();
  int progress_ = -1;  // the position last handed to the observer
  bool network_in_place_ = false;  // an error came after the move

  int64_t line_total_ = 0;  // interactive runs: every line of the input
  int64_t row_ = 0;         // first pass: lines read; second pass: lines copied
  int64_t ties_ = 0;
  std::optional<VertexHashTable> first_mode_;
  std::optional<VertexHashTable> second_mode_;
  int32_t first_count_ = 0;
  int32_t second_count_ = 0;
};

RunOutcome Conversion::Execute() {
  Report(messages::kRunStart);
  Status(messages::kStatusAnalyse);
  Report(s_.TwoMode ? messages::kCreatingTwoMode : messages::kCreatingOneMode);

  if (std::optional<std::string> refusal = Check()) {
    Report(*refusal);
    observer_.ShowMessage(*refusal);
    return RunOutcome::Refused;
  }

  std::optional<Stop> stop;
  try {
    if (s_.Interactive) {
      InputFileSource input(input_path_);
      line_total_ = LineReader(input).CountLines([this] { observer_.KeepAlive(); });
      Report(messages::Fill(messages::kLineTotal, {DecimalText(line_total_)}));
      Status(messages::kStatusCreate);
    }
    // The work files are gone by the time the user reads the closing message.
    stop = WriteNetwork();
  } catch (const ELineTooLong& refusal) {
    // Found wherever the line is, so the run closes as a stopped run does.
    first_mode_.reset();
    second_mode_.reset();
    Report(refusal.what());
    Report(messages::kNoNetwork);
    Progress(100);
    observer_.ShowMessage(refusal.what());
    Status(messages::kStatusReady);
    return RunOutcome::Refused;
  } catch (...) {
    // An error of the file layer ends the run, and the caller shows it. The
    // run closes first as a stopped run closes, so that the window does not
    // look as if it were still working.
    first_mode_.reset();
    second_mode_.reset();
    if (!network_in_place_) Report(messages::kNoNetwork);
    Progress(100);
    Status(messages::kStatusReady);
    throw;
  }
  if (stop) {
    first_mode_.reset();
    second_mode_.reset();
    Report(messages::kNoNetwork);
    Progress(100);
    observer_.ShowMessage(stop->message);
    Status(messages::kStatusReady);
    return RunOutcome::Stopped;
  }
  Status(messages::kStatusReady);
  Progress(100);
  Report(messages::kFinishedReport);
  if (s_.Interactive) observer_.ShowMessage(messages::kFinished);
  Progress(0);
  return RunOutcome::Written;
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
  const OutputTarget target = ResolveOutputTarget(output_path_);
  // Beside the target, the work files take space where the network will;
  // a device or a pipe has no such place.
  const std::string work_folder =
      target.Kind == TargetKind::Special ? TemporaryFolder() : FolderOf(target.Path);

  first_mode_.emplace();
  std::optional<WorkFile> nodes2;
  if (s_.TwoMode) {
    second_mode_.emplace();
    nodes2 = WorkFile::Create(work_folder);
  }
  WorkFile nodes1 = WorkFile::Create(work_folder);
  WorkFile edges = WorkFile::Create(work_folder);
  WorkFile* const nodes2_file = nodes2 ? &*nodes2 : nullptr;

  if (std::optional<Stop> stop = FirstPass(nodes2_file, nodes1, edges)) return stop;

  first_count_ = first_mode_->Size();
  second_count_ = s_.TwoMode ? second_mode_->Size() : 0;
  first_mode_.reset();
  second_mode_.reset();

  Status(messages::kStatusSave);
  OutputFile out(target);
  SecondPass(nodes2_file, nodes1, edges, out);
  try {
    out.Commit();
  } catch (...) {
    network_in_place_ = out.HasReplacedTarget();
    throw;
  }
  return std::nullopt;
}

std::optional<Conversion::Stop> Conversion::FirstPass(WorkFile* nodes2, WorkFile& nodes1,
                                                      WorkFile& edges) {
  InputFileSource input(input_path_);
  LineReader reader(input);
  std::span<char> line;
  for (int32_t skipped = 0; skipped < s_.SkipLines; ++skipped) {
    if (!reader.ReadLine(line)) break;
  }

  BufferedWriter nodes1_out(nodes1);
  std::optional<BufferedWriter> nodes2_out;
  if (nodes2) nodes2_out.emplace(*nodes2);
  BufferedWriter edges_out(edges);
  BufferedWriter& second_nodes_out = nodes2 ? *nodes2_out : nodes1_out;
  VertexHashTable& second_mode = s_.TwoMode ? *second_mode_ : *first_mode_;
  auto write_vertex = [](BufferedWriter& out, int32_t number, std::string_view name) {
    out.AppendDecimal(number);
    out.Append(" \"");
    out.Append(name);
    out.Append('"');
    out.EndLine();
  };

  FieldTable fields;
  std::span<char> lines[kBatchLines];
  ParsedLine parsed[kBatchLines];
  std::vector<char> scratch;  // long folded names of one batch
  auto long_name = [](std::string_view name) {
    return name.size() > VertexHashTable::kInlineLength ? name.size() : 0;
  };
  while (const size_t count = reader.ReadLines(lines)) {
    size_t scratch_needed = 0;
    for (size_t i = 0; i < count; ++i) {
      Parse(lines[i], reader.MayHoldQuotes(), fields, parsed[i]);
      if (!parsed[i].blank) {
        scratch_needed += long_name(parsed[i].first) + long_name(parsed[i].second);
      }
    }
    // Sized before any key points into it, so it moves only between batches.
    if (scratch.size() < scratch_needed) scratch.resize(scratch_needed);
    char* scratch_next = scratch.data();
    for (size_t i = 0; i < count; ++i) {
      ParsedLine& p = parsed[i];
      if (p.blank) continue;
      p.first_key = VertexHashTable::Prepare(p.first, scratch_next);
      scratch_next += long_name(p.first);
      p.second_key = VertexHashTable::Prepare(p.second, scratch_next);
      scratch_next += long_name(p.second);
      first_mode_->Prefetch(p.first_key);
      second_mode.Prefetch(p.second_key);
    }

    for (size_t i = 0; i < count; ++i) {
      const ParsedLine& p = parsed[i];
      ++row_;
      if (!p.blank) {
        if (p.first_empty || p.second_empty) {
          if (s_.Interactive) {
            const std::string_view first = p.first_empty ? std::string_view() : p.first;
            const std::string_view second = p.second_empty ? std::string_view() : p.second;
            Report(CellMessage(messages::kEmptyCellInfo, first, second));
            if (!s_.AllowEmptyCells) {
              return Stop{CellMessage(messages::kEmptyCellError, first, second)};
            }
          }
        }
        // Equal texts are a loop even in a 2-mode network, where they name
        // two vertices: users rely on the check to find misaligned columns.
        if (s_.Interactive && p.first == p.second) {
          Report(CellMessage(messages::kLoopInfo, p.first, p.second));
          if (!s_.AllowLoops) {
            return Stop{CellMessage(messages::kLoopError, p.first, p.second)};
          }
        }
        const VertexHashTable::Entry from = first_mode_->FindOrAdd(p.first_key);
        if (from.IsNew) write_vertex(nodes1_out, from.Number, p.first);
        const VertexHashTable::Entry to = second_mode.FindOrAdd(p.second_key);
        if (to.IsNew) write_vertex(second_nodes_out, to.Number, p.second);
        ++ties_;
        WriteTieLine(edges_out, from.Number, to.Number, p);
      }
      if (s_.Interactive) Progress(HalfShare(row_, line_total_));
    }
  }
  nodes1_out.Flush();
  if (nodes2_out) nodes2_out->Flush();
  edges_out.Flush();
  return std::nullopt;
}

// Takes one line apart; changes nothing else, so that a batch can be parsed
// ahead of its registration.
void Conversion::Parse(std::span<char> line, bool may_hold_quotes, FieldTable& fields,
                       ParsedLine& out) const {
  // A blank line writes nothing, but its row number stays counted. The test
  // comes before the quotes go: a line of quotes is not blank.
  out.blank = IsBlank(View(line));
  if (out.blank) return;
  if (may_hold_quotes) line = StripQuotes(line);
  SplitLine(View(line), s_.Separator, fields, highest_column_);
  out.first = fields.Field(s_.FirstColumn);
  out.second = fields.Field(s_.SecondColumn);
  out.first_empty = out.first.empty();
  out.second_empty = out.second.empty();
  if (out.first_empty) out.first = s_.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
  if (out.second_empty) out.second = s_.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
  out.value = s_.ValueKind == ValueKind::FromColumn ? fields.Field(s_.ValueColumn)
                                                    : std::string_view();
  out.info1 = fields.Field(s_.Info1Column);
  out.info2 = fields.Field(s_.Info2Column);
}

void Conversion::WriteTieLine(BufferedWriter& to, int32_t first, int32_t second,
                              const ParsedLine& line) {
  to.AppendDecimal(first);
  to.Append(' ');
  to.AppendDecimal(second);
  switch (s_.ValueKind) {
    case ValueKind::NoValue:
      break;
    case ValueKind::ConstantOne:
      to.Append(" 1");
      break;
    case ValueKind::FromColumn:
      to.Append(' ');
      to.Append(line.value.empty() ? std::string_view("0") : line.value);
      break;
  }
  if (s_.Info1Column > 0) {
    to.Append(' ');
    to.Append(s_.Info1Prefix);
    to.Append(line.info1);
    to.Append(s_.Info1Suffix);
  }
  if (s_.Info2Column > 0) {
    to.Append(' ');
    to.Append(s_.Info2Prefix);
    to.Append(line.info2);
    to.Append(s_.Info2Suffix);
  }
  to.EndLine();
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

  row_ = 0;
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
        ++row_;
        Progress(50 + HalfShare(row_, lines_to_copy));
      }
    });
    return;
  }
  WorkFileSource source(from);
  LineReader reader(source, LineRules{.CtrlZEndsText = false});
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
    ++row_;
    if (s_.Interactive) {
      Progress(50 + HalfShare(row_, lines_to_copy));
    }
  }
}

std::string Conversion::CellMessage(std::string_view text, std::string_view first,
                                    std::string_view second) const {
  return messages::Fill(text, {DecimalText(row_), first, second});
}

int32_t Conversion::HighestColumn() const {
  int32_t highest = std::max(s_.FirstColumn, s_.SecondColumn);
  if (s_.ValueKind == ValueKind::FromColumn) highest = std::max(highest, s_.ValueColumn);
  return std::max({highest, s_.Info1Column, s_.Info2Column});
}

}  // namespace

RunOutcome RunConversion(const ConversionSettings& settings, ConversionObserver& observer) {
  const RunOutcome outcome = Conversion(settings, observer).Execute();
  // An error thrown out of the run skips the pause, as the caller is told at once.
  if (!settings.Interactive) observer.Pause(kBatchPause);
  return outcome;
}

}  // namespace rowlink
