// Inputs that try to break a run: each converts or is refused with a clear
// message, within the memory of an ordinary large run.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "engine/conversion_run.h"
#include "engine/reading/line_reader.h"
#include "engine/reading/line_splitter.h"
#include "engine/tests/network_file_reader.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using namespace std::string_literals;

constexpr double kMemoryLimitMb = 100;
constexpr size_t kLongName = size_t{63} << 20;

// The sanitizers' shadow memory, and AddressSanitizer's quarantine of freed
// blocks, make resident memory say nothing about the program's own needs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

// Writes a file of `size` bytes made by `fill`, block by block, so that the
// test itself needs no memory of that size.
void WriteGenerated(const std::string& path, size_t size,
                    const std::function<void(std::string&, size_t offset)>& fill) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string block;
  for (size_t offset = 0; offset < size; offset += block.size()) {
    block.assign(std::min<size_t>(1 << 20, size - offset), '\0');
    fill(block, offset);
    ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
  }
  std::fclose(file);
}

struct ChildRun {
  int outcome = -1;  // RunOutcome, or -1 when the run threw or crashed
  std::string messages;              // the message boxes, one per line
  std::vector<std::string> events;  // everything the observer was told
  double peak_mb = 0;
};

// Runs the conversion in a child process, whose peak memory is its own.
ChildRun RunInChild(const ConversionSettings& settings, const std::string& messages_path) {
  const pid_t child = ::fork();
  if (child == 0) {
    RecordingObserver observer;
    int outcome = -1;
    try {
      outcome = static_cast<int>(RunConversion(settings, observer));
    } catch (...) {
    }
    std::string events;
    for (const std::string& event : observer.Events()) events += event + "\n";
    WriteBytes(messages_path, events);
    ::_exit(outcome < 0 ? 100 : outcome);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  ChildRun run;
  if (WIFEXITED(status) && WEXITSTATUS(status) != 100) run.outcome = WEXITSTATUS(status);
  std::istringstream events(ReadBytes(messages_path));
  for (std::string event; std::getline(events, event);) {
    if (event.starts_with("message: ")) run.messages += event + "\n";
    run.events.push_back(event);
  }
  run.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// A piece repeated so many times: a text, or a name longer than the test
// should hold (the child of a run would count the parent's memory as its own).
struct Repeat {
  std::string piece;
  size_t times;
};

// Whether `name` is `expected`'s piece repeated, shown by its length and
// start when it is not.
::testing::AssertionResult IsRepeat(const std::string& name, const Repeat& expected) {
  bool same = name.size() == expected.piece.size() * expected.times;
  for (size_t at = 0; same && at < name.size(); at += expected.piece.size()) {
    same = name.compare(at, expected.piece.size(), expected.piece) == 0;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "a name of " << name.size() << " bytes starting "
         << ::testing::PrintToString(name.substr(0, 20)) << ", not " << expected.times << " times "
         << ::testing::PrintToString(expected.piece);
}

// The network a case writes: its names, modes and ties.
struct ExpectedNetwork {
  std::vector<Repeat> names;
  std::optional<int64_t> first_mode;
  std::vector<NetworkTie> ties;
};

struct HostileCase {
  std::string name;
  size_t size;
  std::function<void(std::string&, size_t)> fill;
  bool interactive;
  RunOutcome outcome;
  std::string messages;
  // The network when it is written; nothing when only its syntax is known.
  std::optional<ExpectedNetwork> network;
  std::vector<std::string> closing = {};  // the observer's last events, when given
  bool two_mode = false;
  int32_t second_column = MaxFields;  // so that a line is split as far as a run ever splits
  bool csv = false;                   // read as spreadsheet CSV
};

// A text of runs, each a piece repeated, that a case can write block by
// block: for names longer than the test should hold.
HostileCase Composed(std::string name, std::vector<Repeat> runs, bool two_mode, RunOutcome outcome,
                     ExpectedNetwork network) {
  size_t size = 0;
  for (const Repeat& run : runs) size += run.piece.size() * run.times;
  auto fill = [runs](std::string& block, size_t offset) {
    size_t start = 0;  // where the run at hand starts
    size_t done = 0;   // bytes of the block filled
    for (const Repeat& run : runs) {
      const size_t length = run.piece.size() * run.times;
      for (; done < block.size() && offset + done < start + length; ++done) {
        block[done] = run.piece[(offset + done - start) % run.piece.size()];
      }
      start += length;
    }
  };
  HostileCase made{std::move(name), size, fill, false, outcome, "", std::move(network)};
  made.two_mode = two_mode;
  made.second_column = 2;
  return made;
}

// A first line, then a quote that opens a cell of `length` bytes: left
// open to the end, or closed and followed by a last cell.
HostileCase QuoteOpenedEarly(std::string name, size_t length, bool closed, bool interactive) {
  const std::string head = "a;b\n\"";
  const std::string tail = closed ? "\";c\n" : "";
  auto fill = [=](std::string& block, size_t offset) {
    for (size_t i = 0; i < block.size(); ++i) {
      const size_t at = offset + i;
      block[i] = at < head.size()                   ? head[at]
                 : at < head.size() + length        ? 'x'
                                                    : tail[at - head.size() - length];
    }
  };
  HostileCase made{std::move(name), head.size() + length + tail.size(), fill, interactive,
                   RunOutcome::Stopped,
                   "message: Error: A quoted cell is not closed within 64 MB! (it begins on line "
                   "2)\n",
                   std::nullopt};
  made.csv = true;
  return made;
}

TEST(HostileInputTest, ConvertsOrRefusesWithinMemory) {
  std::mt19937 random(6);
  const HostileCase cases[] = {
      {"random bytes with NULs", 4 << 20,
       [&](std::string& block, size_t) {
         for (char& c : block) c = static_cast<char>(random() % 256);
       },
       false, RunOutcome::Written, "", std::nullopt},
      {"one line of 200 MB", 200u << 20,
       [](std::string& block, size_t) { std::fill(block.begin(), block.end(), 'x'); }, false,
       RunOutcome::Refused, "message: Error: The input file holds a line longer than 64 MB!\n",
       std::nullopt},
      // The run closes as a stopped one: the window must not look busy.
      {"one line of 200 MB, interactive", 200u << 20,
       [](std::string& block, size_t) { std::fill(block.begin(), block.end(), 'x'); }, true,
       RunOutcome::Refused, "message: Error: The input file holds a line longer than 64 MB!\n",
       std::nullopt,
       {"report: Error: The input file holds a line longer than 64 MB!",
        "report: -> No .net file created!", "progress: 100",
        "message: Error: The input file holds a line longer than 64 MB!", "status: Ready"}},
      {"a line of a million fields", 1000000 * 2,
       [](std::string& block, size_t offset) {
         for (size_t i = 0; i < block.size(); ++i) block[i] = (offset + i) % 2 ? ';' : 'f';
       },
       false, RunOutcome::Written, "", ExpectedNetwork{{{"f", 1}}, std::nullopt, {{1, 1, ""}}}},
      {"a million separators", 1000000,
       [](std::string& block, size_t) { std::fill(block.begin(), block.end(), ';'); }, false,
       RunOutcome::Written, "",
       ExpectedNetwork{{{"***UNKNOWN***", 1}}, std::nullopt, {{1, 1, ""}}}},
      {"ten million blank lines", 10000000,
       [](std::string& block, size_t) { std::fill(block.begin(), block.end(), '\n'); }, true,
       RunOutcome::Written, "message: Finished!\n", ExpectedNetwork{{}, std::nullopt, {}}},
      // A name of 63 MB, then the same in other cases, so that the known
      // name is looked up too: the registry holds no copy of it in memory.
      Composed("a name of 63 MB, twice",
               {{"Name", kLongName / 4}, {";a\nb;", 1}, {"nAME", kLongName / 4}, {"\n", 1}},
               false, RunOutcome::Written,
               {{{"Name", kLongName / 4}, {"a", 1}, {"b", 1}},
                std::nullopt,
                {{1, 2, ""}, {3, 1, ""}}}),
      Composed("a name of 63 MB, twice, 2-mode",
               {{"a;", 1}, {"Name", kLongName / 4}, {"\nb;", 1}, {"nAME", kLongName / 4},
                {"\n", 1}},
               true, RunOutcome::Written,
               {{{"a", 1}, {"b", 1}, {"Name", kLongName / 4}}, 2, {{1, 3, ""}, {2, 3, ""}}}),
      // The longest line a run reads, its line end not counted.
      Composed("a line of 64 MB ending in CR LF, 2-mode",
               {{"a;", 1}, {"n", kMaxLineBytes - 2}, {"\r\n", 1}}, true, RunOutcome::Written,
               {{{"a", 1}, {"n", kMaxLineBytes - 2}}, 1, {{1, 2, ""}}}),
      // A stray quote near the top of a large file makes the rest one
      // cell: the message names the quote's line, not a long line.
      QuoteOpenedEarly("CSV: a quote left open on line 2 of 70 MB", 70u << 20, false, false),
      QuoteOpenedEarly("CSV: a quote closed 65 MB later, interactive", 65u << 20, true, true),
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteGenerated(dir.File("in.txt"), c.size, c.fill);
    ConversionSettings settings = SemicolonSettings(dir.File("in.txt"), dir.File("out.net"));
    settings.Interactive = c.interactive;
    settings.TwoMode = c.two_mode;
    settings.SecondColumn = c.second_column;
    if (c.csv) settings.InputReading = InputReading::SpreadsheetCsv;
    for (Threading threading : {Threading::OneThread, Threading::TwoThreads}) {
      SCOPED_TRACE(threading == Threading::OneThread ? "one thread" : "two threads");
      settings.Threading = threading;
      std::filesystem::remove(dir.File("out.net"));
      const ChildRun run = RunInChild(settings, dir.File("messages"));
      EXPECT_EQ(run.outcome, static_cast<int>(c.outcome));
      EXPECT_EQ(run.messages, c.messages);
      if (!c.closing.empty()) {
        ASSERT_GE(run.events.size(), c.closing.size());
        EXPECT_EQ(std::vector<std::string>(run.events.end() - c.closing.size(), run.events.end()),
                  c.closing);
      }
      if (kMemoryIsMeaningful) {
        EXPECT_LE(run.peak_mb, kMemoryLimitMb);
      }
      if (c.outcome == RunOutcome::Written) {
        const Reading<Network> network = ReadNetwork(ReadBytes(dir.File("out.net")));
        ASSERT_TRUE(network) << network.fault;
        if (c.network) {
          ASSERT_EQ(network->names.size(), c.network->names.size());
          for (size_t k = 0; k < c.network->names.size(); ++k) {
            EXPECT_TRUE(IsRepeat(network->names[k], c.network->names[k])) << "vertex " << k + 1;
          }
          EXPECT_EQ(network->first_mode, c.network->first_mode);
          EXPECT_EQ(network->Ties(), c.network->ties);
        }
      } else {
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.net")));
      }
      std::vector<std::string> files = {"in.txt", "messages"};
      if (c.outcome == RunOutcome::Written) files.push_back("out.net");
      EXPECT_EQ(FileNames(dir.Path()), files);
    }
  }
}

TEST(HostileInputTest, NamesOfEveryByteValue) {
  // Every byte but the line ends, Ctrl-Z, the separator and the quotes names
  // a vertex; only a to z fold onto A to Z.
  std::string input;
  // The first line's two names, then each byte's, but those of a to z and
  // X, which fold onto names already there.
  std::vector<std::string> names = {"\0"s, "x"};
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == '\n' || byte == '\r' || byte == 26 || byte == ';' || byte == '"' || byte == '\'') {
      continue;
    }
    input += static_cast<char>(byte);
    input += ";x\n";
    if (byte != 0 && byte != 'X' && (byte < 'a' || byte > 'z')) {
      names.emplace_back(1, static_cast<char>(byte));
    }
  }
  TempDir dir;
  WriteBytes(dir.File("in.txt"), input);
  const ConversionSettings settings = SemicolonSettings(dir.File("in.txt"), dir.File("out.net"));
  RecordingObserver observer;
  ASSERT_EQ(RunConversion(settings, observer), RunOutcome::Written);
  const Reading<Network> network = ReadNetwork(ReadBytes(dir.File("out.net")));
  ASSERT_TRUE(network) << network.fault;
  EXPECT_EQ(network->names, names);
}

}  // namespace
}  // namespace rowlink::test
