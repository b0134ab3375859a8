#include "shell/batch_entry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/tests/run_fixture.h"

namespace rowlink {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::ScopedCurrentDirectory;
using testing::TempDir;
using testing::WriteBytes;

struct BatchCase {
  std::string name;
  std::vector<std::string> parameters;  // relative to the run's folder
  int exit_code;
  std::string errors;
  std::string network;  // what out.net holds afterwards
};

TEST(RunBatchTest, ExitCodeAndMessagesOfEveryWayOut) {
  const std::string old_network = "the old network";
  const BatchCase cases[] = {
      {"written", {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"}, 0, "",
       "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Arcs\r\n1 2\r\n"},
      {"missing input", {"none.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"}, 1,
       "Error: Input file does not exist!\n", old_network},
      {"blank output path", {"in.csv", " ", "semicolon", "1", "2", "-1", "0", "1", "0"}, 1,
       "Error: No output file selected!\n", old_network},
      {"bad number", {"in.csv", "out.net", "semicolon", "4.0", "2", "-1", "0", "1", "0"}, 1,
       "Exception EConvertError in module rowlink: ''4.0'' is not a valid integer value.\n",
       old_network},
      {"absent number", {"in.csv", "out.net"}, 1,
       "Exception EConvertError in module rowlink: '''' is not a valid integer value.\n",
       old_network},
      {"column out of range", {"in.csv", "out.net", "semicolon", "1", "10001", "-1", "0", "1", "0"},
       1, "Error: Parameter 5 (10001) is not a column number from 0 to 10000!\n", old_network},
      {"file error", {"in.csv", ".", "semicolon", "1", "2", "-1", "0", "1", "0"}, 1,
       "Exception EInOutError in module rowlink: File access denied.\n",
       old_network},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedCurrentDirectory current(dir.Path());
    WriteBytes("in.csv", "a;b\n");
    WriteBytes("out.net", old_network);
    std::ostringstream errors;
    EXPECT_EQ(RunBatch(c.parameters, "rowlink", errors, /*pause=*/false), c.exit_code);
    EXPECT_EQ(errors.str(), c.errors);
    EXPECT_EQ(ReadBytes("out.net"), c.network);
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"in.csv", "out.net"}));
  }
}

}  // namespace
}  // namespace rowlink
