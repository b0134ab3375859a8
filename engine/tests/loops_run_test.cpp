// Runs that keep, drop or stop at loops: lines whose two name cells are the
// same text, in a 1-mode network and in a 2-mode one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Events = std::vector<std::string>;

class LoopsRunTest : public RunFolderTest {};

// The named options' way with loops: --loops=drop, and --stop-on-loops
// (or --loops=stop) beside it for the rows that stop.
void Drop(ConversionSettings& s) {
  // Dropping is set beside the batch cell checks, as the named options do. The case that also
  // clears AllowLoops shows that dropping wins over a stop at a loop.
  s.BatchChecksCells = true;
  s.DropLoops = true;
}

// One run: a name for the trace, the bytes of the input file, changes made to the settings after
// Settings(input), and the exact bytes expected in the network file, with CRLF line ends.
struct LoopCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  std::string network;
};

TEST_F(LoopsRunTest, ADroppedLoopIsNoTieAndItsNamesAreVerticesStill) {
  // Loops c-c and d-d; d appears in no other line.
  const std::string ties = "a;b;1\nc;c;2\nb;c;3\nd;d;4\na;b;5\n";
  // d stays vertex 4 even when its only tie d-d is dropped. Names are numbered in the order they
  // first appear on any line, loops included.
  const std::string vertices = "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n";
  // Reads the third cell as the tie's value. Values 1 to 5 then mark the line each written tie
  // came from, which shows which lines were left out.
  const auto values = [](ConversionSettings& s) {
    s.ValueKind = ValueKind::FromColumn;
    s.ValueColumn = 3;
  };
  const LoopCase cases[] = {
      {"kept, as without the option", ties, [&](ConversionSettings& s) { values(s); },
       vertices + "*Edges\r\n1 2 1\r\n3 3 2\r\n2 3 3\r\n4 4 4\r\n1 2 5\r\n"},
      {"dropped", ties,
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
       },
       vertices + "*Edges\r\n1 2 1\r\n2 3 3\r\n1 2 5\r\n"},
      {"dropped, whatever stopping at them would say", ties,
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
         // Without DropLoops, this setting stops the run at c-c, as AStopAtALoopWritesNothing
         // shows. With DropLoops the run writes the same ties as the plain drop.
         s.AllowLoops = false;
       },
       vertices + "*Edges\r\n1 2 1\r\n2 3 3\r\n1 2 5\r\n"},
      {"dropped in a window's run", ties,
       [&](ConversionSettings& s) {
         values(s);
         // An interactive run drops loops with DropLoops alone, without BatchChecksCells.
         s.Interactive = true;
         s.DropLoops = true;
       },
       vertices + "*Edges\r\n1 2 1\r\n2 3 3\r\n1 2 5\r\n"},
      {"a first line that is a loop numbers its name first", "c;c\na;b\n", Drop,
       "*Vertices 3\r\n1 \"c\"\r\n2 \"a\"\r\n3 \"b\"\r\n*Edges\r\n2 3\r\n"},
      // A loop is two equal texts: names that differ in case are one vertex,
      // and their tie stays.
      {"names that differ in case are no loop", "a;A\na;b\n", Drop,
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 1\r\n1 2\r\n"},
      {"directed", "a;b\nb;b\nb;a\n",
       [](ConversionSettings& s) {
         Drop(s);
         // As arcs, b-a stays a tie of its own beside a-b. Only the loop b-b goes.
         s.Undirected = false;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n2 1\r\n"},
      // Equal texts are a loop in a 2-mode network too: both vertices stay.
      {"2-mode: the name of each mode is a vertex", "p;x\nx;x\nq;p\n",
       [](ConversionSettings& s) {
         Drop(s);
         // Vertices 1 "p", 2 "x" and 3 "q" are the first mode; 4 "x" and 5 "p" are the second.
         // First-mode x (vertex 2) comes only from the dropped x;x. The ties left are p;x as 1 4
         // and q;p as 3 5.
         s.TwoMode = true;
       },
       "*Vertices 5 3\r\n1 \"p\"\r\n2 \"x\"\r\n3 \"q\"\r\n4 \"x\"\r\n5 \"p\"\r\n*Edges\r\n"
       "1 4\r\n3 5\r\n"},
      {"two empty cells are a loop of unknown names in 1-mode", "a;b\n;\n", Drop,
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"***UNKNOWN***\"\r\n*Edges\r\n1 2\r\n"},
      {"but not in 2-mode, where the two unknown names differ", "a;b\n;\n",
       [](ConversionSettings& s) {
         Drop(s);
         // In 2-mode the two empty cells get different unknown names, UNKNOWN1 and UNKNOWN2. So
         // the line is no loop, and its tie 2 4 stays.
         s.TwoMode = true;
       },
       "*Vertices 4 2\r\n1 \"a\"\r\n2 \"***UNKNOWN1***\"\r\n3 \"b\"\r\n4 \"***UNKNOWN2***\"\r\n"
       "*Edges\r\n1 3\r\n2 4\r\n"},
      {"merged by sum: a loop merges with nothing", ties + "c;c;7\nc;b;1\n",
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
         // Sum in an undirected network: a-b gives 1 + 5 = 6, and b-c with c-b gives 3 + 1 = 4.
         // The loops c;c;2, d;d;4 and c;c;7 add to nothing.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       vertices + "*Edges\r\n1 2 6\r\n2 3 4\r\n"},
      {"merged by mean", ties + "c;b;4\n",
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
         // Mean: a-b gives (1 + 5) / 2 = 3, and b-c with c;b;4 gives (3 + 4) / 2 = 3.5.
         s.DuplicateTies = DuplicateTies::Mean;
       },
       vertices + "*Edges\r\n1 2 3\r\n2 3 3.5\r\n"},
      // Its value cell is no tie's: one that is no number stops no merge.
      {"merged: a dropped loop's value is not read", "a;b;1\nc;c;x\nb;a;2\n",
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
         // The dropped loop's cell x is never read as a number. So the sum 1 + 2 = 3 goes on
         // instead of stopping, as a kept cell of x would make it.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2 3\r\n"},
      {"info columns of the ties that stay", "a;b;1;u\nc;c;2;v\nb;c;3;w\n",
       [&](ConversionSettings& s) {
         values(s);
         Drop(s);
         s.Info1Column = 4;
         // The fourth cell is written after the value, with the prefix i=. The loop's v goes with
         // the loop.
         s.Info1Prefix = "i=";
       },
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2 1 i=u\r\n2 3 3 i=w\r\n"},
      {"CSV: a loop across a quoted line break", "a;b\n\"c\nd\";\"c\nd\"\nb;\"c\nd\"\n",
       [](ConversionSettings& s) {
         Drop(s);
         // A quoted cell in the CSV reading can hold a line break. Both cells of the second record
         // read the same, so they form a loop, and the name is written as "c d".
         s.InputReading = InputReading::SpreadsheetCsv;
       },
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c d\"\r\n*Edges\r\n1 2\r\n2 3\r\n"},
      {"trimmed cells that become equal", "a;b\nc ; c\n",
       [](ConversionSettings& s) {
         Drop(s);
         // Trimming turns "c " and " c" into the same text, which makes a loop to drop.
         s.TrimCells = true;
       },
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n"},
  };
  // Each case runs with one thread and with two, and both must write the same bytes. The threading
  // is set after adjust, so no case can override it.
  for (const LoopCase& c : cases) {
    for (Threading threading : {Threading::OneThread, Threading::TwoThreads}) {
      SCOPED_TRACE(c.name + (threading == Threading::OneThread ? ", one thread" : ", two"));
      ConversionSettings settings = Settings(c.input);
      c.adjust(settings);
      settings.Threading = threading;
      EXPECT_EQ(Run(settings), RunOutcome::Written);
      EXPECT_EQ(Output(), c.network);
    }
  }
}

TEST_F(LoopsRunTest, TheAccountCountsTheLoopsKeptAndThoseLeftOut) {
  const std::string input = "a;b\nc;c\n\nb;b\n;\na;b\n";
  ConversionSettings settings = Settings(input);
  settings.ReportAccount = true;
  settings.DuplicateTies = DuplicateTies::Count;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Lines read: 6 (0 skipped at the top, 1 blank)\n"
                   "Ties written: 4 (1 merged into others)\n"
                   "Empty name cells written as unknown names: 2; loops kept: 3\n"
                   "Vertices: 4"});

  // The settings are reused, so ReportAccount and Count still hold. Only the loops go: the two a-b
  // lines merge into 1 tie, and all 4 vertices stay.
  Drop(settings);
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Lines read: 6 (0 skipped at the top, 1 blank)\n"
                   "Ties written: 1 (1 merged into others)\n"
                   "Empty name cells written as unknown names: 2; loops kept: 0\n"
                   "Loops left out: 3\n"
                   "Vertices: 4"});

  // A window's run reports each loop it leaves out, and the account.
  settings.Interactive = true;
  // The account setting is cleared, but the interactive run still reports the account. The filter
  // keeps the per-line loop notices ("a loop") and the account lines that name loops ("oops"). Row
  // numbers count the blank line, so b b is row 4, and the empty cells show as unknown names.
  settings.ReportAccount = false;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  const Events reports = observer_.EventsOf("report: ");
  const Events loops = [&] {
    Events found;
    std::copy_if(
        reports.begin(), reports.end(), std::back_inserter(found), [](const std::string& line) {
          return line.find("oops") != std::string::npos || line.find("a loop") != std::string::npos;
        });
    return found;
  }();
  EXPECT_EQ(loops,
            (Events{"report: Info: Dataset contains a loop, which is left out! (row number 2: c c)",
                    "report: Info: Dataset contains a loop, which is left out! (row number 4: b b)",
                    "report: Info: Dataset contains a loop, which is left out! (row number 5: "
                    "***UNKNOWN*** ***UNKNOWN***)",
                    "report: Empty name cells written as unknown names: 2; loops kept: 0",
                    "report: Loops left out: 3"}));
}

// Without dropping, a run that checks its cells stops at the first loop.
TEST_F(LoopsRunTest, AStopAtALoopWritesNothing) {
  // The old bytes must survive, which shows a stopped run leaves the network file untouched.
  WriteBytes(dir_.File("out.net"), "the old network");
  ConversionSettings settings = Settings("a;b\nc;c\n");
  settings.BatchChecksCells = true;
  settings.AllowLoops = false;
  EXPECT_EQ(Run(settings), RunOutcome::Stopped);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: Dataset contains a loop! (row number 2: c c)"});
  EXPECT_EQ(Output(), "the old network");
}

}  // namespace
}  // namespace rowlink::test
