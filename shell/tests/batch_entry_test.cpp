#include "shell/batch_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/tests/program_folder.h"

namespace rowlink::test {
namespace {

struct BatchCase {
  std::string name;
  std::vector<std::string> parameters;  // relative to the run's folder
  int exit_code;
  std::string errors;   // the first line on standard error, or all of it
  std::string network;  // what out.net holds afterwards
  // A file error's: the file that the last line names, below the line of
  // the system's own description of the error (whose words differ between
  // the systems).
  std::string file = "";
};

// Runs `parameters` in a folder of in.csv and an old out.net, and expects
// the refusal `message`, exit code 1 and both files as they were.
void ExpectRefused(const std::vector<std::string>& parameters, const std::string& message) {
  SCOPED_TRACE(::testing::PrintToString(parameters));
  ProgramFolder folder;
  folder.Write("in.csv", "a;b\n");
  folder.Write("out.net", "the old network");
  const ProgramRun run = folder.RunBatchHere(parameters);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, message + "\n");
  EXPECT_EQ(folder.Read("in.csv"), "a;b\n");
  EXPECT_EQ(folder.Read("out.net"), "the old network");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.csv", "out.net"}));
}

TEST(RunBatchTest, ExitCodeAndMessagesOfEveryWayOut) {
  const std::string old_network = "the old network";
  const BatchCase cases[] = {
      {"written",
       {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"},
       0,
       "",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n"},
      {"parameters behind the ninth, ignored",
       {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0", "x", ""},
       0,
       "Warning: Parameter 10 (x) was ignored!\nWarning: Parameter 11 () was ignored!\n",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n"},
      {"missing input",
       {"none.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"},
       1,
       "Error: Input file does not exist!\n",
       old_network},
      {"blank output path",
       {"in.csv", " ", "semicolon", "1", "2", "-1", "0", "1", "0"},
       1,
       "Error: No output file selected!\n",
       old_network},
      {"bad number",
       {"in.csv", "out.net", "semicolon", "4.0", "2", "-1", "0", "1", "0"},
       1,
       "Exception EConvertError in module rowlink: ''4.0'' is not a valid integer value.\n",
       old_network},
      {"absent number",
       {"in.csv", "out.net"},
       1,
       "Exception EConvertError in module rowlink: '''' is not a valid integer value.\n",
       old_network},
      {"column out of range",
       {"in.csv", "out.net", "semicolon", "1", "10001", "-1", "0", "1", "0"},
       1,
       "Error: Parameter 5 (10001) is not a column number from 0 to 10000!\n",
       old_network},
      {"file error",
       {"in.csv", ".", "semicolon", "1", "2", "-1", "0", "1", "0"},
       1,
       "Exception EInOutError in module rowlink: File access denied.\n",
       old_network,
       "."},
      {"written by name",
       {"--input=in.csv", "--output", "out.net", "--separator=semicolon", "--directed"},
       0,
       "",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n"},
      {"missing input by name",
       {"--input=none.csv", "--output=out.net"},
       1,
       "Error: Input file does not exist!\n",
       old_network},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.Write("in.csv", "a;b\n");
    folder.Write("out.net", old_network);
    const ProgramRun run = folder.RunBatchHere(c.parameters);
    EXPECT_EQ(run.exit_code, c.exit_code);
    if (c.file.empty()) {
      EXPECT_EQ(run.errors, c.errors);
    } else {
      const std::string& text = run.errors;
      const std::string last = "File: " + c.file + "\n";
      ASSERT_TRUE(text.starts_with(c.errors) && text.ends_with(last)) << text;
      const std::string description =
          text.substr(c.errors.size(), text.size() - c.errors.size() - last.size());
      EXPECT_TRUE(description.size() > 1 && description.find('\n') == description.size() - 1)
          << "one line of the system's own: " << description;
    }
    EXPECT_EQ(folder.Read("out.net"), c.network);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in.csv", "out.net"}));
  }
}

// A UTF-8 byte-order mark at the start of the input is no part of the
// first line, by the nine parameters and by name; elsewhere it is text.
TEST(RunBatchTest, AByteOrderMarkAtTheStartIsNoPartOfTheFirstName) {
  const std::string mark = "\xef\xbb\xbf";
  const struct {
    std::string name;
    std::string input;
    std::vector<std::string> parameters;
    std::string network;
  } cases[] = {
      {"nine parameters, a header skipped, 2-mode",
       mark + "person;club\nann;chess\n",
       {"in.csv", "out.net", "semicolon", "1", "2", "-1", "1", "2", "1"},
       "*Vertices 2 1\r\n1 \"ann\"\r\n2 \"chess\"\r\n*Edges\r\n1 2\r\n"},
      {"nine parameters, no header, 1-mode",
       mark + "ann;bob\nbob;ann\n",
       {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "1"},
       "*Vertices 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n*Edges\r\n1 2\r\n2 1\r\n"},
      {"by name, no header, 2-mode",
       mark + "ann;chess\n",
       {"--input=in.csv", "--output=out.net", "--separator=semicolon", "--two-mode"},
       "*Vertices 2 1\r\n1 \"ann\"\r\n2 \"chess\"\r\n*Edges\r\n1 2\r\n"},
      {"by name, the mark alone",
       mark,
       {"--input=in.csv", "--output=out.net"},
       "*Vertices 0\r\n*Edges\r\n"},
      {"the mark's bytes behind the start are kept",
       "a;b\n" + mark + "c;d\n",
       {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "1"},
       "*Vertices 4\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"" + mark +
           "c\"\r\n4 \"d\"\r\n*Edges\r\n1 2\r\n3 4\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.Write("in.csv", c.input);
    const ProgramRun run = folder.RunBatchHere(c.parameters);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(folder.Read("out.net"), c.network);
  }
}

TEST(RunBatchTest, RefusesABadOptionByNameAndTouchesNothing) {
  struct Refusal {
    std::vector<std::string> options;  // behind --input=in.csv --output=out.net
    std::string message;
  };
  const Refusal cases[] = {
      {{"--bogus=1"}, "Error: Unknown option --bogus!"},
      {{"--Input=in.csv"}, "Error: Unknown option --Input!"},
      {{"--"}, "Error: Unknown option --!"},
      {{"--help"}, "Error: Option --help takes no other parameters!"},
      {{"--version=1"}, "Error: Option --version takes no other parameters!"},
      {{"--two-mode=yes"}, "Error: Option --two-mode takes no value!"},
      {{"--stop-on-loops="}, "Error: Option --stop-on-loops takes no value!"},
      {{"--first"}, "Error: Option --first needs a value!"},
      {{"--first="}, "Error: Option --first needs a value!"},
      {{"--first", "--second=2"}, "Error: Option --first needs a value!"},
      {{"--prefix1"}, "Error: Option --prefix1 needs a value!"},
      {{"--own-separator="}, "Error: Option --own-separator needs a value!"},
      {{"--separator", ""}, "Error: Option --separator needs a value!"},
      {{"--skip=one"}, "Error: Option --skip (one) is not a whole number!"},
      {{"--first", "4.0"}, "Error: Option --first (4.0) is not a whole number!"},
      {{"--info1=4 "}, "Error: Option --info1 (4 ) is not a whole number!"},
      {{"--value=-$1"}, "Error: Option --value (-$1) is not a whole number!"},
      {{"--first=10001"},
       "Error: Option --first (10001) is out of range, not a number from 0 to 10000!"},
      {{"--second=-1"}, "Error: Option --second (-1) is out of range, not a number from 0 to 10000!"},
      {{"--value=$2711"},
       "Error: Option --value (10001) is out of range, not a number from -2147483648 to 10000!"},
      {{"--skip=-1"},
       "Error: Option --skip (-1) is out of range, not a number from 0 to 2147483647!"},
      {{"--info2=$7FFFFFFF"},
       "Error: Option --info2 (2147483647) is out of range, not a number from 0 to 10000!"},
      // Beyond 32 bits a number is still a number, shown as it is written.
      {{"--skip=99999999999"},
       "Error: Option --skip (99999999999) is out of range, not a number from 0 to 2147483647!"},
      {{"--value", "-99999999999"},
       "Error: Option --value (-99999999999) is out of range, not a number from -2147483648 to "
       "10000!"},
      {{"--first=$100000000"},
       "Error: Option --first ($100000000) is out of range, not a number from 0 to 10000!"},
      {{"--skip=99999999999x"}, "Error: Option --skip (99999999999x) is not a whole number!"},
      {{"--separator=Comma"},
       "Error: Option --separator (Comma) is not one of tab, comma, semicolon, blank!"},
      {{"--separator=;"},
       "Error: Option --separator (;) is not one of tab, comma, semicolon, blank!"},
      {{"--first=1", "--first=1"}, "Error: Option --first is given twice!"},
      {{"--input=in.csv"}, "Error: Option --input is given twice!"},
      {{"--two-mode", "--two-mode"}, "Error: Option --two-mode is given twice!"},
      {{"--one-mode", "--two-mode"},
       "Error: Options --one-mode and --two-mode give the same setting!"},
      {{"--undirected", "--directed"},
       "Error: Options --undirected and --directed give the same setting!"},
      {{"--own-separator=x", "--separator=tab"},
       "Error: Options --own-separator and --separator give the same setting!"},
      {{"--stop-on-loops", "--loops=drop"},
       "Error: Options --stop-on-loops and --loops give the same setting!"},
      {{"--loops=stop", "--stop-on-loops"},
       "Error: Options --loops and --stop-on-loops give the same setting!"},
      {{"--loops=keep", "--loops=keep"}, "Error: Option --loops is given twice!"},
      {{"--loops=Drop"}, "Error: Option --loops (Drop) is not one of keep, drop, stop!"},
      {{"--loops"}, "Error: Option --loops needs a value!"},
      {{"--merge=average"},
       "Error: Option --merge (average) is not one of sum, mean, count, max, min, first!"},
      // The first refusal in the order of the parameters.
      {{"--first=x", "--bogus"}, "Error: Option --first (x) is not a whole number!"},
      {{"--bogus", "--first=x"}, "Error: Unknown option --bogus!"},
  };
  for (const Refusal& c : cases) {
    std::vector<std::string> parameters = {"--input=in.csv", "--output=out.net"};
    parameters.insert(parameters.end(), c.options.begin(), c.options.end());
    ExpectRefused(parameters, c.message);
  }
}

TEST(RunBatchTest, RefusesARunByNameWithoutItsFilesOrBesideTheNine) {
  const std::vector<std::string> nine = {"in.csv", "out.net", "semicolon", "1", "2",
                                         "-1",     "0",       "1",         "0"};
  auto beside_nine = [&](std::initializer_list<std::string> options) {
    std::vector<std::string> parameters = options;
    parameters.insert(parameters.end(), nine.begin(), nine.end());
    return parameters;
  };
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--output=out.net"}, "Error: Option --input is missing!"},
      {{"--input=in.csv", "--two-mode"}, "Error: Option --output is missing!"},
      {{"--stop-on-loops"}, "Error: Option --input is missing!"},
      {beside_nine({"--input=in.csv"}),
       "Error: Option --input and parameter 1 give the same setting!"},
      {beside_nine({"--own-separator=;"}),
       "Error: Option --own-separator and parameter 3 give the same setting!"},
      {beside_nine({"--info1=3", "--value=2"}),
       "Error: Option --value and parameter 6 give the same setting!"},
      {beside_nine({"--undirected"}),
       "Error: Option --undirected and parameter 9 give the same setting!"},
      // Beside an option of the nine's settings, a word that is not one of
      // all nine is no parameter at all.
      {{"--two-mode", "in.csv", "out.net"}, "Error: Unknown parameter in.csv!"},
      {{"--input=in.csv", "--output=out.net", "stray"}, "Error: Unknown parameter stray!"},
      {{"--input=in.csv", "--output=out.net", "-merge=sum"},
       "Error: Unknown parameter -merge=sum!"},
      {{"--input", "in.csv", "-merge=sum", "--output", "out.net", "--merge=sum"},
       "Error: Unknown parameter -merge=sum!"},
      // A tenth beside options, whatever it is.
      {[&] {
         std::vector<std::string> parameters = beside_nine({"--csv"});
         parameters.push_back("tenth");
         return parameters;
       }(),
       "Error: Unknown parameter tenth!"},
      // A tenth that looks like an option, without options.
      {[&] {
         std::vector<std::string> parameters = nine;
         parameters.push_back("-merge=sum");
         return parameters;
       }(),
       "Error: Unknown parameter -merge=sum!"},
  };
  for (const auto& [parameters, message] : cases) ExpectRefused(parameters, message);
}

}  // namespace
}  // namespace rowlink::test
