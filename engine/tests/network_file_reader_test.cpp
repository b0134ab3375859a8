// The tests' reader of network, partition and vector files: what it reads
// from well-formed files, and the fault it names in each way a file can be
// malformed.
#include "engine/tests/network_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rowlink::test {
namespace {

using namespace std::string_literals;
using Ties = std::vector<NetworkTie>;

// Builds a section with no relation number and an empty label, which is how a bare "*Edges" or
// "*Arcs" line reads; sections with a relation number and label are spelled out in full in the
// cases.
NetworkSection Section(SectionKind kind, Ties ties) { return {kind, std::nullopt, "", ties}; }

// Each case must read without a fault, and its names, first-mode count and sections must all
// match. A 1-mode header gives no first-mode count (nullopt), while "*Vertices 0 0" gives 0, so
// the two headers stay distinct.
TEST(NetworkFileReaderTest, ReadsWellFormedNetworks) {
  struct Case {
    const char* name;
    std::string bytes;
    Network expected;
  };
  // A tie's tail is kept as written, with its leading blank: "1 3 3" gives " 3", "1 1 " gives " ",
  // and "3 3" gives "". The names case is a std::string literal (suffix s) so that the \0 byte
  // stays inside the bytes. In the relation case, ":12 \"\"" gives relation 12 and an empty label,
  // and a section may hold no ties.
  const Case cases[] = {
      {"empty, 1-mode",
       "*Vertices 0\r\n*Edges\r\n",
       {{}, std::nullopt, {Section(SectionKind::Edges, {})}}},
      {"empty, 2-mode", "*Vertices 0 0\r\n*Arcs\r\n", {{}, 0, {Section(SectionKind::Arcs, {})}}},
      {"the worked example",
       "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
       "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n",
       {{"ann", "bob", "chess", "golf"},
        2,
        {Section(SectionKind::Edges, {{1, 3, " 3"}, {2, 3, " 5"}, {1, 4, " 2"}})}}},
      {"names of any bytes but quotes and line ends, blanks kept",
       "*Vertices 3\r\n1 \" b \"\r\n2 \"\"\r\n3 \"\x01\t\xff\0;'\"\r\n*Arcs\r\n3 3\r\n"s,
       {{" b ", "", "\x01\t\xff\0;'"s}, std::nullopt, {Section(SectionKind::Arcs, {{3, 3, ""}})}}},
      {"tails as written: blanks, quotes and info cells",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2  2 \r\n2 1 0 [\"x\"]\r\n1 1 \r\n",
       {{"a", "b"},
        std::nullopt,
        {Section(SectionKind::Edges, {{1, 2, "  2 "}, {2, 1, " 0 [\"x\"]"}, {1, 1, " "}})}}},
      {"sections of relations",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs :1 \"likes\"\r\n1 2\r\n"
       "*Arcs :2 \"two words\"\r\n*Edges :12 \"\"\r\n2 1 7\r\n",
       {{"a", "b"},
        std::nullopt,
        {{SectionKind::Arcs, 1, "likes", {{1, 2, ""}}},
         {SectionKind::Arcs, 2, "two words", {}},
         {SectionKind::Edges, 12, "", {{2, 1, " 7"}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading<Network> network = ReadNetwork(c.bytes);
    // ASSERT ends the case before a failed reading is dereferenced; the fault is streamed so that
    // the failure shows why the reading failed.
    ASSERT_TRUE(network) << network.fault;
    EXPECT_EQ(network->names, c.expected.names);
    EXPECT_EQ(network->first_mode, c.expected.first_mode);
    EXPECT_EQ(network->sections, c.expected.sections);
    // A successful reading must also leave its fault text empty.
    EXPECT_EQ(network.fault, "");
  }
}

// Every case must fail, with its fault text matched exactly: the line where the reader stops, the
// reason, and for most faults the offending line in quotes.
TEST(NetworkFileReaderTest, NamesTheFaultAndItsLine) {
  const std::string head = "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "line 1: the file is empty, without its header"},
      {"*Vertices 1\r\n1 \"a\"\r\n*Edges", "line 3: it has no line end (CR LF)"},
      {"*Vertices 1\n1 \"a\"\r\n*Edges\r\n", "line 1: it ends with LF alone, not CR LF"},
      {"\n", "line 1: it ends with LF alone, not CR LF"},
      {"*Vertices 1\r\n1 \"a\rb\"\r\n*Edges\r\n", "line 2: it holds a CR that ends no line"},
      {"*vertices 1\r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*vertices 1\""},
      {"*Vertices  1\r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*Vertices  1\""},
      {"*Vertices 1 \r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*Vertices 1 \""},
      {"*Vertices 01\r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*Vertices 01\""},
      {"*Vertices +1\r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*Vertices +1\""},
      {"*Vertices 2 1 1\r\n",
       "line 1: not a header \"*Vertices n\" or \"*Vertices n n1\": \"*Vertices 2 1 1\""},
      {"*Vertices 1 2\r\n",
       "line 1: the first mode's count is larger than the count of all: \"*Vertices 1 2\""},
      {"*Vertices 2\r\n1 \"a\"\r\n", "line 3: the file ends after 1 of 2 vertex lines"},
      {"*Vertices 2\r\n2 \"a\"\r\n", "line 2: not vertex line 1: \"2 \"a\"\""},
      {"*Vertices 1\r\n1  \"a\"\r\n", "line 2: the name is not one text in quotes: \"1  \"a\"\""},
      {"*Vertices 1\r\n1 a\r\n", "line 2: the name is not one text in quotes: \"1 a\""},
      {"*Vertices 1\r\n1 \"a\"b\"\r\n",
       "line 2: the name is not one text in quotes: \"1 \"a\"b\"\""},
      {"*Vertices 1\r\n1 \"a\" \r\n", "line 2: the name is not one text in quotes: \"1 \"a\" \""},
      {"*Vertices 1\r\n1 \"\r\n", "line 2: the name is not one text in quotes: \"1 \"\""},
      {"*Vertices 1\r\n1 \"a\"\r\n",
       "line 3: the file ends without a section line (*Edges or *Arcs)"},
      {head + "3 \"c\"\r\n*Edges\r\n",
       "line 4: more vertex lines than the header's 2, or no section line: \"3 \"c\"\""},
      {head + "1 2\r\n",
       "line 4: more vertex lines than the header's 2, or no section line: \"1 2\""},
      {head + "*Edge\r\n", "line 4: not a section line \"*Edges\" or \"*Arcs\": \"*Edge\""},
      {head + "*Edges \r\n",
       "line 4: not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\": \"*Edges \""},
      {head + "*Arcs :1\r\n",
       "line 4: not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\": \"*Arcs "
       ":1\""},
      {head + "*Arcs :0 \"x\"\r\n",
       "line 4: not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\": \"*Arcs :0 "
       "\"x\"\""},
      {head + "*Arcs 1 \"x\"\r\n",
       "line 4: not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\": \"*Arcs 1 "
       "\"x\"\""},
      {head + "*Arcs :1 x\r\n",
       "line 4: not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\": \"*Arcs :1 "
       "x\""},
      {head + "*Edges\r\n1\r\n", "line 5: not a tie line \"from to\" and what follows: \"1\""},
      {head + "*Edges\r\n1  2\r\n",
       "line 5: not a tie line \"from to\" and what follows: \"1  2\""},
      {head + "*Edges\r\n1 02\r\n",
       "line 5: not a tie line \"from to\" and what follows: \"1 02\""},
      {head + "*Edges\r\n1 x\r\n", "line 5: not a tie line \"from to\" and what follows: \"1 x\""},
      {head + "*Edges\r\n\r\n", "line 5: not a tie line \"from to\" and what follows: \"\""},
      {head + "*Edges\r\n1 3\r\n", "line 5: vertex 3 is not one of 1 to 2: \"1 3\""},
      {head + "*Edges\r\n0 1\r\n", "line 5: vertex 0 is not one of 1 to 2: \"0 1\""},
      {"*Vertices 2 1\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n2 1\r\n",
       "line 5: the tie does not lead from the first mode (1 to 1) to the second: \"2 1\""},
      {"*Vertices 2 1\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 1\r\n",
       "line 5: the tie does not lead from the first mode (1 to 1) to the second: \"1 1\""},
      {"*Vertices 1\r\n1 \"" + std::string(70, 'n') + "\"\"\r\n",
       "line 2: the name is not one text in quotes: \"1 \"" + std::string(57, 'n') + "\"..."},
  };
  for (const auto& [bytes, fault] : cases) {
    // PrintToString escapes the bytes, so CR, LF and quotes show readably in a failure's trace.
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const Reading<Network> network = ReadNetwork(bytes);
    EXPECT_FALSE(network);
    EXPECT_EQ(network.fault, fault);
  }
}

// From the cases: Value is the word right after the tail's one leading blank, and Rest is
// everything after that word. " 2.5 w=x [y]" gives "2.5" and " w=x [y]". With two leading blanks
// ("  2 ") the word is empty and the rest is " 2 ". Both "" and " " give two empty strings.
TEST(NetworkFileReaderTest, ValuesOfATieAreItsFirstWordAndTheRest) {
  const struct {
    std::string tail, value, rest;
  } cases[] = {
      {"", "", ""},        {" 3", "3", ""}, {" 2.5 w=x [y]", "2.5", " w=x [y]"},
      {"  2 ", "", " 2 "}, {" ", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    // The endpoints 1 and 2 only fill the tie; the cases vary the tail alone.
    const NetworkTie tie{1, 2, c.tail};
    EXPECT_EQ(tie.Value(), c.value);
    EXPECT_EQ(tie.Rest(), c.rest);
  }
}

// "*Vertices 3 1" puts vertex 1 in mode 1 and vertices 2 and 3 in mode 2. VertexCount is the total
// (3), not the first-mode count. A 1-mode header puts every vertex in mode 1, and TwoMode is
// false.
TEST(NetworkFileReaderTest, ModesFollowTheHeader) {
  const Reading<Network> two =
      ReadNetwork("*Vertices 3 1\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n");
  ASSERT_TRUE(two) << two.fault;
  EXPECT_TRUE(two->TwoMode());
  EXPECT_EQ(two->VertexCount(), 3);
  EXPECT_EQ((std::vector<int>{two->ModeOf(1), two->ModeOf(2), two->ModeOf(3)}),
            (std::vector<int>{1, 2, 2}));
  const Reading<Network> one = ReadNetwork("*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n");
  ASSERT_TRUE(one) << one.fault;
  EXPECT_FALSE(one->TwoMode());
  EXPECT_EQ((std::vector<int>{one->ModeOf(1), one->ModeOf(2)}), (std::vector<int>{1, 1}));
}

// A partition reads whole numbers, negative ones included (-3). A vector keeps each decimal as its
// text, so "2.50" keeps its trailing zero and the 19-digit value is not rounded. "*Vertices 0"
// gives an empty list.
TEST(NetworkFileReaderTest, ReadsPartitionsAndVectors) {
  const Reading<std::vector<int64_t>> partition =
      ReadPartition("*Vertices 4\r\n1\r\n1\r\n2\r\n-3\r\n");
  ASSERT_TRUE(partition) << partition.fault;
  EXPECT_EQ(*partition, (std::vector<int64_t>{1, 1, 2, -3}));
  const Reading<std::vector<int64_t>> none = ReadPartition("*Vertices 0\r\n");
  ASSERT_TRUE(none) << none.fault;
  EXPECT_EQ(*none, std::vector<int64_t>{});

  const Reading<std::vector<std::string>> vector =
      ReadVector("*Vertices 5\r\n1\r\n-0.5\r\n2.50\r\n0\r\n123456789012345678.9\r\n");
  ASSERT_TRUE(vector) << vector.fault;
  EXPECT_EQ(*vector, (std::vector<std::string>{"1", "-0.5", "2.50", "0", "123456789012345678.9"}));
}

// Both readers read each malformed file. The partition reader must fail on every case. The vector
// reader fails on all but "1.5", whose expected vector fault is empty. Both refuse a 2-mode
// header, accepting only "*Vertices n".
TEST(NetworkFileReaderTest, NamesTheFaultOfAPartitionOrAVector) {
  const struct {
    const char* name;
    std::string bytes;
    std::string partition_fault, vector_fault;
  } cases[] = {
      {"empty", "", "line 1: the file is empty, without its header",
       "line 1: the file is empty, without its header"},
      {"a 2-mode header", "*Vertices 2 1\r\n1\r\n2\r\n",
       "line 1: not a header \"*Vertices n\": \"*Vertices 2 1\"",
       "line 1: not a header \"*Vertices n\": \"*Vertices 2 1\""},
      {"too few", "*Vertices 2\r\n1\r\n", "line 3: the file ends after 1 of 2 values",
       "line 3: the file ends after 1 of 2 values"},
      {"too many", "*Vertices 1\r\n1\r\n2\r\n", "line 3: more values than the header's 1: \"2\"",
       "line 3: more values than the header's 1: \"2\""},
      {"LF alone", "*Vertices 1\r\n1\n", "line 2: it ends with LF alone, not CR LF",
       "line 2: it ends with LF alone, not CR LF"},
      {"a decimal", "*Vertices 1\r\n1.5\r\n", "line 2: not a class (a whole number): \"1.5\"", ""},
      {"a leading zero", "*Vertices 1\r\n01\r\n", "line 2: not a class (a whole number): \"01\"",
       "line 2: not a value (a decimal number): \"01\""},
      {"minus zero", "*Vertices 1\r\n-0\r\n", "line 2: not a class (a whole number): \"-0\"",
       "line 2: not a value (a decimal number): \"-0\""},
      {"minus zero point zero", "*Vertices 1\r\n-0.0\r\n",
       "line 2: not a class (a whole number): \"-0.0\"",
       "line 2: not a value (a decimal number): \"-0.0\""},
      {"a point without digits behind", "*Vertices 1\r\n5.\r\n",
       "line 2: not a class (a whole number): \"5.\"",
       "line 2: not a value (a decimal number): \"5.\""},
      {"a point without digits before", "*Vertices 1\r\n.5\r\n",
       "line 2: not a class (a whole number): \".5\"",
       "line 2: not a value (a decimal number): \".5\""},
      {"a blank", "*Vertices 1\r\n 1\r\n", "line 2: not a class (a whole number): \" 1\"",
       "line 2: not a value (a decimal number): \" 1\""},
      {"an empty line", "*Vertices 1\r\n\r\n", "line 2: not a class (a whole number): \"\"",
       "line 2: not a value (a decimal number): \"\""},
      {"two points", "*Vertices 1\r\n1.2.3\r\n", "line 2: not a class (a whole number): \"1.2.3\"",
       "line 2: not a value (a decimal number): \"1.2.3\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading<std::vector<int64_t>> partition = ReadPartition(c.bytes);
    EXPECT_FALSE(partition);
    EXPECT_EQ(partition.fault, c.partition_fault);
    const Reading<std::vector<std::string>> vector = ReadVector(c.bytes);
    // bool(vector) must be true exactly when no fault is expected, so the one case with an empty
    // vector fault checks a success rather than a failure.
    EXPECT_EQ(bool(vector), c.vector_fault.empty());
    EXPECT_EQ(vector.fault, c.vector_fault);
  }
}

}  // namespace
}  // namespace rowlink::test
