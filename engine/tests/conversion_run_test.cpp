/*
 * Checks whole conversion runs end to end: each test builds settings over an input text, runs the
 * conversion and compares the network bytes written, the observer's recorded events and the
 * folder's contents with what it expects. The fixture plants three files of the user's before each
 * test and checks in TearDown that they are unchanged, while ExpectFiles checks that no work file
 * or partition file is left behind. Most tests are tables of cases, each with an input, a change
 * to the settings and the expected result, and many run each case both in batch and in interactive
 * mode. Observer events are strings led by their kind ("report: ", "status: ", "progress: ",
 * "message: ", "pause: ") and are picked out with EventsOf.
 */
#include "engine/conversion_run.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/system/errors.h"
#include "engine/tests/network_file_reader.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Events = std::vector<std::string>;
using namespace std::string_literals;
using Names = std::vector<std::string>;

// Every test runs in a fresh folder that is also the current directory and
// holds the user's own files "nodes1", "nodes2" and "edges", which no run may
// touch. Settings: separator ";", columns 1 and 2, no value, 1-mode,
// undirected, input.csv to out.net.
class ConversionRunTest : public RunFolderTest {
 protected:
  // Each file holds text that names it, so TearDown can tell an overwrite, a truncation or a swap
  // of two of these files apart.
  void SetUp() override {
    for (const char* name : {"nodes1", "nodes2", "edges"}) {
      WriteBytes(dir_.File(name), std::string("the user's own ") + name);
    }
  }

  // Runs after every test, so a run that touched one of the user's files fails even when the
  // test's own checks all passed.
  void TearDown() override {
    for (const char* name : {"nodes1", "nodes2", "edges"}) {
      EXPECT_EQ(ReadBytes(dir_.File(name)), std::string("the user's own ") + name);
    }
  }

  // The fixture's settings over `input`, turned into an interactive run, which reports its steps,
  // progress and counts to the observer.
  ConversionSettings Interactive(std::string_view input) {
    ConversionSettings settings = Settings(input);
    settings.Interactive = true;
    return settings;
  }

  // The folder holds exactly the user's files and `others`.
  void ExpectFiles(Names others) const {
    // The user's three files are added and the list is sorted before the comparison, which expects
    // FileNames in sorted order; a leftover work file makes the two lists differ.
    for (const char* name : {"edges", "nodes1", "nodes2"}) others.push_back(name);
    std::sort(others.begin(), others.end());
    EXPECT_EQ(FileNames(dir_.Path()), others);
  }
};

// A header line and three ties of person, club and hours; "Ann" and "ann" are folded into one
// vertex, which keeps the first spelling.
constexpr std::string_view kClubs = "person;club;hours\nann;chess;3\nbob;chess;5\nAnn;golf;2\n";
// The 2-mode network of kClubs: "*Vertices 4 2" gives all vertices and then the size of the first
// mode, the people come before the clubs, each tie carries its hours as value, and every line ends
// in CR LF.
constexpr std::string_view kClubsNetwork =
    "*Vertices 4 2\r\n"
    "1 \"ann\"\r\n"
    "2 \"bob\"\r\n"
    "3 \"chess\"\r\n"
    "4 \"golf\"\r\n"
    "*Edges\r\n"
    "1 3 3\r\n"
    "2 3 5\r\n"
    "1 4 2\r\n";

// Changes the given settings into those of the clubs example and returns the same object, so a
// call can be nested inside Run or passed as a case's adjust function.
ConversionSettings& ClubsSettings(ConversionSettings& settings) {
  settings.ValueKind = ValueKind::FromColumn;
  settings.ValueColumn = 3;
  settings.SkipLines = 1;
  settings.TwoMode = true;
  settings.Undirected = true;
  return settings;
}

// Besides the written network, a batch run's only observer event is a single pause of 1000 at its
// end.
TEST_F(ConversionRunTest, BatchRunOfTheClubsExample) {
  ConversionSettings settings = Settings(kClubs);
  EXPECT_EQ(Run(ClubsSettings(settings)), RunOutcome::Written);
  EXPECT_EQ(Output(), kClubsNetwork);
  EXPECT_EQ(observer_.Events(), Events{"pause: 1000"});
  ExpectFiles({"input.csv", "out.net"});
}

TEST_F(ConversionRunTest, InteractiveRunOfTheClubsExampleReportsEveryStep) {
  ConversionSettings settings = Interactive(kClubs);
  // In the second pass each of the 7 copied lines, 4 vertices and 3 ties, matches 50 + 50·k/7: k =
  // 4 gives 78.57, shown as 79, and the steps are 57, 64, 71, 79, 86, 93 and 100.
  EXPECT_EQ(Run(ClubsSettings(settings)), RunOutcome::Written);
  EXPECT_EQ(Output(), kClubsNetwork);
  // 4 lines counted; the first pass reads rows 1 to 3 (12.5 rounds to the
  // even 12, 37.5 to 38); the second copies 4 vertex lines and 3 tie lines.
  EXPECT_EQ(observer_.Events(), (Events{
                                    "report:  ",
                                    "status: Analyse file ...",
                                    "report: Creating 2-mode network...",
                                    "report: 4 lines in the text file",
                                    "status: Create network ...",
                                    "progress: 12",
                                    "progress: 25",
                                    "progress: 38",
                                    "status: Save file ...",
                                    "report: 4 vertices created. 1st mode: 2, 2nd mode: 2",
                                    "report: Info: Readers that refuse the 2-mode header take a "
                                    "plain header (*Vertices n alone); the partition file then "
                                    "keeps the modes.",
                                    "progress: 57",
                                    "progress: 64",
                                    "progress: 71",
                                    "progress: 79",
                                    "progress: 86",
                                    "progress: 93",
                                    "progress: 100",
                                    "status: Ready",
                                    "report: Finished.",
                                    "report: Lines read: 4 (1 skipped at the top, 0 blank)",
                                    "report: Ties written: 3 (0 merged into others)",
                                    "report: Empty name cells written as unknown names: 0; "
                                    "loops kept: 0",
                                    "report: Vertices: 4 (2 of the 1st mode, 2 of the 2nd mode)",
                                    "message: Finished!",
                                    "progress: 0",
                                }));
  ExpectFiles({"input.csv", "out.net"});
}

// One table row: a name for the trace, the input text, a change to the fixture's settings, and the
// exact bytes of the network expected.
struct OutputCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  std::string network;
};

TEST_F(ConversionRunTest, WritesTheNetworkTheSettingsDescribe) {
  auto none = [](ConversionSettings&) {};
  std::string wide_line;
  // 120 cells, "f1" to "f120", on one line, so the shorter line after it is checked to find no
  // column 110 of its own.
  for (int n = 1; n <= 120; ++n) wide_line += "f" + std::to_string(n) + ";";
  // A single name of 20 << 20 = 20971520 bytes, which must reach the network whole.
  const std::string long_name(20 << 20, 'n');
  const OutputCase cases[] = {
      {"constant value", "a;b\nb;c\n",
       [](ConversionSettings& s) { s.ValueKind = ValueKind::ConstantOne; },
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2 1\r\n2 3 1\r\n"},
      {"directed ties", "a;b\n", [](ConversionSettings& s) { s.Undirected = false; },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n"},
      {"value column: empty and blanks alone give 0, blanks around a value stay",
       "a;b;7\na;c;\na;d; 2 \na;e; \t \n",
       [](ConversionSettings& s) {
         // Column 3 gives the value: an empty cell and a cell of blanks alone both become 0, while
         // " 2 " keeps its blanks, so that tie line reads "1 4  2 ".
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
       },
       "*Vertices 5\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n5 \"e\"\r\n*Edges\r\n"
       "1 2 7\r\n1 3 0\r\n1 4  2 \r\n1 5 0\r\n"},
      {"a value of blanks is 0, its info copy keeps them", "a;b;  \n",
       [](ConversionSettings& s) {
         // The value column is also copied as info 1 in brackets: the value becomes 0, but the
         // info part keeps both blanks as "[  ]".
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
         s.Info1Column = 3;
         s.Info1Prefix = "[";
         s.Info1Suffix = "]";
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 0 [  ]\r\n"},
      {"info parts with prefixes and suffixes", "a;b;x;y\nc;d;;\n",
       [](ConversionSettings& s) {
         // Each info part is written behind the value field as a blank, then prefix, cell and
         // suffix: "w=x" then "  [y] "; the empty cells of the second line still give "w=" and "
         // [] ".
         s.Info1Column = 3;
         s.Info1Prefix = "w=";
         s.Info2Column = 4;
         s.Info2Prefix = " [";
         s.Info2Suffix = "] ";
       },
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n*Edges\r\n"
       "1 2 w=x  [y] \r\n3 4 w=  [] \r\n"},
      {"skipped and blank lines write nothing", "h1\nh2\na;b\n\n \t \nb;a\n",
       [](ConversionSettings& s) { s.SkipLines = 2; },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n2 1\r\n"},
      {"negative skip count skips nothing", "a;b\n",
       [](ConversionSettings& s) { s.SkipLines = -3; },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
      {"skipping more lines than there are", "a;b\n",
       [](ConversionSettings& s) { s.SkipLines = 10; }, "*Vertices 0\r\n*Edges\r\n"},
      {"empty file, 1-mode", "", none, "*Vertices 0\r\n*Edges\r\n"},
      {"empty file, 2-mode", "", [](ConversionSettings& s) { s.TwoMode = true; },
       "*Vertices 0 0\r\n*Edges\r\n"},
      {"only a to z are folded; the first spelling names the vertex",
       "anna;ANNA\nAnna;\xc3\xa9\n\xc3\x89;x\n", none,
       "*Vertices 4\r\n1 \"anna\"\r\n2 \"\xc3\xa9\"\r\n3 \"\xc3\x89\"\r\n4 \"x\"\r\n*Edges\r\n"
       "1 1\r\n1 2\r\n3 4\r\n"},
      {"cells are not trimmed", "a; b\nb;a\n", none,
       "*Vertices 3\r\n1 \"a\"\r\n2 \" b\"\r\n3 \"b\"\r\n*Edges\r\n1 2\r\n3 1\r\n"},
      {"a cell of blanks is a name", "a;  \n", none,
       "*Vertices 2\r\n1 \"a\"\r\n2 \"  \"\r\n*Edges\r\n1 2\r\n"},
      {"quotes go before the split", "\"x;y\";'z'\n",
       [](ConversionSettings& s) { s.SecondColumn = 3; },
       "*Vertices 2\r\n1 \"x\"\r\n2 \"z\"\r\n*Edges\r\n1 2\r\n"},
      {"empty cells become placeholders, 1-mode", ";b\na;\n", none,
       "*Vertices 3\r\n1 \"***UNKNOWN***\"\r\n2 \"b\"\r\n3 \"a\"\r\n*Edges\r\n1 2\r\n3 1\r\n"},
      {"empty cells become placeholders, 2-mode", ";b\na;\n",
       [](ConversionSettings& s) { s.TwoMode = true; },
       "*Vertices 4 2\r\n1 \"***UNKNOWN1***\"\r\n2 \"a\"\r\n3 \"b\"\r\n4 \"***UNKNOWN2***\"\r\n"
       "*Edges\r\n1 3\r\n2 4\r\n"},
      {"column 0 is always empty", "a;b\n", [](ConversionSettings& s) { s.FirstColumn = 0; },
       "*Vertices 2\r\n1 \"***UNKNOWN***\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
      {"a line of quotes only gives two empty cells", "\"\"''\n", none,
       "*Vertices 1\r\n1 \"***UNKNOWN***\"\r\n*Edges\r\n1 1\r\n"},
      {"a batch run writes loops", "a;b\nc;c\n", [](ConversionSettings& s) { s.SecondColumn = 1; },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"c\"\r\n*Edges\r\n1 1\r\n2 2\r\n"},
      {"a shorter line does not inherit cells of a longer one", wide_line + "\na;b\n",
       [](ConversionSettings& s) {
         // Only the wide first line has a column 110; "a;b" has two cells, so its value is 0 and
         // not "f110" left over from the line before.
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 110;
       },
       "*Vertices 4\r\n1 \"f1\"\r\n2 \"f2\"\r\n3 \"a\"\r\n4 \"b\"\r\n*Edges\r\n"
       "1 2 f110\r\n3 4 0\r\n"},
      {"line ends, lone CRs and Ctrl-Z",
       "a;b\r\nc\r;d\nx;y\x1a"
       "e;f\n",
       none,
       "*Vertices 6\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n5 \"x\"\r\n6 \"y\"\r\n"
       "*Edges\r\n1 2\r\n3 4\r\n5 6\r\n"},
      {"a separator of several bytes", "a::b:::c\n",
       [](ConversionSettings& s) {
         // With "::" as separator, "a::b:::c" splits into "a", "b" and ":c": the first "::" of
         // ":::" ends the second cell, and the odd colon stays in the third.
         s.Separator = "::";
         s.SecondColumn = 3;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \":c\"\r\n*Edges\r\n1 2\r\n"},
      {"every byte value but the line ends is kept", "\x01\x7f\xff\0;\x80\n"s, none,
       "*Vertices 2\r\n1 \"\x01\x7f\xff\0\"\r\n2 \"\x80\"\r\n*Edges\r\n1 2\r\n"s},
      {"2-mode: the same text is a vertex in each mode", "a;a\n",
       [](ConversionSettings& s) { s.TwoMode = true; },
       "*Vertices 2 1\r\n1 \"a\"\r\n2 \"a\"\r\n*Edges\r\n1 2\r\n"},
      {"2-mode renumbering keeps value and info blanks", "a;x;v 1;i  j\nb;y;;\n",
       [](ConversionSettings& s) {
         // 2-mode with value and info columns: "v 1" and "i  j" keep their inner blanks, and the
         // empty cells of the second line give value 0 and an empty info part, "0 ".
         s.TwoMode = true;
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
         s.Info1Column = 4;
       },
       "*Vertices 4 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"x\"\r\n4 \"y\"\r\n*Edges\r\n"
       "1 3 v 1 i  j\r\n2 4 0 \r\n"},
      {"2-mode: a second-mode name of tens of megabytes, the constant value",
       "a;" + long_name + "\nb;c\n",
       [](ConversionSettings& s) {
         // A 20 MiB name in the second mode with the constant value: the renumbering must carry
         // the name whole, and both ties get "1".
         s.TwoMode = true;
         s.ValueKind = ValueKind::ConstantOne;
       },
       "*Vertices 4 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"" + long_name +
           "\"\r\n4 \"c\"\r\n*Edges\r\n"
           "1 3 1\r\n2 4 1\r\n"},
      {"2-mode: both info parts with prefixes and suffixes", "a;x;i;j\nb;x;;k\n",
       [](ConversionSettings& s) {
         // Info 1 goes in angle brackets and info 2 gets a "!" behind it; the empty info 1 of the
         // second line still writes "<>".
         s.TwoMode = true;
         s.Info1Column = 3;
         s.Info1Prefix = "<";
         s.Info1Suffix = ">";
         s.Info2Column = 4;
         s.Info2Suffix = "!";
       },
       "*Vertices 3 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"x\"\r\n*Edges\r\n1 3 <i> j!\r\n2 3 <> k!\r\n"},
      {"a name of tens of megabytes", long_name + ";b\n", none,
       "*Vertices 2\r\n1 \"" + long_name + "\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Batch and interactive runs of one case must write exactly the same bytes.
    for (bool interactive : {false, true}) {
      SCOPED_TRACE(interactive ? "interactive" : "batch");
      ConversionSettings settings = Settings(c.input);
      settings.Interactive = interactive;
      c.adjust(settings);
      ASSERT_EQ(Run(settings), RunOutcome::Written);
      const std::string network = Output();
      // Networks over 1000 bytes are compared as a truth value, so a mismatch in the 20 MiB names
      // does not print both texts.
      if (network.size() > 1000) {
        EXPECT_TRUE(network == c.network) << "long network differs";
      } else {
        EXPECT_EQ(network, c.network);
      }
      // Neither a batch nor an interactive run may leave a work file behind.
      ExpectFiles({"input.csv", "out.net"});
    }
  }
}

// A UTF-8 byte-order mark, as Notepad and spreadsheets write it, is no part
// of the first line: not of a skipped header, not of the first name. Line
// numbers and the skipped lines count as without it; the same bytes
// elsewhere are text.
TEST_F(ConversionRunTest, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  const std::string mark = "\xef\xbb\xbf";
  auto none = [](ConversionSettings&) {};
  auto two_mode = [](ConversionSettings& s) { s.TwoMode = true; };
  const OutputCase cases[] = {
      {"a header line skipped, 2-mode", mark + std::string(kClubs), ClubsSettings,
       std::string(kClubsNetwork)},
      {"a header line skipped, 1-mode", mark + std::string(kClubs),
       [](ConversionSettings& s) { ClubsSettings(s).TwoMode = false; },
       "*Vertices 4\r\n1 \"ann\"\r\n2 \"chess\"\r\n3 \"bob\"\r\n4 \"golf\"\r\n*Edges\r\n"
       "1 2 3\r\n3 2 5\r\n1 4 2\r\n"},
      {"no header, 1-mode: the first name is the same as later", mark + "ann;bob\nbob;ann\n", none,
       "*Vertices 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n*Edges\r\n1 2\r\n2 1\r\n"},
      {"no header, 2-mode", mark + "ann;chess\nAnn;golf\n", two_mode,
       "*Vertices 3 1\r\n1 \"ann\"\r\n2 \"chess\"\r\n3 \"golf\"\r\n*Edges\r\n1 2\r\n1 3\r\n"},
      {"CR LF line ends", mark + "a;b\r\nc;d\r\n", none,
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"d\"\r\n*Edges\r\n1 2\r\n3 4\r\n"},
      {"the mark alone: one blank line, 1-mode", mark, none, "*Vertices 0\r\n*Edges\r\n"},
      {"the mark alone, 2-mode", mark, two_mode, "*Vertices 0 0\r\n*Edges\r\n"},
      {"the mark and blanks: a blank line", mark + " \t\na;b\n", none,
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
      {"the mark's bytes in a later line are kept", "a;b\n" + mark + "c;" + mark + "\n", none,
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"" + mark + "c\"\r\n4 \"" + mark +
           "\"\r\n*Edges\r\n1 2\r\n3 4\r\n"},
      {"the mark's bytes behind a quote are kept", "\"" + mark + "a\";b\n", none,
       "*Vertices 2\r\n1 \"" + mark + "a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool interactive : {false, true}) {
      SCOPED_TRACE(interactive ? "interactive" : "batch");
      // A fresh observer for each run, so EventsOf sees only this run's events.
      observer_ = RecordingObserver();
      ConversionSettings settings = Settings(c.input);
      settings.Interactive = interactive;
      c.adjust(settings);
      ASSERT_EQ(Run(settings), RunOutcome::Written);
      EXPECT_EQ(Output(), c.network);
      // An interactive run says so once, after the line count.
      const Events reports = observer_.EventsOf("report: ");
      // The note must come exactly once and be the fourth report, right behind the line count at
      // index 2; only an interactive run over input that starts with the mark gives it.
      const bool noted =
          std::count(reports.begin(), reports.end(),
                     "report: Info: The input file starts with a UTF-8 byte-order mark, which "
                     "is not read as text.") == 1 &&
          reports.size() > 3 && reports[2].ends_with(" lines in the text file") &&
          reports[3].starts_with("report: Info: The input file starts");
      EXPECT_EQ(noted, interactive && c.input.starts_with(mark));
    }
  }
}

TEST_F(ConversionRunTest, AByteOrderMarkChangesNoLineNumberOrCount) {
  const std::string mark = "\xef\xbb\xbf";
  ConversionSettings settings = Interactive(mark + "a;b\n;c\n");
  settings.AllowEmptyCells = false;
  ASSERT_EQ(Run(settings), RunOutcome::Stopped);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: Dataset contains an empty cell! (row number 2:  c)"});
  EXPECT_EQ(observer_.EventsOf("report: ")[2], "report: 2 lines in the text file");

  observer_ = RecordingObserver();
  // The mark alone, with no line end, still counts as one line.
  settings = Interactive(mark);
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("report: ")[2], "report: 1 lines in the text file");

  // The skipped line is the one that holds the mark.
  observer_ = RecordingObserver();
  settings = Interactive(mark + "h;\na;\n");
  settings.SkipLines = 1;
  settings.AllowEmptyCells = false;
  // Row numbers count from the first line behind the skipped ones, so "a;" on the text's second
  // line is row 1, and the mark goes with the skipped header.
  ASSERT_EQ(Run(settings), RunOutcome::Stopped);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: Dataset contains an empty cell! (row number 1: a )"});
}

TEST_F(ConversionRunTest, RenumbersTheSecondModeOfALargeNetwork) {
  // Enough ties that the work files span several read blocks.
  std::string input;
  // Person n % 1000 and club n % 777 give 1000 people and 777 clubs, each met many times, and the
  // value of tie n is n itself.
  for (int n = 0; n < 300000; ++n) {
    input.append("p").append(std::to_string(n % 1000));
    input.append(";c").append(std::to_string(n % 777));
    input.append(";").append(std::to_string(n)).append("\n");
  }
  ConversionSettings settings = Settings(input);
  settings.TwoMode = true;
  settings.ValueKind = ValueKind::FromColumn;
  settings.ValueColumn = 3;
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  // The network is parsed back rather than compared as text, so its names, first-mode count,
  // section kind and ties can be checked one by one.
  const Reading<Network> network = ReadNetwork(Output());
  ASSERT_TRUE(network) << network.fault;
  // The people in the order they came, then the clubs behind them.
  Names names;
  for (int n = 0; n < 1000; ++n) names.push_back("p" + std::to_string(n));
  for (int n = 0; n < 777; ++n) names.push_back("c" + std::to_string(n));
  EXPECT_EQ(network->names, names);
  EXPECT_EQ(network->first_mode, 1000);
  ASSERT_EQ(network->sections.size(), 1u);
  EXPECT_EQ(network->sections[0].kind, SectionKind::Edges);
  // Tie n: person n % 1000 (vertex n % 1000 + 1) and club n % 777, numbered
  // behind the 1000 people; the last, p999 and c77, is "1000 1078 299999".
  ASSERT_EQ(network->Ties().size(), 300000u);
  // Each tie keeps its input position, and its third field holds the text behind the two vertex
  // numbers, leading blank included: tie 5 is {6, 1006, " 5"}.
  for (int n = 0; n < 300000; ++n) {
    ASSERT_EQ(network->Ties()[static_cast<size_t>(n)],
              (NetworkTie{n % 1000 + 1, 1001 + n % 777, " " + std::to_string(n)}))
        << "tie " << n;
  }
}

// One row for runs that stop: the input, a change to the settings, the report lines expected
// between the line count and the closing line, and the message shown in the box.
struct StopCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  Events reports;     // the report lines after the line count
  std::string error;  // the message shown
};

TEST_F(ConversionRunTest, InteractiveRunStopsOnEmptyCellsAndLoops) {
  const StopCase cases[] = {
      {"empty cell",
       "a;b\n\n;c\nd;e\n",
       [](ConversionSettings& s) { s.AllowEmptyCells = false; },
       {"report: Error: Dataset contains an empty cell! (row number 3:  c)"},
       "Error: Dataset contains an empty cell! (row number 3:  c)"},
      {"loop",
       "h\na;b\nc;c\n",
       [](ConversionSettings& s) {
         // With one header line skipped, "c;c" on the text's third line is row 2.
         s.SkipLines = 1;
         s.AllowLoops = false;
       },
       {"report: Error: Dataset contains a loop! (row number 2: c c)"},
       "Error: Dataset contains a loop! (row number 2: c c)"},
      {"two empty cells make a loop of placeholders",
       ";\n",
       [](ConversionSettings& s) { s.AllowLoops = false; },
       {"report: Info: Dataset contains an empty cell! (row number 1:  )",
        "report: Error: Dataset contains a loop! (row number 1: ***UNKNOWN*** ***UNKNOWN***)"},
       "Error: Dataset contains a loop! (row number 1: ***UNKNOWN*** ***UNKNOWN***)"},
      {"two empty cells stop at the empty cell first",
       ";\n",
       [](ConversionSettings& s) {
         // When neither empty cells nor loops are allowed, the empty cell is found first and stops
         // the run, so no loop is reported.
         s.AllowEmptyCells = false;
         s.AllowLoops = false;
       },
       {"report: Error: Dataset contains an empty cell! (row number 1:  )"},
       "Error: Dataset contains an empty cell! (row number 1:  )"},
      {"two empty cells of a CSV record with another cell",
       ";;x\n",
       [](ConversionSettings& s) {
         // The spreadsheet CSV reading shows empty cells as "(empty)" in the report, where the
         // text reading shows nothing between the blanks.
         s.InputReading = InputReading::SpreadsheetCsv;
         s.AllowLoops = false;
       },
       {"report: Info: Dataset contains an empty cell! (row number 1: (empty) (empty))",
        "report: Error: Dataset contains a loop! (row number 1: ***UNKNOWN*** ***UNKNOWN***)"},
       "Error: Dataset contains a loop! (row number 1: ***UNKNOWN*** ***UNKNOWN***)"},
      {"equal texts are a loop in a 2-mode network too",
       "a;a\n",
       [](ConversionSettings& s) {
         // In 2-mode the two cells name vertices of different modes, yet equal texts still count
         // as a loop.
         s.TwoMode = true;
         s.AllowLoops = false;
       },
       {"report: Error: Dataset contains a loop! (row number 1: a a)"},
       "Error: Dataset contains a loop! (row number 1: a a)"},
      {"both columns the same",
       "a;b\n",
       [](ConversionSettings& s) {
         // Both names come from column 1, so every line is a loop.
         s.SecondColumn = 1;
         s.AllowLoops = false;
       },
       {"report: Error: Dataset contains a loop! (row number 1: a a)"},
       "Error: Dataset contains a loop! (row number 1: a a)"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An old network goes in place first, so the test can check that a stopped run leaves it as it
    // was.
    WriteBytes(dir_.File("out.net"), "the old network");
    observer_ = RecordingObserver();
    ConversionSettings settings = Interactive(c.input);
    c.adjust(settings);
    EXPECT_EQ(Run(settings), RunOutcome::Stopped);

    Events reports = observer_.EventsOf("report: ");
    ASSERT_GE(reports.size(), 4u);
    // Reports 0 to 2 are the blank line, "Creating ..." and the line count, and the last report is
    // the closing line, so the slice between them holds only this case's Info and Error lines.
    EXPECT_EQ(Events(reports.begin() + 3, reports.end() - 1), c.reports);
    EXPECT_EQ(reports.back(), "report: -> No .net file created!");
    const Events& events = observer_.Events();
    // The run must end with the closing report, progress at 100, the message box and the Ready
    // status, in this order.
    EXPECT_EQ(Events(events.end() - 4, events.end()),
              (Events{"report: -> No .net file created!", "progress: 100", "message: " + c.error,
                      "status: Ready"}));
    EXPECT_EQ(Output(), "the old network");
    ExpectFiles({"input.csv", "out.net"});
  }
}

// Every way an interactive run ends without a network puts its reason into
// the Report as an "Error:" line, right before "-> No .net file created!",
// and the line count before it gives the lines that the reading read.
TEST_F(ConversionRunTest, TheReportKeepsTheReasonOfEveryStopRefusalAndError) {
  struct Case {
    std::string name;
    std::string input;
    std::function<void(ConversionSettings&)> adjust;
    std::string line_count;  // the Report's count, or "" for a refusal before it
    Events reasons;          // the lines before "-> No .net file created!"
  };
  // Switches a case to the spreadsheet CSV reading, which checks quotes and value cells as the
  // text reading does not.
  const auto csv = [](ConversionSettings& s) { s.InputReading = InputReading::SpreadsheetCsv; };
  const Case cases[] = {
      {"an empty cell", "a;b\n;c\n", [](ConversionSettings& s) { s.AllowEmptyCells = false; },
       "2 lines in the text file", {"Error: Dataset contains an empty cell! (row number 2:  c)"}},
      {"a loop", "a;a\n", [](ConversionSettings& s) { s.AllowLoops = false; },
       "1 lines in the text file", {"Error: Dataset contains a loop! (row number 1: a a)"}},
      {"a quote left open runs to the end of the text", "x;y\n\"a;b\nc;d\ne;f\n", csv,
       "4 lines in the text file", {"Error: A quoted cell is not closed! (it begins on line 2)"}},
      {"a quote left open, lines ended by CR alone", "x;y\r\"a;b\rc;d\r\x1a" "e\n", csv,
       "3 lines in the text file", {"Error: A quoted cell is not closed! (it begins on line 2)"}},
      {"text behind a closing quote", "x;y\n\"a\"b;c\nd;e\n", csv, "3 lines in the text file",
       {"Error: A quoted cell is followed by other text! (it begins on line 2)"}},
      {"a value that is no number",
       "a;b;1\nc;d;x\n",
       [csv](ConversionSettings& s) {
         // In the CSV reading a value cell must be a number; the text reading writes a value such
         // as "x" as it stands.
         csv(s);
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
       },
       "2 lines in the text file",
       {"Error: Dataset contains a value that is no number! (row number 2: x)"}},
      {"a value that cannot be merged",
       "a;b;1\nc;d;x\n",
       [](ConversionSettings& s) {
         // Summing duplicate ties needs every value as a number, so the text reading also fails on
         // "x", with its own message, although the two ties differ.
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 3;
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "2 lines in the text file",
       {"Error: Duplicate ties cannot be merged: a value is no number! (row number 2: x)"}},
#ifndef _WIN32  // links are not tested on Windows
      {"a partition file that is the network",
       "a;b\n",
       [this](ConversionSettings& s) {
         // out.clu is made a link to out.net, so the partition file would be the network file;
         // this is found before any line is counted, so the case has no line count.
         s.WritePartition = true;
         std::filesystem::create_symlink("out.net", dir_.File("out.clu"));
       },
       // (found before the count, as both are there)
       "", {"Error: The partition file is the network file!"}},
#endif
      {"a refusal before the count", "a;b\n", [](ConversionSettings& s) { s.Separator.clear(); }, "",
       {"Error: No seperator selected!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link that the partition case left, so each case starts without an out.clu;
    // remove does nothing when there is none.
    std::filesystem::remove(dir_.File("out.clu"));
    WriteBytes(dir_.File("out.net"), "the old network");
    observer_ = RecordingObserver();
    ConversionSettings settings = Interactive(c.input);
    c.adjust(settings);
    EXPECT_NE(Run(settings), RunOutcome::Written);
    Events reports = observer_.EventsOf("report: ");
    // Cuts the "report: " prefix, so the reasons compare as bare text.
    for (std::string& line : reports) line.erase(0, std::string_view("report: ").size());
    ASSERT_GE(reports.size(), 3u);
    if (c.line_count.empty()) {
      // Refused before anything is read: the reason is the last line.
      EXPECT_EQ(Events(reports.begin() + 2, reports.end()), c.reasons);
    } else {
      EXPECT_EQ(reports[2], c.line_count);
      EXPECT_EQ(reports.back(), "-> No .net file created!");
      ASSERT_GE(reports.size(), c.reasons.size() + 1);
      // The reasons are the lines right before the closing line, counted back from the end.
      EXPECT_EQ(Events(reports.end() - 1 - static_cast<long>(c.reasons.size()), reports.end() - 1),
                c.reasons);
    }
    // The reason is said once in the Report, and once in a box.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), c.reasons.back()), 1);
    // Exactly one message box, and it shows the last reason.
    EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.reasons.back()});
    EXPECT_EQ(Output(), "the old network");
  }
}

// A file error's message goes into the Report marked as an error, with the
// lines that the window's box shows below it.
TEST_F(ConversionRunTest, AFileErrorIsReportedAsAnError) {
  ConversionSettings settings = Interactive("a;b\n");
  // A folder that does not exist makes creating the output fail with EInOutError, which Run passes
  // on to the caller.
  settings.OutputPath = dir_.File("no/such/folder/out.net");
  Events lines;
  try {
    Run(settings);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    // ErrorLines gives the lines of the error box; the test needs at least two, the last of them
    // starting with "File: ".
    for (const std::string& line : ErrorLines(error)) lines.push_back("report: " + line);
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines.back().starts_with("report: File: ")) << lines.back();
  // In the Report the first line has "Error: " in front of it, and the closing line follows the
  // box's lines.
  lines[0].insert(std::string_view("report: ").size(), "Error: ");
  lines.push_back("report: -> No .net file created!");
  const Events reports = observer_.EventsOf("report: ");
  ASSERT_GE(reports.size(), lines.size());
  EXPECT_EQ(Events(reports.end() - static_cast<long>(lines.size()), reports.end()), lines);
}

// A batch run in the text reading warns, at its end and once each, of what
// it wrote as it stands although readers of the network refuse it: the
// bytes of a UTF-16 file, and values with a decimal comma. The network is
// the one that such a run writes without the warnings; an interactive run
// and the CSV reading say nothing.
TEST_F(ConversionRunTest, ABatchRunInTheTextReadingWarnsOfSpreadsheetFiles) {
  const std::string utf16_warning =
      "message: Warning: The input file is UTF-16 text, which the text reading reads as bytes: "
      "the names hold NUL bytes! Read it with --csv.";
  const auto comma_warning = [](std::string parts) {
    return "message: Warning: Values with a decimal comma were written as they stand! (" + parts +
           ") Read the file with --csv, which writes them with a point.";
  };
  struct Case {
    std::string name;
    std::string input;
    std::function<void(ConversionSettings&)> adjust;
    Events messages;
    Names names;  // the network's, which is the one the reading always wrote
    std::vector<NetworkTie> ties;
  };
  const auto values = [](ConversionSettings& s) {
    s.ValueKind = ValueKind::FromColumn;
    s.ValueColumn = 3;
  };
  // The UTF-16 inputs are built with an explicit length because they hold NUL bytes; in the text
  // reading the byte pairs stay in the names, the UTF-16 mark included, while a UTF-8 mark is
  // dropped.
  const Case cases[] = {
      {"UTF-16, little end first", std::string("\xff\xfe" "a\0;\0b\0\n\0", 10),
       [](ConversionSettings&) {}, {utf16_warning}, {"\xff\xfe" "a\0"s, "\0b\0"s}, {{1, 2, ""}}},
      {"UTF-16, big end first, behind a skipped header", std::string("\xfe\xff\0h\0\n\0a\0;\0b", 13),
       [](ConversionSettings& s) { s.SkipLines = 1; }, {utf16_warning}, {"\0a\0"s, "\0b\0"s},
       {{1, 2, ""}}},
      {"UTF-8 with its mark", "\xef\xbb\xbf" "a;b\n", [](ConversionSettings&) {}, {},
       {"a", "b"}, {{1, 2, ""}}},
      {"decimal commas", "a;b;2,5\nc;d;3\ne;f;-0,75\n", values,
       {comma_warning("2 of them, the first in row number 1: 2,5")},
       {"a", "b", "c", "d", "e", "f"}, {{1, 2, " 2,5"}, {3, 4, " 3"}, {5, 6, " -0,75"}}},
      {"decimal commas, trimmed", "a;b; 2,5 \n", [values](ConversionSettings& s) {
         // With trimming the value is written as "2,5" without its blanks, and the warning still
         // counts 1.
         values(s);
         s.TrimCells = true;
       }, {comma_warning("1 of them, the first in row number 1: 2,5")}, {"a", "b"},
       {{1, 2, " 2,5"}}},
      {"commas that make no number", "a;b;1,000.5\nc;d;x,y\ne;f;,\ng;h;1,2,3\n", values, {},
       {"a", "b", "c", "d", "e", "f", "g", "h"},
       {{1, 2, " 1,000.5"}, {3, 4, " x,y"}, {5, 6, " ,"}, {7, 8, " 1,2,3"}}},
      {"a comma in a cell that is no value", "a,1;b;2\n", values, {}, {"a,1", "b"},
       {{1, 2, " 2"}}},
      {"no value column", "a;b;2,5\n", [](ConversionSettings&) {}, {}, {"a", "b"}, {{1, 2, ""}}},
      {"the CSV reading writes a point", "a;b;2,5\n", [values](ConversionSettings& s) {
         // The CSV reading writes "2,5" as "2.5" and gives no warning.
         values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
       }, {}, {"a", "b"}, {{1, 2, " 2.5"}}},
      {"the CSV reading reads UTF-16", std::string("\xff\xfe" "a\0;\0b\0\n\0", 10),
       [](ConversionSettings& s) { s.InputReading = InputReading::SpreadsheetCsv; }, {},
       {"a", "b"}, {{1, 2, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs with one and two threads, batch and interactive; all four runs must write the
    // same network.
    for (Threading threading : {Threading::OneThread, Threading::TwoThreads}) {
      SCOPED_TRACE(threading == Threading::OneThread ? "one thread" : "two threads");
      for (bool interactive : {false, true}) {
        SCOPED_TRACE(interactive ? "interactive" : "batch");
        observer_ = RecordingObserver();
        ConversionSettings settings = interactive ? Interactive(c.input) : Settings(c.input);
        settings.Threading = threading;
        c.adjust(settings);
        ASSERT_EQ(Run(settings), RunOutcome::Written);
        // An interactive run shows only its "Finished!" box, so the warnings are expected from
        // batch runs alone.
        Events expected = interactive ? Events{"message: Finished!"} : c.messages;
        EXPECT_EQ(observer_.EventsOf("message: "), expected);
        const Reading<Network> network = ReadNetwork(Output());
        ASSERT_TRUE(network) << network.fault;
        EXPECT_EQ(network->names, c.names);
        EXPECT_EQ(network->Ties(), c.ties);
      }
    }
  }
}

// A batch run checks its cells only when it is asked to; then it stops as
// an interactive run does, with the same message and nothing written.
TEST_F(ConversionRunTest, BatchRunStopsOnEmptyCellsAndLoopsWhenAskedTo) {
  // One row of a batch run: whether it checks cells, whether empty cells and loops are allowed,
  // and the messages expected, none when the network is written.
  struct Case {
    const char* name;
    std::string input;
    bool checks, allow_empty, allow_loops;
    Events messages;  // empty: the network is written
  };
  const Case cases[] = {
      {"not asked: loops and empty cells pass", "a;a\n;b\n", false, false, false, {}},
      {"asked: a loop stops",
       "a;b\nc;c\n",
       true,
       true,
       false,
       {"message: Error: Dataset contains a loop! (row number 2: c c)"}},
      {"asked: an empty cell stops",
       "a;b\n;c\n",
       true,
       false,
       true,
       {"message: Error: Dataset contains an empty cell! (row number 2:  c)"}},
      {"asked, but both allowed", "a;a\n;b\n", true, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_.File("out.net"), "the old network");
    observer_ = RecordingObserver();
    ConversionSettings settings = Settings(c.input);
    // The Allow flags count in a batch run only while BatchChecksCells is set.
    settings.BatchChecksCells = c.checks;
    settings.AllowEmptyCells = c.allow_empty;
    settings.AllowLoops = c.allow_loops;
    EXPECT_EQ(Run(settings), c.messages.empty() ? RunOutcome::Written : RunOutcome::Stopped);
    EXPECT_EQ(observer_.EventsOf("message: "), c.messages);
    // The old network stays exactly when the run stopped.
    EXPECT_EQ(Output() == "the old network", !c.messages.empty());
    ExpectFiles({"input.csv", "out.net"});
  }
}

TEST_F(ConversionRunTest, InteractiveRunReportsButPassesAllowedEmptyCellsAndLoops) {
  ConversionSettings settings = Interactive("ann;ANN\n;b\nc;c\n");
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  // Names that differ only in case are one vertex, but no loop is reported.
  EXPECT_EQ(Output(),
            "*Vertices 4\r\n1 \"ann\"\r\n2 \"***UNKNOWN***\"\r\n3 \"b\"\r\n4 \"c\"\r\n*Edges\r\n"
            "1 1\r\n2 3\r\n4 4\r\n");
  const Events reports = observer_.EventsOf("report: ");
  // Allowed empty cells and loops give Info lines instead of errors, and the summary counts them:
  // one empty name cell written as an unknown name, one loop kept.
  EXPECT_EQ(Events(reports.begin() + 3, reports.end()),
            (Events{"report: Info: Dataset contains an empty cell! (row number 2:  b)",
                    "report: Info: Dataset contains a loop! (row number 3: c c)",
                    "report: 4 vertices created.", "report: Finished.",
                    "report: Lines read: 3 (0 skipped at the top, 0 blank)",
                    "report: Ties written: 3 (0 merged into others)",
                    "report: Empty name cells written as unknown names: 1; loops kept: 1",
                    "report: Vertices: 4"}));
}

TEST_F(ConversionRunTest, FirstPassProgressCountsSkippedAndBlankLines) {
  // 4 lines in all, 1 skipped: rows 1 to 3 give 12.5, 25 and 37.5 percent of
  // the half, so the first pass ends below 50.
  ConversionSettings settings = Interactive("h\na;b\n\nb;c\n");
  settings.SkipLines = 1;
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  const Events progress = observer_.EventsOf("progress: ");
  EXPECT_EQ(Events(progress.begin(), progress.begin() + 3),
            (Events{"progress: 12", "progress: 25", "progress: 38"}));
  // The last two events are the end of the second pass and the reset to 0.
  EXPECT_EQ(Events(progress.end() - 2, progress.end()), (Events{"progress: 100", "progress: 0"}));
}

TEST_F(ConversionRunTest, ProgressMovesOnlyWhenItsPositionChanges) {
  // 3000 lines with 3000 ties to 2 vertices: each pass goes through every
  // position once, 0 to 50 and 51 to 100, then back to 0.
  std::string input;
  for (int n = 0; n < 3000; ++n) input += "a;b\n";
  ASSERT_EQ(Run(Interactive(input)), RunOutcome::Written);
  Events expected;
  // Each position from 0 to 100 exactly once, although 3000 lines go through each pass, then the
  // final reset to 0.
  for (int position = 0; position <= 100; ++position) {
    expected.push_back("progress: " + std::to_string(position));
  }
  expected.push_back("progress: 0");
  EXPECT_EQ(observer_.EventsOf("progress: "), expected);
}

TEST_F(ConversionRunTest, LineCountFollowsTheLineRules) {
  // CR LF, a lone CR inside a line, and Ctrl-Z ending the text: 2 lines.
  ASSERT_EQ(Run(Interactive("a;b\r\nc;d\rx\n\x1a"
                            "e;f\ng;h\n")),
            RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("report: ")[2], "report: 2 lines in the text file");
  // The lone CR is dropped from inside the cell, so "d" and "x" join, and nothing behind Ctrl-Z is
  // read.
  EXPECT_EQ(Output(),
            "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"dx\"\r\n*Edges\r\n1 2\r\n3 4\r\n");
}

TEST_F(ConversionRunTest, TwoEmptyCellsOfA2ModeLineAreNoLoop) {
  ConversionSettings settings = Interactive(";\n");
  settings.TwoMode = true;
  settings.AllowLoops = false;
  // The 2-mode placeholders differ, ***UNKNOWN1*** against ***UNKNOWN2***, so the tie is no loop
  // and the run writes even with loops forbidden.
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(Output(),
            "*Vertices 2 1\r\n1 \"***UNKNOWN1***\"\r\n2 \"***UNKNOWN2***\"\r\n*Edges\r\n1 2\r\n");
}

TEST_F(ConversionRunTest, InteractiveRunOfAnEmptyFile) {
  ASSERT_EQ(Run(Interactive("")), RunOutcome::Written);
  EXPECT_EQ(Output(), "*Vertices 0\r\n*Edges\r\n");
  // With no lines, neither pass reports progress before the final 100, and a 1-mode vertex report
  // gives no mode counts.
  EXPECT_EQ(observer_.Events(),
            (Events{"report:  ", "status: Analyse file ...", "report: Creating 1-mode network...",
                    "report: 0 lines in the text file", "status: Create network ...",
                    "status: Save file ...", "report: 0 vertices created.", "status: Ready",
                    "progress: 100", "report: Finished.",
                    "report: Lines read: 0 (0 skipped at the top, 0 blank)",
                    "report: Ties written: 0 (0 merged into others)",
                    "report: Empty name cells written as unknown names: 0; loops kept: 0",
                    "report: Vertices: 0", "message: Finished!", "progress: 0"}));
}

// One refusal: whether the run is interactive, a change that makes the settings unusable, and the
// message expected.
struct RefusalCase {
  std::string name;
  bool interactive;
  std::function<void(ConversionSettings&)> adjust;
  std::string message;
};

TEST_F(ConversionRunTest, RefusesBeforeTouchingAnyFile) {
  const RefusalCase cases[] = {
      {"missing input", false, [](ConversionSettings& s) { s.InputPath += ".missing"; },
       "Error: Input file does not exist!"},
      {"missing input", true, [](ConversionSettings& s) { s.InputPath += ".missing"; },
       "Error: Input file does not exist!"},
      {"input is a folder", false, [this](ConversionSettings& s) { s.InputPath = dir_.File(""); },
       "Error: Input file does not exist!"},
      {"blank output path", false, [](ConversionSettings& s) { s.OutputPath = " \t "; },
       "Error: No output file selected!"},
      {"blank output path", true, [](ConversionSettings& s) { s.OutputPath = ""; },
       "Error: No output file selected!"},
      {"empty separator", true, [](ConversionSettings& s) { s.Separator = ""; },
       "Error: No seperator selected!"},
      {"output is the input", false, [](ConversionSettings& s) { s.OutputPath = s.InputPath; },
       "Error: The output file is the input file!"},
      {"output is the input", true,
       [](ConversionSettings& s) {
         // "./input.csv" is another spelling of the same file, so the check compares the files and
         // not the path texts.
         s.OutputPath = "./" + std::filesystem::path(s.InputPath).filename().string();
       },
       "Error: The output file is the input file!"},
#ifndef _WIN32
      {"output links to the input", false,
       [this](ConversionSettings& s) {
         // An output that links to the input is refused as the input itself, so the check follows
         // links.
         std::filesystem::create_symlink(s.InputPath, dir_.File("out.net.link"));
         s.OutputPath = dir_.File("out.net.link");
       },
       "Error: The output file is the input file!"},
#endif
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name + (c.interactive ? ", interactive" : ", batch"));
    WriteBytes(dir_.File("out.net"), "the old network");
    observer_ = RecordingObserver();
    ConversionSettings settings = Settings("a;b\n");
    settings.Interactive = c.interactive;
    c.adjust(settings);
    EXPECT_EQ(Run(settings), RunOutcome::Refused);
    if (c.interactive) {
      // An interactive refusal reports the message, shows it and goes to Ready, with no line count
      // and no progress; a batch refusal shows the box and pauses.
      EXPECT_EQ(
          observer_.Events(),
          (Events{"report:  ", "status: Analyse file ...", "report: Creating 1-mode network...",
                  "report: " + c.message, "message: " + c.message, "status: Ready"}));
    } else {
      EXPECT_EQ(observer_.Events(), (Events{"message: " + c.message, "pause: 1000"}));
    }
    EXPECT_EQ(Output(), "the old network");
    // A refused run must leave the input exactly as it was.
    EXPECT_EQ(ReadBytes(dir_.File("input.csv")), "a;b\n");
    // Removes the link of the link case, so ExpectFiles sees only the two files; nothing happens
    // when no link was made.
    std::filesystem::remove(dir_.File("out.net.link"));
    ExpectFiles({"input.csv", "out.net"});
  }
}

TEST_F(ConversionRunTest, TrimsThePaths) {
  ConversionSettings settings = Settings("a;b\n");
  // Blanks, tabs and a CR around either path are trimmed before the paths are used.
  settings.InputPath = "  " + settings.InputPath + "\t";
  settings.OutputPath = " out.net \r";  // relative to the current directory
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(Output(), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n");
}

// The output path is a function so that a case can prepare the folder first; the message is
// compared with the EInOutError text as it stands, "%s" included.
struct ErrorCase {
  std::string name;
  std::function<std::string()> output_path;
  std::string message;
};

TEST_F(ConversionRunTest, FileErrorsLeaveNoWorkFilesAndNoHalfWrittenOutput) {
  const ErrorCase cases[] = {
  // Windows tells a missing folder from a missing file; POSIX does not.
#ifdef _WIN32
      {"output folder missing", [this] { return dir_.File("missing/out.net"); },
       "Invalid file name - %s"},
#else
      {"output folder missing", [this] { return dir_.File("missing/out.net"); },
       "The specified file was not found"},
#endif
      {"a file where a folder should be", [this] { return dir_.File("input.csv/out.net"); },
       "Invalid file name - %s"},
      {"output path names a folder",
       [this] {
         std::filesystem::create_directory(dir_.File("folder"));
         return dir_.File("folder");
       },
       "File access denied"},
  };
  for (const ErrorCase& c : cases) {
    for (bool two_mode : {false, true}) {
      SCOPED_TRACE(c.name + (two_mode ? ", 2-mode" : ", 1-mode"));
      ConversionSettings settings = Settings("a;b\n");
      settings.OutputPath = c.output_path();
      settings.TwoMode = two_mode;
      // The folder's file list must be the same after the failed run, in 1-mode and in 2-mode: no
      // work file and no partial output.
      Names before = FileNames(dir_.Path());
      try {
        Run(settings);
        ADD_FAILURE() << "no error";
      } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
      EXPECT_EQ(FileNames(dir_.Path()), before);
      // The folder named as output must also stay empty.
      if (std::filesystem::is_directory(dir_.File("folder"))) {
        EXPECT_TRUE(std::filesystem::is_empty(dir_.File("folder")));
      }
    }
  }
}

#ifndef _WIN32
// Links, pipes and permission bits as POSIX has them; the Windows build has
// tests of its own for its file system's rules.

TEST_F(ConversionRunTest, WritingThroughALinkReplacesTheLinkedFile) {
  std::filesystem::create_directory(dir_.File("real"));
  WriteBytes(dir_.File("real/target.net"), "old");
  // out.net becomes a link to an existing file, and dangling.net a relative link to a file that is
  // not there yet.
  std::filesystem::create_symlink(dir_.File("real/target.net"), dir_.File("out.net"));
  std::filesystem::create_symlink("real/new.net", dir_.File("dangling.net"));
  const std::string network = "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n";

  ASSERT_EQ(Run(Settings("a;b\n")), RunOutcome::Written);
  ConversionSettings through_dangling_link = Settings("a;b\n");
  through_dangling_link.OutputPath = dir_.File("dangling.net");
  ASSERT_EQ(Run(through_dangling_link), RunOutcome::Written);

  // Both links stay links: the writes went to their targets, the missing one was created, and no
  // other file appears in the target folder.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("out.net")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("dangling.net")));
  EXPECT_EQ(ReadBytes(dir_.File("real/target.net")), network);
  EXPECT_EQ(ReadBytes(dir_.File("real/new.net")), network);
  EXPECT_EQ(FileNames(dir_.File("real")), (Names{"new.net", "target.net"}));
}

TEST_F(ConversionRunTest, APipeAsOutputReceivesTheNetwork) {
  ASSERT_EQ(::mkfifo(dir_.File("pipe").c_str(), 0600), 0);
  // The reader opens the pipe on a thread of its own, because opening a FIFO waits for its other
  // end; the run then writes into it.
  auto reader = std::async(std::launch::async, [this] { return ReadBytes(dir_.File("pipe")); });
  ConversionSettings settings = Settings("a;b\nb;c\n");
  settings.OutputPath = dir_.File("pipe");
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  // Waits at most 10 seconds for the reader to get the whole network.
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(),
            "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n2 3\r\n");
  ExpectFiles({"input.csv", "pipe"});
}

TEST_F(ConversionRunTest, UnwritableFoldersAndUnreadableInputsAreFileErrors) {
  // Run as a user without root's rights, so that the modes really apply.
  std::filesystem::create_directory(dir_.File("locked"));
  ::chmod(dir_.File("locked").c_str(), 0755);
  ::chown(dir_.File("locked").c_str(), 0, 0);
  // The settings are made first, while the input file is set up as the fixture wants it.
  ConversionSettings settings = Settings("a;b\n");
  ::chmod(dir_.File("input.csv").c_str(), 0644);
  WriteBytes(dir_.File("secret.csv"), "a;b\n");
  ::chmod(dir_.File("secret.csv").c_str(), 0600);
  ::chown(dir_.File("secret.csv").c_str(), 0, 0);
  // The lambda counts its own failures and returns the count, and the test expects 0.
  const int result = RunUnprivileged(dir_.Path(), [&] {
    int failures = 0;
    for (bool interactive : {false, true}) {
      ConversionSettings into_locked = settings;
      into_locked.Interactive = interactive;
      into_locked.OutputPath = dir_.File("locked/out.net");
      ConversionSettings from_secret = settings;
      from_secret.Interactive = interactive;
      from_secret.InputPath = dir_.File("secret.csv");
      // Batch and interactive, writing into the locked folder and reading the secret file must
      // each throw EInOutError "File access denied"; a run that returns, or a different message,
      // counts as a failure.
      for (const ConversionSettings& s : {into_locked, from_secret}) {
        try {
          RecordingObserver quiet;
          RunConversion(s, quiet);
          ++failures;
        } catch (const EInOutError& error) {
          if (std::string(error.what()) != "File access denied") ++failures;
        }
      }
    }
    return failures;
  });
  EXPECT_EQ(result, 0);
  // The refused write must leave nothing in the locked folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("locked")));
  ExpectFiles({"input.csv", "locked", "secret.csv"});
}

TEST_F(ConversionRunTest, APipeAsInputStreamsInBatchRunsOnly) {
  ASSERT_EQ(::mkfifo(dir_.File("in.pipe").c_str(), 0600), 0);
  // The writer fills the pipe on its own thread, since opening a FIFO waits until the reading side
  // opens it.
  auto writer =
      std::async(std::launch::async, [this] { WriteBytes(dir_.File("in.pipe"), "a;b\nb;c\n"); });
  ConversionSettings settings = Settings("");
  settings.InputPath = dir_.File("in.pipe");
  ASSERT_EQ(Run(settings), RunOutcome::Written);
  ASSERT_EQ(writer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(Output(), "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n2 3\r\n");

  // An interactive run reads its input twice, so it refuses a pipe at once,
  // without waiting for anyone to write into it.
  settings.Interactive = true;
  observer_ = RecordingObserver();
  EXPECT_EQ(Run(settings), RunOutcome::Refused);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: The input file is not an ordinary file!"});
}

TEST_F(ConversionRunTest, AWriteProtectedOutputIsRefusedAndKept) {
  ConversionSettings settings = Settings("a;b\n");
  WriteBytes(dir_.File("out.net"), "the old network");
  ::chmod(dir_.File("out.net").c_str(), 0444);
  ::chmod(dir_.File("input.csv").c_str(), 0644);
  // Returns 0 for the expected access error, 1 for any other message, and 2 when the run throws
  // nothing.
  const int result = RunUnprivileged(dir_.Path(), [&] {
    try {
      RunConversion(settings, observer_);
    } catch (const EInOutError& error) {
      return std::string(error.what()) == "File access denied" ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(result, 0);
  // The write-protected network keeps its old text.
  EXPECT_EQ(Output(), "the old network");
  ExpectFiles({"input.csv", "out.net"});
}

#endif

}  // namespace
}  // namespace rowlink::test
