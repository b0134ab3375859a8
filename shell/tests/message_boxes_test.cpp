// A batch run without a console shows in message boxes exactly what it
// would write to its streams, once it has returned: one box for the run,
// with the icon its most urgent line calls for (an error's, a warning's, or
// the information icon of an account), and none when it has nothing to say.
#include "shell/message_boxes.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "shell/messages.h"
#include "shell/program.h"
#include "shell/tests/program_folder.h"

namespace rowlink::test {
namespace {

using Boxes = std::vector<std::string>;
using Icons = std::vector<BoxIcon>;

TEST(MessageBoxBufferTest, ShowsEverythingWrittenOnceItGoes) {
  struct Case {
    const char* name;
    std::string written;
    Boxes boxes;
    Icons icons;
  };
  std::string many;
  Boxes many_boxes(2);
  for (size_t n = 1; n <= kLinesPerBox + 2; ++n) {
    const std::string line = (n == kLinesPerBox + 2 ? "Error: " : "Vertices: ") + std::to_string(n);
    many += line + "\n";
    std::string& box = many_boxes[n <= kLinesPerBox ? 0 : 1];
    box += (box.empty() ? "" : "\n") + line;
  }
  const Case cases[] = {
      {"nothing", "", {}, {}},
      {"blank lines only", "\n\r\n", {}, {}},
      {"lines flushed one by one are one box", "Warning: one\nLines read: 2\n",
       {"Warning: one\nLines read: 2"}, {BoxIcon::Warning}},
      {"an error among them is the box's icon", "Lines read: 2\nError: two\nVertices: 3",
       {"Lines read: 2\nError: two\nVertices: 3"}, {BoxIcon::Error}},
      {"more lines than a box holds", many, many_boxes, {BoxIcon::Information, BoxIcon::Error}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes boxes;
    Icons icons;
    {
      MessageBoxBuffer buffer(
          [&](std::string_view text, BoxIcon icon) {
            boxes.emplace_back(text);
            icons.push_back(icon);
          },
          IconOfErrorLine);
      std::ostream stream(&buffer);
      for (char byte : c.written) {
        stream << byte;
        if (byte == '\n') stream.flush();
      }
      EXPECT_EQ(boxes, Boxes{});
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(icons, c.icons);
  }
}

// Every line that a run writes to standard error gets the icon of what it
// is: the warnings theirs, the account and "Finished" the information icon,
// every other message the error icon.
TEST(MessageBoxBufferTest, EachMessageCallsForTheIconOfWhatItIs) {
  for (const std::string_view message : messages::kRunMessages) {
    SCOPED_TRACE(message);
    const std::string line = messages::Fill(message, {"1", "2", "3"});
    BoxIcon expected = BoxIcon::Error;
    if (message.starts_with("Warning:")) expected = BoxIcon::Warning;
    for (const std::string_view news :
         {messages::kAccountLines, messages::kAccountTies, messages::kAccountCells,
          messages::kAccountVerticesTwoMode, messages::kAccountVerticesOneMode,
          messages::kAccountNamesChanged, messages::kCheckedOnly, messages::kFinished,
          messages::kFinishedReport}) {
      if (message == news) expected = BoxIcon::Information;
    }
    EXPECT_EQ(IconOfErrorLine(line), expected);
  }
  for (const std::string_view message : messages::kShellMessages) {
    SCOPED_TRACE(message);
    EXPECT_EQ(IconOfErrorLine(messages::Fill(message, {"1", "2", "3"})),
              message.starts_with("Warning:") ? BoxIcon::Warning : BoxIcon::Error);
  }
}

struct Streams {
  int exit_code = -1;
  std::string out, errors;      // as written to the streams
  Boxes out_boxes, error_boxes;  // as shown instead
  Icons out_icons, error_icons;
};

// Runs the program with `parameters` twice, in a folder holding in.csv:
// with streams that reach the user, and with streams that reach no one.
Streams RunBothWays(const std::vector<std::string>& parameters) {
  ProgramFolder folder;
  folder.Write("in.csv", "a;b;1\nc;d;x\n");
  std::vector<std::string> arguments{"rowlink"};
  arguments.insert(arguments.end(), parameters.begin(), parameters.end());
  Streams result;
  folder.Within([&] {
    std::ostringstream out, errors;
    result.exit_code = RunProgram(arguments, out, errors);
    result.out = out.str();
    result.errors = errors.str();

    std::ostringstream unseen;
    {
      BatchStream boxed_out(false, unseen, /*errors=*/false, [&](std::string_view t, BoxIcon icon) {
        result.out_boxes.emplace_back(t);
        result.out_icons.push_back(icon);
      });
      BatchStream boxed_errors(false, unseen, /*errors=*/true,
                               [&](std::string_view t, BoxIcon icon) {
                                 result.error_boxes.emplace_back(t);
                                 result.error_icons.push_back(icon);
                               });
      EXPECT_EQ(RunProgram(arguments, boxed_out.Stream(), boxed_errors.Stream()), result.exit_code);
    }
    EXPECT_EQ(unseen.str(), "");
  });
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

TEST(BatchStreamTest, WithoutAConsoleARunIsOneBoxWithTheIconOfItsMostUrgentLine) {
  struct Case {
    std::string name;
    std::vector<std::string> parameters;
    std::string first_line;  // a part of the one box's first line; empty: no box
    BoxIcon icon = BoxIcon::Error;
    bool error = true;       // shown on standard error, else output
  };
  const std::vector<std::string> nine{"in.csv", "out.net", "semicolon", "1", "2", "-1", "0",
                                      "1", "0"};
  const auto with = [&nine](std::vector<std::string> options) {
    options.insert(options.end(), nine.begin(), nine.end());
    return options;
  };
  const Case cases[] = {
      {"written", nine, ""},
      {"written, with its account", with({"--summary"}), "Lines read: 2", BoxIcon::Information},
      {"checked", with({"--check"}), "Lines read: 2", BoxIcon::Information},
      {"a warning and the account",
       {"--input=in.csv", "--output=out.net", "--separator=semicolon", "--value=3", "--csv",
        "--summary"},
       "Warning: Values that are no numbers were written as 1!", BoxIcon::Warning},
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
      {"version", {"--version"}, "rowlink ", BoxIcon::Information, false},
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
    EXPECT_EQ(c.error ? r.error_icons : r.out_icons, Icons{c.icon});
    const std::string first_line = boxes[0].substr(0, boxes[0].find('\n'));
    EXPECT_NE(first_line.find(c.first_line), std::string::npos) << boxes[0];
    if (c.name == "file error") {
      EXPECT_NE(boxes[0].find("\nFile: "), std::string::npos) << boxes[0];
    }
  }
}

// The usage is longer than a box: it comes in boxes of kLinesPerBox lines.
TEST(BatchStreamTest, TheUsageComesInBoxesThatFitTheScreen) {
  const Streams r = RunBothWays({"--help"});
  ASSERT_GT(r.out_boxes.size(), 1u);
  std::string joined;
  for (const std::string& box : r.out_boxes) {
    EXPECT_LE(static_cast<size_t>(std::count(box.begin(), box.end(), '\n')) + 1, kLinesPerBox);
    joined += box + "\n";
  }
  EXPECT_EQ(joined, r.out);
  EXPECT_EQ(r.out_icons, Icons(r.out_boxes.size(), BoxIcon::Information));
}

// A program that reaches the user writes to its streams, as before.
TEST(BatchStreamTest, AStreamThatReachesTheUserIsUsedItself) {
  std::ostringstream stream;
  Boxes boxes;
  {
    BatchStream errors(true, stream, /*errors=*/true,
                       [&boxes](std::string_view t, BoxIcon) { boxes.emplace_back(t); });
    errors.Stream() << "Error: Input file does not exist!\n";
    errors.Stream().flush();
  }
  EXPECT_EQ(stream.str(), "Error: Input file does not exist!\n");
  EXPECT_EQ(boxes, Boxes{});
}

}  // namespace
}  // namespace rowlink::test
