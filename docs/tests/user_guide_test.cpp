// The user guide against the program: its table of messages holds every text
// the program shows or writes and no other, its example and its output names
// are what the program makes of them, and it shows pictures that ship with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/system/errors.h"
#include "engine/tests/run_fixture.h"
#include "shell/batch_entry.h"
#include "shell/command_line.h"
#include "shell/messages.h"
#include "ui/main_window_logic.h"
#include "ui/messages.h"
#include "ui/window_text.h"

namespace rowlink::test {
namespace {

using Texts = std::set<std::string>;

const std::string kGuide = ReadBytes(ROWLINK_DOCS "/user-guide.html");

// The text of an HTML fragment as the reader sees it in a <pre> or <code>:
// each <var>name</var> written {name}, other tags dropped, entities decoded.
std::string PlainText(std::string_view html) {
  std::string text;
  for (size_t at = 0; at < html.size();) {
    if (html.substr(at, 5) == "<var>") {
      text += '{';
      at += 5;
    } else if (html.substr(at, 6) == "</var>") {
      text += '}';
      at += 6;
    } else if (html[at] == '<') {
      at = html.find('>', at) + 1;
    } else if (html[at] == '&') {
      const size_t end = html.find(';', at);
      const std::string_view entity = html.substr(at, end + 1 - at);
      text += entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : entity == "&amp;" ? "&"
              : entity == "&quot;" ? "\"" : entity == "&#39;" ? "'" : "?";
      at = end + 1;
    } else {
      text += html[at++];
    }
  }
  return text;
}

// The contents of every element that begins with `open` (for instance
// `<code class="message">`), up to the matching `close`.
std::vector<std::string_view> Elements(std::string_view html, std::string_view open,
                                       std::string_view close) {
  std::vector<std::string_view> found;
  for (size_t at = html.find(open); at != std::string_view::npos; at = html.find(open, at)) {
    at += open.size();
    const size_t end = html.find(close, at);
    found.push_back(html.substr(at, end - at));
  }
  return found;
}

// The one element with the attribute id="`id`", as plain text.
std::string ElementWithId(std::string_view id, std::string_view close) {
  const std::string marker = "id=\"" + std::string(id) + "\">";
  const std::vector<std::string_view> found = Elements(kGuide, marker, close);
  EXPECT_EQ(found.size(), 1u) << id;
  return found.empty() ? std::string() : PlainText(found[0]);
}

// The value of attribute `name` in the tag `tag`, or "" without one.
std::string Attribute(std::string_view tag, std::string_view name) {
  const std::string marker = " " + std::string(name) + "=\"";
  const size_t at = tag.find(marker);
  if (at == std::string_view::npos) return "";
  const size_t begin = at + marker.size();
  return std::string(tag.substr(begin, tag.find('"', begin) - begin));
}

// Every text the program can show or write, its variable parts {like_this}.
Texts ProgramTexts() {
  Texts texts;
  for (std::string_view text : messages::kRunMessages) texts.emplace(text);
  for (std::string_view text : messages::kWindowMessages) texts.emplace(text);
  for (std::string_view text : messages::kShellMessages) texts.emplace(text);
  // The file errors with a text of their own: those of the classic codes
  // that some error of this system is given.
  for (int system_error = 1; system_error < 65536; ++system_error) {
    if (const int code = ClassicInOutCode(system_error)) texts.insert(InOutErrorMessage(code));
  }
  return texts;
}

TEST(UserGuideTest, ItsTableOfMessagesHoldsEveryTextOfTheProgramAndNoOther) {
  Texts in_guide;
  for (std::string_view html : Elements(kGuide, "<code class=\"message\">", "</code>")) {
    in_guide.insert(PlainText(html));
  }
  const Texts program = ProgramTexts();
  // A file error without a text of its own is written with its number.
  EXPECT_EQ(FileError("x", 123456).what(), messages::Fill(messages::kInOutError, {"123456"}));

  std::vector<std::string> missing, unknown;
  std::ranges::set_difference(program, in_guide, std::back_inserter(missing));
  std::ranges::set_difference(in_guide, program, std::back_inserter(unknown));
  EXPECT_EQ(missing, std::vector<std::string>{}) << "texts of the program that the guide lacks";
  EXPECT_EQ(unknown, std::vector<std::string>{}) << "texts in the guide that the program lacks";
}

// A text written out where it is shown would escape the tables, and so the
// guide: the program's own sources (not its tests and tools) hold none.
TEST(UserGuideTest, TheProgramShowsNoTextThatIsNotInItsTables) {
  const std::filesystem::path source = ROWLINK_SOURCE;
  for (const char* layer : {"engine", "shell", "ui"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / layer)) {
      const std::filesystem::path& path = entry.path();
      const std::string relative = path.lexically_relative(source).generic_string();
      if (!entry.is_regular_file() || path.filename() == "messages.h" ||
          relative.find("/tests/") != std::string::npos ||
          relative.find("/tools/") != std::string::npos ||
          (path.extension() != ".cpp" && path.extension() != ".h")) {
        continue;
      }
      const std::string code = ReadBytes(PathText(path));
      for (std::string_view shown : {"\"Error: ", "\"Info: ", "\"Exception ", "ShowMessage(\""}) {
        EXPECT_EQ(code.find(shown), std::string::npos) << relative << ": " << shown;
      }
    }
  }
}

TEST(UserGuideTest, EveryMessageSaysWhatCausesItAndWhatToDo) {
  int rows = 0;
  for (std::string_view row : Elements(kGuide, "<tr", "</tr>")) {
    if (row.find("class=\"message\"") == std::string_view::npos) continue;
    ++rows;
    std::vector<std::string> cells;
    for (std::string_view cell : Elements(row, "<td", "</td>")) {
      cells.push_back(PlainText(cell.substr(cell.find('>') + 1)));
    }
    SCOPED_TRACE(PlainText(row));
    ASSERT_EQ(cells.size(), 3u) << "text, cause, what to do";
    EXPECT_NE(cells[1].find_first_not_of(" \n"), std::string::npos) << "cause";
    EXPECT_NE(cells[2].find_first_not_of(" \n"), std::string::npos) << "what to do";
  }
  EXPECT_GT(rows, 0);
}

// The example converts as the guide says, with the command it gives.
TEST(UserGuideTest, ItsExampleIsTheShippedSampleAndConvertsAsShown) {
  const std::string sample = ReadBytes(ROWLINK_SAMPLES "/clubs.txt");
  EXPECT_EQ(ElementWithId("sample", "</pre>") + "\n", sample);

  std::vector<std::string> command = SplitCommandLine(ElementWithId("sample-command", "</code>"));
  ASSERT_EQ(command.size(), 10u);
  EXPECT_EQ(command[0], "rowlink");
  EXPECT_EQ(command[1], "clubs.txt");
  const TempDir dir;
  std::vector<std::string> parameters(command.begin() + 1, command.end());
  parameters[0] = ROWLINK_SAMPLES "/clubs.txt";
  parameters[1] = dir.File(parameters[1]);
  std::ostringstream errors;
  EXPECT_EQ(RunBatch(parameters, "rowlink", errors, /*pause=*/false), 0);
  EXPECT_EQ(errors.str(), "");
  // The guide shows the network's lines; the file ends each with CR LF.
  std::string shown;
  for (const char c : ElementWithId("sample-network", "</pre>") + "\n") {
    shown += c == '\n' ? "\r\n" : std::string(1, c);
  }
  EXPECT_EQ(ReadBytes(parameters[1]), shown);

  // The open dialog lists the sample: it ends as the filter's pattern does.
  const std::string_view filter = ui::kInputFilter;
  const size_t star = filter.find("(*") + 2;
  const std::string_view pattern = filter.substr(star, filter.find(')') - star);
  EXPECT_TRUE(std::string_view("clubs.txt").ends_with(pattern)) << filter;
}

TEST(UserGuideTest, ItsOutputNamesAreThoseTheWindowDerives) {
  const std::vector<std::string_view> inputs =
      Elements(kGuide, "<td class=\"picked\">", "</td>");
  const std::vector<std::string_view> outputs =
      Elements(kGuide, "<td class=\"derived\">", "</td>");
  ASSERT_EQ(inputs.size(), outputs.size());
  EXPECT_GE(inputs.size(), 3u);
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(PlainText(inputs[i]));
    EXPECT_EQ(ui::DefaultOutputPath(PlainText(inputs[i])), PlainText(outputs[i]));
  }
}

// The guide needs nothing but its own folder, and the pictures of this
// system's windows ship beside the program with it.
TEST(UserGuideTest, ItWorksOfflineAndShowsThePicturesBesideIt) {
  for (std::string_view outside : {"<link", "<script", "@import", "url(", "<iframe", "<object"}) {
    EXPECT_EQ(kGuide.find(outside), std::string::npos) << outside;
  }
  const std::string system = ROWLINK_PICTURES_OF;
  std::set<std::string> shown;
  // Each tag from its first blank, before its first attribute.
  for (std::string_view tag : Elements(kGuide, "<img", ">")) {
    const std::string source = Attribute(tag, "src");
    SCOPED_TRACE(source);
    EXPECT_TRUE(source.starts_with("images/") && source.ends_with(".png"));
    EXPECT_NE(Attribute(tag, "alt"), "");
    shown.insert(source.substr(source.find('/') + 1));
  }
  for (const char* window : {"main", "report", "info"}) {
    const std::string name = system + "-" + window + ".png";
    EXPECT_TRUE(shown.contains(name)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(ROWLINK_PROGRAM_FOLDER "/images/" + name)) << name;
  }
  // Every picture in images/ is one the guide shows.
  for (const auto& entry : std::filesystem::directory_iterator(ROWLINK_DOCS "/images")) {
    EXPECT_TRUE(shown.contains(entry.path().filename().string())) << entry.path();
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(ROWLINK_PROGRAM_FOLDER "/user-guide.html"));
}

}  // namespace
}  // namespace rowlink::test
