// The network writer on its own: records in, the network file's and the
// partition file's bytes out, for each shape of network that a run's
// settings give.
#include "engine/output/network_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/output/output_file.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

// What a run's settings say about its network's shape. The info columns
// have the prefixes and suffixes of the benchmark's runs.
struct Shape {
  // Value picks how each tie's value is written. Info1 and Info2 switch on the two info columns.
  // With TwoMode, PlainHeader drops the first-mode count from the header, as the cases show
  // ("*Vertices 2" instead of "*Vertices 2 1").
  ValueKind Value = ValueKind::NoValue;
  bool Info1 = false, Info2 = false;
  bool TwoMode = false, Directed = false, PlainHeader = false;
  bool Merged = false;  // the ties are a merging run's distinct ones
};

// Maps a shape onto settings with fixed columns 3, 4 and 5. The first info cell gets the prefix
// "k=" and no suffix, and the second is wrapped in double quotes; that is why expected lines read
// "k=x \"y z\"". Undirected is the inverse of Directed, so a default Shape writes *Edges. Merged
// sets duplicate ties to Sum.
ConversionSettings SettingsOf(const Shape& shape) {
  ConversionSettings settings;
  settings.ValueKind = shape.Value;
  if (shape.Value == ValueKind::FromColumn) settings.ValueColumn = 3;
  if (shape.Info1) {
    settings.Info1Column = 4;
    settings.Info1Prefix = "k=";
  }
  if (shape.Info2) {
    settings.Info2Column = 5;
    settings.Info2Prefix = "\"";
    settings.Info2Suffix = "\"";
  }
  settings.TwoMode = shape.TwoMode;
  settings.Undirected = !shape.Directed;
  settings.PlainHeader = shape.PlainHeader;
  if (shape.Merged) settings.DuplicateTies = DuplicateTies::Sum;
  return settings;
}

// A tie as a record gives it: each endpoint numbered within its own mode, and the value and two
// info cells as text, empty when left out.
struct Tie {
  Tie(int64_t from, int64_t to, std::string value = {}, std::string info1 = {},
      std::string info2 = {})
      : From(from), To(to), Value(std::move(value)), Info1(std::move(info1)),
        Info2(std::move(info2)) {}
  int64_t From, To;
  std::string Value, Info1, Info2;
};

// The merged values of a test: given by index.
class ListedValues final : public MergedValues {
 public:
  explicit ListedValues(std::vector<std::string> values) : values_(std::move(values)) {}
  // at() throws std::out_of_range for an index past the list instead of reading beyond it. The
  // returned view points into values_, so it is valid only while this object lives.
  std::string_view Value(uint32_t index) override { return values_.at(index); }

 private:
  std::vector<std::string> values_;
};

// Both files' bytes as read back, and how many times the line callback ran (0 when none was
// given).
struct Written {
  std::string Network, Partition;
  int64_t LinesCounted = 0;
};

// Hands the writer the vertices (of the first mode, then of the second)
// and the ties, and has it write both files; with `count_lines` the
// second pass counts its lines, as for an interactive run.
Written Write(const Shape& shape, const std::vector<std::string>& first,
              const std::vector<std::string>& second, const std::vector<Tie>& ties,
              const std::vector<std::string>& merged, bool count_lines) {
  TempDir dir;
  const ConversionSettings settings = SettingsOf(shape);
  Written written;
  {
    // The writer and both output files live in this block, so all are committed and destroyed
    // before the files are read back below.
    NetworkWriter writer(settings, PathText(dir.Path()));
    // Each mode's vertices are numbered from 1. The 2-mode cases show that the writer places the
    // second mode after the first (with 2 first-mode vertices, second-mode vertex 1 is written as
    // 3).
    for (size_t i = 0; i < first.size(); ++i) writer.AddVertex(int64_t(i) + 1, first[i]);
    for (size_t i = 0; i < second.size(); ++i) {
      writer.AddSecondModeVertex(int64_t(i) + 1, second[i]);
    }
    for (const Tie& tie : ties) {
      const TieCells cells{tie.Value, tie.Info1, tie.Info2};
      if (shape.Merged) {
        writer.AddMergedTie(tie.From, tie.To, cells);
      } else {
        writer.AddTie(tie.From, tie.To, cells);
      }
    }
    // All records are handed over before EndRecords, and both files are written only after it.
    writer.EndRecords();

    // The partition is written and committed before the network, from the same writer.
    OutputFile partition(OutputTarget::Open(dir.File("out.clu")));
    writer.WritePartition(partition);
    partition.Commit();
    OutputFile network(OutputTarget::Open(dir.File("out.net")));
    // Merged values go to the writer only for a merging shape; otherwise it gets nullptr.
    ListedValues values(merged);
    std::function<void()> line_written;
    // Without count_lines the std::function stays empty, and LinesCounted stays 0.
    if (count_lines) line_written = [&] { ++written.LinesCounted; };
    writer.WriteNetwork(network, shape.Merged ? &values : nullptr, line_written);
    network.Commit();
  }
  written.Network = ReadBytes(dir.File("out.net"));
  written.Partition = ReadBytes(dir.File("out.clu"));
  return written;
}

// Each case is written twice, with and without a line counter, and the network bytes must match
// both times. The count must equal vertices plus ties, so header and section lines are not
// counted: the first case counts 3 + 3 = 6.
TEST(NetworkWriterTest, WritesEachShapeOfNetwork) {
  // 3 << 20 is 3,145,728 bytes.
  const std::string long_cell(3 << 20, 'x');  // beyond the buffers of a record
  struct Case {
    const char* Name;
    Shape Settings;
    std::vector<std::string> First, Second;
    std::vector<Tie> Ties;
    std::vector<std::string> Merged;  // the merged values, by index
    std::string Network;
  };
  // An empty value cell is written as 0, and the constant value writes 1 whatever the cell. An
  // absent first info cell leaves no "k=", while an empty enabled one still writes "k=". In a
  // merging run the value comes from the merged list by the tie's index, so "not read" is ignored;
  // with no value kind, a merged "" writes nothing after the endpoints.
  const Case cases[] = {
      {"1-mode, no value",
       {},
       {"a", "b", "c"},
       {},
       {{1, 2}, {2, 3}, {3, 1}},
       {},
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n2 3\r\n3 1\r\n"},
      {"directed ties",
       {.Directed = true},
       {"a", "b"},
       {},
       {{1, 2}, {2, 1}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n2 1\r\n"},
      {"names with blanks, apostrophes and bytes above 127 stand as they are",
       {},
       {"a b", "it's", "\xc3\xa9t\xc3\xa9"},
       {},
       {{1, 3}},
       {},
       "*Vertices 3\r\n1 \"a b\"\r\n2 \"it's\"\r\n3 \"\xc3\xa9t\xc3\xa9\"\r\n*Edges\r\n1 3\r\n"},
      {"the constant value, whatever the cell",
       {.Value = ValueKind::ConstantOne},
       {"a", "b"},
       {},
       {{1, 2, "7"}, {2, 1, ""}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 1\r\n2 1 1\r\n"},
      {"a value column, an empty cell written as 0",
       {.Value = ValueKind::FromColumn},
       {"a", "b"},
       {},
       {{1, 2, "2.5"}, {2, 1, ""}, {1, 1, "-3"}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 2.5\r\n2 1 0\r\n1 1 -3\r\n"},
      {"info cells with their prefixes and suffixes, empty ones too",
       {.Value = ValueKind::FromColumn, .Info1 = true, .Info2 = true},
       {"a", "b"},
       {},
       {{1, 2, "4", "x", "y z"}, {2, 1, "", "", ""}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 4 k=x \"y z\"\r\n2 1 0 k= \"\"\r\n"},
      {"the second info cell without the first",
       {.Info2 = true},
       {"a", "b"},
       {},
       {{1, 2, "", "", "y"}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 \"y\"\r\n"},
      {"no vertices, no ties",
       {},
       {},
       {},
       {},
       {},
       "*Vertices 0\r\n*Edges\r\n"},
      {"2-mode: the second mode numbered behind the first",
       {.TwoMode = true},
       {"a", "b"},
       {"x", "y", "z"},
       {{1, 1}, {2, 3}, {1, 2}},
       {},
       "*Vertices 5 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"x\"\r\n4 \"y\"\r\n5 \"z\"\r\n"
       "*Edges\r\n1 3\r\n2 5\r\n1 4\r\n"},
      {"2-mode with a plain header",
       {.TwoMode = true, .PlainHeader = true},
       {"a"},
       {"x"},
       {{1, 1}},
       {},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"x\"\r\n*Edges\r\n1 2\r\n"},
      {"2-mode without vertices",
       {.TwoMode = true},
       {},
       {},
       {},
       {},
       "*Vertices 0 0\r\n*Edges\r\n"},
      {"2-mode, directed, the constant value",
       {.Value = ValueKind::ConstantOne, .TwoMode = true, .Directed = true},
       {"a"},
       {"x"},
       {{1, 1, "9"}},
       {},
       "*Vertices 2 1\r\n1 \"a\"\r\n2 \"x\"\r\n*Arcs\r\n1 2 1\r\n"},
      {"2-mode with values and info cells, an empty value written as 0",
       {.Value = ValueKind::FromColumn, .Info1 = true, .Info2 = true, .TwoMode = true},
       {"a", "b"},
       {"x"},
       {{1, 1, "12", "p", "q"}, {2, 1, "", "", "r"}, {2, 1, "3", "s", ""}},
       {},
       "*Vertices 3 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"x\"\r\n*Edges\r\n"
       "1 3 12 k=p \"q\"\r\n2 3 0 k= \"r\"\r\n2 3 3 k=s \"\"\r\n"},
      {"2-mode with the value as the only cell",
       {.Value = ValueKind::FromColumn, .TwoMode = true},
       {"a"},
       {"x"},
       {{1, 1, "0.25"}, {1, 1, ""}},
       {},
       "*Vertices 2 1\r\n1 \"a\"\r\n2 \"x\"\r\n*Edges\r\n1 2 0.25\r\n1 2 0\r\n"},
      {"2-mode with a cell longer than a record's buffer",
       {.Value = ValueKind::FromColumn, .Info1 = true, .TwoMode = true},
       {"a"},
       {std::string(long_cell)},
       {{1, 1, "5", long_cell}, {1, 1, long_cell, "i"}},
       {},
       "*Vertices 2 1\r\n1 \"a\"\r\n2 \"" + long_cell + "\"\r\n*Edges\r\n1 2 5 k=" + long_cell +
           "\r\n1 2 " + long_cell + " k=i\r\n"},
      {"merged ties: the values are the merger's, the info cells the first line's",
       {.Value = ValueKind::FromColumn, .Info1 = true, .Info2 = true, .Merged = true},
       {"a", "b", "c"},
       {},
       {{1, 2, "not read", "x", "y"}, {2, 3, "", "", ""}},
       {"10.5", "0"},
       "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2 10.5 k=x \"y\"\r\n"
       "2 3 0 k= \"\"\r\n"},
      {"merged ties of the constant value",
       {.Value = ValueKind::ConstantOne, .Merged = true},
       {"a", "b"},
       {},
       {{1, 2}, {2, 1}},
       {"3", "1"},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2 3\r\n2 1 1\r\n"},
      {"merged ties without values",
       {.Merged = true},
       {"a", "b"},
       {},
       {{1, 2}},
       {""},
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n"},
      {"merged 2-mode ties",
       {.Value = ValueKind::FromColumn, .TwoMode = true, .Merged = true},
       {"a", "b"},
       {"x"},
       {{2, 1, "1"}, {1, 1, "2"}},
       {"7", "-2"},
       "*Vertices 3 2\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"x\"\r\n*Edges\r\n2 3 7\r\n1 3 -2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The count expected from the line callback: one per vertex line and tie line.
    const size_t lines = c.First.size() + c.Second.size() + c.Ties.size();
    for (const bool count_lines : {false, true}) {
      SCOPED_TRACE(count_lines ? "lines counted" : "lines copied by the system");
      const Written written = Write(c.Settings, c.First, c.Second, c.Ties, c.Merged, count_lines);
      EXPECT_EQ(written.Network, c.Network);
      EXPECT_EQ(written.LinesCounted, count_lines ? static_cast<int64_t>(lines) : 0);
    }
  }
}

// In a 1-mode network every vertex is in class 1. In a 2-mode network the first mode is class 1
// and the second class 2. A plain header changes neither the classes nor the partition header,
// which is "*Vertices n" in every case.
TEST(NetworkWriterTest, ThePartitionGivesEachVertexItsMode) {
  struct Case {
    const char* Name;
    Shape Settings;
    std::vector<std::string> First, Second;
    std::string Partition;
  };
  const Case cases[] = {
      {"1-mode: one class", {}, {"a", "b", "c"}, {}, "*Vertices 3\r\n1\r\n1\r\n1\r\n"},
      {"2-mode: the modes", {.TwoMode = true}, {"a", "b"}, {"x"}, "*Vertices 3\r\n1\r\n1\r\n2\r\n"},
      {"2-mode with a plain header: the same",
       {.TwoMode = true, .PlainHeader = true},
       {"a"},
       {"x", "y"},
       "*Vertices 3\r\n1\r\n2\r\n2\r\n"},
      {"no vertices", {}, {}, {}, "*Vertices 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // No ties are needed, since the partition depends only on the vertices.
    EXPECT_EQ(Write(c.Settings, c.First, c.Second, {}, {}, false).Partition, c.Partition);
  }
}

// What merging merges: the value that the tie's line would show.
TEST(NetworkWriterTest, TheValueOfACellIsTheOneItsLineShows) {
  TempDir dir;
  struct Case {
    ValueKind Kind;
    std::string Cell, Value;
  };
  const Case cases[] = {
      {ValueKind::FromColumn, "2.5", "2.5"},
      {ValueKind::FromColumn, "", "0"},
      {ValueKind::ConstantOne, "7", "1"},
      {ValueKind::ConstantOne, "", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cell \"" + c.Cell + "\"");
    ConversionSettings settings;
    settings.ValueKind = c.Kind;
    // The writer is built only to call ValueOf; it receives no records. From the cases: a value
    // column gives the cell, or "0" for an empty one, and the constant gives "1" whatever the
    // cell.
    const NetworkWriter writer(settings, PathText(dir.Path()));
    EXPECT_EQ(writer.ValueOf(c.Cell), c.Value);
  }
}

}  // namespace
}  // namespace rowlink::test
