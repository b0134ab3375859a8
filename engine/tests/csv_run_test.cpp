// Whole runs that read their input as spreadsheets write CSV, and the trim
// option of both readings: the network written, the messages and report
// lines, and what is left after a stop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/reading/first_line.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Events = std::vector<std::string>;
using Cells = std::vector<std::string>;
using namespace std::string_literals;

struct OutputCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  std::string network;
};

// Batch settings read the CSV way, separator ",", columns 1 and 2, no
// value, 1-mode, undirected.
class CsvRunTest : public RunFolderTest {
 protected:
  ConversionSettings Settings(std::string_view input) {
    ConversionSettings s = RunFolderTest::Settings(input);
    s.Separator = ",";
    s.InputReading = InputReading::SpreadsheetCsv;
    return s;
  }
  // Runs `c` and expects its network.
  void ExpectWritten(const OutputCase& c) {
    ConversionSettings settings = Settings(c.input);
    c.adjust(settings);
    EXPECT_EQ(Run(settings), RunOutcome::Written);
    EXPECT_EQ(Output(), c.network);
  }
};

void WithValue(ConversionSettings& s) {
  s.ValueKind = ValueKind::FromColumn;
  s.ValueColumn = 3;
}

// The network of ties between names 1-2, 3-4, ... in this order, each name
// new, with the values given ("" for none).
std::string Network(const std::vector<std::string>& names, const std::vector<std::string>& values,
                    const char* section = "*Edges") {
  std::string text = "*Vertices " + std::to_string(names.size()) + "\r\n";
  for (size_t n = 0; n < names.size(); ++n) {
    text += std::to_string(n + 1) + " \"" + names[n] + "\"\r\n";
  }
  text += section + "\r\n"s;
  for (size_t t = 0; t < values.size(); ++t) {
    text += std::to_string(2 * t + 1) + " " + std::to_string(2 * t + 2);
    if (!values[t].empty()) text += " " + values[t];
    text += "\r\n";
  }
  return text;
}

std::string Utf16(std::string_view text, bool low_first) {
  std::string bytes = low_first ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    bytes += low_first ? c : '\0';
    bytes += low_first ? '\0' : c;
  }
  return bytes;
}



TEST_F(CsvRunTest, WritesTheCellsAsSpreadsheetsMeanThem) {
  auto none = [](ConversionSettings&) {};
  const OutputCase cases[] = {
      {"a quoted separator stays in the name", "\"Smith, John\",Ann\n", none,
       Network({"Smith, John", "Ann"}, {""})},
      {"apostrophes are letters, a doubled quote becomes an apostrophe",
       "O'Brien,\"say \"\"hi\"\"\"\n", none, Network({"O'Brien", "say 'hi'"}, {""})},
      {"a quoted line break, in each line end style, is a blank",
       "\"a\nb\",c\r\n\"d\r\ne\",f\r\"g\rh\",i\n", none,
       Network({"a b", "c", "d e", "f", "g h", "i"}, {"", "", ""})},
      {"lone CRs end records", "a,b\rc,d\re,f", none,
       Network({"a", "b", "c", "d", "e", "f"}, {"", "", ""})},
      {"a tab inside a quoted name is a blank", "\"a\tb\",c\n", none, Network({"a b", "c"}, {""})},
      {"a UTF-8 byte-order mark is dropped", "\xEF\xBB\xBF" "a,b\n", none,
       Network({"a", "b"}, {""})},
      {"UTF-16 LE is written in UTF-8", Utf16("a,\xE9\r\n", true), none,
       Network({"a", "\xC3\xA9"}, {""})},
      {"UTF-16 BE is written in UTF-8", Utf16("a,b\n", false), none, Network({"a", "b"}, {""})},
      {"sep= sets the separator and is no skipped line", "sep=;\r\nh1;h2\r\na;b,c\r\n",
       [](ConversionSettings& s) { s.SkipLines = 1; }, Network({"a", "b,c"}, {""})},
      {"decimal commas become points", "a,b,\"2,5\"\nc,d,-0.75\ne,f,\"-0,75\"\n", WithValue,
       Network({"a", "b", "c", "d", "e", "f"}, {"2.5", "-0.75", "-0.75"})},
      {"blanks around a value are no part of it", "a,b, 5 \nc,d,\"\t-2,5 \"\ne,f,1e3\t\n",
       WithValue, Network({"a", "b", "c", "d", "e", "f"}, {"5", "-2.5", "1e3"})},
      {"trim: blanks around cells, not inside quotes", "  a , \" b \" ,  3 \n",
       [](ConversionSettings& s) {
         s.TrimCells = true;
         WithValue(s);
       },
       Network({"a", " b "}, {"3"})},
      {"without trim, blanks stay", " a,b \n", none, Network({" a", "b "}, {""})},
      {"info cells lose their line breaks", "a,b,\"x\ny\"\n",
       [](ConversionSettings& s) { s.Info1Column = 3; }, Network({"a", "b"}, {"x y"})},
      {"a record of blanks is blank, one with a cell is not", "a,b\n   \n\"\",c\n", none,
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"***UNKNOWN***\"\r\n4 \"c\"\r\n*Edges\r\n"
       "1 2\r\n3 4\r\n"},
      {"a Ctrl-Z is a byte of its name, in quotes too; a last one is dropped",
       "a\x1a" "b,c\n\"d\x1a\",e\x1a", none, Network({"a\x1a" "b", "c", "d\x1a", "e"}, {"", ""})},
      {"broken UTF-16 is written as U+FFFD: a lone surrogate, an odd last byte",
       Utf16("a,b", true).insert(4, "\x3D\xD8") + "c", none,
       Network({"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}, {""})},
      {"2-mode", "p,\"club, chess\"\nq,\"club, chess\"\n",
       [](ConversionSettings& s) { s.TwoMode = true; },
       "*Vertices 3 2\r\n1 \"p\"\r\n2 \"q\"\r\n3 \"club, chess\"\r\n*Edges\r\n1 3\r\n2 3\r\n"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten(c);
    EXPECT_EQ(observer_.EventsOf("message: "), Events{});
  }
}

// One column in two roles: each role gets the cell made what that role
// makes of it. A name is no value, so its decimal comma stays, and so does
// an info copy's; a quoted line break is one blank in every role.
TEST_F(CsvRunTest, OneColumnInTwoRoles) {
  const OutputCase cases[] = {
      {"a name's shortened line break, copied as info", "\"a\r\nb\",c\r\n",
       [](ConversionSettings& s) { s.Info1Column = 1; }, Network({"a b", "c"}, {"a b"})},
      {"both ends one column: one vertex, a loop", "\"a\r\nb\",c\r\n",
       [](ConversionSettings& s) { s.SecondColumn = 1; },
       "*Vertices 1\r\n1 \"a b\"\r\n*Edges\r\n1 1\r\n"},
      {"both info columns", "\"a\r\nb\",c\r\n",
       [](ConversionSettings& s) {
         s.Info1Column = 1;
         s.Info2Column = 1;
       },
       Network({"a b", "c"}, {"a b a b"})},
      {"a name that is the value keeps its comma", "x,\"3,5\"\r\n",
       [](ConversionSettings& s) {
         s.ValueKind = ValueKind::FromColumn;
         s.ValueColumn = 2;
       },
       Network({"x", "3,5"}, {"3.5"})},
      {"an info copy of the value keeps its comma", "x,y,\"2,5\"\r\n",
       [](ConversionSettings& s) {
         WithValue(s);
         s.Info1Column = 3;
       },
       Network({"x", "y"}, {"2.5 2,5"})},
      {"an info copy of the value keeps its blanks", "x,y,\" 2,5 \"\r\n",
       [](ConversionSettings& s) {
         WithValue(s);
         s.Info1Column = 3;
       },
       Network({"x", "y"}, {"2.5  2,5 "})},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWritten(c);
  }
}

TEST_F(CsvRunTest, TrimWorksInTheTextReadingToo) {
  ConversionSettings settings = Settings("a ; b\t;  7 \n\"c\"; \n");
  settings.InputReading = InputReading::Text;
  settings.Separator = ";";
  settings.TrimCells = true;
  WithValue(settings);
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(Output(),
            "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n4 \"***UNKNOWN***\"\r\n*Edges\r\n"
            "1 2 7\r\n3 4 0\r\n");
}

// A row of empty cells, as spreadsheets write an empty row, is a blank
// line of the CSV reading: it writes nothing and counts as one, as a row
// too. The text reading keeps its cells.
TEST_F(CsvRunTest, ARowOfEmptyCellsIsABlankLine) {
  struct Case {
    std::string name, input;
    bool trim;
    std::string network;
    std::string account_lines;  // the account's first line
  };
  const Case cases[] = {
      {"separators and quoted empty cells", "a,b\n,,\n\"\",\"\"\n,\nc,d\n\"\"\n", false,
       Network({"a", "b", "c", "d"}, {"", ""}), "Lines read: 6 (0 skipped at the top, 4 blank)"},
      {"blanks in cells are cells, unless trimmed", "a,b\n , \n", false,
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \" \"\r\n*Edges\r\n1 2\r\n3 3\r\n",
       "Lines read: 2 (0 skipped at the top, 0 blank)"},
      {"blanks and tabs around empty cells, trimmed", "a,b\n , \t\"\" ,\t\n", true,
       Network({"a", "b"}, {""}), "Lines read: 2 (0 skipped at the top, 1 blank)"},
      {"a cell beyond the columns is a cell", "a,b\n,,x\n", false,
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"***UNKNOWN***\"\r\n*Edges\r\n1 2\r\n3 3\r\n",
       "Lines read: 2 (0 skipped at the top, 0 blank)"},
      {"a quoted quote is no empty cell", "a,b\n\"\"\"\"\n", false,
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"'\"\r\n4 \"***UNKNOWN***\"\r\n*Edges\r\n"
       "1 2\r\n3 4\r\n",
       "Lines read: 2 (0 skipped at the top, 0 blank)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionSettings settings = Settings(c.input);
    settings.TrimCells = c.trim;
    settings.ReportAccount = true;
    EXPECT_EQ(Run(settings), RunOutcome::Written);
    EXPECT_EQ(Output(), c.network);
    const Events messages = observer_.EventsOf("message: ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("message: " + c.account_lines + "\n")) << messages[0];
  }
  // The blank row counts as a row of the messages.
  ConversionSettings interactive = Settings("a,b\n,,\n,c\n");
  interactive.Interactive = true;
  interactive.AllowEmptyCells = false;
  EXPECT_EQ(Run(interactive), RunOutcome::Stopped);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: Dataset contains an empty cell! (row number 3: (empty) c)"});
  // The text reading, with the same bytes, keeps the row's empty cells.
  ConversionSettings text = Settings("a,b\n,,\n");
  text.InputReading = InputReading::Text;
  EXPECT_EQ(Run(text), RunOutcome::Written);
  EXPECT_EQ(Output(),
            "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"***UNKNOWN***\"\r\n*Edges\r\n1 2\r\n3 3\r\n");
}

// A value cell that is no number is written as 1 by a batch run, which warns
// once, naming the first; an interactive run stops at it. An empty cell, or
// one of blanks, is no such cell: it is 0.
TEST_F(CsvRunTest, ValuesThatAreNoNumbers) {
  const std::string input = "h1,h2,h3\na,b,1\nc,d,N/A\ne,f,\ng,h,\"1,000.5\"\ni,j, \t \n";
  ConversionSettings batch = Settings(input);
  batch.SkipLines = 1;
  WithValue(batch);
  EXPECT_EQ(Run(batch), RunOutcome::Written);
  EXPECT_EQ(Output(), Network({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
                              {"1", "1", "0", "1", "0"}));
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Warning: Values that are no numbers were written as 1! (2 of them, "
                   "the first in row number 2: N/A)"});

  WriteBytes(dir_.File("out.net"), "the old network");
  ConversionSettings interactive = batch;
  interactive.Interactive = true;
  EXPECT_EQ(Run(interactive), RunOutcome::Stopped);
  const std::string error = "Error: Dataset contains a value that is no number! (row number 2: N/A)";
  EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + error});
  const Events reports = observer_.EventsOf("report: ");
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(Events(reports.end() - 2, reports.end()),
            (Events{"report: " + error, "report: -> No .net file created!"}));
  EXPECT_EQ(Output(), "the old network");
  EXPECT_EQ(FileNames(dir_.Path()), (std::vector<std::string>{"input.csv", "out.net"}));
}

// An empty value cell is 0 in both readings, in the window and on the
// command line alike: written as 0, with no message. A cell of blanks and
// tabs is an empty one, quoted or not, also when it is an info cell too.
TEST_F(CsvRunTest, AnEmptyValueCellIsZeroInBothReadings) {
  const std::string input = "a,b,\nc,d,\"\"\ne,f,\" \t\"\ng,h, \n";
  for (const InputReading reading : {InputReading::Text, InputReading::SpreadsheetCsv}) {
    for (const bool interactive : {false, true}) {
      for (const bool shared : {false, true}) {
        SCOPED_TRACE(std::string(reading == InputReading::Text ? "text" : "CSV") +
                     (interactive ? ", window" : ", batch") +
                     (shared ? ", the value cell an info cell too" : ""));
        ConversionSettings settings = Settings(input);
        settings.InputReading = reading;
        settings.Interactive = interactive;
        WithValue(settings);
        if (shared) settings.Info1Column = 3;
        EXPECT_EQ(Run(settings), RunOutcome::Written);
        const std::string network = Network({"a", "b", "c", "d", "e", "f", "g", "h"},
                                            {"0", "0", "0", "0"});
        if (!shared) {
          EXPECT_EQ(Output(), network);
        } else {
          // The info cell shows the cell as the reading gives it.
          const std::string cells = reading == InputReading::Text
                                        ? "*Edges\r\n1 2 0 \r\n3 4 0 \r\n5 6 0  \t\r\n7 8 0  \r\n"
                                        : "*Edges\r\n1 2 0 \r\n3 4 0 \r\n5 6 0   \r\n7 8 0  \r\n";
          EXPECT_EQ(Output(), network.substr(0, network.find("*Edges")) + cells);
        }
        EXPECT_EQ(observer_.EventsOf("message: "),
                  interactive ? Events{"message: Finished!"} : Events{});
      }
    }
  }
}

// A value column that is also a name or info column: the name rules change
// the cell for that role, but a message about the value shows the cell as
// it stands in the file, as for a value column of its own.
TEST_F(CsvRunTest, AValueCellOfAnotherRoleIsShownAsItStands) {
  struct Case {
    std::string name, input;
    std::function<void(ConversionSettings&)> adjust;
    RunOutcome outcome;
    std::string message;
    std::string network = "";  // when written
  };
  const auto value_of = [](int32_t column) {
    return [column](ConversionSettings& s) {
      s.ValueKind = ValueKind::FromColumn;
      s.ValueColumn = column;
    };
  };
  const Case cases[] = {
      {"a name's doubled quote, batch", "\"a\"\"b\",x\n", value_of(1), RunOutcome::Written,
       "Warning: Values that are no numbers were written as 1! (1 of them, the first in row "
       "number 1: a\"b)",
       Network({"a'b", "x"}, {"1"})},
      {"a name's tab, interactive", "x,\"a\tb\"\n",
       [&](ConversionSettings& s) {
         value_of(2)(s);
         s.Interactive = true;
       },
       RunOutcome::Stopped, "Error: Dataset contains a value that is no number! (row number 1: a\tb)"},
      {"an info cell's line break, merged", "x,y,\"1\r\n2\"\n",
       [&](ConversionSettings& s) {
         value_of(3)(s);
         s.Info1Column = 3;
         s.DuplicateTies = DuplicateTies::Sum;
       },
       RunOutcome::Stopped,
       "Error: Duplicate ties cannot be merged: a value is no number! (row number 1: 1\r\n2)"},
      {"a number in a changed name is still the number", "\"5\"\"\",\"3,5\"\n",
       [&](ConversionSettings& s) {
         value_of(2)(s);
         s.Info1Column = 1;
       },
       RunOutcome::Written, "", Network({"5'", "3,5"}, {"3.5 5'"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_.File("out.net"), "the old network");
    ConversionSettings settings = Settings(c.input);
    c.adjust(settings);
    EXPECT_EQ(Run(settings), c.outcome);
    EXPECT_EQ(observer_.EventsOf("message: "),
              c.message.empty() ? Events{} : Events{"message: " + c.message});
    EXPECT_EQ(Output(), c.outcome == RunOutcome::Written ? c.network : "the old network");
  }
}

// A record that breaks the quoting rule stops every run, with the line on
// which its cell began, and leaves the old network and nothing else.
TEST_F(CsvRunTest, BrokenQuotingStopsTheRun) {
  struct Case {
    std::string name, input;
    bool interactive;
    std::string message;
  };
  const Case cases[] = {
      {"a quote left open, behind a quoted line break", "a,b\n\"c\nd\",e\nf,\"g\nh,i\n", false,
       "Error: A quoted cell is not closed! (it begins on line 4)"},
      {"text behind a closing quote, interactive", "sep=,\na,b\r\nc,\"d\"x\n", true,
       "Error: A quoted cell is followed by other text! (it begins on line 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_.File("out.net"), "the old network");
    ConversionSettings settings = Settings(c.input);
    settings.Interactive = c.interactive;
    EXPECT_EQ(Run(settings), RunOutcome::Stopped);
    EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.message});
    EXPECT_EQ(Output(), "the old network");
    EXPECT_EQ(FileNames(dir_.Path()), (std::vector<std::string>{"input.csv", "out.net"}));
  }
}

TEST_F(CsvRunTest, TheReportTellsWhatTheReadingFound) {
  struct Case {
    std::string name, input;
    Events reports;  // behind "Creating 1-mode network..."
  };
  const Case cases[] = {
      {"a sep= line and a quoted line break: lines as an editor counts them",
       "sep=;\na;\"b\nc\"\n", {"report: 3 lines in the text file",
                               "report: Info: The first line of the input file sets the "
                               "separator: ;"}},
      {"UTF-16", Utf16("a,b\n", true), {"report: 1 lines in the text file",
                                        "report: Info: The input file is UTF-16 text; its names "
                                        "are written in UTF-8."}},
      {"names changed, each counted once", "\"a\"\"1\",\"b\tc\"\n\"a\"\"1\",d\n",
       {"report: 2 lines in the text file",
        "report: Info: 2 names were changed so that the network file can hold them (a double "
        "quote became an apostrophe, a tab or line break a blank)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionSettings settings = Settings(c.input);
    settings.Interactive = true;
    EXPECT_EQ(Run(settings), RunOutcome::Written);
    Events reports = observer_.EventsOf("report: ");
    // " ", "Creating ...", then the reading's lines, up to the vertex count.
    ASSERT_GE(reports.size(), 2 + c.reports.size());
    Events found(reports.begin() + 2, reports.begin() + 2 + static_cast<long>(c.reports.size()));
    if (c.name.starts_with("names")) {
      // The count of changed names comes after the first pass.
      found = {reports[2], reports[3]};
    }
    EXPECT_EQ(found, c.reports);
  }
}

TEST_F(CsvRunTest, ASeparatorThatTheReadingCannotUseIsRefused) {
  for (const char* separator : {"\"", "a\nb", "\r"}) {
    ConversionSettings settings = Settings("a,b\n");
    settings.Separator = separator;
    EXPECT_EQ(Run(settings), RunOutcome::Refused);
    EXPECT_EQ(observer_.EventsOf("message: "),
              Events{"message: Error: The spreadsheet CSV reading cannot use a separator that "
                     "holds a double quote or a line break!"});
  }
}

// The window's preview and column lists get the cells a run would see.
TEST_F(CsvRunTest, TheFirstRecordAsEachReadingSeesIt) {
  struct Case {
    std::string name, input;
    std::function<void(ConversionSettings&)> adjust;
    Cells cells;
  };
  auto text = [](ConversionSettings& s) { s.InputReading = InputReading::Text; };
  const Case cases[] = {
      {"CSV: a quoted separator", "\"Smith, John\",Ann\nx,y\n", [](ConversionSettings&) {},
       {"Smith, John", "Ann"}},
      {"text: the quotes go first", "\"Smith, John\",Ann\n", text, {"Smith", " John", "Ann"}},
      {"CSV: a record over two lines, behind a sep= line", "sep=;\n\"a\nb\";c\n",
       [](ConversionSettings&) {}, {"a b", "c"}},
      {"text, trimmed", " a , b \n",
       [&](ConversionSettings& s) {
         text(s);
         s.TrimCells = true;
       },
       {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionSettings settings = Settings(c.input);
    c.adjust(settings);
    const FirstRecord first = ReadFirstRecord(settings.InputPath, settings);
    EXPECT_EQ(first.Status, FirstLine::Read);
    EXPECT_EQ(first.Cells, c.cells);
  }
  ConversionSettings settings = Settings("sep=;\na;b\n");
  EXPECT_EQ(ReadFirstRecord(settings.InputPath, settings).SepLineSeparator, ";");
  settings = Settings("a,\"b\n");
  const FirstRecord broken = ReadFirstRecord(settings.InputPath, settings);
  ASSERT_TRUE(broken.Fault.has_value());
  EXPECT_EQ(broken.Fault->LineNumber, 1);
  EXPECT_EQ(ReadFirstRecord(Settings("").InputPath, Settings("")).Status, FirstLine::Empty);
}

}  // namespace
}  // namespace rowlink::test
