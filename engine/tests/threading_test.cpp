// A run on two threads must be indistinguishable from a run on one: the
// same network, the same calls of the observer in the same order, the same
// outcome and the same error, and nothing left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

// What a run did, as the user can see it.
struct Result {
  std::string outcome;  // "written", "refused", "stopped" or the error's text
  std::vector<std::string> events;
  std::string network;
  std::vector<std::string> files;
};

Result RunWith(const TempDir& dir, ConversionSettings settings, Threading threading) {
  settings.Threading = threading;
  WriteBytes(dir.File("out.net"), "the old network");
  RecordingObserver observer;
  Result result;
  try {
    switch (RunConversion(settings, observer)) {
      case RunOutcome::Written: result.outcome = "written"; break;
      case RunOutcome::Refused: result.outcome = "refused"; break;
      case RunOutcome::Stopped: result.outcome = "stopped"; break;
    }
  } catch (const RowlinkError& e) {
    result.outcome = e.what();
  }
  result.events = observer.Events();
  result.network = ReadBytes(dir.File("out.net"));
  result.files = FileNames(dir.Path());
  return result;
}

// Seeded lines "<name>;<name>;<value>" over `names` distinct names of mixed
// case and length, some of them longer than a registry slot holds, with a
// blank line, a line end of CR LF or a quoted name now and then.
std::string EdgeList(int rows, int names, uint32_t seed) {
  std::mt19937 random(seed);
  auto name = [&] {
    const int n = static_cast<int>(random() % static_cast<uint32_t>(names));
    std::string text = (n % 2 ? "Name" : "name") + std::to_string(n);
    if (n % 7 == 0) text += " with a longer tail";
    return text;
  };
  std::string input = "from;to;weight\n";
  for (int row = 0; row < rows; ++row) {
    switch (random() % 50) {
      case 0: input += "\n"; continue;
      case 1: input += "\"" + name() + "\";" + name() + ";1\r\n"; continue;
      default: input += name() + ";" + name() + ";" + std::to_string(random() % 100) + "\n";
    }
  }
  return input;
}

void ReadCsv(ConversionSettings& s) { s.InputReading = InputReading::SpreadsheetCsv; }

struct ThreadingCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  std::string outcome;  // what both must do
};

TEST(ThreadingTest, TwoThreadsDoWhatOneThreadDoes) {
  auto none = [](ConversionSettings&) {};
  auto interactive = [](ConversionSettings& s) {
    s.Interactive = true;
    s.AllowLoops = false;
    s.AllowEmptyCells = false;
  };
  // Large enough for many read blocks and for the ring of batches to fill.
  const std::string many = EdgeList(200000, 5000, 14);
  std::string loop_late = many;
  loop_late += "same;same;1\n" + EdgeList(1000, 50, 15).substr(15);
  std::string long_lines = EdgeList(1000, 100, 16);
  long_lines += std::string(1 << 20, 'w') + ";a;1\n" + std::string(3 << 20, 'x') + ";b;2\n";
  long_lines += EdgeList(20000, 100, 17).substr(15);
  // The line longer than a run reads is written in pieces (below): held in
  // memory whole, it would stay in this process's heap and count in the
  // memory of the child processes that other tests measure.
  const std::string too_long = EdgeList(20000, 100, 18);

  // Records with quoted separators and line breaks, and a value that is no
  // number, now and then, all over many read blocks.
  std::string csv_records = many;
  for (size_t at = csv_records.find('\n', 1000); at != std::string::npos && at + 1 < csv_records.size();
       at = csv_records.find('\n', at + 5000)) {
    csv_records.insert(at + 1, "\"x;\ny\";\"p\"\"q\";n/a;\"i\r\nj\"\n");
  }

  const ThreadingCase cases[] = {
      {"the clubs example, 2-mode, interactive",
       "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n",
       [](ConversionSettings& s) {
         s.Interactive = true;
         s.TwoMode = true;
         s.SkipLines = 1;
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
       },
       "written"},
      {"many lines, 1-mode batch", many,
       [](ConversionSettings& s) {
         s.SkipLines = 1;
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
       },
       "written"},
      {"many lines, 2-mode interactive with info", many,
       [](ConversionSettings& s) {
         s.Interactive = true;
         s.TwoMode = true;
         s.Info1Column = 3;
         s.Info1Prefix = "w=";
         s.Info2Column = 1;
         s.Info2Suffix = "!";
       },
       "written"},
      {"a stop at the first line, while the reading goes on", many,
       [&](ConversionSettings& s) {
         interactive(s);
         s.FirstColumn = 4;  // every first cell is empty
       },
       "stopped"},
      {"a stop on a loop behind 200,000 lines", loop_late,
       [&](ConversionSettings& s) {
         interactive(s);
         s.SkipLines = 1;
       },
       "stopped"},
      {"lines longer than a read block", long_lines, none, "written"},
      {"a line longer than a run reads, behind others", too_long,
       [](ConversionSettings& s) { s.Interactive = true; }, "refused"},
      {"Ctrl-Z, lone CRs and a last line without its end",
       "a;b\r\nc\r;d\nE;A\x1a;ignored\nf;g\n", none, "written"},
      {"more lines skipped than there are", "a;b\nc;d\n",
       [](ConversionSettings& s) { s.SkipLines = 5; }, "written"},
      {"an empty file, interactive", "", [](ConversionSettings& s) { s.Interactive = true; }, "written"},
      {"a byte-order mark before many lines, 2-mode interactive", "\xef\xbb\xbf" + many,
       [](ConversionSettings& s) {
         s.Interactive = true;
         s.TwoMode = true;
       },
       "written"},
      {"a byte-order mark before a line that is skipped", "\xef\xbb\xbf" + many,
       [](ConversionSettings& s) { s.SkipLines = 1; }, "written"},
      {"CSV: many records, 2-mode interactive with values", many,
       [](ConversionSettings& s) {
         ReadCsv(s);
         s.Interactive = true;
         s.TwoMode = true;
         s.SkipLines = 1;
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
       },
       "written"},
      {"CSV: quoted line breaks and values that are no numbers, batch", csv_records,
       [](ConversionSettings& s) {
         ReadCsv(s);
         s.TrimCells = true;
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
         s.Info1Column = 4;
       },
       "written"},
      {"CSV: a quote left open behind 200,000 records", many + "a;\"b\n" + many,
       ReadCsv, "stopped"},
      {"CSV: records longer than a read block", long_lines, ReadCsv,
       "written"},
      {"CSV: Ctrl-Z in cells, rows of empty cells, and a last Ctrl-Z",
       "a;\"b\x1a\"\n;;\n\x1a;c\n" + many + "\"\";\"\"\nd;e\x1a", ReadCsv, "written"},
  };
  for (const ThreadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedCurrentDirectory current(dir.Path());
    WriteBytes(dir.File("in.csv"), c.input);
    if (c.outcome == "refused") {
      std::ofstream in(dir.File("in.csv"), std::ios::binary | std::ios::app);
      const std::string piece(1 << 20, 'y');
      for (int n = 0; n < 65; ++n) in << piece;
      in << "\nc;d\n";
    }
    ConversionSettings settings = SemicolonSettings(dir.File("in.csv"), dir.File("out.net"));
    c.adjust(settings);
    const Result one = RunWith(dir, settings, Threading::OneThread);
    const Result two = RunWith(dir, settings, Threading::TwoThreads);
    EXPECT_EQ(one.outcome, c.outcome);
    EXPECT_EQ(two.outcome, one.outcome);
    EXPECT_EQ(two.events, one.events);
    EXPECT_TRUE(two.network == one.network) << "the networks differ";
    EXPECT_EQ(two.files, one.files);
    EXPECT_EQ(two.files, (std::vector<std::string>{"in.csv", "out.net"}));
  }
}

}  // namespace
}  // namespace rowlink::test
