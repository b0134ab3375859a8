// A batch run without a console shows in message boxes exactly what it
// would write to its streams: one box for each message of the run, one for
// the lines of a refusal or an error together, and none when it has
// nothing to say.
#include "shell/message_boxes.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tests/run_fixture.h"
#include "shell/program.h"

namespace rowlink {
namespace {

using testing::ScopedCurrentDirectory;
using testing::TempDir;
using testing::WriteBytes;
using Boxes = std::vector<std::string>;

TEST(MessageBoxBufferTest, EachFlushShowsWhatWasWrittenSinceTheLast) {
  Boxes boxes;
  {
    MessageBoxBuffer buffer([&boxes](std::string_view text) { boxes.emplace_back(text); });
    std::ostream stream(&buffer);
    stream.flush();
    stream << "first line\n" << "second line\n";
    stream.flush();
    stream << "\n";
    stream.flush();
    stream << "unflushed";
    EXPECT_EQ(boxes, (Boxes{"first line\nsecond line"}));
  }
  EXPECT_EQ(boxes, (Boxes{"first line\nsecond line", "unflushed"}));
}

struct Streams {
  int exit_code = -1;
  std::string out, errors;      // as written to the streams
  Boxes out_boxes, error_boxes;  // as shown instead
};

// Runs the program with `parameters` twice, in a folder holding in.csv:
// with streams that reach the user, and with streams that reach no one.
Streams RunBothWays(const std::vector<std::string>& parameters) {
  TempDir dir;
  ScopedCurrentDirectory current(dir.Path());
  WriteBytes("in.csv", "a;b\n");
  std::vector<std::string> arguments{"rowlink"};
  arguments.insert(arguments.end(), parameters.begin(), parameters.end());
  Streams result;
  std::ostringstream out, errors;
  result.exit_code = RunProgram(arguments, out, errors);
  result.out = out.str();
  result.errors = errors.str();

  std::ostringstream unseen;
  {
    BatchStream boxed_out(false, unseen, [&](std::string_view t) { result.out_boxes.emplace_back(t); });
    BatchStream boxed_errors(false, unseen,
                             [&](std::string_view t) { result.error_boxes.emplace_back(t); });
    EXPECT_EQ(RunProgram(arguments, boxed_out.Stream(), boxed_errors.Stream()), result.exit_code);
  }
  EXPECT_EQ(unseen.str(), "");
  return result;
}

// The lines of `text` as one box shows them: without the last line end.
Boxes OneBox(std::string text) {
  if (text.empty()) return {};
  text.pop_back();
  return {text};
}

// `boxes` with the random part of a work file's name (which a file error
// may name, and which differs between two runs) left out.
Boxes WithoutRandomNames(Boxes boxes) {
  const std::regex random("rowlink-network-[0-9a-z]+");
  for (std::string& box : boxes) box = std::regex_replace(box, random, "rowlink-network-");
  return boxes;
}

TEST(BatchStreamTest, WithoutAConsoleEachMessageIsOneBox) {
  struct Case {
    std::string name;
    std::vector<std::string> parameters;
    std::string first_line;  // a part of the one box's first line; empty: no box
    bool error = true;       // shown on standard error, else output
  };
  const Case cases[] = {
      {"written", {"in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"}, ""},
      {"missing input",
       {"none.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "0"},
       "Error: Input file does not exist!"},
      {"refused option", {"--frist=1"}, "Error: Unknown option --frist!"},
      {"bad number",
       {"in.csv", "out.net", "semicolon", "x"},
       "''x'' is not a valid integer value."},
      // The system's description and the file on the lines below.
      {"file error",
       {"in.csv", "no/such/folder/out.net", "semicolon", "1", "2", "-1", "0", "1", "0"},
       "Exception EInOutError in module "},
      {"version", {"--version"}, "rowlink ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Streams r = RunBothWays(c.parameters);
    EXPECT_EQ(WithoutRandomNames(r.error_boxes), WithoutRandomNames(OneBox(r.errors)));
    EXPECT_EQ(r.out_boxes, OneBox(r.out));
    const Boxes& boxes = c.error ? r.error_boxes : r.out_boxes;
    const Boxes& others = c.error ? r.out_boxes : r.error_boxes;
    EXPECT_EQ(others, Boxes{});
    if (c.first_line.empty()) {
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(boxes, Boxes{});
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string first_line = boxes[0].substr(0, boxes[0].find('\n'));
    EXPECT_NE(first_line.find(c.first_line), std::string::npos) << boxes[0];
    if (c.name == "file error") {
      EXPECT_NE(boxes[0].find("\nFile: "), std::string::npos) << boxes[0];
    }
  }
}

// A program that reaches the user writes to its streams, as before.
TEST(BatchStreamTest, AStreamThatReachesTheUserIsUsedItself) {
  std::ostringstream stream;
  Boxes boxes;
  {
    BatchStream errors(true, stream, [&boxes](std::string_view t) { boxes.emplace_back(t); });
    errors.Stream() << "Error: Input file does not exist!\n";
    errors.Stream().flush();
  }
  EXPECT_EQ(stream.str(), "Error: Input file does not exist!\n");
  EXPECT_EQ(boxes, Boxes{});
}

}  // namespace
}  // namespace rowlink
