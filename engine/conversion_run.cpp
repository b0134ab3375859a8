#include "engine/conversion_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/messages.h"
#include "engine/output/network_writer.h"
#include "engine/output/output_file.h"
#include "engine/reading/csv_record_reader.h"
#include "engine/reading/first_pass.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/text_source.h"
#include "engine/registry/registrar.h"
#include "engine/registry/tie_merger.h"
#include "engine/registry/vertex_partitions.h"
#include "engine/reading/table_cells.h"
#include "engine/run_feedback.h"
#include "engine/system/errors.h"
#include "engine/system/file_io.h"
#include "engine/text.h"

namespace rowlink {

void ConversionObserver::Pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

namespace {

constexpr std::chrono::milliseconds kBatchPause{1000};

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
  // Counts the input's lines, for the progress, and reports what the
  // reading found at the input's start. A record that breaks the quoting
  // rules stops the run here: the first pass would find it again, reading
  // up to 64 MB of it once more.
  std::optional<Stop> CountInput();
  // Ends a run that stopped without a network: the Report says so, the
  // progress bar is full, `message` is shown, and the status is "Ready".
  void CloseStopped(std::string_view message);
  // Ends a run that an error ends, which its caller shows: the Report says
  // that there is no network (unless it is in place already), the progress
  // bar is full, and the status is "Ready".
  void CloseFailed();
  std::optional<Stop> WriteNetwork();
  // What the opened targets refuse before any work: a partition file
  // beside a device or a pipe, one that is no ordinary file, one that is
  // the network itself.
  std::optional<std::string> CheckTargets(const OutputTarget& network,
                                          const OutputTarget* partition,
                                          const std::vector<OutputTarget>& side) const;
  void SecondPass(NetworkWriter& writer, const OutputFile& out);
  void CountCopied(int64_t lines);
  // The account's lines, as the Report and --summary give them.
  std::vector<std::string> AccountLines() const;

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
  int64_t skipped_ = 0;
  int64_t names_changed_ = 0;
  Registrar::Account account_;
  Registrar::ListingAccount listing_;
  // The attributes' partitions, and the files beside the network in the
  // order they are written: each partition's classes, then its legend.
  std::vector<VertexPartition> partitions_;
  std::vector<VertexVector> vectors_;
  struct SideFile {
    enum Kind { Classes, Legend, Values } kind;
    std::string path;
    size_t index;  // in partitions_, or for Values in vectors_
  };
  std::vector<SideFile> side_files_;
  // Labels the partitions and names their files; the refusal of a file
  // that an input is, or that is no ordinary file.
  std::optional<std::string> NameSideFiles();
  std::optional<TieMerger> merger_;  // when the settings merge duplicate ties
};

// The lines of the text of the file at `path` as an editor counts them, in
// the spreadsheet CSV reading's terms: each LF, CR LF or lone CR ends one,
// a last one without a line end counts, and Ctrl-Z ends the text.
int64_t TextLines(const std::string& path) {
  InputFileSource input(path);
  TextSource text(input);
  std::vector<char> block(64 << 10);
  int64_t lines = 0;
  bool in_line = false;     // bytes since the last line end
  bool after_cr = false;    // the last byte was a CR, whose LF may follow
  while (const size_t got = text.Read(block.data(), block.size())) {
    for (size_t i = 0; i < got; ++i) {
      const char c = block[i];
      if (c == '\x1a') return lines + (in_line ? 1 : 0);
      if (c == '\n') {
        if (!after_cr) ++lines;
        in_line = after_cr = false;
      } else if (c == '\r') {
        ++lines;
        in_line = false;
        after_cr = true;
      } else {
        in_line = true;
        after_cr = false;
      }
    }
  }
  return lines + (in_line ? 1 : 0);
}

// `network` without its ".net" ending, of any case: what the names of the
// files beside it begin with.
std::string NetworkStem(std::string_view network) {
  std::string path(network);
  if (path.size() >= 4) {
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    if (ending == ".NET") path.resize(path.size() - 4);
  }
  return path;
}

// The partition file's path: `network`'s with ".clu" in place of its ".net"
// ending, of any case, or with ".clu" behind it.
std::string PartitionPath(std::string_view network) { return NetworkStem(network) + ".clu"; }

// An attribute's label as a file name takes it: ASCII letters, digits, "-"
// and "_" kept, every other byte "_".
std::string FileLabel(std::string_view cell) {
  std::string label(cell);
  for (char& c : label) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    if (!kept) c = '_';
  }
  return label;
}

RunOutcome Conversion::Execute() {
  Report(messages::kRunStart);
  Status(messages::kStatusAnalyse);
  Report(s_.TwoMode ? messages::kCreatingTwoMode : messages::kCreatingOneMode);

  if (std::optional<std::string> refusal = Check()) {
    Report(*refusal);
    feedback_.Message(*refusal);
    // Nothing is being analysed any more.
    Status(messages::kStatusReady);
    return RunOutcome::Refused;
  }

  std::optional<Stop> stop;
  try {
    if (s_.Interactive) {
      stop = CountInput();
      Status(messages::kStatusCreate);
    }
    // The work files are gone by the time the user reads the closing message.
    if (!stop) stop = WriteNetwork();
  } catch (const ELineTooLong& refusal) {
    // Found wherever the line is, so the run closes as a stopped run does.
    CloseStopped(refusal.what());
    return RunOutcome::Refused;
  } catch (const std::exception& error) {
    // An error of the file layer ends the run, and the caller shows it. The
    // run closes first as a stopped run closes, so that the window does not
    // look as if it were still working, and the Report keeps the reason,
    // marked as the error it is.
    const std::vector<std::string> lines = ErrorLines(error);
    for (size_t n = 0; n < lines.size(); ++n) {
      Report(n == 0 ? messages::ReportedError(lines[n]) : lines[n]);
    }
    CloseFailed();
    throw;
  } catch (...) {
    CloseFailed();
    throw;
  }
  if (stop) {
    CloseStopped(stop->message);
    return RunOutcome::Stopped;
  }
  Status(messages::kStatusReady);
  Progress(100);
  Report(messages::kFinishedReport);
  const std::vector<std::string> account = AccountLines();
  for (const std::string& line : account) Report(line);
  if (s_.CheckOnly) Report(messages::kCheckedOnly);
  if (!s_.Interactive && (s_.ReportAccount || s_.CheckOnly)) {
    std::string text;
    for (const std::string& line : account) text += (text.empty() ? "" : "\n") + line;
    if (s_.CheckOnly) text += "\n" + std::string(messages::kCheckedOnly);
    feedback_.Message(text);
  }
  if (s_.Interactive) feedback_.Message(messages::kFinished);
  Progress(0);
  return RunOutcome::Written;
}

void Conversion::CloseFailed() {
  if (!network_in_place_) Report(messages::kNoNetwork);
  Progress(100);
  Status(messages::kStatusReady);
}

void Conversion::CloseStopped(std::string_view message) {
  // The Report keeps the reason of every stop and refusal.
  Report(message);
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
  if (s_.InputReading == InputReading::SpreadsheetCsv && !UsableCsvSeparator(s_.Separator)) {
    return std::string(messages::kCsvSeparatorUnusable);
  }
  // Writing the network over its own input would destroy the input. The
  // window derives "ties.net" from an input named "ties.net", for one.
  if (SameFile(input_path_, output_path_)) return std::string(messages::kOutputIsInput);
  if (NamesClosedDescriptor(output_path_)) {
    return messages::Fill(messages::kOutputDescriptorClosed, {output_path_});
  }
  if (s_.WritePartition) {
    if (FileExists(output_path_) && !IsRegularFile(output_path_)) {
      return std::string(messages::kPartitionNeedsFile);
    }
    if (SameFile(input_path_, PartitionPath(output_path_))) {
      return std::string(messages::kPartitionIsInput);
    }
    // Found here where both are there already: on Windows the network,
    // once open to be written in place, may not be opened a second time.
    if (SameFile(output_path_, PartitionPath(output_path_))) {
      return std::string(messages::kPartitionIsNetwork);
    }
  }
  const std::string first_table(Trimmed(s_.VerticesPath));
  const std::string second_table(Trimmed(s_.Vertices2Path));
  if (!second_table.empty() && !s_.TwoMode) return std::string(messages::kSecondTableNeedsTwoMode);
  if ((!first_table.empty() && !FileExists(first_table)) ||
      (!second_table.empty() && !FileExists(second_table))) {
    return std::string(messages::kVertexTableMissing);
  }
  if (((!s_.PartitionColumns.empty() || !s_.VectorColumns.empty()) && first_table.empty()) ||
      ((!s_.PartitionColumns2.empty() || !s_.VectorColumns2.empty()) &&
       (second_table.empty() || !s_.TwoMode))) {
    return std::string(messages::kAttributeNeedsTable);
  }
  // A vertex table is an input too, which the network or its partition
  // must not replace.
  for (const std::string& table : {first_table, second_table}) {
    if (table.empty()) continue;
    if (SameFile(table, output_path_)) return std::string(messages::kOutputIsInput);
    if (s_.WritePartition && SameFile(table, PartitionPath(output_path_))) {
      return std::string(messages::kPartitionIsInput);
    }
  }
  // An interactive run reads the input twice, and a pipe gives its lines once.
  if (s_.Interactive && !IsRegularFile(input_path_)) {
    return std::string(messages::kNotOrdinaryFile);
  }
  return std::nullopt;
}

std::optional<Conversion::Stop> Conversion::CountInput() {
  const auto keep_alive = [this] { feedback_.Observer().KeepAlive(); };
  InputFileSource input(input_path_);
  if (s_.InputReading == InputReading::Text) {
    LineReader counter(input);
    line_total_ = counter.CountLines(keep_alive);
    Report(messages::Fill(messages::kLineTotal, {DecimalText(line_total_)}));
    // The mark is in no name, and so in no line of the Report: said here.
    if (counter.StartsWithByteOrderMark()) Report(messages::kByteOrderMarkDropped);
    return std::nullopt;
  }
  TextSource text(input);
  CsvRecordReader counter(text, CsvRulesOf(s_));
  // The progress goes by records; the Report says lines, as an editor shows them.
  line_total_ = counter.CountLines(keep_alive);
  // The count stops at a record that breaks the quoting rule, which stops
  // the run too; the Report then gives the lines that the reading read
  // through: all of the text, as a quote left open runs to its end.
  const int64_t lines = counter.Fault() ? TextLines(input_path_) : counter.LinesRead();
  Report(messages::Fill(messages::kLineTotal, {DecimalText(lines)}));
  switch (text.Encoding()) {
    case TextEncoding::Bytes:
      break;
    case TextEncoding::Utf8:
      Report(messages::kByteOrderMarkDropped);
      break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      Report(messages::kUtf16Read);
      break;
  }
  if (counter.Rules().Separator != s_.Separator) {
    Report(messages::Fill(messages::kSepLine, {counter.Rules().Separator}));
  }
  if (counter.Fault()) return Stop{QuoteFaultMessage(*counter.Fault())};
  return std::nullopt;
}

std::optional<std::string> Conversion::NameSideFiles() {
  partitions_ = PartitionsOf(s_);
  vectors_ = VectorsOf(s_);
  // Every attribute, partitions first, each with its mode, column and label.
  struct Attribute {
    int mode;
    int32_t column;
    std::string* label;
  };
  std::vector<Attribute> attributes;
  for (VertexPartition& p : partitions_) attributes.push_back({p.Mode, p.Column, &p.Label});
  for (VertexVector& v : vectors_) attributes.push_back({v.Mode, v.Column, &v.Label});
  const std::string tables[2] = {std::string(Trimmed(s_.VerticesPath)),
                                 std::string(Trimmed(s_.Vertices2Path))};
  const int32_t skips[2] = {s_.VerticesSkip, s_.Vertices2Skip};
  // A table's header row, the last one skipped, names its columns.
  for (int mode = 0; mode < 2; ++mode) {
    std::vector<int32_t> columns;
    for (const Attribute& a : attributes) {
      if (a.mode == mode) columns.push_back(a.column);
    }
    if (columns.empty()) continue;
    std::vector<std::string> header;
    if (skips[mode] >= 1) header = TableRowCells(s_, tables[mode], skips[mode], columns);
    size_t at = 0;
    for (const Attribute& a : attributes) {
      if (a.mode != mode) continue;
      *a.label = header.empty() || header[at].empty() ? "column" + DecimalText(a.column)
                                                       : FileLabel(header[at]);
      ++at;
    }
  }
  // Labels that meet, in the letters' either case as some file systems
  // compare names, get a number.
  std::vector<std::string> taken;
  const auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return text;
  };
  for (const Attribute& a : attributes) {
    std::string label = *a.label;
    for (int n = 2; std::find(taken.begin(), taken.end(), folded(label)) != taken.end(); ++n) {
      label = *a.label + "-" + DecimalText(n);
    }
    taken.push_back(folded(label));
    *a.label = label;
  }
  const std::string stem = NetworkStem(output_path_);
  for (size_t i = 0; i < partitions_.size(); ++i) {
    side_files_.push_back({SideFile::Classes, stem + "." + partitions_[i].Label + ".clu", i});
    side_files_.push_back(
        {SideFile::Legend, stem + "." + partitions_[i].Label + ".legend.csv", i});
  }
  for (size_t i = 0; i < vectors_.size(); ++i) {
    side_files_.push_back({SideFile::Values, stem + "." + vectors_[i].Label + ".vec", i});
  }
  for (const SideFile& side : side_files_) {
    for (const std::string& input : {input_path_, tables[0], tables[1]}) {
      if (!input.empty() && SameFile(input, side.path)) {
        return messages::Fill(messages::kSideFileIsInput, {side.path});
      }
    }
    if (SameFile(output_path_, side.path) ||
        (s_.WritePartition && SameFile(PartitionPath(output_path_), side.path))) {
      return messages::Fill(messages::kSideFileIsNetwork, {side.path});
    }
    // A folder, a device or a pipe: opened, a pipe would hold the run.
    if (FileExists(side.path) && !IsRegularFile(side.path)) {
      return messages::Fill(messages::kSideFileNotOrdinary, {side.path});
    }
  }
  return std::nullopt;
}

std::optional<std::string> Conversion::CheckTargets(const OutputTarget& network,
                                                    const OutputTarget* partition,
                                                    const std::vector<OutputTarget>& side) const {
  if (!side.empty() && network.WritesInto()) return std::string(messages::kSideFilesNeedFile);
  for (size_t i = 0; i < side.size(); ++i) {
    const std::string& path = side_files_[i].path;
    if (side[i].WritesInto()) return messages::Fill(messages::kSideFileNotOrdinary, {path});
    if (side[i].SameDestination(network) || (partition && side[i].SameDestination(*partition))) {
      return messages::Fill(messages::kSideFileIsNetwork, {path});
    }
  }
  if (partition == nullptr) return std::nullopt;
  if (network.WritesInto()) return std::string(messages::kPartitionNeedsFile);
  // A pipe would hold the run until someone reads it; a device would take
  // what the user may have meant for a file.
  if (partition->WritesInto()) return std::string(messages::kPartitionNotOrdinary);
  if (partition->SameDestination(network)) return std::string(messages::kPartitionIsNetwork);
  return std::nullopt;
}

std::optional<Conversion::Stop> Conversion::WriteNetwork() {
  // What the output paths hold is settled first, so that an output the
  // user may not write fails before the input is read. A check settles
  // them as the run does, and only writes nothing.
  if (std::optional<std::string> refusal = NameSideFiles()) return Stop{std::move(*refusal)};
  OutputTarget target = OutputTarget::Open(output_path_);
  std::optional<OutputTarget> partition;
  if (s_.WritePartition) partition.emplace(OutputTarget::Open(PartitionPath(output_path_)));
  std::vector<OutputTarget> side;
  for (const SideFile& file : side_files_) side.push_back(OutputTarget::Open(file.path));
  if (std::optional<std::string> refusal =
          CheckTargets(target, partition ? &*partition : nullptr, side)) {
    return Stop{std::move(*refusal)};
  }
  // The work files take space where the network will be written first.
  const std::string work_folder = target.WorkFolder();

  std::optional<NetworkWriter> writer;
  writer.emplace(s_, work_folder);

  if (s_.DuplicateTies != DuplicateTies::KeepAll) {
    merger_.emplace(NetworkKindOf(s_), MergeWayOf(s_.DuplicateTies), s_.ValueKind);
  }
  {
    // The registries go with the pass, before the second pass begins.
    FirstPass pass(s_, feedback_, line_total_, merger_ ? &*merger_ : nullptr, &partitions_,
                   &vectors_);
    if (std::optional<std::string> stop = pass.Run(*writer)) return Stop{std::move(*stop)};
    first_count_ = pass.FirstModeCount();
    second_count_ = pass.SecondModeCount();
    ties_ = pass.TieCount();
    skipped_ = pass.SkippedRows();
    names_changed_ = pass.NamesChanged();
    account_ = pass.Counts();
    listing_ = pass.Listing();
    if (names_changed_ > 0) {
      Report(messages::Fill(messages::kNamesChanged, {DecimalText(names_changed_)}));
    }
    // Only a batch run gets here with such values: an interactive one stops at the first.
    if (const Registrar::NoNumbers& values = pass.ValuesNoNumbers(); values.Count > 0) {
      feedback_.Message(messages::Fill(messages::kValueNoNumberWarning,
                                       {DecimalText(values.Count), DecimalText(values.FirstRow),
                                        values.FirstText}));
    }
    // A batch run in the text reading names the reading that would have
    // read such an input; the window chooses it when the file is picked.
    if (!s_.Interactive) {
      if (pass.ReadUtf16AsBytes()) feedback_.Message(messages::kUtf16AsBytesWarning);
      if (const Registrar::NoNumbers& values = pass.ValuesWithCommas(); values.Count > 0) {
        feedback_.Message(messages::Fill(messages::kCommaValuesWarning,
                                         {DecimalText(values.Count), DecimalText(values.FirstRow),
                                          values.FirstText}));
      }
    }
  }
  // The second pass needs only the merged values.
  if (merger_) merger_->ReleasePairs();
  if (s_.CheckOnly) return std::nullopt;

  Status(messages::kStatusSave);
  // The files are written in the order they move: the mode partition, each
  // attribute's partition and legend, the network last.
  std::vector<OutputFile*> files;
  std::optional<OutputFile> partition_out;
  if (partition) {
    partition_out.emplace(std::move(*partition));
    writer->WritePartition(*partition_out);
    files.push_back(&*partition_out);
  }
  std::vector<std::unique_ptr<OutputFile>> side_out;
  for (size_t i = 0; i < side.size(); ++i) {
    side_out.push_back(std::make_unique<OutputFile>(std::move(side[i])));
    const SideFile& file = side_files_[i];
    if (file.kind == SideFile::Values) {
      const VertexVector& v = vectors_[file.index];
      writer->WriteValues(*side_out.back(), v.Mode == 1, v.Size(),
                          [&v](size_t k) { return v.Value(k); });
    } else if (file.kind == SideFile::Legend) {
      writer->WriteLegend(*side_out.back(), partitions_[file.index].Texts);
    } else {
      const VertexPartition& p = partitions_[file.index];
      writer->WriteClasses(*side_out.back(), p.Mode == 1, p.Classes);
    }
    files.push_back(side_out.back().get());
  }
  OutputFile out(std::move(target));
  files.push_back(&out);
  SecondPass(*writer, out);
  // The work files' room is the network's now: an old network written over
  // in place may need all of it.
  writer.reset();
  merger_.reset();
  // Both files are flushed and ready before either moves, so that between
  // the partition's move and the network's there are only the moves.
  try {
    CommitTogether(files);
  } catch (...) {
    network_in_place_ = out.HasReplacedTarget();
    throw;
  }
  return std::nullopt;
}

std::vector<std::string> Conversion::AccountLines() const {
  using messages::Fill;
  std::vector<std::string> lines;
  lines.push_back(Fill(messages::kAccountLines, {DecimalText(skipped_ + account_.Rows),
                                                 DecimalText(skipped_),
                                                 DecimalText(account_.BlankRows)}));
  lines.push_back(
      Fill(messages::kAccountTies, {DecimalText(ties_), DecimalText(account_.MergedTies)}));
  lines.push_back(Fill(messages::kAccountCells,
                       {DecimalText(account_.UnknownCells), DecimalText(account_.Loops)}));
  if (s_.DropLoops) {
    lines.push_back(Fill(messages::kAccountLoopsDropped, {DecimalText(account_.DroppedLoops)}));
  }
  const int64_t all = int64_t{first_count_} + second_count_;
  if (s_.TwoMode) {
    lines.push_back(Fill(messages::kAccountVerticesTwoMode,
                         {DecimalText(all), DecimalText(first_count_), DecimalText(second_count_)}));
  } else {
    lines.push_back(Fill(messages::kAccountVerticesOneMode, {DecimalText(all)}));
  }
  if (s_.InputReading == InputReading::SpreadsheetCsv) {
    lines.push_back(Fill(messages::kAccountNamesChanged, {DecimalText(names_changed_)}));
  }
  const std::string paths[2] = {std::string(Trimmed(s_.VerticesPath)), std::string(Trimmed(s_.Vertices2Path))};
  int64_t unlisted = 0;
  std::string first_unlisted;
  size_t shown = 0;
  for (int mode = 0; mode < 2; ++mode) {
    const Registrar::TableAccount& table = listing_.Tables[mode];
    if (!table.Given) continue;
    lines.push_back(Fill(messages::kAccountVertexTable,
                         {paths[mode], DecimalText(table.Vertices), DecimalText(table.Rows),
                          DecimalText(table.Isolates), DecimalText(table.Repeated),
                          DecimalText(table.Unnamed)}));
    if (table.Repeated > 0) {
      std::string rows;
      for (const auto& [row, first] : table.RepeatedRows) {
        rows += (rows.empty() ? "" : ", ") + DecimalText(row) + " (as " + DecimalText(first) + ")";
      }
      lines.push_back(Fill(messages::kAccountRepeatedRows, {rows}));
    }
    unlisted += table.Unlisted;
    for (const std::string& name : table.UnlistedNames) {
      if (shown++ == Registrar::kNamesShown) break;
      first_unlisted += (first_unlisted.empty() ? "" : ", ") + EchoedCell(name);
    }
  }
  if (listing_.Tables[0].Given || listing_.Tables[1].Given) {
    if (s_.Unlisted == UnlistedNames::Drop) {
      lines.push_back(Fill(messages::kAccountUnlistedDropped,
                           {DecimalText(unlisted), DecimalText(listing_.DroppedTies)}));
    } else {
      lines.push_back(Fill(messages::kAccountUnlistedAdded, {DecimalText(unlisted)}));
    }
    if (unlisted > 0) lines.push_back(Fill(messages::kAccountUnlistedFirst, {first_unlisted}));
  }
  for (size_t i = 0; i < side_files_.size(); ++i) {
    const SideFile& file = side_files_[i];
    if (file.kind == SideFile::Classes) {
      const VertexPartition& p = partitions_[file.index];
      lines.push_back(Fill(messages::kAccountAttributePartition,
                           {file.path, DecimalText(static_cast<int64_t>(p.Texts.size())),
                            DecimalText(p.EmptyCells), side_files_[i + 1].path}));
    } else if (file.kind == SideFile::Values) {
      lines.push_back(Fill(messages::kAccountAttributeVector,
                           {file.path, DecimalText(vectors_[file.index].EmptyCells)}));
    }
  }
  return lines;
}

void Conversion::SecondPass(NetworkWriter& writer, const OutputFile& out) {
  const int32_t all = first_count_ + second_count_;
  if (s_.TwoMode) {
    Report(messages::Fill(messages::kVerticesTwoMode, {DecimalText(all), DecimalText(first_count_),
                                                       DecimalText(second_count_)}));
    Report(messages::kPlainHeaderInfo);
  } else {
    Report(messages::Fill(messages::kVerticesOneMode, {DecimalText(first_count_)}));
  }
  // The merger's values, for the writer.
  class MergerValues final : public MergedValues {
   public:
    explicit MergerValues(TieMerger& merger) : merger_(merger) {}
    std::string_view Value(uint32_t index) override { return merger_.Value(index); }

   private:
    TieMerger& merger_;
  };
  std::optional<MergerValues> values;
  if (merger_) values.emplace(*merger_);
  std::function<void()> line_written;
  if (s_.Interactive) line_written = [this] { CountCopied(1); };
  writer.WriteNetwork(out, values ? &*values : nullptr, line_written);
}

void Conversion::CountCopied(int64_t lines) {
  lines_copied_ += lines;
  if (s_.Interactive) {
    Progress(50 + ProgressShare(lines_copied_, ties_ + first_count_ + second_count_));
  }
}

}  // namespace

RunOutcome RunConversion(const ConversionSettings& settings, ConversionObserver& observer) {
  // The old files a run replaced, which a thread closes meanwhile (in a
  // batch run during the pause), are closed when the run returns, an error
  // too: on some file systems (FUSE, NFS) a replaced file that is still
  // open shows under a name of its own.
  struct WaitForClosing {
    ~WaitForClosing() { WaitForReplacedFilesClosed(); }
  } wait_for_closing;
  const RunOutcome outcome = Conversion(settings, observer).Execute();
  // An error thrown out of the run skips the pause, as the caller is told at once.
  if (!settings.Interactive) observer.Pause(kBatchPause);
  return outcome;
}

}  // namespace rowlink
