// The texts that a run shows, reports and writes, word for word as users
// know them (and as scripts may look for them): the message boxes and lines
// on standard error, the Report window's lines and the status bar's texts.
//
// A text with variable parts writes each one {like_this}; Fill puts the
// values in. The user guide's table of messages lists every text of this
// file, of ui/messages.h and of shell/messages.h, and docs/tests/ holds the
// guide to them: a text added or changed here must be added or changed there.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rowlink::messages {

// Refusals, before anything is read or written.
inline constexpr std::string_view kInputMissing = "Error: Input file does not exist!";
inline constexpr std::string_view kNoOutput = "Error: No output file selected!";
inline constexpr std::string_view kNoSeparator = "Error: No seperator selected!";
inline constexpr std::string_view kOutputIsInput = "Error: The output file is the input file!";
// /dev/stdout, say, when the program was started with its output closed.
inline constexpr std::string_view kOutputDescriptorClosed =
    "Error: The output file {path} is a descriptor that is not open!";
inline constexpr std::string_view kNotOrdinaryFile =
    "Error: The input file is not an ordinary file!";
inline constexpr std::string_view kLineTooLong =
    "Error: The input file holds a line longer than 64 MB!";

// A line of the input whose name cells are empty or equal. The "Info:" line
// goes to the Report window; the "Error:" text stops the run.
inline constexpr std::string_view kEmptyCellInfo =
    "Info: Dataset contains an empty cell! (row number {row}: {first} {second})";
inline constexpr std::string_view kEmptyCellError =
    "Error: Dataset contains an empty cell! (row number {row}: {first} {second})";
inline constexpr std::string_view kLoopInfo =
    "Info: Dataset contains a loop! (row number {row}: {first} {second})";
inline constexpr std::string_view kLoopError =
    "Error: Dataset contains a loop! (row number {row}: {first} {second})";
// A loop that the run leaves out (DropLoops), in the Report window.
inline constexpr std::string_view kLoopDroppedInfo =
    "Info: Dataset contains a loop, which is left out! (row number {row}: {first} {second})";
inline constexpr std::string_view kNoNetwork = "-> No .net file created!";
// The Report window's line of an error that ended a run, when its message
// (a file error's, for instance) does not say "Error:" itself.
inline constexpr std::string_view kReportedError = "Error: {message}";

// The spreadsheet CSV reading. A value cell that is no number stops an
// interactive run; a batch run writes 1 for each and warns once at the end.
inline constexpr std::string_view kValueNoNumberError =
    "Error: Dataset contains a value that is no number! (row number {row}: {text})";
inline constexpr std::string_view kValueNoNumberWarning =
    "Warning: Values that are no numbers were written as 1! ({count} of them, the first in row "
    "number {row}: {text})";
// A batch run in the text reading, at its end: what the text reading
// wrote as it stands, which readers of the network refuse, and that the
// spreadsheet CSV reading would have read.
inline constexpr std::string_view kUtf16AsBytesWarning =
    "Warning: The input file is UTF-16 text, which the text reading reads as bytes: the names "
    "hold NUL bytes! Read it with --csv.";
inline constexpr std::string_view kCommaValuesWarning =
    "Warning: Values with a decimal comma were written as they stand! ({count} of them, the "
    "first in row number {row}: {text}) Read the file with --csv, which writes them with a point.";
// A record that breaks the quoting rule stops every run; the line is the
// one on which the faulty cell begins.
inline constexpr std::string_view kUnclosedQuote =
    "Error: A quoted cell is not closed! (it begins on line {line})";
inline constexpr std::string_view kTextAfterClosingQuote =
    "Error: A quoted cell is followed by other text! (it begins on line {line})";
// A quoted cell still open where its record passes 64 MB (kMaxLineBytes).
inline constexpr std::string_view kQuotedCellTooLong =
    "Error: A quoted cell is not closed within 64 MB! (it begins on line {line})";
inline constexpr std::string_view kCsvSeparatorUnusable =
    "Error: The spreadsheet CSV reading cannot use a separator that holds a double quote or a "
    "line break!";
// Merging duplicate ties reads every value as a number, in every run.
inline constexpr std::string_view kMergeValueNoNumber =
    "Error: Duplicate ties cannot be merged: a value is no number! (row number {row}: {text})";
// A number whose plain form a merge cannot hold (BigDecimal::kMaxPlaces).
// It shows its cell as the no-number messages above do: as EchoedCell
// (engine/text.h) gives it, at most 40 characters.
inline constexpr std::string_view kMergeValueTooLong =
    "Error: Duplicate ties cannot be merged: a value has more than 67108864 digits before or "
    "behind the point! (row number {row}: {text})";
// A partition file is named after the network file, which a device or a
// pipe has not.
inline constexpr std::string_view kPartitionNeedsFile =
    "Error: A partition file needs an output file, not a device or a pipe!";
// The partition file must be a file of its own: not the input, not the
// network under another name, and not something that is no file at all.
inline constexpr std::string_view kPartitionIsInput = "Error: The partition file is the input file!";
inline constexpr std::string_view kPartitionIsNetwork =
    "Error: The partition file is the network file!";
inline constexpr std::string_view kPartitionNotOrdinary =
    "Error: The partition file is not an ordinary file!";
// A vertex table (--vertices) that is not there, and a second one for a
// network that has one mode only.
inline constexpr std::string_view kVertexTableMissing = "Error: The vertex table does not exist!";
inline constexpr std::string_view kSecondTableNeedsTwoMode =
    "Error: A second vertex table needs a 2-mode network!";
// A partition column (--partition-column) of a mode without a vertex table.
inline constexpr std::string_view kAttributeNeedsTable =
    "Error: A partition or vector column needs a vertex table of its mode!";
// A vector column's cell (--vector-column) that is no number, in a row
// that lists a vertex; the row counted behind the skipped ones.
inline constexpr std::string_view kVectorNoNumber =
    "Error: The vertex table holds a value that is no number! (row number {row}, column "
    "{column}: {text})";
// The files beside the network that the vertex table's columns give: each
// must be a file of its own, which no input is.
inline constexpr std::string_view kSideFileIsInput = "Error: The file {path} is an input file!";
inline constexpr std::string_view kSideFileIsNetwork =
    "Error: The file {path} is the network file or its partition file!";
inline constexpr std::string_view kSideFileNotOrdinary =
    "Error: The file {path} is not an ordinary file!";
inline constexpr std::string_view kSideFilesNeedFile =
    "Error: Files beside the network need an output file, not a device or a pipe!";
// A tie naming a vertex that its mode's table lacks, when such a tie stops
// the run (--unlisted=stop).
inline constexpr std::string_view kUnlistedNameError =
    "Error: A tie names a vertex that the vertex table does not list! (row number {row}: {name})";

// The account of a run, after "Finished." in the Report window, and on
// standard error from a batch run that is asked for it.
inline constexpr std::string_view kAccountLines =
    "Lines read: {lines} ({skipped} skipped at the top, {blank} blank)";
inline constexpr std::string_view kAccountTies = "Ties written: {ties} ({merged} merged into others)";
inline constexpr std::string_view kAccountCells =
    "Empty name cells written as unknown names: {cells}; loops kept: {loops}";
// Only in a run that leaves the loops out.
inline constexpr std::string_view kAccountLoopsDropped = "Loops left out: {loops}";
inline constexpr std::string_view kAccountVerticesTwoMode =
    "Vertices: {vertices} ({first} of the 1st mode, {second} of the 2nd mode)";
inline constexpr std::string_view kAccountVerticesOneMode = "Vertices: {vertices}";
inline constexpr std::string_view kAccountNamesChanged =
    "Names changed by the spreadsheet CSV reading: {names}";
// With a vertex table, one line per table, then its repeated rows (each
// as "row (as its first row)"), then the names that only ties gave.
inline constexpr std::string_view kAccountVertexTable =
    "Vertex table {path}: {vertices} vertices from {rows} rows, {isolates} of them isolates; "
    "{repeated} rows repeat a name listed before, {unnamed} have no name";
inline constexpr std::string_view kAccountRepeatedRows = "Rows that repeat a name, the first: {rows}";
inline constexpr std::string_view kAccountUnlistedAdded =
    "Names found only in the ties, added: {count}";
inline constexpr std::string_view kAccountUnlistedDropped =
    "Names found only in the ties, dropped: {count}; ties dropped: {ties}";
inline constexpr std::string_view kAccountUnlistedFirst = "The first of them: {names}";
// Each attribute's partition file, with its legend.
inline constexpr std::string_view kAccountAttributePartition =
    "Partition file {path}: {classes} classes, {empty} empty cells; legend {legend}";
inline constexpr std::string_view kAccountAttributeVector =
    "Vector file {path}: {empty} empty cells";
// A run that only checks, after its account.
inline constexpr std::string_view kCheckedOnly = "Checked: no network file written.";
inline constexpr std::string_view kNamesChanged =
    "Info: {count} names were changed so that the network file can hold them (a double quote "
    "became an apostrophe, a tab or line break a blank).";
inline constexpr std::string_view kUtf16Read =
    "Info: The input file is UTF-16 text; its names are written in UTF-8.";
inline constexpr std::string_view kSepLine =
    "Info: The first line of the input file sets the separator: {separator}";

// The Report window's account of a run.
inline constexpr std::string_view kRunStart = " ";
inline constexpr std::string_view kCreatingTwoMode = "Creating 2-mode network...";
inline constexpr std::string_view kCreatingOneMode = "Creating 1-mode network...";
inline constexpr std::string_view kLineTotal = "{lines} lines in the text file";
// The input starts with a UTF-8 byte-order mark, which is no part of line 1.
inline constexpr std::string_view kByteOrderMarkDropped =
    "Info: The input file starts with a UTF-8 byte-order mark, which is not read as text.";
inline constexpr std::string_view kVerticesTwoMode =
    "{vertices} vertices created. 1st mode: {first}, 2nd mode: {second}";
inline constexpr std::string_view kVerticesOneMode = "{vertices} vertices created.";
// Once in a 2-mode run: general readers of network files refuse the header
// that gives the first mode's count.
inline constexpr std::string_view kPlainHeaderInfo =
    "Info: Readers that refuse the 2-mode header take a plain header (*Vertices n alone); the "
    "partition file then keeps the modes.";
inline constexpr std::string_view kFinishedReport = "Finished.";
inline constexpr std::string_view kFinished = "Finished!";

// The status bar.
inline constexpr std::string_view kStatusAnalyse = "Analyse file ...";
inline constexpr std::string_view kStatusCreate = "Create network ...";
inline constexpr std::string_view kStatusSave = "Save file ...";
inline constexpr std::string_view kStatusReady = "Ready";

// Errors of the number conversion and of the file layer (engine/system/errors.h).
inline constexpr std::string_view kNotAWholeNumber = "''{text}'' is not a valid integer value";
// A file error without a text of its own.
inline constexpr std::string_view kInOutError = "I/O error {number}";
// Below a file error's message, after the system's own description of it:
// the file it happened to.
inline constexpr std::string_view kErrorFile = "File: {path}";
// A run that the system gave too little memory (std::bad_alloc); the
// command line reports it as the error "EOutOfMemory".
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// Every text above. The texts of the file errors that have one of their own
// come from InOutErrorMessage (engine/system/errors.h).
inline constexpr std::string_view kRunMessages[] = {
    kInputMissing,    kNoOutput,        kNoSeparator,
    kOutputIsInput,   kNotOrdinaryFile, kLineTooLong,
    kEmptyCellInfo,   kEmptyCellError,  kLoopInfo,
    kLoopError,       kNoNetwork,       kRunStart,
    kCreatingTwoMode, kCreatingOneMode, kLineTotal,
    kVerticesTwoMode, kVerticesOneMode, kFinishedReport,
    kFinished,        kStatusAnalyse,   kStatusCreate,
    kStatusSave,      kStatusReady,     kNotAWholeNumber,
    kInOutError,      kOutOfMemory,     kByteOrderMarkDropped,
    kErrorFile,       kValueNoNumberError, kValueNoNumberWarning,
    kUnclosedQuote,   kTextAfterClosingQuote, kCsvSeparatorUnusable,
    kNamesChanged,    kUtf16Read,       kSepLine,
    kMergeValueNoNumber, kMergeValueTooLong, kPartitionNeedsFile, kAccountLines,
    kAccountTies,     kAccountCells,    kAccountVerticesTwoMode,
    kAccountVerticesOneMode, kAccountNamesChanged, kCheckedOnly,
    kPartitionIsInput, kPartitionIsNetwork, kPartitionNotOrdinary,
    kOutputDescriptorClosed, kQuotedCellTooLong, kReportedError, kUtf16AsBytesWarning,
    kCommaValuesWarning, kPlainHeaderInfo, kVertexTableMissing, kSecondTableNeedsTwoMode,
    kUnlistedNameError, kAccountVertexTable, kAccountRepeatedRows, kAccountUnlistedAdded,
    kAccountUnlistedDropped, kAccountUnlistedFirst, kAttributeNeedsTable, kSideFileIsInput,
    kSideFileIsNetwork, kSideFileNotOrdinary, kSideFilesNeedFile, kAccountAttributePartition,
    kVectorNoNumber, kAccountAttributeVector,
    kLoopDroppedInfo, kAccountLoopsDropped,
};

// `text` with its variable parts replaced by `values`, in their order: the
// first {name} by the first value, and so on. Values are put in as they are;
// a part without a value becomes empty, a value without a part is dropped.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

// `message` as the Report window logs an error: as it stands when it
// begins with "Error:", else as kReportedError.
std::string ReportedError(std::string_view message);

}  // namespace rowlink::messages
