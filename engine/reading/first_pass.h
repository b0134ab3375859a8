// The first pass of a run, its reading step: the input read once, from its
// start, in batches of lines that the parser takes apart (engine/reading/line_parser.h)
// and the registrar registers in input order (engine/registry/registrar.h). On a
// machine of two processors or more a second thread reads and parses while
// the calling thread registers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_settings.h"
#include "engine/reading/csv_format.h"
#include "engine/reading/line_reader.h"
#include "engine/registry/registrar.h"
#include "engine/registry/vertex_partitions.h"
#include "engine/run_feedback.h"

namespace rowlink {

class FirstPass {
 public:
  // `settings` and `feedback` must outlive the pass. `line_total` is the
  // number of lines of the input, for the progress of an interactive run.
  // `merger`, when the settings merge duplicate ties, gets every tie and
  // must outlive the pass.
  // `partitions` and `vectors`, when given, get the classes and values of
  // the vertex tables' vertices (AddVertex), and must outlive the pass.
  FirstPass(const ConversionSettings& settings, RunFeedback& feedback, int64_t line_total,
            TieMerger* merger = nullptr, std::vector<VertexPartition>* partitions = nullptr,
            std::vector<VertexVector>* vectors = nullptr);

  // Reads the vertex tables of the settings first, when they name any,
  // and has their vertices registered in their order (Registrar::
  // RegisterListed). Then reads the input, skipping the settings' lines at its top, and has
  // every line registered, its vertices and ties handed to `writer`; a run
  // that ends without a stop has ended the writer's records. Returns the
  // message of a run that stopped at an empty cell or a loop (an
  // interactive run, or a batch run that checks its cells), or at a record
  // that breaks the CSV quoting rule; the run reports it. Throws the errors
  // of the file layer and ELineTooLong. Call once.
  std::optional<std::string> Run(NetworkWriter& writer);

  int32_t FirstModeCount() const { return counts_.first_mode; }
  int32_t SecondModeCount() const { return counts_.second_mode; }
  int64_t TieCount() const { return counts_.ties; }
  const Registrar::NoNumbers& ValuesNoNumbers() const { return counts_.no_numbers; }
  const Registrar::NoNumbers& ValuesWithCommas() const { return counts_.comma_values; }
  // The text reading: the input starts with a UTF-16 byte-order mark, and
  // was read as bytes all the same.
  bool ReadUtf16AsBytes() const { return utf16_as_bytes_; }
  int64_t NamesChanged() const { return counts_.names_changed; }
  const Registrar::Account& Counts() const { return counts_.account; }
  const Registrar::ListingAccount& Listing() const { return counts_.listing; }
  // Lines (records, in the CSV reading) skipped at the top.
  int64_t SkippedRows() const { return skipped_; }

 private:
  template <class Reading>
  class ReadingThread;
  // Reads the vertex table at `path` in the input's reading, on the
  // calling thread, and registers its rows as those of the first mode's
  // table or, `second`, of the second mode's. The message of a record that
  // breaks the CSV quoting rule, or of a vector's cell that is no number.
  template <class Reading>
  std::optional<std::string> ReadTable(const std::string& path, int32_t skip, int32_t column,
                                       bool second, Registrar& registrar);
  template <class Reading>
  std::optional<std::string> ReadTables(Registrar& registrar);
  template <class Reading>
  std::optional<std::string> RunOnOneThread(ByteSource& input, Registrar& registrar);
  template <class Reading>
  std::optional<std::string> RunOnTwoThreads(ByteSource& input, Registrar& registrar);
  bool UsesSecondThread() const;

  const ConversionSettings& settings_;
  RunFeedback& feedback_;
  const std::string input_path_;
  const int64_t line_total_;
  TieMerger* const merger_;
  std::vector<VertexPartition>* const partitions_;
  std::vector<VertexVector>* const vectors_;
  // Written by the thread that skips; read once the pass has ended.
  int64_t skipped_ = 0;
  bool utf16_as_bytes_ = false;  // likewise
  struct {
    int32_t first_mode = 0, second_mode = 0;
    int64_t ties = 0;
    Registrar::NoNumbers no_numbers, comma_values;
    int64_t names_changed = 0;
    Registrar::Account account;
    Registrar::ListingAccount listing;
  } counts_;
};

}  // namespace rowlink
