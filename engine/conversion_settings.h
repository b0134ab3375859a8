// Every parameter of one conversion run.
#pragma once

#include <cstdint>
#include <string>

namespace rowlink {

// What the value part of each tie line holds.
enum class ValueKind {
  NoValue,      // nothing
  ConstantOne,  // " 1"
  FromColumn,   // a blank and the text of field ValueColumn ("0" when empty)
};

// How the input's bytes become records and cells.
enum class InputReading {
  // One record per line (LF or CR LF; other CRs are dropped), every quote
  // and apostrophe removed before the line is split, cells as they stand.
  Text,
  // As spreadsheets write CSV (engine/csv_format.h): quoted cells keep the
  // separator, line breaks and doubled quotes; LF, CR LF and a lone CR end
  // a record; a UTF-8 or UTF-16 byte-order mark names the encoding; a sep=
  // first line sets the separator; value cells are numbers with a decimal
  // point or comma; names are made ones the network file can hold.
  SpreadsheetCsv,
};

// How a run may use the machine's processors.
enum class Threading {
  // Two threads when the process may run on two processors or more and the
  // input is an ordinary file; else one.
  Automatic,
  OneThread,   // everything on the calling thread
  TwoThreads,  // a second thread in any case
};

// The caller fills the record completely before a run; the run only reads
// it. Texts are bytes, as they stand in the files.
struct ConversionSettings {
  // True for a run started from the window: it reports its progress, counts
  // the input's lines first, and may stop on empty cells and loops. A batch
  // run reports nothing but its messages and pauses for a second at its end.
  bool Interactive = false;

  std::string InputPath;   // trimmed by the run
  std::string OutputPath;  // trimmed by the run; the network file
  std::string Separator;   // handed to SplitLine; only a window can give ""
  // The text reading gives the design's bytes; the spreadsheet one is asked for.
  rowlink::InputReading InputReading = rowlink::InputReading::Text;
  // Blanks and tabs around every cell are cut before the cell is used, in
  // either reading (a quoted CSV cell keeps those inside its quotes).
  bool TrimCells = false;

  // Field numbers counted from 1; 0 (or any number outside 1 to 10000)
  // names no field and reads as an empty cell.
  int32_t FirstColumn = 0;   // the first end of each tie
  int32_t SecondColumn = 0;  // the second end of each tie
  rowlink::ValueKind ValueKind = rowlink::ValueKind::NoValue;
  int32_t ValueColumn = 0;   // read only when ValueKind is FromColumn

  // Further line information copied onto each tie line as
  // " <prefix><field><suffix>" when the column is greater than 0. The
  // prefixes and suffixes are written as they are, blanks included.
  int32_t Info1Column = 0;
  std::string Info1Prefix, Info1Suffix;
  int32_t Info2Column = 0;
  std::string Info2Prefix, Info2Suffix;

  int32_t SkipLines = 0;  // lines at the top to pass over; 0 or less: none
  bool TwoMode = false;   // the two columns name two separate vertex sets
  bool Undirected = true; // "*Edges" when true, "*Arcs" when false

  // Go on past a line with an empty name cell, or with two equal name cells
  // (a loop), instead of stopping there. Interactive runs always heed them
  // (and report each such line); a batch run only when BatchChecksCells is
  // true, and allows both otherwise, whatever these say.
  bool AllowEmptyCells = true;
  bool AllowLoops = true;
  // A batch run stops at an empty cell or a loop as AllowEmptyCells and
  // AllowLoops say, with the message an interactive run shows. The command
  // line's nine parameters leave it false; its named options set it.
  bool BatchChecksCells = false;

  // The program leaves it Automatic; tests and the benchmark choose, to
  // compare the ways. One thread or two, the network is the same.
  rowlink::Threading Threading = rowlink::Threading::Automatic;
};

}  // namespace rowlink
