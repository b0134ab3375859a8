// A whole run on arbitrary input bytes and settings. When the run writes a
// network, the network is read back and checked against what holds for every
// input: the right number of vertices and ties, numbered vertex lines,
// distinct folded names that come from the input, and ties whose numbers lie
// in their modes. Whatever the run does, it leaves nothing behind, and it
// does the same on one thread and on two.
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
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_run.h"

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

int64_t Number(std::string_view text) {
  Check(!text.empty() && text.size() < 12);
  int64_t value = 0;
  for (char c : text) {
    Check(c >= '0' && c <= '9');
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  static const char* const kSeparators[] = {"\t", ",", ";", " ", "::"};
  rowlink::ConversionSettings s;
  s.Separator = kSeparators[data[0] % 5];
  s.FirstColumn = data[1] % 5;
  s.SecondColumn = data[2] % 5;
  switch (data[3] % 4) {
    case 0: s.ValueKind = rowlink::ValueKind::NoValue; break;
    case 1: s.ValueKind = rowlink::ValueKind::ConstantOne; break;
    case 2: s.ValueKind = rowlink::ValueKind::FromColumn; s.ValueColumn = 3; break;
    case 3: s.ValueKind = rowlink::ValueKind::FromColumn; s.ValueColumn = 0; break;
  }
  s.TwoMode = data[4] & 1;
  s.Undirected = data[4] & 2;
  s.Interactive = data[4] & 4;
  s.AllowEmptyCells = data[4] & 8;
  s.AllowLoops = data[4] & 16;
  s.BatchChecksCells = data[4] & 128;
  if (data[4] & 32) {
    s.Info1Column = 3;
    s.Info1Prefix = "<";
  }
  if (data[4] & 64) {
    s.Info2Column = 4;
    s.Info2Suffix = ">";
  }
  s.SkipLines = static_cast<int32_t>(data[5] % 5) - 1;
  const std::string input(reinterpret_cast<const char*>(data) + 6, size - 6);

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
  if (outcome != rowlink::RunOutcome::Written) {
    Check(outcome == rowlink::RunOutcome::Stopped && (s.Interactive || s.BatchChecksCells));
    Check(network == "OLD");
    return 0;
  }

  // Read the network back, line by line; every line ends with CR LF.
  std::vector<std::string> lines;
  for (size_t start = 0; start < network.size();) {
    const size_t end = network.find("\r\n", start);
    Check(end != std::string::npos);
    lines.push_back(network.substr(start, end - start));
    start = end + 2;
  }
  Check(!lines.empty() && lines[0].starts_with("*Vertices "));
  const std::string counts = lines[0].substr(10);
  const size_t blank = counts.find(' ');
  Check((blank != std::string::npos) == s.TwoMode);
  const int64_t all = Number(counts.substr(0, blank));
  const int64_t first_mode = s.TwoMode ? Number(counts.substr(blank + 1)) : all;
  Check(first_mode <= all);

  // Names come from lines without quotes and without CRs.
  std::string stripped;
  for (char c : input) {
    if (c != '"' && c != '\'' && c != '\r') stripped += c;
  }
  std::set<std::string> seen[2];
  std::vector<std::string> names(1);  // names[k]: the name of vertex k
  Check(lines.size() >= static_cast<size_t>(all) + 2);
  for (int64_t k = 1; k <= all; ++k) {
    const std::string& line = lines[static_cast<size_t>(k)];
    const std::string prefix = std::to_string(k) + " \"";
    Check(line.starts_with(prefix) && line.size() > prefix.size() && line.back() == '"');
    const std::string name = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    Check(name.find('"') == std::string::npos);
    const bool placeholder = name == "***UNKNOWN***" || name == "***UNKNOWN1***" ||
                             name == "***UNKNOWN2***";
    Check(placeholder || stripped.find(name) != std::string::npos);
    Check(seen[k > first_mode ? 1 : 0].insert(Folded(name)).second);
    names.push_back(name);
  }
  Check(lines[static_cast<size_t>(all) + 1] == (s.Undirected ? "*Edges" : "*Arcs"));

  // Each tie line against the input line it stands for.
  std::vector<std::string> data_lines;
  for (const std::string& line : DataLines(input, s.SkipLines)) {
    if (!IsBlank(line)) data_lines.push_back(line);
  }
  Check(lines.size() == static_cast<size_t>(all) + 2 + data_lines.size());
  std::vector<bool> used(static_cast<size_t>(all) + 1, false);
  for (size_t t = 0; t < data_lines.size(); ++t) {
    const std::vector<std::string> fields = Fields(data_lines[t], s.Separator);
    auto cell = [&](int32_t column) {
      return column >= 1 && column <= static_cast<int32_t>(fields.size())
                 ? fields[static_cast<size_t>(column - 1)]
                 : std::string();
    };
    std::string first = cell(s.FirstColumn);
    std::string second = cell(s.SecondColumn);
    if (first.empty()) first = s.TwoMode ? "***UNKNOWN1***" : "***UNKNOWN***";
    if (second.empty()) second = s.TwoMode ? "***UNKNOWN2***" : "***UNKNOWN***";
    std::string rest;
    if (s.ValueKind == rowlink::ValueKind::ConstantOne) rest = " 1";
    if (s.ValueKind == rowlink::ValueKind::FromColumn) {
      const std::string value = cell(s.ValueColumn);
      rest = " " + (value.empty() ? std::string("0") : value);
    }
    if (s.Info1Column > 0) rest += " " + s.Info1Prefix + cell(s.Info1Column) + s.Info1Suffix;
    if (s.Info2Column > 0) rest += " " + s.Info2Prefix + cell(s.Info2Column) + s.Info2Suffix;

    const std::string& line = lines[static_cast<size_t>(all) + 2 + t];
    const size_t first_blank = line.find(' ');
    Check(first_blank != std::string::npos);
    size_t second_end = line.find(' ', first_blank + 1);
    if (second_end == std::string::npos) second_end = line.size();
    const int64_t from = Number(line.substr(0, first_blank));
    const int64_t to = Number(line.substr(first_blank + 1, second_end - first_blank - 1));
    Check(from >= 1 && from <= first_mode);
    Check(s.TwoMode ? (to > first_mode && to <= all) : (to >= 1 && to <= all));
    Check(Folded(names[static_cast<size_t>(from)]) == Folded(first));
    Check(Folded(names[static_cast<size_t>(to)]) == Folded(second));
    Check(line.substr(second_end) == rest);
    used[static_cast<size_t>(from)] = used[static_cast<size_t>(to)] = true;
  }
  for (int64_t k = 1; k <= all; ++k) Check(used[static_cast<size_t>(k)]);
  return 0;
}
