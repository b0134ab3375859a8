// rowlink-bench: times conversions of generated edge lists against two
// floors, and reports peak memory.
//
// Each measurement runs in a child process of its own, so that its peak
// resident memory is its own: the in-process conversion (RunConversion,
// without the closing pause), the real program (its one-second closing pause
// subtracted), and two floors in the same folder:
// - the copy floor, "cat in > out", which lets the kernel copy the file and
//   flushes nothing;
// - the durable floor, the least that a conversion which keeps the old
//   network until the new one is safely on disk must do: read the input
//   once, write the network's bytes into a new file beside the old network,
//   flush it, move it over an old network of the same size, and flush the
//   folder ("cat in >/dev/null; cat ref.net > tmp; sync tmp;
//   mv -f tmp old.net; sync .", with ref.net the network Rowlink wrote).
// Files are read from the page cache in every case; the ratios to the
// floors, measured in turns in the same run, are the figures to compare
// between machines; the targets are set against the durable floor. A hash
// flood, names crafted to collide, must convert within twice the time of as
// many random names. Workload 2's file read as a spreadsheet CSV file must
// convert within 1.3 times the time of its text reading. Merging the
// duplicate ties of workload 2 must cost at most 1.3 times its run without
// merging; on a file of distinct ties, merging may hold no more memory than
// the bytes a distinct tie that the README gives, with an allowance for the
// moment the index table grows.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/workload.h"
#include "engine/conversion_run.h"

namespace {

using rowlink::ConversionSettings;
using rowlink::bench::WorkloadShape;

struct Workload {
  std::string name;
  WorkloadShape shape;
  bool interactive = false;
};

struct Measurement {
  double seconds = 0;
  double peak_mb = 0;
};

// Runs `body` in a child process; returns its wall time and peak memory.
Measurement InChild(const std::function<int()>& body) {
  std::fflush(stdout);  // or the child would print what is buffered again
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "rowlink-bench: a measured run failed\n";
    std::exit(1);
  }
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

int Exec(std::vector<std::string> arguments, const std::string& stdout_path = "") {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (!stdout_path.empty() && !std::freopen(stdout_path.c_str(), "w", stdout)) return 1;
  ::execvp(argv[0], argv.data());
  return 127;
}

// The measurement of median time, with the highest peak of them all.
Measurement Median(std::vector<Measurement> all) {
  std::sort(all.begin(), all.end(),
            [](const Measurement& a, const Measurement& b) { return a.seconds < b.seconds; });
  Measurement median = all[all.size() / 2];
  for (const Measurement& m : all) median.peak_mb = std::max(median.peak_mb, m.peak_mb);
  return median;
}

bool SameContent(const std::string& a, const std::string& b) {
  std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
  std::vector<char> x(1 << 20), y(1 << 20);
  while (first && second) {
    first.read(x.data(), static_cast<std::streamsize>(x.size()));
    second.read(y.data(), static_cast<std::streamsize>(y.size()));
    if (first.gcount() != second.gcount() ||
        !std::equal(x.begin(), x.begin() + first.gcount(), y.begin())) {
      return false;
    }
  }
  return !first && !second;
}

ConversionSettings SettingsFor(const Workload& w, const std::string& input,
                               const std::string& output,
                               rowlink::Threading threading = rowlink::Threading::Automatic) {
  ConversionSettings s;
  s.Threading = threading;
  s.Interactive = w.interactive;
  s.InputPath = input;
  s.OutputPath = output;
  s.Separator = std::string(1, w.shape.Separator);
  s.FirstColumn = 1;
  s.SecondColumn = 2;
  s.ValueKind = rowlink::ValueKind::FromColumn;
  s.ValueColumn = 3;
  s.SkipLines = 1;
  s.TwoMode = w.shape.TwoMode;
  s.Undirected = true;
  if (w.shape.InfoColumns) {
    s.Info1Column = 4;
    s.Info1Prefix = "k=";
    s.Info2Column = 5;
    s.Info2Prefix = "\"";
    s.Info2Suffix = "\"";
  }
  return s;
}

// The in-process conversion, in a child process of its own.
Measurement Convert(const ConversionSettings& s) {
  return InChild([&] {
    rowlink::SilentObserver observer;
    return rowlink::RunConversion(s, observer) == rowlink::RunOutcome::Written ? 0 : 1;
  });
}

std::vector<Workload> Workloads(bool smoke) {
  const int64_t scale = smoke ? 1000 : 1;
  auto shape = [&](int64_t rows, int64_t names, int length) {
    WorkloadShape s;
    s.Rows = rows / scale;
    s.Names = std::max<int64_t>(names / scale, 10);
    s.NameLength = length;
    return s;
  };
  std::vector<Workload> list;
  list.push_back({"1 many names", shape(10'000'000, 1'000'000, 10)});
  list.push_back({"2 few names", shape(10'000'000, 1'000, 10)});
  Workload two_mode{"3 2-mode, tab, info", shape(10'000'000, 100'000, 10)};
  two_mode.shape.Separator = '\t';
  two_mode.shape.TwoMode = true;
  two_mode.shape.InfoColumns = true;
  list.push_back(two_mode);
  list.push_back({"4 long names", shape(1'000'000, 100'000, 200)});
  Workload interactive{"5 = 1, interactive", shape(10'000'000, 1'000'000, 10)};
  interactive.interactive = true;
  list.push_back(interactive);
  list.push_back({"1 at a tenth", shape(1'000'000, 1'000'000, 10)});
  list.push_back({"1 at 3 tenths", shape(3'000'000, 1'000'000, 10)});
  return list;
}

// The same conversion by what a user would otherwise write: an awk one-liner
// (mawk) and a Python script with the csv module, each checked to write the
// very network file that Rowlink writes, timed in turn with the program.
bool CompareWithScripts(const std::string& folder, bool smoke, int runs) {
  WorkloadShape shape;
  shape.Rows = smoke ? 1000 : 1'000'000;
  shape.Names = smoke ? 100 : 100'000;
  shape.NameLength = 10;
  const std::string input = folder + "/users.csv";
  rowlink::bench::WriteWorkload(shape, input);
  const std::string ours = folder + "/rowlink.net";
  const std::string theirs = folder + "/script.net";
  const std::string scripts = ROWLINK_BENCH_SCRIPTS;

  struct Way {
    std::string name;
    std::vector<std::string> command;
    std::string stdout_path;  // where the command writes its network, when to stdout
    double pause = 0;         // subtracted from its time
    std::vector<Measurement> measured;
  };
  std::vector<Way> ways = {
      {"Rowlink", {ROWLINK_BINARY, input, ours, "comma", "1", "2", "3", "1", "1", "1"}, "", 1.0, {}},
      {"awk one-liner (mawk)", {"mawk", "-F,", "-f", scripts + "/network.awk", input}, theirs, 0, {}},
      {"Python csv script", {"python3", scripts + "/network.py", input, theirs}, "", 0, {}},
  };
  ::setenv("LC_ALL", "C", 1);  // awk's toupper folds a to z only, as Rowlink does
  for (int run = 0; run < runs; ++run) {
    for (Way& way : ways) {
      way.measured.push_back(InChild([&] { return Exec(way.command, way.stdout_path); }));
      way.measured.back().seconds -= way.pause;
      if (&way != &ways.front() && !SameContent(ours, theirs)) {
        std::cerr << "rowlink-bench: " << way.name << " wrote another network than Rowlink\n";
        return false;
      }
    }
  }
  std::printf("\nWhat users would otherwise run: %lld rows, %lld names, %.1f MB, the same "
              "network file\n",
              static_cast<long long>(shape.Rows), static_cast<long long>(shape.Names),
              static_cast<double>(std::filesystem::file_size(input)) / 1e6);
  std::printf("%-22s %8s %8s %10s\n", "way", "time s", "peak MB", "Rowlink x");
  const Measurement rowlink = Median(ways.front().measured);
  for (const Way& way : ways) {
    const Measurement m = Median(way.measured);
    std::printf("%-22s %8.3f %8.1f %10.1f\n", way.name.c_str(), m.seconds, m.peak_mb,
                m.seconds / rowlink.seconds);
  }
  return true;
}

// A hash flood: names crafted to collide under the registry's hash as it
// was before it took a key drawn at random per run, converted in turns with
// as many random names of the same bytes. The crafted ones may take at most
// twice as long (without the key, they took 500 times as long).
constexpr std::string_view kFlood = "6 hash flood";
constexpr double kFloodLimit = 2.0;

bool MeasureFlood(const std::string& folder, bool smoke, int runs) {
  const int64_t names = smoke ? 20'000 : 200'000;
  const std::string crafted = folder + "/crafted.csv";
  const std::string random = folder + "/random.csv";
  const std::string output = folder + "/flood.net";
  rowlink::bench::WriteFlood({names, true, 1}, crafted);
  rowlink::bench::WriteFlood({names, false, 1}, random);
  const Workload flood{std::string(kFlood), {}};  // comma, a value column, 1-mode
  auto convert = [&](const std::string& input) {
    const ConversionSettings s = SettingsFor(flood, input, output);
    const Measurement m = InChild([&] {
      rowlink::SilentObserver observer;
      return rowlink::RunConversion(s, observer) == rowlink::RunOutcome::Written ? 0 : 1;
    });
    // Every name a vertex of its own.
    std::ifstream network(output);
    std::string first_line;
    std::getline(network, first_line);
    if (first_line.ends_with('\r')) first_line.pop_back();  // the network's lines end in CR LF
    if (first_line != "*Vertices " + std::to_string(names)) {
      std::cerr << "rowlink-bench: " << input << " gave the network \"" << first_line << "\"\n";
      std::exit(1);
    }
    return m;
  };
  // Short runs: at least seven turns, so that a few slow ones move no median.
  std::vector<Measurement> with_random, with_crafted;
  for (int run = 0; run < std::max(runs, 7); ++run) {
    with_random.push_back(convert(random));
    with_crafted.push_back(convert(crafted));
  }
  std::filesystem::remove(output);
  const Measurement r = Median(with_random), c = Median(with_crafted);
  const double ratio = c.seconds / r.seconds;
  std::printf(
      "\n%s: %lld distinct names of 8 bytes, %.1f MB, crafted to collide under the "
      "registry's hash without a key\n",
      std::string(kFlood).c_str(), static_cast<long long>(names),
      static_cast<double>(std::filesystem::file_size(crafted)) / 1e6);
  std::printf("%-22s %8s %8s %10s\n", "names", "engine s", "peak MB", "x random");
  std::printf("%-22s %8.3f %8.1f %10.2f\n", "random", r.seconds, r.peak_mb, 1.0);
  std::printf("%-22s %8.3f %8.1f %10.2f\n", "crafted", c.seconds, c.peak_mb, ratio);
  if (ratio > kFloodLimit) {
    std::cerr << "rowlink-bench: crafted names took " << ratio
              << " times as long as random ones; at most " << kFloodLimit << "\n";
    return false;
  }
  return true;
}

// The spreadsheet CSV reading (--csv) of workload 2's file, in turns with
// the text reading of the same file and the same settings, on the threads
// the run would choose and on one: the CSV reading may cost at most 1.3
// times as much. The file has no quotes, so both must write the same
// network. The smoke sizes time the start of a process more than the
// reading, so there the ratio is shown and not held against the limit.
constexpr std::string_view kCsvWorkload = "2 few names";
constexpr double kCsvLimit = 1.3;

bool MeasureCsvReading(const Workload& w, const std::string& input, const std::string& folder,
                       bool smoke, int runs) {
  const std::string text_output = folder + "/text.net";
  const std::string csv_output = folder + "/csv.net";
  struct Way {
    rowlink::Threading threading;
    std::string name;
    std::vector<Measurement> text, csv;
  };
  std::vector<Way> ways = {{rowlink::Threading::Automatic, "engine", {}, {}},
                           {rowlink::Threading::OneThread, "1 thread", {}, {}}};
  for (int run = 0; run < runs; ++run) {
    for (Way& way : ways) {
      const ConversionSettings text = SettingsFor(w, input, text_output, way.threading);
      ConversionSettings csv = SettingsFor(w, input, csv_output, way.threading);
      csv.InputReading = rowlink::InputReading::SpreadsheetCsv;
      way.text.push_back(Convert(text));
      way.csv.push_back(Convert(csv));
      if (!SameContent(text_output, csv_output)) {
        std::cerr << "rowlink-bench: " << w.name << ": the CSV reading (" << way.name
                  << ") wrote another network than the text reading\n";
        return false;
      }
    }
  }
  std::filesystem::remove(text_output);
  std::filesystem::remove(csv_output);
  std::printf("%-20s %8s %8s %8s %7s %10s\n", "2 as CSV", "threads", "text s", "CSV s",
              "peak MB", "x text");
  bool within = true;
  for (const Way& way : ways) {
    const Measurement t = Median(way.text), c = Median(way.csv);
    const double ratio = c.seconds / t.seconds;
    std::printf("%-20s %8s %8.3f %8.3f %7.1f %10.2f\n", "", way.name.c_str(), t.seconds,
                c.seconds, c.peak_mb, ratio);
    if (&way == &ways.front() && ratio > kCsvLimit && !smoke) {
      std::cerr << "rowlink-bench: the CSV reading took " << ratio
                << " times as long as the text reading; at most " << kCsvLimit << "\n";
      within = false;
    }
  }
  std::fflush(stdout);
  return within;
}


// The network that merging workload 2's file with --merge=sum must write,
// worked out here from the file alone: vertices numbered as their names
// first appear (the first column's before the second's), names equal but
// for the case of a to z one vertex, one tie per pair of vertices in either
// order, where its first line put it, with the sum of the values. The
// generated values are whole numbers, so the sums are written as they are.
struct MergedNetwork {
  std::string Bytes;
  size_t Ties = 0;
};

MergedNetwork MergedBySum(const std::string& input, char separator) {
  std::ifstream in(input, std::ios::binary);
  std::string line;
  std::getline(in, line);  // the header
  std::unordered_map<std::string, uint32_t> numbers;
  std::string vertices;
  struct Merged {
    uint32_t from, to;
    int64_t sum;
  };
  std::vector<Merged> ties;
  std::unordered_map<uint64_t, size_t> tie_of_pair;
  auto vertex = [&](std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const auto [at, added] = numbers.try_emplace(folded, static_cast<uint32_t>(numbers.size() + 1));
    if (added) {
      vertices += std::to_string(at->second) + " \"" + std::string(name) + "\"\r\n";
    }
    return at->second;
  };
  while (std::getline(in, line)) {
    const size_t first_end = line.find(separator);
    const size_t second_end = line.find(separator, first_end + 1);
    const uint32_t from = vertex(std::string_view(line).substr(0, first_end));
    const uint32_t to =
        vertex(std::string_view(line).substr(first_end + 1, second_end - first_end - 1));
    const int64_t value = std::stoll(line.substr(second_end + 1));
    const uint64_t pair = uint64_t{std::min(from, to)} << 32 | std::max(from, to);
    const auto [at, added] = tie_of_pair.try_emplace(pair, ties.size());
    if (added) {
      ties.push_back({from, to, value});
    } else {
      ties[at->second].sum += value;
    }
  }
  std::string network = "*Vertices " + std::to_string(numbers.size()) + "\r\n" + vertices +
                        "*Edges\r\n";
  for (const Merged& tie : ties) {
    network += std::to_string(tie.from) + " " + std::to_string(tie.to) + " " +
               std::to_string(tie.sum) + "\r\n";
  }
  return {std::move(network), ties.size()};
}

// The tie lines of a network file: its lines behind "*Edges" or "*Arcs".
int64_t TieLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  int64_t lines = -1;  // not yet in the ties
  for (std::string line; std::getline(in, line);) {
    if (lines >= 0) ++lines;
    else if (line.starts_with("*Edges") || line.starts_with("*Arcs")) lines = 0;
  }
  return std::max<int64_t>(lines, 0);
}

// Merging workload 2's duplicate ties with --merge=sum (its 10 million
// lines join about half a million pairs of names), in turns with the same
// run without merging, on the threads the run would choose and on one:
// merging may cost at most 1.3 times as much, held at the full sizes as the
// CSV reading's limit is. The merged network must be the one worked out
// from the file here.
constexpr std::string_view kMergeWorkload = "2 few names";
constexpr double kMergeLimit = 1.3;

bool MeasureMerging(const Workload& w, const std::string& input, const std::string& folder,
                    bool smoke, int runs) {
  const std::string kept_output = folder + "/kept.net";
  const std::string merged_output = folder + "/merged.net";
  // Worked out in a child process of its own, so that the runs forked
  // after it inherit none of its memory, which their peaks would count.
  const std::string expected_output = folder + "/expected.net";
  const std::string expected_count = folder + "/expected.count";
  InChild([&] {
    const MergedNetwork expected = MergedBySum(input, w.shape.Separator);
    std::ofstream(expected_output, std::ios::binary) << expected.Bytes;
    std::ofstream(expected_count) << expected.Ties;
    return 0;
  });
  long long distinct_ties = 0;
  std::ifstream(expected_count) >> distinct_ties;
  struct Way {
    rowlink::Threading threading;
    std::string name;
    std::vector<Measurement> kept, merged;
  };
  std::vector<Way> ways = {{rowlink::Threading::Automatic, "engine", {}, {}},
                           {rowlink::Threading::OneThread, "1 thread", {}, {}}};
  for (int run = 0; run < runs; ++run) {
    for (Way& way : ways) {
      const ConversionSettings kept = SettingsFor(w, input, kept_output, way.threading);
      ConversionSettings merged = SettingsFor(w, input, merged_output, way.threading);
      merged.DuplicateTies = rowlink::DuplicateTies::Sum;
      way.kept.push_back(Convert(kept));
      way.merged.push_back(Convert(merged));
      // Every run's network at the smoke sizes; at the full ones the first
      // of each way, the file being read again for nothing else.
      if ((smoke || run == 0) && !SameContent(merged_output, expected_output)) {
        std::cerr << "rowlink-bench: " << w.name << ": merging (" << way.name
                  << ") wrote another network than the sums of the file's ties\n";
        return false;
      }
    }
  }
  std::filesystem::remove(kept_output);
  std::filesystem::remove(merged_output);
  std::filesystem::remove(expected_output);
  std::filesystem::remove(expected_count);
  std::printf("%-20s %8s %8s %8s %7s %8s %9s   %lld distinct ties\n", "2 merged, sum",
              "threads", "kept s", "merged s", "x kept", "kept MB", "merged MB",
              distinct_ties);
  bool within = true;
  for (const Way& way : ways) {
    const Measurement k = Median(way.kept), m = Median(way.merged);
    const double ratio = m.seconds / k.seconds;
    std::printf("%-20s %8s %8.3f %8.3f %7.2f %8.1f %9.1f\n", "", way.name.c_str(), k.seconds,
                m.seconds, ratio, k.peak_mb, m.peak_mb);
    if (ratio > kMergeLimit && !smoke) {
      std::cerr << "rowlink-bench: merging (" << way.name << ") took " << ratio
                << " times as long as keeping every tie; at most " << kMergeLimit << "\n";
      within = false;
    }
  }
  std::fflush(stdout);
  return within;
}

// A file whose ties are all distinct, merged with --merge=sum (a number
// kept a tie) and --merge=count (a count), in turns with the run that keeps
// every tie: what merging adds to the peak resident memory may be at most
// the README's bytes a distinct tie, 16 besides the value plus 16 for a
// number or 4 for a count, times the ties, and a tenth more for the moment
// the index table grows, when it holds the old table and the new one. Held
// at the full size (10 million ties); the smoke size shows the figures.
// With every tie distinct, the sums are the values themselves: the network
// must be the one kept without merging, and the counts one line a tie.
constexpr std::string_view kDistinct = "7 distinct ties";
constexpr double kDistinctAllowance = 0.10;

bool MeasureDistinctMerging(const std::string& folder, bool smoke, int runs) {
  rowlink::bench::DistinctShape shape;
  shape.Rows = smoke ? 10'000 : 10'000'000;
  shape.Names = smoke ? 1'000 : 1'000'000;
  const std::string input = folder + "/distinct.csv";
  rowlink::bench::WriteDistinctTies(shape, input);
  const std::string kept_output = folder + "/kept.net";
  const std::string merged_output = folder + "/merged.net";
  const Workload w{std::string(kDistinct), {}};  // comma, a value column, 1-mode
  struct Way {
    std::string name;
    rowlink::DuplicateTies duplicates;
    double bytes_a_tie;  // the README's
    std::vector<Measurement> measured;
  };
  std::vector<Way> ways = {{"kept", rowlink::DuplicateTies::KeepAll, 0, {}},
                           {"sum", rowlink::DuplicateTies::Sum, 16 + 16, {}},
                           {"count", rowlink::DuplicateTies::Count, 16 + 4, {}}};
  for (int run = 0; run < runs; ++run) {
    for (Way& way : ways) {
      ConversionSettings s = SettingsFor(w, input, &way == &ways.front() ? kept_output
                                                                         : merged_output);
      s.DuplicateTies = way.duplicates;
      way.measured.push_back(Convert(s));
      if (run != 0) continue;
      if (way.duplicates == rowlink::DuplicateTies::Sum && !SameContent(kept_output, merged_output)) {
        std::cerr << "rowlink-bench: " << w.name
                  << ": merging distinct ties by their sums changed the network\n";
        return false;
      }
      if (way.duplicates == rowlink::DuplicateTies::Count && TieLines(merged_output) != shape.Rows) {
        std::cerr << "rowlink-bench: " << w.name << ": counting distinct ties wrote "
                  << TieLines(merged_output) << " ties, not " << shape.Rows << "\n";
        return false;
      }
    }
  }
  std::filesystem::remove(kept_output);
  std::filesystem::remove(merged_output);
  std::filesystem::remove(input);
  const double mb = 1024.0 * 1024.0;  // the peaks' unit, as ru_maxrss gives them
  const Measurement kept = Median(ways.front().measured);
  std::printf("\n%s: %lld lines, all distinct ties, %lld names; peak memory against the "
              "README's bytes a distinct tie\n",
              std::string(kDistinct).c_str(), static_cast<long long>(shape.Rows),
              static_cast<long long>(shape.Names));
  std::printf("%-10s %8s %8s %8s %9s %9s %9s\n", "merge", "engine s", "peak MB", "added MB",
              "bytes/tie", "README's", "limit MB");
  bool within = true;
  for (const Way& way : ways) {
    const Measurement m = Median(way.measured);
    const double added = m.peak_mb - kept.peak_mb;
    const double limit =
        kept.peak_mb + way.bytes_a_tie * (1 + kDistinctAllowance) * static_cast<double>(shape.Rows) / mb;
    std::printf("%-10s %8.3f %8.1f %8.1f %9.1f %9.0f %9.1f\n", way.name.c_str(), m.seconds,
                m.peak_mb, added, added * mb / static_cast<double>(shape.Rows), way.bytes_a_tie,
                &way == &ways.front() ? m.peak_mb : limit);
    if (&way != &ways.front() && m.peak_mb > limit && !smoke) {
      std::cerr << "rowlink-bench: merging by " << way.name << " held " << m.peak_mb
                << " MB at its peak; at most " << limit << " MB\n";
      within = false;
    }
  }
  std::fflush(stdout);
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  int runs = 3;
  std::string folder = "bench-data";
  std::string only;  // the workloads whose names start with it
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--smoke") smoke = true;
    else if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--dir" && i + 1 < argc) folder = argv[++i];
    else if (arg == "--only" && i + 1 < argc) only = argv[++i];
    else {
      std::cerr << "Usage: rowlink-bench [--smoke] [--runs N] [--dir FOLDER] [--only PREFIX]\n";
      return 1;
    }
  }
  std::filesystem::create_directories(folder);
  bool failed = false;  // a row missed its limit
  const std::string input = folder + "/input.csv";
  const std::string output = folder + "/output.net";
  const std::string copy = folder + "/copy.csv";
  const std::string engine_output = folder + "/engine.net";
  const std::string floor_pending = folder + "/floor-pending.net";
  const std::string floor_old = folder + "/floor-old.net";
  const std::string one_thread_output = folder + "/one-thread.net";

  std::printf("Ratios: x dur to the durable floor (the targets), x copy to the copy floor.\n");
  std::printf("%-20s %9s %8s %7s %7s %8s %6s %7s %8s %6s %8s %6s %6s %8s\n", "workload", "rows",
              "input MB", "copy s", "dur s", "engine s", "x dur", "peak MB", "1 thr s", "x dur",
              "binary s", "x dur", "x copy", "peak MB");
  std::string generated;
  for (const Workload& w : Workloads(smoke)) {
    if (!w.name.starts_with(only)) continue;
    const std::string key = std::to_string(w.shape.Rows) + "/" + std::to_string(w.shape.Names) +
                            "/" + std::to_string(w.shape.NameLength) + w.shape.Separator +
                            std::to_string(w.shape.TwoMode) + std::to_string(w.shape.InfoColumns);
    if (key != generated) {
      rowlink::bench::WriteWorkload(w.shape, input);
      generated = key;
    }
    const double mb = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
    const ConversionSettings settings = SettingsFor(w, input, engine_output);
    const ConversionSettings one_thread =
        SettingsFor(w, input, one_thread_output, rowlink::Threading::OneThread);
    std::vector<std::string> parameters = {
        ROWLINK_BINARY, input, output, w.shape.Separator == '\t' ? "tab" : "comma", "1", "2",
        "3", "1", w.shape.TwoMode ? "2" : "1", "1"};
    if (w.shape.InfoColumns) {
      // The info columns, by name beside the nine, as SettingsFor sets them.
      parameters.insert(parameters.end(), {"--info1=4", "--prefix1=k=", "--info2=5",
                                           "--prefix2=\"", "--suffix2=\""});
    }

    // The ways take turns, so that a change in the machine's load meets
    // them all alike.
    std::vector<Measurement> floor, durable, engine, single, binary;
    for (int run = 0; run < runs; ++run) {
      floor.push_back(InChild([&] { return Exec({"cat", input}, copy); }));
      std::filesystem::remove(copy);
      engine.push_back(Convert(settings));
      // An old network of the same size to move over, as the runs after the
      // first one meet it.
      std::filesystem::copy_file(engine_output, floor_old,
                                 std::filesystem::copy_options::overwrite_existing);
      ::sync();
      durable.push_back(InChild([&] {
        return Exec({"sh", "-c",
                     "cat \"$1\" >/dev/null && cat \"$2\" >\"$3\" && sync \"$3\" && "
                     "mv -f \"$3\" \"$4\" && sync \"$5\"",
                     "durable-floor", input, engine_output, floor_pending, floor_old, folder});
      }));
      single.push_back(Convert(one_thread));
      if (!w.interactive) {
        binary.push_back(InChild([&] { return Exec(parameters); }));
        binary.back().seconds -= 1.0;  // the program's closing pause
      }
    }
    // One thread or two, in the program or not, the network must be the same.
    if (!SameContent(engine_output, one_thread_output)) {
      std::cerr << "rowlink-bench: " << w.name << ": one thread wrote another network\n";
      return 1;
    }
    if (!w.interactive && !SameContent(engine_output, output)) {
      std::cerr << "rowlink-bench: " << w.name << ": the program wrote another network\n";
      return 1;
    }
    std::filesystem::remove(engine_output);
    std::filesystem::remove(one_thread_output);
    std::filesystem::remove(floor_old);
    const Measurement f = Median(floor), d = Median(durable), e = Median(engine),
                      o = Median(single);
    std::printf("%-20s %9lld %8.1f %7.3f %7.3f %8.3f %6.1f %7.1f %8.3f %6.1f", w.name.c_str(),
                static_cast<long long>(w.shape.Rows), mb, f.seconds, d.seconds, e.seconds,
                e.seconds / d.seconds, e.peak_mb, o.seconds, o.seconds / d.seconds);
    if (!w.interactive) {
      const Measurement b = Median(binary);
      std::printf(" %8.3f %6.1f %6.1f %8.1f", b.seconds, b.seconds / d.seconds,
                  b.seconds / f.seconds, b.peak_mb);
    }
    std::printf("\n");
    std::fflush(stdout);
    // A row that misses its limit fails the benchmark at its end, so that
    // the other rows are measured all the same.
    if (w.name == kCsvWorkload && !MeasureCsvReading(w, input, folder, smoke, runs)) failed = true;
    if (w.name == kMergeWorkload && !MeasureMerging(w, input, folder, smoke, runs)) failed = true;
  }
  if (kFlood.starts_with(only)) {
    if (!MeasureFlood(folder, smoke, runs)) failed = true;
  }
  if (kDistinct.starts_with(only)) {
    if (!MeasureDistinctMerging(folder, smoke, runs)) failed = true;
  }
  if (only.empty() || only == "users") {
    if (!CompareWithScripts(folder, smoke, runs)) failed = true;
  }
  std::filesystem::remove_all(folder);
  return failed ? 1 : 0;
}
