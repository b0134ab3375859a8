// Runs that merge duplicate ties, write a partition file or a plain 2-mode
// header, give their account, or only check.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <filesystem>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "engine/tests/network_file_reader.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Events = std::vector<std::string>;
using Names = std::vector<std::string>;

class MergeRunTest : public RunFolderTest {
 protected:
  // Reads a file of the fixture's folder by name, as bytes.
  std::string File(const char* name) const { return ReadBytes(dir_.File(name)); }
};

void Values(ConversionSettings& s) {
  s.ValueKind = ValueKind::FromColumn;
  s.ValueColumn = 3;
}

// The vertices a, b and c, numbered in the order they first appear.
constexpr std::string_view kHeader1 = "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n";

// One run, with the same parts as in the loop tests: a trace name, the input bytes, a settings
// change and the exact expected network bytes.
struct MergeCase {
  std::string name;
  std::string input;
  std::function<void(ConversionSettings&)> adjust;
  std::string network;
};

TEST_F(MergeRunTest, MergesTiesOfTheSameVerticesIntoTheFirst) {
  // Ties a-b, b-a, a-c, a-b: in an undirected network three of them join a and b.
  const std::string ties = "a;b;2.5\nb;a;1\na;c;-4\na;b;0.50\n";
  // Builds an adjust function that reads values from column 3 and merges by the given way. It is
  // undirected unless directed is set.
  auto way = [](DuplicateTies duplicates, bool directed = false) {
    return [=](ConversionSettings& s) {
      Values(s);
      s.DuplicateTies = duplicates;
      s.Undirected = !directed;
    };
  };
  const std::string edges = std::string(kHeader1) + "*Edges\r\n";
  const std::string arcs = std::string(kHeader1) + "*Arcs\r\n";
  // Worked through on ties, undirected: sum 2.5 + 1 + 0.50 = 4, count 3, largest 2.5, smallest
  // 0.50 written as 0.5, first 2.5. Directed, a-b sums 2.5 + 0.50 = 3, and b-a keeps 1.
  const MergeCase cases[] = {
      {"keep all: every line a tie", ties, way(DuplicateTies::KeepAll),
       edges + "1 2 2.5\r\n2 1 1\r\n1 3 -4\r\n1 2 0.50\r\n"},
      {"sum, either order", ties, way(DuplicateTies::Sum), edges + "1 2 4\r\n1 3 -4\r\n"},
      {"count", ties, way(DuplicateTies::Count), edges + "1 2 3\r\n1 3 1\r\n"},
      {"largest", ties, way(DuplicateTies::Max), edges + "1 2 2.5\r\n1 3 -4\r\n"},
      {"smallest, written without trailing zeros", ties, way(DuplicateTies::Min),
       edges + "1 2 0.5\r\n1 3 -4\r\n"},
      {"first", ties, way(DuplicateTies::First), edges + "1 2 2.5\r\n1 3 -4\r\n"},
      {"directed: b-a is a tie of its own", ties, way(DuplicateTies::Sum, true),
       arcs + "1 2 3\r\n2 1 1\r\n1 3 -4\r\n"},
      {"the constant: sum is the count", ties,
       [](ConversionSettings& s) {
         s.ValueKind = ValueKind::ConstantOne;
         // With the constant value every tie weighs 1, so the sum of the three a-b lines is 3.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       edges + "1 2 3\r\n1 3 1\r\n"},
      {"the constant: the largest is 1", ties,
       [](ConversionSettings& s) {
         s.ValueKind = ValueKind::ConstantOne;
         s.DuplicateTies = DuplicateTies::Max;
       },
       edges + "1 2 1\r\n1 3 1\r\n"},
      {"no value: duplicates go", ties,
       [](ConversionSettings& s) { s.DuplicateTies = DuplicateTies::Count; },
       edges + "1 2\r\n1 3\r\n"},
      {"info cells are the first line's", "a;b;1;x\nb;a;2;y\n",
       [](ConversionSettings& s) {
         Values(s);
         s.DuplicateTies = DuplicateTies::Sum;
         s.Info1Column = 4;
         // The value is the sum 1 + 2 = 3, but the info cell comes from the first line only, so it
         // is x and not y.
         s.Info1Prefix = "w=";
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 3 w=x\r\n"},
      {"an empty value cell of the text reading is 0", "a;b;\na;b;2\n",
       [](ConversionSettings& s) {
         Values(s);
         // The empty cell adds 0, so the sum is 0 + 2 = 2.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 2\r\n"},
      {"CSV: an empty value cell is 0, and so is one of blanks", "a;b;\na;b;2\nb;a; \t \n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         // In the CSV reading, both the empty cell and the cell of a blank and a tab read as 0: 0
         // + 2 + 0 = 2.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 2\r\n"},
      {"CSV, window: the smallest of an empty cell and 2 is 0", "a;b;2\na;b;\n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         s.Interactive = true;
         // The empty cell counts as 0 in the minimum too, so the smallest of 2 and 0 is 0.
         s.DuplicateTies = DuplicateTies::Min;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 0\r\n"},
      {"2-mode: the pair of a first-mode and a second-mode vertex",
       "p;x;1\nq;x;1\np;x;1\nx;p;1\n",
       [](ConversionSettings& s) {
         Values(s);
         s.TwoMode = true;
         // The three lines p;x, q;x and p;x give 1 4 2 (p twice) and 2 4 1. The line x;p joins
         // first-mode x (3) to second-mode p (5), so it merges with nothing.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 5 3\r\n1 \"p\"\r\n2 \"q\"\r\n3 \"x\"\r\n4 \"x\"\r\n5 \"p\"\r\n*Edges\r\n"
       "1 4 2\r\n2 4 1\r\n3 5 1\r\n"},
      {"a count reads no value: cells that are no numbers count", "a;b;x\nb;a;\n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         // Count reads no value, so x and the empty cell count alike and give 2.
         s.DuplicateTies = DuplicateTies::Count;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 2\r\n"},
      {"CSV: decimal commas are read", "a;b;\"2,5\"\nb;a;1,25\n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         // The CSV reading takes decimal commas, quoted or not: 2.5 + 1.25 = 3.75.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 3.75\r\n"},
      // Exactly, at any length.
      {"first: 30 digits stay 30 digits", "a;b;123456789012345678901234567890\nb;a;1\n",
       way(DuplicateTies::First),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 123456789012345678901234567890\r\n"},
      {"sum: 10^27 + 0.5 + 0.5", "a;b;1e27\na;b;0.5\nb;a;0.5\n", way(DuplicateTies::Sum),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1000000000000000000000000001\r\n"},
      {"largest: one of the values", "a;b;123456789012345678901234567890\na;b;123456789012345678901234567891\n",
       way(DuplicateTies::Max),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 123456789012345678901234567891\r\n"},
      {"beyond 10^100 and below 10^-100: numbers", "a;b;1e100\na;b;1e-101\n", way(DuplicateTies::Sum),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1" + std::string(100, '0') + "." +
           std::string(100, '0') + "1\r\n"},
      {"CSV: beyond 10^100 a number", "a;b;\"1,5e200\"\na;b;1\n",
       [](ConversionSettings& s) {
         // Values stay exact at any size. 10^27 + 0.5 + 0.5 is written as 10^27 + 1, a number a
         // double could not hold. 1e100 + 1e-101 is written in full. Here 1,5e200 is written as 15
         // followed by 199 zeros.
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         s.DuplicateTies = DuplicateTies::Max;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 15" + std::string(199, '0') + "\r\n"},
      // Blanks around a number are no part of it, in both readings; a cell
      // of blanks only is an empty one.
      {"text: blanks around numbers", "a;b;5 \na;b;\t2.5\na;b; 1 \n", way(DuplicateTies::Sum),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 8.5\r\n"},
      {"CSV: blanks around numbers", "a;b;5 \na;b;\" 2,5\"\na;b;\t1\n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         // The blanks inside the quotes and the leading tab are no part of the numbers: 5 + 2.5 +
         // 1 = 8.5.
         s.DuplicateTies = DuplicateTies::Sum;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 8.5\r\n"},
      {"text: a cell of blanks is empty, so 0", "a;b;  \na;b;2\na;b;\t\n", way(DuplicateTies::Sum),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 2\r\n"},
      {"text: the smallest of 0 from blanks", "a;b;  \na;b;2\n", way(DuplicateTies::Min),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 0\r\n"},
      // The mean: the exact sum over the count, to 12 places, half to even.
      {"mean of 1, 2 and 2; of -4 alone", "a;b;1\nb;a;2\na;c;-4\na;b;2\n",
       way(DuplicateTies::Mean), edges + "1 2 1.666666666667\r\n1 3 -4\r\n"},
      {"mean of 1 and 2; of -1, -2 and -2", "a;b;1\na;c;-1\nb;a;2\nc;a;-2\na;c;-2\n",
       way(DuplicateTies::Mean), edges + "1 2 1.5\r\n1 3 -1.666666666667\r\n"},
      {"mean, directed: b-a is a tie of its own", ties, way(DuplicateTies::Mean, true),
       arcs + "1 2 1.5\r\n2 1 1\r\n1 3 -4\r\n"},
      {"mean: an exact half at the 13th place goes to even",
       "a;b;0.0000000000005\na;b;0.0000000000005\na;c;0.0000000000015\nc;a;0.0000000000015\n",
       way(DuplicateTies::Mean), edges + "1 2 0\r\n1 3 0.000000000002\r\n"},
      {"mean of the constant is 1", ties,
       [](ConversionSettings& s) {
         s.ValueKind = ValueKind::ConstantOne;
         // Means are rounded to 12 places, half to even. 5/3 gives 1.666666666667. 0.0000000000005
         // rounds down to 0, and 0.0000000000015 rounds up to 0.000000000002. (10^27 + 1) / 3
         // keeps its 27 integer digits. Two 64-bit maxima are summed past 64 bits and return as
         // the same value. The mean of 1e100 and 1e-101 rounds to 5 followed by 99 zeros. With the
         // constant, every mean is 1.
         s.DuplicateTies = DuplicateTies::Mean;
       },
       edges + "1 2 1\r\n1 3 1\r\n"},
      {"mean: an empty value cell of the text reading is 0", "a;b;\na;b;2\n",
       way(DuplicateTies::Mean), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n"},
      {"mean, CSV: decimal commas are read", "a;b;\"2,5\"\nb;a;1,25\n",
       [](ConversionSettings& s) {
         Values(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         // (2.5 + 1.25) / 2 = 1.875.
         s.DuplicateTies = DuplicateTies::Mean;
       },
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1.875\r\n"},
      {"mean, 2-mode, info cells of the first line", "p;x;1;u\nq;x;1;v\np;x;2;w\nx;p;4;z\n",
       [](ConversionSettings& s) {
         Values(s);
         s.TwoMode = true;
         s.DuplicateTies = DuplicateTies::Mean;
         // p-x gives (1 + 2) / 2 = 1.5, with the info cell u from the first p;x line. With no
         // prefix set, the info cell is written bare.
         s.Info1Column = 4;
       },
       "*Vertices 5 3\r\n1 \"p\"\r\n2 \"q\"\r\n3 \"x\"\r\n4 \"x\"\r\n5 \"p\"\r\n*Edges\r\n"
       "1 4 1.5 u\r\n2 4 1 v\r\n3 5 4 z\r\n"},
      {"mean, any length: (10^27 + 0.5 + 0.5) / 3", "a;b;1e27\na;b;0.5\nb;a;0.5\n",
       way(DuplicateTies::Mean),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n"
       "1 2 333333333333333333333333333.666666666667\r\n"},
      {"mean: a sum beyond 64 bits", "a;b;9223372036854775807\na;b;9223372036854775807\n",
       way(DuplicateTies::Mean),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 9223372036854775807\r\n"},
      {"mean: beyond 10^100, and places beyond the 12th rounded off", "a;b;1e100\na;b;1e-101\n",
       way(DuplicateTies::Mean),
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 5" + std::string(99, '0') + "\r\n"},
  };
  // Each case runs with one thread and with two, and must write the same bytes.
  for (const MergeCase& c : cases) {
    for (Threading threading : {Threading::OneThread, Threading::TwoThreads}) {
      SCOPED_TRACE(c.name + (threading == Threading::OneThread ? ", one thread" : ", two"));
      ConversionSettings settings = Settings(c.input);
      c.adjust(settings);
      settings.Threading = threading;
      EXPECT_EQ(Run(settings), RunOutcome::Written);
      EXPECT_EQ(File("out.net"), c.network);
    }
  }
}

// Sums need numbers: a value that is no number stops a merging run, batch
// or interactive, wherever it stands.
TEST_F(MergeRunTest, AValueThatIsNoNumberStopsTheMerge) {
  struct Case {
    std::string input;
    InputReading reading;
    bool interactive;
    std::string message;
  };
  // Only the CSV reading takes 2,5 as a number, so in the text reading it stops the merge. 1e200
  // on row 1 is read as a number, and the x on row 2 stops the run. The cell shown is cut to 40
  // characters, followed by "...": "-2.5e-" and 34 nines make the 40.
  const Case cases[] = {
      {"a;b;1\nc;d;x\n", InputReading::Text, false,
       "Error: Duplicate ties cannot be merged: a value is no number! (row number 2: x)"},
      {"a;b;1\na;b;2,5\n", InputReading::Text, true,
       "Error: Duplicate ties cannot be merged: a value is no number! (row number 2: 2,5)"},
      // Beyond 10^100 a number too, which the merge takes.
      {"a;b;1e200\nc;d;x\n", InputReading::SpreadsheetCsv, false,
       "Error: Duplicate ties cannot be merged: a value is no number! (row number 2: x)"},
      // A message shows at most 40 characters of the cell.
      {"a;b;" + std::string(45, 'x') + "\n", InputReading::Text, false,
       "Error: Duplicate ties cannot be merged: a value is no number! (row number 1: " +
           std::string(40, 'x') + "...)"},
      {"a;b;1\na;b;1e999999999\n", InputReading::Text, true,
       "Error: Duplicate ties cannot be merged: a value has more than 67108864 digits before or "
       "behind the point! (row number 2: 1e999999999)"},
      {"a;b;-2.5e-" + std::string(45, '9') + "\n", InputReading::SpreadsheetCsv, false,
       "Error: Duplicate ties cannot be merged: a value has more than 67108864 digits before or "
       "behind the point! (row number 1: -2.5e-" + std::string(34, '9') + "...)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The old files are written again for each case. A stopped run must leave both the network and
    // the partition file as they were.
    WriteBytes(dir_.File("out.net"), "the old network");
    WriteBytes(dir_.File("out.clu"), "the old partition");
    for (const DuplicateTies way : {DuplicateTies::Sum, DuplicateTies::Mean}) {
      SCOPED_TRACE(way == DuplicateTies::Sum ? "sum" : "mean");
      ConversionSettings settings = Settings(c.input);
      Values(settings);
      settings.InputReading = c.reading;
      settings.Interactive = c.interactive;
      settings.DuplicateTies = way;
      settings.WritePartition = true;
      EXPECT_EQ(Run(settings), RunOutcome::Stopped);
      EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.message});
      EXPECT_EQ(File("out.net"), "the old network");
      EXPECT_EQ(File("out.clu"), "the old partition");
      // Only these three names may be in the folder, so a stopped run leaves no other file behind.
      EXPECT_EQ(FileNames(dir_.Path()), (Names{"input.csv", "out.clu", "out.net"}));
    }
  }
}

TEST_F(MergeRunTest, ThePartitionFileHoldsTheModeOfEachVertex) {
  struct Case {
    std::string name, output, partition;
    bool two_mode, plain;
    // Two first-mode vertices, p and q, with x and y in the second mode. A plain header gives no
    // mode count, which is read here as nullopt.
    std::optional<int64_t> first_mode;  // the network's header's, of its 4 vertices
    std::string lines;
  };
  // Four vertices: p, q, x and y.
  const std::string input = "p;x\nq;x\nq;y\n";
  // The partition file's name is the output's name with .net, in any case, replaced by .clu
  // ("OUT.NET" gives "OUT.clu"). An output without .net gets ".clu" added. The partition lines
  // give each vertex's mode: 1 1 2 2 in 2-mode, and all 1 in 1-mode.
  const Case cases[] = {
      {"2-mode", "out.net", "out.clu", true, false, 2, "*Vertices 4\r\n1\r\n1\r\n2\r\n2\r\n"},
      {"2-mode, plain header, .NET in capitals", "OUT.NET", "OUT.clu", true, true, std::nullopt,
       "*Vertices 4\r\n1\r\n1\r\n2\r\n2\r\n"},
      {"1-mode: every vertex 1, a name without .net", "network.txt", "network.txt.clu", false, true,
       std::nullopt, "*Vertices 4\r\n1\r\n1\r\n1\r\n1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File("input.csv"), input);
    ConversionSettings settings = SemicolonSettings(dir.File("input.csv"), dir.File(c.output));
    settings.TwoMode = c.two_mode;
    settings.PlainHeader = c.plain;
    settings.WritePartition = true;
    // The old partition is longer than the new one. The exact comparison below shows that no tail
    // of the old bytes is left.
    WriteBytes(dir.File(c.partition), "an old partition, longer than the new one");
    EXPECT_EQ(Run(settings), RunOutcome::Written);
    const Reading<Network> network = ReadNetwork(ReadBytes(dir.File(c.output)));
    ASSERT_TRUE(network) << network.fault;
    EXPECT_EQ(network->VertexCount(), 4);
    EXPECT_EQ(network->first_mode, c.first_mode);
    EXPECT_EQ(ReadBytes(dir.File(c.partition)), c.lines);
    // Only the input, the network and the partition files are in the folder.
    EXPECT_EQ(FileNames(dir.Path()).size(), 3u);
  }
}

// The partition file must be a file of its own, beside a network file: a
// run that would write it over the input, the network, a device or a pipe
// is refused before anything is read, and so is a check of it; everything
// stays as it was.
TEST_F(MergeRunTest, APartitionFileOfItsOwnBesideANetworkFile) {
  struct Case {
    std::string name;
    std::string input, output;                 // in the folder
    std::function<void(const TempDir&)> make;  // what else is there
    std::string message;
  };
  // The messages that the cases below expect, exactly.
  const std::string device = "Error: A partition file needs an output file, not a device or a pipe!";
  const std::string is_input = "Error: The partition file is the input file!";
  const std::string is_network = "Error: The partition file is the network file!";
  const auto nothing = [](const TempDir&) {};
  // With the input a.clu, the partition file of a.net would be the input itself. The hard link
  // makes out.clu a second name of the network file, and that is caught too.
  std::vector<Case> cases = {
      {"an input a.clu beside the output a.net", "a.clu", "a.net", nothing, is_input},
      {"a second name of the network", "input.csv", "out.net",
       [](const TempDir& dir) {
         WriteBytes(dir.File("out.net"), "old");
         std::filesystem::create_hard_link(dir.Path() / "out.net", dir.Path() / "out.clu");
       },
       is_network},
  };
#ifndef _WIN32
  // (Wine resolves no links, and has no pipes or descriptors by name.)
  const std::vector<Case> posix_cases = {
      {"a device", "input.csv", "/dev/null", nothing, device},
      {"a descriptor that leads to a file", "input.csv", "/dev/fd/{fd}", nothing, device},
      {"a link to the network", "input.csv", "out.net",
       [](const TempDir& dir) {
         WriteBytes(dir.File("out.net"), "old");
         std::filesystem::create_symlink("out.net", dir.Path() / "out.clu");
       },
       is_network},
      {"a link to where the network will be", "input.csv", "out.net",
       [](const TempDir& dir) { std::filesystem::create_symlink("out.net", dir.Path() / "out.clu"); },
       is_network},
      {"a link to the input", "input.csv", "out.net",
       [](const TempDir& dir) {
         std::filesystem::create_symlink("input.csv", dir.Path() / "out.clu");
       },
       is_input},
      {"a pipe", "input.csv", "out.net",
       [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.File("out.clu").c_str(), 0600), 0); },
       "Error: The partition file is not an ordinary file!"},
  };
  // The POSIX cases run after the common ones.
  cases.insert(cases.end(), posix_cases.begin(), posix_cases.end());
#endif
  for (const Case& c : cases) {
    // The full run and the check-only run must refuse alike.
    for (const bool check : {false, true}) {
      SCOPED_TRACE(c.name + (check ? ", checked" : ""));
      TempDir dir;
      WriteBytes(dir.File(c.input), "a;b\n");
      c.make(dir);
      // The folder's names before the run, which must match after it. The file held open below is
      // removed before that comparison.
      const Names names = FileNames(dir.Path());
      // Outputs that start with / are used as they stand; the others are files of the folder.
      std::string output = c.output.starts_with("/") ? c.output : dir.File(c.output);
#ifndef _WIN32
      // A descriptor of this process, open on a file of the folder's.
      const int fd = ::open(dir.File("held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      // The text {fd} in the output path is replaced by the number of the descriptor opened above.
      if (const size_t at = output.find("{fd}"); at != std::string::npos) {
        output.replace(at, 4, std::to_string(fd));
      }
#endif
      ConversionSettings settings = SemicolonSettings(dir.File(c.input), output);
      settings.WritePartition = true;
      settings.CheckOnly = check;
      // Any outcome but Written passes, since the check only needs the run to write nothing.
      EXPECT_NE(Run(settings), RunOutcome::Written);
      EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.message});
#ifndef _WIN32
      ::close(fd);
      std::filesystem::remove(dir.Path() / "held");
      EXPECT_EQ(ReadBytes(dir.File(c.input)), "a;b\n");
#endif
      EXPECT_EQ(FileNames(dir.Path()), names);
    }
  }
}

// A check settles the outputs as the run does, short of writing them, and
// keeps its work where the run would: both end alike.
TEST_F(MergeRunTest, ACheckEndsAsTheRunWould) {
  struct Case {
    std::string name, output;
    std::string temporary_folder;  // TMPDIR, when set
  };
  const Case cases[] = {
      {"a missing folder", "none/out.net", ""},
      {"a folder", "folder", ""},
      {"a temporary folder that is not there", "out.net", "/nonexistent-rowlink-folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File("input.csv"), "a;b\n");
    std::filesystem::create_directory(dir.Path() / "folder");
    ScopedEnvironment temporary("TMPDIR", c.temporary_folder);
    // Index 0 holds the run's outcome and index 1 the check's. A thrown EInOutError's text is
    // stored in place of an outcome, so the two must fail in the same way.
    std::string outcomes[2];
    for (const bool check : {false, true}) {
      ConversionSettings settings = SemicolonSettings(dir.File("input.csv"), dir.File(c.output));
      settings.CheckOnly = check;
      try {
        outcomes[check] = Run(settings) == RunOutcome::Written ? "written" : "not written";
      } catch (const EInOutError& error) {
        outcomes[check] = error.what();
      }
      // The run's network file is removed, so the check finds the folder as the run did.
      std::filesystem::remove(dir.Path() / "out.net");
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
  }
}

// The account's figures on a file where each is known: two lines skipped,
// a blank line, an empty cell, a loop, a duplicate, a changed name.
TEST_F(MergeRunTest, TheAccountCountsEveryLine) {
  const std::string input = "title\nh1,h2\na,b\n\n,c\nd,d\nb,a\n\"e\"\"f\",a\n";
  ConversionSettings settings = Settings(input);
  settings.Separator = ",";
  settings.SkipLines = 2;
  settings.InputReading = InputReading::SpreadsheetCsv;
  settings.DuplicateTies = DuplicateTies::Count;
  settings.ReportAccount = true;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  const std::string account =
      "Lines read: 8 (2 skipped at the top, 1 blank)\n"
      "Ties written: 4 (1 merged into others)\n"
      "Empty name cells written as unknown names: 1; loops kept: 1\n"
      "Vertices: 6\n"
      "Names changed by the spreadsheet CSV reading: 1";
  EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + account});

  // Without --summary a batch run says nothing; an interactive run reports it.
  settings.ReportAccount = false;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("message: "), Events{});
  settings.Interactive = true;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  const Events reports = observer_.EventsOf("report: ");
  // The account follows the "Finished." report. Only the lines after it are compared.
  const auto finished = std::find(reports.begin(), reports.end(), "report: Finished.");
  ASSERT_NE(finished, reports.end());
  EXPECT_EQ(Events(finished + 1, reports.end()),
            (Events{"report: Lines read: 8 (2 skipped at the top, 1 blank)",
                    "report: Ties written: 4 (1 merged into others)",
                    "report: Empty name cells written as unknown names: 1; loops kept: 1",
                    "report: Vertices: 6",
                    "report: Names changed by the spreadsheet CSV reading: 1"}));
}

// A check reads everything and writes nothing; its outcome is the run's.
TEST_F(MergeRunTest, ACheckWritesNoFile) {
  // With CheckOnly, the run reports its account, which ends with the line that says no network
  // file was written. Even with WritePartition, only the input file stays in the folder.
  ConversionSettings settings = Settings("a;b\nb;c\n");
  settings.CheckOnly = true;
  settings.WritePartition = true;
  EXPECT_EQ(Run(settings), RunOutcome::Written);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Lines read: 2 (0 skipped at the top, 0 blank)\n"
                   "Ties written: 2 (0 merged into others)\n"
                   "Empty name cells written as unknown names: 0; loops kept: 0\n"
                   "Vertices: 3\n"
                   "Checked: no network file written."});
  EXPECT_EQ(FileNames(dir_.Path()), Names{"input.csv"});

  // A check stops at a loop just as the run would, and writes nothing.
  settings = Settings("a;b\nc;c\n");
  settings.CheckOnly = true;
  settings.BatchChecksCells = true;
  settings.AllowLoops = false;
  EXPECT_EQ(Run(settings), RunOutcome::Stopped);
  EXPECT_EQ(observer_.EventsOf("message: "),
            Events{"message: Error: Dataset contains a loop! (row number 2: c c)"});
  EXPECT_EQ(FileNames(dir_.Path()), Names{"input.csv"});
}

}  // namespace
}  // namespace rowlink::test
