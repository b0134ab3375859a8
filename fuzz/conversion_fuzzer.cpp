// A whole run on arbitrary input bytes and settings, in either reading
// (text or spreadsheet CSV, cells trimmed or not). When the run writes a
// network, the network is read back and checked against what holds for every
// input: the right number of vertices and ties, numbered vertex lines,
// distinct folded names that come from the input, and ties whose numbers lie
// in their modes, each tie line against the input record it stands for as a
// plain model of the reading cuts it. Whatever the run does, it leaves
// nothing behind, and it does the same on one thread and on two.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/registry/decimal_mean.h"
#include "engine/tests/network_file_reader.h"
#include "engine/tests/school_decimal.h"
#include "fuzz/conversion_case.h"

namespace {

// Ends the process, so that libFuzzer keeps the input, naming the broken check.
#define Check(condition) CheckAt((condition), __LINE__)
void CheckAt(bool condition, int line) {
  if (!condition) {
    std::fprintf(stderr, "conversion_fuzzer.cpp:%d: invariant broken\n", line);
    std::abort();
  }
}

// The folder the runs work in, made at the first run and removed when
// fuzzing ends (a crash leaves it with its input). A plain buffer, as the
// removal runs after static objects are gone.
char g_folder[4096];

void RemoveFolder() {
  for (const char* name : {"/in.txt", "/out.net"}) {
    ::unlink((std::string(g_folder) + name).c_str());
  }
  ::rmdir(g_folder);
}

std::string Folder() {
  if (g_folder[0] == '\0') {
    const char* temporary = getenv("TMPDIR");
    std::snprintf(g_folder, sizeof g_folder, "%s/rowlink-fuzz-XXXXXX",
                  temporary != nullptr ? temporary : "/tmp");
    Check(mkdtemp(g_folder) != nullptr);
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data lines of the input as a run sees them: the text ends at Ctrl-Z,
// and a UTF-8 byte-order mark that opens it is no part of line 1.
std::vector<std::string> DataLines(std::string text, int32_t skip) {
  text = text.substr(0, text.find('\x1a'));
  const bool marked = text.starts_with("\xef\xbb\xbf");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (size_t i = start; i < end; ++i) {
      if (text[i] != '\r') line += text[i];
    }
    if (lines.empty() && marked) line.erase(0, 3);
    lines.push_back(line);
    start = end + 1;
  }
  if (skip > 0) lines.erase(lines.begin(), lines.begin() + std::min<size_t>(skip, lines.size()));
  return lines;
}

// The fields of a line without its quotes, as SplitLine cuts them.
std::vector<std::string> Fields(const std::string& line, const std::string& separator) {
  std::string text;
  for (char c : line) {
    if (c != '"' && c != '\'') text += c;
  }
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    const size_t hit = text.find(separator, start);
    if (hit == std::string::npos) {
      fields.push_back(text.substr(start));
      break;
    }
    fields.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  return fields;
}

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) > 32) return false;
  }
  return true;
}

std::string Folded(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return name;
}

// The file's content, after its syntax has been checked; a file that
// breaks it ends the process with the reader's fault.
template <typename File>
const File& Readable(const rowlink::test::Reading<File>& reading, int line) {
  if (!reading) std::fprintf(stderr, "conversion_fuzzer.cpp:%d: %s\n", line, reading.fault.c_str());
  CheckAt(static_cast<bool>(reading), line);
  return *reading;
}

std::string TrimmedBlanksAndTabs(const std::string& cell) {
  size_t begin = 0, end = cell.size();
  while (begin < end && (cell[begin] == ' ' || cell[begin] == '\t')) ++begin;
  while (end > begin && (cell[end - 1] == ' ' || cell[end - 1] == '\t')) --end;
  return cell.substr(begin, end - begin);
}

// --- The spreadsheet CSV reading, as a plain model over the whole text. ---

// One code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text that the bytes hold: a UTF-8 mark dropped, UTF-16 behind its
// mark as UTF-8 (a lone surrogate, and an odd last byte, as U+FFFD); then
// a last Ctrl-Z dropped, every other one kept as a byte of its cell.
std::string DecodedText(const std::string& bytes) {
  std::string text;
  if (bytes.starts_with("\xef\xbb\xbf")) {
    text = bytes.substr(3);
  } else if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) {
    const bool low_first = bytes[0] == '\xff';
    std::vector<uint32_t> units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]);
      const auto b = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(low_first ? (a | b << 8) : (a << 8 | b));
    }
    for (size_t i = 0; i < units.size(); ++i) {
      uint32_t code = units[i];
      if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
          units[i + 1] <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
      } else if (code >= 0xD800 && code <= 0xDFFF) {
        code = 0xFFFD;
      }
      AppendUtf8(text, code);
    }
    if (bytes.size() % 2 == 1) AppendUtf8(text, 0xFFFD);
  } else {
    text = bytes;
  }
  if (text.ends_with('\x1a')) text.pop_back();
  return text;
}

// True for one well-formed UTF-8 sequence of two to four bytes.
bool IsOneUtf8Character(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.size() > 4) return false;
  std::string back;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length != bytes.size()) return false;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return false;
    code = code << 6 | (next & 0x3F);
  }
  // Not overlong, no surrogate, not beyond U+10FFFF: it encodes back to itself.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  AppendUtf8(back, code);
  return back == bytes;
}

struct CsvRecord {
  std::string Raw;                 // the record's bytes, quotes still in
  std::vector<std::string> Cells;  // unquoted, trimmed when asked
};

struct CsvText {
  std::vector<CsvRecord> Records;  // up to a fault
  bool Fault = false;              // a quote left open or text behind a closing one
};

CsvText ReadCsvModel(const std::string& bytes, std::string separator, bool trim) {
  const std::string text = DecodedText(bytes);
  size_t pos = 0;
  // A first line "sep=X" (no line end within it) sets the separator.
  const size_t first_end = std::min(text.find_first_of("\r\n"), text.size());
  const std::string first = text.substr(0, first_end);
  if (first.size() > 4 && Folded(first.substr(0, 4)) == "SEP=") {
    const std::string character = first.substr(4);
    if ((character.size() == 1 && character != "\"") || IsOneUtf8Character(character)) {
      separator = character;
      pos = first_end;
      if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    }
  }
  const auto separator_at = [&](size_t at) { return text.compare(at, separator.size(), separator) == 0; };
  const auto line_end_at = [&](size_t at) { return text[at] == '\r' || text[at] == '\n'; };
  const auto skip_blanks = [&](size_t at) {
    while (trim && at < text.size() && (text[at] == ' ' || text[at] == '\t') && !separator_at(at)) ++at;
    return at;
  };
  CsvText csv;
  while (pos < text.size()) {
    CsvRecord record;
    const size_t start = pos;
    for (;;) {
      pos = skip_blanks(pos);
      std::string cell;
      if (pos < text.size() && text[pos] == '"') {
        for (++pos;; ++pos) {
          if (pos == text.size()) {
            csv.Fault = true;
            return csv;
          }
          if (text[pos] != '"') {
            cell += text[pos];
          } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
            cell += '"';
            ++pos;
          } else {
            break;
          }
        }
        pos = skip_blanks(pos + 1);
        if (pos < text.size() && !line_end_at(pos) && !separator_at(pos)) {
          csv.Fault = true;
          return csv;
        }
      } else {
        while (pos < text.size() && !line_end_at(pos) && !separator_at(pos)) cell += text[pos++];
        if (trim) cell = TrimmedBlanksAndTabs(cell);
      }
      record.Cells.push_back(cell);
      if (pos < text.size() && !line_end_at(pos)) {
        pos += separator.size();  // a separator: another cell follows
        continue;
      }
      break;
    }
    record.Raw = text.substr(start, pos - start);
    if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    csv.Records.push_back(std::move(record));
  }
  return csv;
}

// A name or info cell as the network file can hold it.
std::string Writable(const std::string& cell) {
  std::string out;
  for (size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c == '"') {
      out += '\'';
    } else if (c == '\r' || c == '\n' || c == '\t') {
      out += ' ';
      if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The value as written: a number with a point and without the blanks
// around it, or nothing for a cell that is no number (an empty one, or
// blanks alone, is 0, which the caller writes).
std::optional<std::string> CsvValue(const std::string& cell) {
  std::string number = TrimmedBlanksAndTabs(cell);
  std::replace(number.begin(), number.end(), ',', '.');
  if (!rowlink::test::SchoolRead(number)) return std::nullopt;
  return number;
}

bool IsBlanksAndTabs(const std::string& cell) { return TrimmedBlanksAndTabs(cell).empty(); }

// `input` with each "~" made a number's digits, `length` of them and each
// run another, so that the merge meets values of 30 and 500 digits.
std::string WithLongNumbers(const std::string& input, size_t length) {
  std::string out;
  int runs = 0;
  for (const char c : input) {
    if (c != '~') {
      out += c;
      continue;
    }
    out += static_cast<char>('1' + runs % 9);
    for (size_t i = 1; i < length; ++i) out += static_cast<char>('0' + (i * 7 + runs * 3) % 10);
    ++runs;
  }
  return out;
}

// Merges see values whose digits stand this far from the point at most.
constexpr int64_t kMergePlaces = int64_t{1} << 26;
// Beyond this many places a value's plain form is left to the unit tests:
// the fuzzer would spend its time writing and reading megabytes.
constexpr int64_t kModelPlaces = 100000;

// What one tie line must hold: its two names, and what follows the numbers.
struct ExpectedTie {
  std::string First, Second, Rest;
  std::string Value;  // the value part's text, behind its blank; empty without one
  std::string Info;   // the info parts, each behind its blank
  bool ValueIsNumber = true;  // the CSV reading's cell was a number (else written as 1)
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < rowlink_fuzz::kSettingsBytes) return 0;
  rowlink::ConversionSettings s;
  rowlink_fuzz::TextSettingsFromBytes(data, s);
  // Bits that the first seeds left 0, so that those stay text readings.
  const bool csv = data[3] & 4;
  if (csv) s.InputReading = rowlink::InputReading::SpreadsheetCsv;
  s.TrimCells = data[3] & 8;
  std::string input(reinterpret_cast<const char*>(data) + rowlink_fuzz::kSettingsBytes,
                    size - rowlink_fuzz::kSettingsBytes);
  if (data[3] & 16) input = WithLongNumbers(input, data[3] & 32 ? 500 : 30);

  const std::string folder = Folder();
  s.InputPath = folder + "/in.txt";
  s.OutputPath = folder + "/out.net";
  Write(s.InputPath, input);
  // Once on each path: the second thread must change nothing, byte for byte.
  rowlink::RunOutcome outcome{};
  std::string network;
  for (rowlink::Threading threading : {rowlink::Threading::OneThread, rowlink::Threading::TwoThreads}) {
    s.Threading = threading;
    Write(s.OutputPath, "OLD");
    rowlink::SilentObserver quiet;
    const rowlink::RunOutcome this_outcome = rowlink::RunConversion(s, quiet);
    Check(Names(folder) == std::vector<std::string>({"in.txt", "out.net"}));
    if (threading == rowlink::Threading::OneThread) {
      outcome = this_outcome;
      network = Read(s.OutputPath);
    } else {
      Check(this_outcome == outcome);
      Check(Read(s.OutputPath) == network);
    }
  }


  // What each tie line must hold, by a model of the reading.
  const std::string unknown1 = s.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
  const std::string unknown2 = s.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
  std::vector<ExpectedTie> expected;
  bool quote_fault = false;
  const auto tie_of = [&](const std::vector<std::string>& cells) {
    auto cell = [&](int32_t column) {
      return column >= 1 && column <= static_cast<int32_t>(cells.size())
                 ? cells[static_cast<size_t>(column - 1)]
                 : std::string();
    };
    const auto name = [&](int32_t column) { return csv ? Writable(cell(column)) : cell(column); };
    ExpectedTie tie{name(s.FirstColumn), name(s.SecondColumn), "", "", ""};
    if (tie.First.empty()) tie.First = unknown1;
    if (tie.Second.empty()) tie.Second = unknown2;
    if (s.ValueKind == rowlink::ValueKind::ConstantOne) tie.Rest = " 1";
    if (s.ValueKind == rowlink::ValueKind::FromColumn) {
      const std::string value = cell(s.ValueColumn);
      if (csv && IsBlanksAndTabs(value)) {
        // An empty cell, or one of blanks alone, is 0 in both readings.
        tie.Rest = " 0";
        tie.ValueIsNumber = true;
      } else if (csv) {
        // A batch run writes 1 for a value that is no number; an
        // interactive one stops, which is checked below.
        tie.Rest = " " + CsvValue(value).value_or("1");
        tie.ValueIsNumber = CsvValue(value).has_value();
      } else {
        // A cell of blanks alone is an empty one; another is written as it stands.
        tie.Rest = " " + (IsBlanksAndTabs(value) ? std::string("0") : value);
      }
    }
    if (!tie.Rest.empty()) tie.Value = tie.Rest.substr(1);
    if (s.Info1Column > 0) tie.Info += " " + s.Info1Prefix + name(s.Info1Column) + s.Info1Suffix;
    if (s.Info2Column > 0) tie.Info += " " + s.Info2Prefix + name(s.Info2Column) + s.Info2Suffix;
    tie.Rest += tie.Info;
    return tie;
  };
  if (csv) {
    CsvText text = ReadCsvModel(input, s.Separator, s.TrimCells);
    quote_fault = text.Fault;
    if (s.SkipLines > 0) {
      text.Records.erase(text.Records.begin(),
                         text.Records.begin() + std::min<size_t>(s.SkipLines, text.Records.size()));
    }
    // A record of blanks, or of empty cells only, is blank.
    for (const CsvRecord& record : text.Records) {
      const bool empty_cells = std::ranges::all_of(
          record.Cells, [](const std::string& cell) { return cell.empty(); });
      if (IsBlank(record.Raw) || empty_cells) continue;
      expected.push_back(tie_of(record.Cells));
    }
  } else {
    for (const std::string& line : DataLines(input, s.SkipLines)) {
      if (IsBlank(line)) continue;
      std::vector<std::string> fields = Fields(line, s.Separator);
      if (s.TrimCells) {
        for (std::string& field : fields) field = TrimmedBlanksAndTabs(field);
      }
      expected.push_back(tie_of(fields));
    }
  }

  if (outcome != rowlink::RunOutcome::Written) {
    // A quote left open or text behind a closing one stops every run.
    Check(outcome == rowlink::RunOutcome::Stopped &&
          (s.Interactive || s.BatchChecksCells || quote_fault));
    Check(network == "OLD");
    return 0;
  }
  Check(!quote_fault);

  // Read the network back, its syntax checked by the reader.
  const rowlink::test::Reading<rowlink::test::Network> reading =
      rowlink::test::ReadNetwork(network);
  const rowlink::test::Network& read = Readable(reading, __LINE__);
  Check(read.TwoMode() == s.TwoMode);
  const int64_t all = read.VertexCount();
  const int64_t first_mode = read.first_mode.value_or(all);

  // In the text reading names come from lines without quotes and without CRs.
  std::string stripped;
  for (char c : input) {
    if (c != '"' && c != '\'' && c != '\r') stripped += c;
  }
  std::set<std::string> seen[2];
  for (int64_t k = 1; k <= all; ++k) {
    const std::string& name = read.names[static_cast<size_t>(k - 1)];
    Check(!name.empty());
    const bool placeholder = name == "***UNKNOWN***" || name == "***UNKNOWN1***" ||
                             name == "***UNKNOWN2***";
    if (csv) {
      Check(name.find_first_of("\t\r\n") == std::string::npos);
    } else {
      Check(placeholder || stripped.find(name) != std::string::npos);
    }
    Check(seen[read.ModeOf(k) - 1].insert(Folded(name)).second);
  }
  const rowlink::test::SectionKind kind =
      s.Undirected ? rowlink::test::SectionKind::Edges : rowlink::test::SectionKind::Arcs;
  Check(read.sections.size() == 1 && read.sections[0].kind == kind && !read.sections[0].relation);

  // Each tie line against the input record it stands for.
  Check(read.Ties().size() == expected.size());
  std::vector<bool> used(static_cast<size_t>(all) + 1, false);
  std::vector<std::pair<int64_t, int64_t>> ends;  // each tie line's vertex numbers
  for (size_t t = 0; t < expected.size(); ++t) {
    const rowlink::test::NetworkTie& tie = read.Ties()[t];
    const int64_t from = tie.from, to = tie.to;
    Check(from >= 1 && from <= first_mode);
    Check(s.TwoMode ? (to > first_mode && to <= all) : (to >= 1 && to <= all));
    Check(Folded(read.names[static_cast<size_t>(from - 1)]) == Folded(expected[t].First));
    Check(Folded(read.names[static_cast<size_t>(to - 1)]) == Folded(expected[t].Second));
    Check(tie.tail == expected[t].Rest);
    if (csv && s.ValueKind == rowlink::ValueKind::FromColumn) {
      // The value, the first word behind the numbers, is a number with a point.
      const std::string value(tie.Value());
      Check(CsvValue(value) == value);
    }
    used[static_cast<size_t>(from)] = used[static_cast<size_t>(to)] = true;
    ends.emplace_back(from, to);
  }
  for (int64_t k = 1; k <= all; ++k) Check(used[static_cast<size_t>(k)]);

  // The same input merged, with the partition file: the network must be the
  // one above with each pair's later ties folded into its first, by a merge
  // computed here from the tie lines, and the partition must list the modes.
  static const rowlink::DuplicateTies kWays[] = {
      rowlink::DuplicateTies::Sum, rowlink::DuplicateTies::Count, rowlink::DuplicateTies::Max,
      rowlink::DuplicateTies::Min, rowlink::DuplicateTies::First, rowlink::DuplicateTies::Mean};
  const int way_choice = (data[5] / 5) % 7;  // 0: no merged run
  if (way_choice == 0) return 0;
  const rowlink::DuplicateTies way = kWays[way_choice - 1];
  rowlink::ConversionSettings merged = s;
  merged.DuplicateTies = way;
  merged.WritePartition = true;
  merged.Threading = rowlink::Threading::OneThread;
  const std::string partition_path = folder + "/out.clu";
  // The next input starts without a partition file.
  struct RemovePartition {
    const std::string& path;
    ~RemovePartition() { std::remove(path.c_str()); }
  } remove_partition{partition_path};

  struct Merged {
    size_t first_tie;
    int64_t count = 0;
    std::optional<rowlink::test::SchoolDecimal> number;
  };
  std::vector<Merged> merges;
  std::map<std::pair<int64_t, int64_t>, size_t> index_of;
  bool no_number = false;
  bool too_long = false;  // a value whose digits reach beyond kMergePlaces
  bool very_long = false;  // one that reaches beyond kModelPlaces
  const bool reads_numbers = s.ValueKind == rowlink::ValueKind::FromColumn &&
                             way != rowlink::DuplicateTies::Count;
  for (size_t t = 0; t < ends.size(); ++t) {
    auto key = ends[t];
    if (!s.TwoMode && s.Undirected && key.second < key.first) std::swap(key.first, key.second);
    const auto [at, is_new] = index_of.emplace(key, merges.size());
    if (is_new) merges.push_back({t, 0, std::nullopt});
    Merged& m = merges[at->second];
    ++m.count;
    if (!reads_numbers) continue;
    // The text reading's value as written, or the CSV reading's number:
    // blanks around it are no part of it.
    const std::optional<rowlink::test::SchoolDecimal> value =
        rowlink::test::SchoolRead(expected[t].Value);
    if (!value || !expected[t].ValueIsNumber) {
      no_number = true;
      continue;
    }
    if (!value->Digits.empty()) {
      const int64_t high = rowlink::test::SchoolHighPower(*value), low = value->Power;
      too_long = too_long || high >= kMergePlaces || low < -kMergePlaces;
      very_long = very_long || high >= kModelPlaces || low < -kModelPlaces;
    }
    if (too_long || very_long) continue;
    if (!m.number) {
      m.number = value;
    } else if (way == rowlink::DuplicateTies::Sum || way == rowlink::DuplicateTies::Mean) {
      m.number = rowlink::test::SchoolSum(*m.number, *value);
    } else if ((way == rowlink::DuplicateTies::Max &&
                rowlink::test::SchoolCompare(*value, *m.number) > 0) ||
               (way == rowlink::DuplicateTies::Min &&
                rowlink::test::SchoolCompare(*value, *m.number) < 0)) {
      m.number = value;
    }
  }
  if (very_long && !too_long && !no_number) return 0;
  Write(s.OutputPath, "OLD");
  Write(partition_path, "OLD PARTITION");
  rowlink::SilentObserver quiet;
  const rowlink::RunOutcome merged_outcome = rowlink::RunConversion(merged, quiet);
  if (no_number || too_long) {
    Check(merged_outcome == rowlink::RunOutcome::Stopped);
    Check(Read(s.OutputPath) == "OLD" && Read(partition_path) == "OLD PARTITION");
    Check(Names(folder) == std::vector<std::string>({"in.txt", "out.clu", "out.net"}));
    return 0;
  }
  Check(merged_outcome == rowlink::RunOutcome::Written);
  std::vector<rowlink::test::NetworkTie> want;
  for (const Merged& m : merges) {
    const ExpectedTie& tie = expected[m.first_tie];
    std::string value;
    switch (s.ValueKind) {
      case rowlink::ValueKind::NoValue:
        break;
      case rowlink::ValueKind::ConstantOne:
        value = way == rowlink::DuplicateTies::Sum || way == rowlink::DuplicateTies::Count
                    ? std::to_string(m.count)
                    : "1";
        break;
      case rowlink::ValueKind::FromColumn:
        value = way == rowlink::DuplicateTies::Count ? std::to_string(m.count)
                                                     : rowlink::test::SchoolText(*m.number);
        // The mean's division is decimal_mean_test's; the model gives the
        // exact sum and the count.
        if (way == rowlink::DuplicateTies::Mean) {
          const std::string sum = value;
          value.clear();
          rowlink::AppendMean(sum, static_cast<uint64_t>(m.count), value);
        }
        break;
    }
    want.push_back({ends[m.first_tie].first, ends[m.first_tie].second,
                    (value.empty() ? "" : " " + value) + tie.Info});
  }
  const std::string merged_bytes = Read(s.OutputPath);
  const rowlink::test::Reading<rowlink::test::Network> merged_reading =
      rowlink::test::ReadNetwork(merged_bytes);
  const rowlink::test::Network& merged_network = Readable(merged_reading, __LINE__);
  Check(merged_network.names == read.names && merged_network.first_mode == read.first_mode);
  Check(merged_network.sections.size() == 1 && merged_network.sections[0].kind == kind &&
        !merged_network.sections[0].relation);
  Check(merged_network.Ties() == want);
  const std::string partition_bytes = Read(partition_path);
  const rowlink::test::Reading<std::vector<int64_t>> partition =
      rowlink::test::ReadPartition(partition_bytes);
  std::vector<int64_t> modes;
  for (int64_t k = 1; k <= all; ++k) modes.push_back(read.ModeOf(k));
  Check(Readable(partition, __LINE__) == modes);
  Check(Names(folder) == std::vector<std::string>({"in.txt", "out.clu", "out.net"}));
  return 0;
}
