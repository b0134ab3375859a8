// Runs with a vertex table: its numbering, its isolates, the ties' names
// that it lacks, a 2-mode network's two tables, repeated rows, and the
// refusals of tables that are missing or that the run would overwrite.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/messages.h"
#include "engine/tests/network_file_reader.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Events = std::vector<std::string>;
using Names = std::vector<std::string>;

// Each test writes its ties through the base fixture's Settings and reads the result back with
// Output(). WithTable always writes the table as vertices.csv in the run's folder.
class VertexTableRunTest : public RunFolderTest {
 protected:
  // Settings that read `ties` and the vertex table `table`, written beside
  // the input as vertices.csv.
  ConversionSettings WithTable(std::string_view ties, std::string_view table) {
    ConversionSettings s = Settings(ties);
    WriteBytes(dir_.File("vertices.csv"), table);
    s.VerticesPath = dir_.File("vertices.csv");
    return s;
  }
};

struct TableCase {
  std::string name;
  std::string ties;
  std::string table;
  // Applied after WithTable and before the run, so a case may change the table's path or add a
  // second table.
  std::function<void(ConversionSettings&)> adjust;
  Names names;                        // the network's vertices, in number order
  std::vector<NetworkTie> written;    // its ties
  // Empty for a 1-mode network. For a 2-mode one it counts the first mode's vertices, e.g. 4 when
  // q, s, p and r come before the second mode's z.
  std::optional<int64_t> first_mode;  // a 2-mode header's count
};

// Every expected tie here has an empty third member.
NetworkTie Tie(int64_t from, int64_t to) { return NetworkTie{from, to, ""}; }

TEST_F(VertexTableRunTest, NumbersTheTableFirstThenTheNamesOnlyInTies) {
  const auto none = [](ConversionSettings&) {};
  // In the first case the table numbers bo 1, al 2 and cy 3, and dan, found only in a tie, gets 4.
  // So cy;al becomes 3 2 and al;dan becomes 2 4, while bo keeps its number with no tie as an
  // isolate.
  const TableCase cases[] = {
      {"the table's order, isolates included, then the ties' own names", "cy;al\nal;dan\n",
       "bo\nal\ncy\n", none, {"bo", "al", "cy", "dan"}, {Tie(3, 2), Tie(2, 4)}},
      {"names match as tie names do: a to z folded", "AL;Cy\n", "al\ncy\n", none, {"al", "cy"},
       {Tie(1, 2)}},
      {"a name listed twice keeps its first row", "b;a\n", "a\nb\nA\n", none, {"a", "b"},
       {Tie(2, 1)}},
      {"header rows skipped, the name from another column, blank and unnamed rows list nothing",
       "x;z\n", "id;name\n1;z\n\n2;\n3;y\n",
       [](ConversionSettings& s) {
         // With the header row skipped and names taken from column 2, z is 1, the blank row and
         // the row "2;" give nothing, y is 2, and x from the ties is 3.
         s.VerticesSkip = 1;
         s.VertexNameColumn = 2;
       },
       {"z", "y", "x"}, {Tie(3, 1)}},
      {"--unlisted=drop: a tie naming an unlisted vertex goes", "a;q\nb;a\nq;r\na;b\n",
       "a\nb\nc\n", [](ConversionSettings& s) { s.Unlisted = UnlistedNames::Drop; },
       {"a", "b", "c"}, {Tie(2, 1), Tie(1, 2)}},
      {"--unlisted=stop lets a run of listed names through", "a;b\n", "b\na\n",
       [](ConversionSettings& s) { s.Unlisted = UnlistedNames::Stop; }, {"b", "a"},
       {Tie(2, 1)}},
      {"CSV: the table's cells read as the ties' (quotes, trimming, sep=, a BOM)",
       "Ann ;\"bob\"\n", "\xEF\xBB\xBFsep=,\n\"bob\",x\n  Ann  ,y\n",
       [](ConversionSettings& s) {
         // The table's own BOM and sep= line set how it is read, so "bob" loses its quotes and "
         // Ann  " its blanks. That numbers bob 1 and Ann 2, while the ties are still split at
         // semicolons.
         s.InputReading = InputReading::SpreadsheetCsv;
         s.TrimCells = true;
       },
       {"bob", "Ann"}, {Tie(2, 1)}},
      {"CSV: a UTF-16 table", "al;bo\n", std::string("\xFF\xFE" "b\0o\0\n\0", 8),
       [](ConversionSettings& s) { s.InputReading = InputReading::SpreadsheetCsv; },
       {"bo", "al"}, {Tie(2, 1)}},
      {"merging keeps the table's numbering", "b;a\na;b\nc;a\n", "a\nb\n",
       [](ConversionSettings& s) { s.DuplicateTies = DuplicateTies::Count; },
       {"a", "b", "c"},
       {Tie(2, 1), Tie(3, 1)}},
      {"merging drops the unlisted", "b;a\nc;a\na;b\n", "a\nb\n",
       [](ConversionSettings& s) {
         // b;a and a;b merge into one tie, and c;a goes because c is unlisted, leaving only 2 1.
         s.DuplicateTies = DuplicateTies::Count;
         s.Unlisted = UnlistedNames::Drop;
       },
       {"a", "b"}, {Tie(2, 1)}},
      {"2-mode: first table, first-mode names only in ties, second table, second-mode names",
       "p;y\nq;x\nr;z\n", "q\ns\n",
       [](ConversionSettings& s) {
         // First mode: q 1 and s 2 from the table, then p 3 and r 4 from the ties. Second mode: z
         // 5 and w 6 from the second table, then y 7 and x 8. So p;y is 3 7 and the header's count
         // is 4.
         s.TwoMode = true;
         // The second table is written beside the first, its name being the first's with a 2
         // appended.
         WriteBytes(s.VerticesPath + "2", "z\nw\n");
         s.Vertices2Path = s.VerticesPath + "2";
       },
       {"q", "s", "p", "r", "z", "w", "y", "x"}, {Tie(3, 7), Tie(1, 8), Tie(4, 5)}, 4},
      {"2-mode: a table of the first mode alone", "p;y\nq;p\n", "q\n",
       [](ConversionSettings& s) { s.TwoMode = true; }, {"q", "p", "y", "p"},
       {Tie(2, 3), Tie(1, 4)}, 2},
      {"2-mode, drop: a mode without a table keeps the names of dropped ties",
       "p;y\nq;x\n", "q\n",
       [](ConversionSettings& s) {
         // p is missing from the first mode's table, so p;y goes. Yet y, of the second mode, which
         // has no table, still gets number 2, and x gets 3.
         s.TwoMode = true;
         s.Unlisted = UnlistedNames::Drop;
       },
       {"q", "y", "x"}, {Tie(1, 3)}, 1},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The table file is written anew for each case, so one case's table never reaches the next.
    ConversionSettings s = WithTable(c.ties, c.table);
    c.adjust(s);
    ASSERT_EQ(Run(s), RunOutcome::Written);
    const Reading<Network> network = ReadNetwork(Output());
    ASSERT_TRUE(network) << network.fault;
    // Names are numbered per mode: with only a first-mode table, p is 2 in the first mode and
    // again 4 in the second.
    EXPECT_EQ(network->names, c.names);
    // Ties keep the order of their rows, with dropped and merged rows left out; in the drop case
    // rows 2 and 4 give 2 1 and 1 2.
    EXPECT_EQ(network->Ties(), c.written);
    EXPECT_EQ(network->first_mode, c.first_mode);
  }
}

TEST_F(VertexTableRunTest, UnlistedStopStopsAtTheTieWritingNothing) {
  // An old output is put in place first to show that a stopped run leaves it as it was.
  WriteBytes(dir_.File("out.net"), "old");
  ConversionSettings s = WithTable("a;b\nb;zed\na;c\n", "a\nb\n");
  s.Unlisted = UnlistedNames::Stop;
  EXPECT_EQ(Run(s), RunOutcome::Stopped);
  // The message gives the tie's row, 2, and the unlisted name, zed; the third row's unlisted c is
  // never reached.
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: " + messages::Fill(messages::kUnlistedNameError, {"2", "zed"})});
  EXPECT_EQ(Output(), "old");
  // Neither an output nor any work file is left beside the inputs.
  EXPECT_EQ(FileNames(dir_.Path()), (Names{"input.csv", "out.net", "vertices.csv"}));
}

// The second mode's table stops at a second-mode name it lacks, and a
// check stops where the run would, writing nothing either way.
TEST_F(VertexTableRunTest, UnlistedStopHoldsForEachModeAndForACheck) {
  for (const bool check : {false, true}) {
    SCOPED_TRACE(check ? "check" : "run");
    // Each pass writes the first table as p alone again, undoing the rewrite made later in the
    // previous pass.
    ConversionSettings s = WithTable("p;x\nq;x\nr;y\n", "p\n");
    s.TwoMode = true;
    WriteBytes(dir_.File("second.csv"), "x\n");
    s.Vertices2Path = dir_.File("second.csv");
    s.Unlisted = UnlistedNames::Stop;
    // A check must stop with the same row and name as a full run.
    s.CheckOnly = check;
    // q, of the first mode, stops the run first when the first mode's table
    // lacks it; with q listed, y of the second mode does.
    EXPECT_EQ(Run(s), RunOutcome::Stopped);
    EXPECT_EQ(observer_.EventsOf("message: "),
              Events{"message: " + messages::Fill(messages::kUnlistedNameError, {"2", "q"})});
    // With q and r listed, rows 1 and 2 pass, and row 3's y, missing from the second table that
    // lists only x, stops the run.
    WriteBytes(s.VerticesPath, "p\nq\nr\n");
    EXPECT_EQ(Run(s), RunOutcome::Stopped);
    EXPECT_EQ(observer_.EventsOf("message: "),
              Events{"message: " + messages::Fill(messages::kUnlistedNameError, {"3", "y"})});
    // No output file appears, for a run or for a check.
    EXPECT_EQ(FileNames(dir_.Path()), (Names{"input.csv", "second.csv", "vertices.csv"}));
  }
}

TEST_F(VertexTableRunTest, TheAccountGivesTheTableAndTheNamesOnlyInTies) {
  struct Case {
    std::string name;
    UnlistedNames unlisted;
    std::string account;
  };
  // Rows 1 to 6 behind the header: a, b, c, b again, a row without a name, A
  // again.
  const std::string table = "name;id\na\nb\nc\nB\n;5\nA\n";
  // x, y, z, w and v appear only here; b;a is the only tie with both names in the table.
  const std::string ties = "a;x\ny;a\nx;z\nw;v\nb;a\n";
  const std::string head =
      "Lines read: 5 (0 skipped at the top, 0 blank)\n";
  const std::string path = dir_.File("vertices.csv");
  // a, b and c are the 3 vertices. B and A repeat rows 2 and 1 once case is folded, the row ";5"
  // has no name, and c, with no tie either way, is the one isolate in both cases.
  const std::string listing =
      "Vertex table " + path +
      ": 3 vertices from 6 rows, 1 of them isolates; 2 rows repeat a name listed before, 1 have "
      "no name\nRows that repeat a name, the first: 4 (as 2), 6 (as 1)\n";
  // Adding gives 3 + 5 = 8 vertices and keeps all 5 ties. Dropping keeps only b;a, so 4 ties go
  // and the vertices stay at 3.
  const Case cases[] = {
      {"added", UnlistedNames::Add,
       head + "Ties written: 5 (0 merged into others)\n"
              "Empty name cells written as unknown names: 0; loops kept: 0\nVertices: 8\n" +
           listing + "Names found only in the ties, added: 5\nThe first of them: x, y, z"},
      {"dropped", UnlistedNames::Drop,
       head + "Ties written: 1 (0 merged into others)\n"
              "Empty name cells written as unknown names: 0; loops kept: 0\nVertices: 3\n" +
           listing.substr(0, listing.find(", 1 of")) + ", 1 of them isolates" +
           listing.substr(listing.find(";")) +
           "Names found only in the ties, dropped: 5; ties dropped: 4\nThe first of them: x, y, z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionSettings s = WithTable(ties, table);
    s.VerticesSkip = 1;
    s.Unlisted = c.unlisted;
    // The account arrives as a single message event.
    s.ReportAccount = true;
    ASSERT_EQ(Run(s), RunOutcome::Written);
    EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.account});
  }
}

TEST_F(VertexTableRunTest, RefusesTablesThatAreMissingOrThatTheRunWouldReplace) {
  struct Case {
    std::string name;
    std::function<void(ConversionSettings&)> adjust;
    std::string_view message;
  };
  // A second table is refused in a 1-mode network even when it names the first table's own file.
  const Case cases[] = {
      {"a missing table", [](ConversionSettings& s) { s.VerticesPath += ".gone"; },
       messages::kVertexTableMissing},
      {"a missing second table",
       [](ConversionSettings& s) {
         s.TwoMode = true;
         s.Vertices2Path = s.VerticesPath + ".gone";
       },
       messages::kVertexTableMissing},
      {"a second table in a 1-mode network",
       [](ConversionSettings& s) { s.Vertices2Path = s.VerticesPath; },
       messages::kSecondTableNeedsTwoMode},
      {"the network is the table", [](ConversionSettings& s) { s.OutputPath = s.VerticesPath; },
       messages::kOutputIsInput},
      {"the partition is the table",
       [](ConversionSettings& s) {
         s.WritePartition = true;
         // Cutting the last four characters turns vertices.csv into vertices, so the network is
         // vertices.net and its partition vertices.clu, which is then made the table.
         s.OutputPath = s.VerticesPath.substr(0, s.VerticesPath.size() - 4) + ".net";
         // The .clu file is written so the table exists and the refusal is not the missing-table
         // one.
         WriteBytes(s.VerticesPath.substr(0, s.VerticesPath.size() - 4) + ".clu", "a\n");
         s.VerticesPath = s.VerticesPath.substr(0, s.VerticesPath.size() - 4) + ".clu";
       },
       messages::kPartitionIsInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a valid one-tie run, so any refusal comes from its adjustment alone.
    ConversionSettings s = WithTable("a;b\n", "a\n");
    c.adjust(s);
    EXPECT_EQ(Run(s), RunOutcome::Refused);
    EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + std::string(c.message)});
  }
}

// A run without a table gives today's bytes, whatever the table's other
// settings say.
TEST_F(VertexTableRunTest, WithoutATableTheOtherSettingsChangeNothing) {
  // Without a table, names are numbered as they appear: b 1, a 2 and c 3, so b;a gives 1 2 and c;b
  // gives 3 1.
  ConversionSettings s = Settings("b;a\nc;b\n");
  ASSERT_EQ(Run(s), RunOutcome::Written);
  const std::string plain = Output();
  EXPECT_EQ(plain, "*Vertices 3\r\n1 \"b\"\r\n2 \"a\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n3 1\r\n");
  // These settings bear only on a table, so the second run's bytes must equal the first's.
  s.Unlisted = UnlistedNames::Stop;
  s.VerticesSkip = 3;
  s.VertexNameColumn = 2;
  ASSERT_EQ(Run(s), RunOutcome::Written);
  EXPECT_EQ(Output(), plain);
}

}  // namespace
}  // namespace rowlink::test
