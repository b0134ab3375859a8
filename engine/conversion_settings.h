// Every parameter of one conversion run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // As spreadsheets write CSV (engine/reading/csv_format.h): quoted cells keep the
  // separator, line breaks and doubled quotes; LF, CR LF and a lone CR end
  // a record; a UTF-8 or UTF-16 byte-order mark names the encoding; a sep=
  // first line sets the separator; value cells are numbers with a decimal
  // point or comma; names are made ones the network file can hold.
  SpreadsheetCsv,
};

// What a run does with ties that join the same vertices as an earlier tie
// (in an undirected network in either order). Merging keeps the first
// tie's place, ends and info cells and gives it one value from all of them.
enum class DuplicateTies {
  KeepAll,  // one tie line per input line, duplicates too
  Sum,      // the sum of the values (with the constant value: the count)
  Mean,     // the sum of the values divided by their number, to 12 places
  Count,    // the number of lines
  Max,      // the largest value
  Min,      // the smallest value
  First,    // the first line's value
};

// What a run with a vertex table does with a tie that names a vertex the
// table of its mode does not list.
enum class UnlistedNames {
  Add,   // the vertex is added, numbered after the table's vertices
  Drop,  // the tie is dropped, and counted
  Stop,  // the run stops at the tie, writing nothing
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
  // The plain text reading is the default, and the nine positional
  // parameters' own; the spreadsheet one is asked for.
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
  // Leaves every loop out of the network, in any run and whatever
  // AllowLoops says: the line is counted (an interactive run reports it),
  // and its names still become vertices.
  bool DropLoops = false;

  rowlink::DuplicateTies DuplicateTies = rowlink::DuplicateTies::KeepAll;

  // A vertex table: one vertex a row, read as the input is (its reading,
  // separator and trimming), VerticesSkip rows at its top passed over, the
  // name in column VertexNameColumn. Its vertices come first, numbered in
  // the table's order, isolates included; a name listed again keeps its
  // first row. Empty: no table, and the names of the ties alone. The second
  // table gives a 2-mode network's second mode in the same way.
  std::string VerticesPath;  // trimmed by the run
  int32_t VerticesSkip = 0;
  int32_t VertexNameColumn = 1;
  std::string Vertices2Path;
  int32_t Vertices2Skip = 0;
  int32_t VertexName2Column = 1;
  // A tie's name that the table of its mode lacks; a mode without a table
  // takes every name of its ties (those of a dropped tie too, so that its
  // numbers keep the order of first appearance).
  UnlistedNames Unlisted = UnlistedNames::Add;
  // Columns of the first (of a 1-mode network's) and of the second mode's
  // table that each give a partition file beside the network, with its
  // legend: one class per distinct text of the column, numbered in the
  // order of the rows that list a vertex (the letters a to z of either case
  // are one), 0 for an empty cell and for a vertex the table does not list.
  std::vector<int32_t> PartitionColumns;
  std::vector<int32_t> PartitionColumns2;
  // Columns that each give a vector file: every listed vertex's number
  // (with a point, or in the spreadsheet CSV reading a point or a comma),
  // 0 for an empty cell and for a vertex the table does not list; a cell
  // that is no number stops the run.
  std::vector<int32_t> VectorColumns;
  std::vector<int32_t> VectorColumns2;
  // Also write the partition file beside the network: the network's path
  // with ".clu" in place of a ".net" ending (in any case of letters), or
  // behind it; one line per vertex, 1 for the first mode, 2 for the
  // second (every vertex 1 in a 1-mode network). It is replaced as safely
  // as the network, just before it.
  bool WritePartition = false;
  // A 2-mode network's header without the first mode's count, for readers
  // that refuse "*Vertices n n1".
  bool PlainHeader = false;
  // A batch run hands its account (the lines an interactive run reports
  // after "Finished.") to the observer as one message.
  bool ReportAccount = false;
  // Reads the whole input and gives the account, writing no network and no
  // partition file; the outcome is what the run's would have been.
  bool CheckOnly = false;

  // The program leaves it Automatic; tests and the benchmark choose, to
  // compare the ways. One thread or two, the network is the same.
  rowlink::Threading Threading = rowlink::Threading::Automatic;
};

}  // namespace rowlink
