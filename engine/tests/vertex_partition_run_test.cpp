// Runs whose vertex table's columns give partition files and legends: the
// classes, the legends' CSV, the files' labels, a 2-mode network's second
// table, and the refusals of files that an input is or that are no files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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
using Files = std::map<std::string, std::string>;  // name beside out.net: bytes

class VertexPartitionRunTest : public RunFolderTest {
 protected:
  // Writes `table` to vertices.csv in the run folder and points VerticesPath at it. Each call
  // overwrites the file, so every case of a test starts from its own table.
  ConversionSettings WithTable(std::string_view ties, std::string_view table) {
    ConversionSettings s = Settings(ties);
    WriteBytes(dir_.File("vertices.csv"), table);
    s.VerticesPath = dir_.File("vertices.csv");
    return s;
  }
};

// A partition file's bytes: the header, then the classes.
std::string Classes(std::initializer_list<int> classes) {
  // Each class goes on its own line after the count header, every line ending in CRLF. For
  // example, Classes({1, 0}) gives "*Vertices 2\r\n1\r\n0\r\n".
  std::string bytes = "*Vertices " + std::to_string(classes.size()) + "\r\n";
  for (const int c : classes) bytes += std::to_string(c) + "\r\n";
  return bytes;
}

// Codes count from 1 in the order the texts are given. Texts are written as they stand, so a case
// that expects CSV quoting passes it already quoted. For example, Legend({"x", "y"}) gives
// "code,text\r\n1,x\r\n2,y\r\n".
std::string Legend(std::initializer_list<std::string_view> texts) {
  std::string bytes = "code,text\r\n";
  int code = 0;
  for (const std::string_view text : texts) {
    bytes += std::to_string(++code) + "," + std::string(text) + "\r\n";
  }
  return bytes;
}

// One run of a table-driven test. `adjust` is applied after WithTable, so it can override anything
// WithTable or `column` set.
struct PartitionCase {
  std::string name;
  std::string ties;
  std::string table;
  std::function<void(ConversionSettings&)> adjust;
  Files files;  // every file beside input.csv, vertices.csv and out.net
};

TEST_F(VertexPartitionRunTest, EachColumnGivesItsClassesAndALegend) {
  // Returns a setter, so a case can apply it directly or from inside its own adjust. `skip` 1
  // passes over the table's header row; 0 reads every row as data.
  const auto column = [](std::vector<int32_t> columns, int32_t skip = 1) {
    return [=](ConversionSettings& s) {
      s.PartitionColumns = columns;
      s.VerticesSkip = skip;
    };
  };
  // Vertices: bo, al, cy from the table, then dan from the ties alone.
  const std::string ties = "al;bo\ndan;cy\n";
  // In the first case, bo is Chess (1), al is empty (0), cy is chess (folded into class 1), and
  // dan is unlisted (0). The legend keeps the text of the first row that made the class.
  const PartitionCase cases[] = {
      {"classes in the order of first rows, case folded, empty cells and unlisted 0", ties,
       "name;club\nbo;Chess\nal;\ncy;chess\n", column({2}),
       {{"out.club.clu", Classes({1, 0, 1, 0})}, {"out.club.legend.csv", Legend({"Chess"})}}},
      {"legend quoting: commas, quotes, line breaks of CSV cells", ties,
       "name,club\nbo,\"a, b\"\nal,\"say \"\"hi\"\"\"\ncy,\"x\ny\"\n",
       [&](ConversionSettings& s) {
         // Applied first, so the CSV reading and separator below replace whatever the helper left.
         // With unlisted names dropped, dan has no vertex, hence three classes.
         column({2})(s);
         s.InputReading = InputReading::SpreadsheetCsv;
         s.Separator = ",";
         s.Unlisted = UnlistedNames::Drop;
       },
       {{"out.club.clu", Classes({1, 2, 3})},
        {"out.club.legend.csv",
         Legend({"\"a, b\"", "\"say \"\"hi\"\"\"", "\"x\ny\""})}}},
      {"no header row: column<N>", ties, "bo;x\nal;y\ncy;x\n", column({2}, 0),
       {{"out.column2.clu", Classes({1, 2, 1, 0})},
        {"out.column2.legend.csv", Legend({"x", "y"})}}},
      {"labels made file names, and labels that meet numbered", ties,
       "name;Club name!;club_name_\nbo;x;1\nal;y;2\ncy;x;3\n", column({2, 3, 2}),
       {{"out.Club_name_.clu", Classes({1, 2, 1, 0})},
        {"out.Club_name_.legend.csv", Legend({"x", "y"})},
        {"out.club_name_-2.clu", Classes({1, 2, 3, 0})},
        {"out.club_name_-2.legend.csv", Legend({"1", "2", "3"})},
        {"out.Club_name_-3.clu", Classes({1, 2, 1, 0})},
        {"out.Club_name_-3.legend.csv", Legend({"x", "y"})}}},
      {"a repeated row keeps its first row's class, and its own text makes none", ties,
       "name;club\nbo;x\nBO;z\nal;y\ncy;x\n", column({2}),
       {{"out.club.clu", Classes({1, 2, 1, 0})}, {"out.club.legend.csv", Legend({"x", "y"})}}},
      {"the text reading: quotes go, --trim cuts blanks", ties,
       "name;club\nbo; \"x\" \nal;x\ncy;y\n",
       [&](ConversionSettings& s) {
         column({2})(s);
         // The cell " \"x\" " loses its quotes and its blanks, so it meets al's x in class 1,
         // which gives classes 1, 1, 2, 0.
         s.TrimCells = true;
       },
       {{"out.club.clu", Classes({1, 1, 2, 0})}, {"out.club.legend.csv", Legend({"x", "y"})}}},
      {"with --partition, the mode partition stays", ties, "name;club\nbo;x\nal;x\ncy;x\n",
       [&](ConversionSettings& s) {
         column({2})(s);
         // The mode partition has one class for every vertex, dan included. The column's partition
         // still gives dan 0.
         s.WritePartition = true;
       },
       {{"out.clu", Classes({1, 1, 1, 1})},
        {"out.club.clu", Classes({1, 1, 1, 0})},
        {"out.club.legend.csv", Legend({"x"})}}},
      {"2-mode: each table's columns, the other mode's vertices 0", "p;x\nq;y\n",
       "name;team\nq;red\n",
       [&](ConversionSettings& s) {
         // Vertex order is q and p from the first table and the ties, then y and z from the second
         // table, then x from the ties. A column of one table leaves every vertex of the other
         // mode at 0.
         s.TwoMode = true;
         s.VerticesSkip = 1;
         s.PartitionColumns = {2};
         // The second table lands at vertices.csv2, which is why the expected listing adds that
         // name when Vertices2Path is set.
         WriteBytes(s.VerticesPath + "2", "event;kind\ny;match\nz;party\n");
         s.Vertices2Path = s.VerticesPath + "2";
         s.Vertices2Skip = 1;
         s.PartitionColumns2 = {2};
       },
       // q, p; then y, z from the second table, x from the ties.
       {{"out.team.clu", Classes({1, 0, 0, 0, 0})},
        {"out.team.legend.csv", Legend({"red"})},
        {"out.kind.clu", Classes({0, 0, 1, 2, 0})},
        {"out.kind.legend.csv", Legend({"match", "party"})}}},
  };
  for (const PartitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the previous case left, so the folder listing compared below holds only this
    // case's files.
    for (const std::string& name : FileNames(dir_.Path())) {
      std::filesystem::remove(dir_.Path() / name);
    }
    ConversionSettings s = WithTable(c.ties, c.table);
    c.adjust(s);
    // On failure, the run's events are printed to show why it did not write.
    ASSERT_EQ(Run(s), RunOutcome::Written) << ::testing::PrintToString(observer_.Events());
    Names expected = {"input.csv", "out.net", "vertices.csv"};
    if (!s.Vertices2Path.empty()) expected.push_back("vertices.csv2");
    for (const auto& [name, bytes] : c.files) {
      expected.push_back(name);
      EXPECT_EQ(ReadBytes(dir_.File(name)), bytes) << name;
      // The shared reader takes every partition written.
      if (name.ends_with(".clu")) {
        // Besides matching bytes, each partition must also parse with the shared reader; `fault`
        // holds its complaint.
        const Reading<std::vector<int64_t>> read = ReadPartition(ReadBytes(dir_.File(name)));
        EXPECT_TRUE(read) << name << ": " << read.fault;
      }
    }
    // Sorted so it can be compared with the listing FileNames gives. Any extra or missing side
    // file fails here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(dir_.Path()), expected);
    // The network itself must still read after the side files are written beside it.
    const Reading<Network> network = ReadNetwork(Output());
    EXPECT_TRUE(network) << network.fault;
  }
}

// A vector file's bytes: the header, then the values.
std::string Values(std::initializer_list<std::string_view> values) {
  // The same count header as Classes, with each value written as given and ending in CRLF.
  std::string bytes = "*Vertices " + std::to_string(values.size()) + "\r\n";
  for (const std::string_view v : values) bytes += std::string(v) + "\r\n";
  return bytes;
}

TEST_F(VertexPartitionRunTest, EachVectorColumnGivesItsValuesInPlainDecimals) {
  // Vertices: bo, al, cy from the table, then dan from the ties alone.
  const std::string ties = "al;bo\ndan;cy\n";
  // Values are rewritten as plain decimals. "+4" becomes 4, " -2.50 " becomes -2.5, and in CSV
  // reading "2,5" becomes 2.5, 1e3 becomes 1000 and -.5E-2 becomes -0.005. Empty cells and
  // unlisted vertices get 0.
  const PartitionCase cases[] = {
      {"numbers as plain decimals, empty cells and unlisted 0", ties,
       "name;age\nbo;+4\nal;\ncy; -2.50 \n",
       [](ConversionSettings& s) {
         s.VerticesSkip = 1;
         s.VectorColumns = {2};
       },
       {{"out.age.vec", Values({"4", "0", "-2.5", "0"})}}},
      {"CSV: decimal commas become points; powers of ten are written out", ties,
       "name;w\nbo;\"2,5\"\nal;1e3\ncy;-.5E-2\n",
       [](ConversionSettings& s) {
         s.VerticesSkip = 1;
         s.VectorColumns = {2};
         s.InputReading = InputReading::SpreadsheetCsv;
       },
       {{"out.w.vec", Values({"2.5", "1000", "-0.005", "0"})}}},
      {"a partition and a vector of one column share no label", ties,
       "name;x\nbo;1\nal;2\ncy;1\n",
       [](ConversionSettings& s) {
         // Column 2 feeds both a partition and a vector. The vector comes second and takes the
         // label x-2.
         s.VerticesSkip = 1;
         s.PartitionColumns = {2};
         s.VectorColumns = {2};
       },
       {{"out.x.clu", Classes({1, 2, 1, 0})},
        {"out.x.legend.csv", Legend({"1", "2"})},
        {"out.x-2.vec", Values({"1", "2", "1", "0"})}}},
      {"2-mode: the second table's vector, the first mode's vertices 0", "p;x\n", "p\n",
       [&](ConversionSettings& s) {
         s.TwoMode = true;
         // With no skip, the first row "x;7" is data. Its unnamed column is labelled column2, and
         // p, from the first mode, gets 0.
         WriteBytes(s.VerticesPath + "2", "x;7\n");
         s.Vertices2Path = s.VerticesPath + "2";
         s.VectorColumns2 = {2};
       },
       {{"out.column2.vec", Values({"0", "7"})}}},
  };
  for (const PartitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Unlike the partition test, this loop checks only the named files and that ReadVector accepts
    // each one.
    for (const std::string& name : FileNames(dir_.Path())) {
      std::filesystem::remove(dir_.Path() / name);
    }
    ConversionSettings s = WithTable(c.ties, c.table);
    c.adjust(s);
    ASSERT_EQ(Run(s), RunOutcome::Written) << ::testing::PrintToString(observer_.Events());
    for (const auto& [name, bytes] : c.files) {
      EXPECT_EQ(ReadBytes(dir_.File(name)), bytes) << name;
      if (name.ends_with(".vec")) {
        const Reading<std::vector<std::string>> read = ReadVector(ReadBytes(dir_.File(name)));
        EXPECT_TRUE(read) << name << ": " << read.fault;
      }
    }
  }
}

// In the window and in a batch run alike; a repeated row's cell is not
// read, as the row lists nothing.
TEST_F(VertexPartitionRunTest, AVectorCellThatIsNoNumberStopsTheRunWritingNothing) {
  // Both kinds of run must stop with the same single message.
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "window" : "batch");
    // The repeated row BO carries "x" in column 3 but is never read. al's "2,5" is no number under
    // the default reading, and that cell stops the run.
    ConversionSettings s = WithTable("al;bo\n", "name;n;m\nbo;1;1\nBO;1;x\nal;2;2,5\n");
    s.VerticesSkip = 1;
    s.VectorColumns = {2, 3};
    s.PartitionColumns = {2};
    s.Interactive = interactive;
    // An old network is written first, so that Output() still being "old" proves nothing was
    // written.
    WriteBytes(dir_.File("out.net"), "old");
    EXPECT_EQ(Run(s), RunOutcome::Stopped);
    const std::string stop = messages::Fill(messages::kVectorNoNumber, {"3", "3", "2,5"});
    EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + stop});
    EXPECT_EQ(Output(), "old");
    // The listing proves that no partition or vector file was left either.
    EXPECT_EQ(FileNames(dir_.Path()), (Names{"input.csv", "out.net", "vertices.csv"}));
  }
}

TEST_F(VertexPartitionRunTest, TheAccountNamesEachFileWithItsClassesAndEmptyCells) {
  ConversionSettings s = WithTable("al;bo\n", "name;club\nbo;x\nal;\ncy;y\n");
  s.VerticesSkip = 1;
  s.PartitionColumns = {2};
  // Asks for the account, which arrives as the one message checked below.
  s.ReportAccount = true;
  ASSERT_EQ(Run(s), RunOutcome::Written);
  const Events messages = observer_.EventsOf("message: ");
  ASSERT_EQ(messages.size(), 1u);
  const std::string stem = dir_.File("out");
  // The file's line gives 2 classes (x and y) and 1 empty cell (al's), then the legend's path.
  EXPECT_TRUE(messages[0].ends_with("\n" + messages::Fill(messages::kAccountAttributePartition,
                                                         {stem + ".club.clu", "2", "1",
                                                          stem + ".club.legend.csv"})))
      << messages[0];
}

// Each refusal comes before anything is written: the old network stays,
// and no file is left beside it.
TEST_F(VertexPartitionRunTest, RefusesFilesThatAreInputsOrNoFilesBeforeWriting) {
  struct Case {
    std::string name;
    std::function<void(ConversionSettings&)> adjust;
    std::function<std::string(const ConversionSettings&)> message;
  };
  // Builds full paths in the run folder for the cases below.
  const auto path = [this](const char* name) { return dir_.File(name); };
  const Case cases[] = {
      {"a partition column without a table",
       [](ConversionSettings& s) { s.VerticesPath.clear(); },
       [](const ConversionSettings&) { return std::string(messages::kAttributeNeedsTable); }},
      {"a second mode's column without its table",
       [](ConversionSettings& s) {
         s.TwoMode = true;
         s.PartitionColumns2 = {2};
       },
       [](const ConversionSettings&) { return std::string(messages::kAttributeNeedsTable); }},
      {"the partition is the tie list",
       [&](ConversionSettings& s) {
         // The tie list is placed at the partition's name, so writing the partition would
         // overwrite an input.
         WriteBytes(path("out.club.clu"), "a;b\n");
         s.InputPath = path("out.club.clu");
       },
       [&](const ConversionSettings&) {
         return messages::Fill(messages::kSideFileIsInput, {path("out.club.clu")});
       }},
      {"the legend is the vertex table",
       [&](ConversionSettings& s) {
         WriteBytes(path("out.club.legend.csv"), "name;club\nbo;x\n");
         s.VerticesPath = path("out.club.legend.csv");
       },
       [&](const ConversionSettings&) {
         return messages::Fill(messages::kSideFileIsInput, {path("out.club.legend.csv")});
       }},
      // As a folder at the network's or the partition's name is: the
      // system refuses to open it, before anything is read.
      {"the partition is a folder",
       [&](ConversionSettings&) { std::filesystem::create_directory(path("out.club.clu")); },
       [&](const ConversionSettings&) { return std::string("File access denied"); }},
#ifndef _WIN32
      {"the partition is a link to the mode partition",
       [&](ConversionSettings& s) {
         // With the mode partition asked for, out.club.clu is a link to out.clu, so the column's
         // partition would write over it. This case is built only where _WIN32 is not defined.
         s.WritePartition = true;
         WriteBytes(path("out.clu"), "old partition");
         std::filesystem::create_symlink("out.clu", path("out.club.clu"));
       },
       [&](const ConversionSettings&) {
         return messages::Fill(messages::kSideFileIsNetwork, {path("out.club.clu")});
       }},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all is needed here because a previous case may have left a folder at the partition's
    // name.
    for (const std::string& name : FileNames(dir_.Path())) {
      std::filesystem::remove_all(dir_.Path() / name);
    }
    ConversionSettings s = WithTable("bo;al\n", "name;club\nbo;x\n");
    s.VerticesSkip = 1;
    s.PartitionColumns = {2};
    WriteBytes(dir_.File("out.net"), "old");
    c.adjust(s);
    // Taken after adjust, so the files a case makes itself count as already there.
    const Names before = FileNames(dir_.Path());
    // A refusal may come back as a message with an outcome other than Written, or be thrown.
    // Either way its text must be the case's message.
    try {
      EXPECT_NE(Run(s), RunOutcome::Written);
      EXPECT_EQ(observer_.EventsOf("message: "), Events{"message: " + c.message(s)});
    } catch (const std::exception& error) {
      EXPECT_EQ(error.what(), c.message(s));
    }
    EXPECT_EQ(Output(), "old");
    // Nothing may be added beside the old network, whichever way the run was refused.
    EXPECT_EQ(FileNames(dir_.Path()), before);
  }
}

}  // namespace
}  // namespace rowlink::test
