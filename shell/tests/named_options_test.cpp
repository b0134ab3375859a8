// The named options: their table against what --help, the manual page and
// the user guide say of it, and runs of the real program that use them.
#include "shell/named_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tests/child_process.h"
#include "engine/tests/run_fixture.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/tests/program_folder.h"

namespace rowlink::test {
namespace {

using Names = std::vector<std::string>;

// The option as typed on a command line: its name after two minus signs, so a row named "first"
// gives "--first". It builds parameters and labels each trace.
std::string Written(const NamedOption& option) { return "--" + std::string(option.Name); }

// The option as a usage shows it: "--first=N", "--two-mode".
std::string WithValueName(const NamedOption& option) {
  // An empty value name leaves the option without '=', as in "--two-mode"; any other follows an
  // '=', as in "--first=N".
  const std::string value = ValueName(option);
  return Written(option) + (value.empty() ? "" : "=" + value);
}

// Every field of `s`, so that two settings compare as a whole.
std::string AllFields(const ConversionSettings& s) {
  std::ostringstream text;
  // Enums are cast to int so that they print as numbers. The '|' between fields keeps neighbours
  // apart: FirstColumn 1 with SecondColumn 23 cannot read the same as 12 with 3.
  text << s.Interactive << '|' << s.InputPath << '|' << s.OutputPath << '|' << s.Separator << '|'
       << s.FirstColumn << '|' << s.SecondColumn << '|' << static_cast<int>(s.ValueKind) << '|'
       << s.ValueColumn << '|' << s.Info1Column << '|' << s.Info1Prefix << '|' << s.Info1Suffix
       << '|' << s.Info2Column << '|' << s.Info2Prefix << '|' << s.Info2Suffix << '|' << s.SkipLines
       << '|' << s.TwoMode << '|' << s.Undirected << '|' << s.AllowEmptyCells << '|' << s.AllowLoops
       << '|' << s.DropLoops << '|' << s.BatchChecksCells << '|' << static_cast<int>(s.Threading) << '|'
       << static_cast<int>(s.InputReading) << '|' << s.TrimCells << '|'
       << static_cast<int>(s.DuplicateTies) << '|' << s.WritePartition << '|' << s.PlainHeader
       << '|' << s.ReportAccount << '|' << s.CheckOnly << '|' << s.VerticesPath << '|'
       << s.VerticesSkip << '|' << s.VertexNameColumn << '|' << s.Vertices2Path << '|'
       << s.Vertices2Skip << '|' << s.VertexName2Column << '|' << static_cast<int>(s.Unlisted);
  // Each column list gets its own '|' and a ',' after every entry, so an empty list gives "|" and
  // {1, 2} gives "|1,2,"; two lists differ in the text whenever they differ in content.
  for (const auto* columns :
       {&s.PartitionColumns, &s.PartitionColumns2, &s.VectorColumns, &s.VectorColumns2}) {
    text << '|';
    for (const int32_t column : *columns) text << column << ',';
  }
  return text.str();
}

// Giving only the two paths by name must yield NamedRunDefaults with those paths. Then each option
// is given at its stated default, one at a time, on top of those paths.
TEST(NamedOptionsTest, TheStatedDefaultsAreThoseOfARunByName) {
  const std::vector<std::string> paths = {"--input=in.csv", "--output=out.net"};
  const std::string defaults = AllFields(SettingsFromCommandLine(paths));
  EXPECT_EQ(defaults, AllFields([] {
              ConversionSettings s = NamedRunDefaults();
              s.InputPath = "in.csv";
              s.OutputPath = "out.net";
              return s;
            }()));
  for (const NamedOption& option : NamedOptions()) {
    // Needed options are left out, and so is any non-flag without a stated default, since there is
    // no value to give. Flags are always tried; a flag without a Default counts as off by default.
    if (option.Needed || (option.Kind != OptionKind::Flag && !option.Default)) continue;
    SCOPED_TRACE(Written(option) + ", stated default " + DefaultText(option));
    std::vector<std::string> parameters = paths;
    // A flag is given bare; any other option as "--name=" followed by its stated default text.
    parameters.push_back(option.Kind == OptionKind::Flag
                             ? Written(option)
                             : Written(option) + "=" + std::string(*option.Default));
    const std::string given = AllFields(SettingsFromCommandLine(parameters));
    // A flag that is off by default changes the run; anything else does not.
    if (option.Kind == OptionKind::Flag && !option.Default) {
      EXPECT_NE(given, defaults);
    } else {
      EXPECT_EQ(given, defaults);
    }
  }
}

// Each option puts its value into the field that its row names and into no
// other (the tie value also into ValueKind, --loops into DropLoops): the field is what makes two
// options give one setting, and what the window reads from its control.
TEST(NamedOptionsTest, EachOptionFillsTheFieldItsRowNames) {
  const ConversionSettings defaults = NamedRunDefaults();
  for (const NamedOption& option : NamedOptions()) {
    SCOPED_TRACE(Written(option));
    // Apply reads the part its kind needs: a number gets the option's Highest, a choice its last
    // listed choice, any other text "x".
    OptionValue value{.Number = option.Highest, .Text = "x"};
    if (option.Kind == OptionKind::Choice) value.Text = option.Choices.back();
    ConversionSettings given = defaults;
    option.Apply(given, value);
    // The row's field set back to its default leaves nothing changed.
    const SettingField& field = option.Field;
    // Every pointer-to-member the row sets is copied back from the defaults. After that, any
    // remaining difference is a field Apply wrote without naming it in its row.
    if (field.Text) given.*field.Text = defaults.*field.Text;
    if (field.Number) given.*field.Number = defaults.*field.Number;
    if (field.Flag) given.*field.Flag = defaults.*field.Flag;
    if (field.Way) given.*field.Way = defaults.*field.Way;
    if (field.Ties) given.*field.Ties = defaults.*field.Ties;
    if (field.Unlisted) given.*field.Unlisted = defaults.*field.Unlisted;
    if (field.Columns) given.*field.Columns = defaults.*field.Columns;
    // The two known second writes are reset as well: the tie value's column also sets ValueKind,
    // and the AllowLoops row also sets DropLoops.
    if (field.Number == &ConversionSettings::ValueColumn) given.ValueKind = defaults.ValueKind;
    if (field.Flag == &ConversionSettings::AllowLoops) given.DropLoops = defaults.DropLoops;
    EXPECT_EQ(AllFields(given), AllFields(defaults));
  }
}

// Walks the usage once, option by option, checking that each appears with the note that states its
// default, then checks the width of every line.
TEST(NamedOptionsTest, HelpListsEveryOptionWithItsDefaultWithin79Columns) {
  const std::string usage = UsageText();
  size_t at = 0;
  for (const NamedOption& option : NamedOptions()) {
    SCOPED_TRACE(Written(option));
    // In the table's order, each at the start of a line.
    at = usage.find("\n  " + WithValueName(option) + (option.Kind == OptionKind::Flag ? " " : ""),
                    at);
    ASSERT_NE(at, std::string::npos);
    // The last words of its description, before the next option or the
    // list's end.
    const size_t close =
        usage.rfind(')', std::min(usage.find("\n  --", at + 1), usage.find("\n\n", at)));
    const size_t open = usage.rfind('(', close);
    std::string stated = usage.substr(open, close + 1 - open);
    // A note may wrap onto the next line. Line ends are dropped and blank runs are cut to one, one
    // blank per pass: "(default:\n      3)" becomes "(default: 3)".
    std::erase(stated, '\n');
    while (stated.find("  ") != std::string::npos) stated.erase(stated.find("  "), 1);
    EXPECT_EQ(stated, option.Needed ? "(needed)" : "(default: " + DefaultText(option) + ")");
  }
  std::istringstream lines(usage);
  // Every line of the usage, including the table, must fit in 79 characters.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// Every option beside the nine says what it is for, and --help names each
// of those topics where it says what options beside the nine give.
TEST(NamedOptionsTest, HelpSaysWhatOptionsBesideTheNineAreFor) {
  // Line ends become blanks so that the sentence naming the topics can be found even where the
  // usage wraps it.
  std::string usage = UsageText();
  std::replace(usage.begin(), usage.end(), '\n', ' ');
  const std::string topics = TopicsBesideTheNine();
  EXPECT_NE(usage.find("for the settings that the nine do not give (" + topics + ")"),
            std::string::npos)
      << usage;
  for (const NamedOption& option : NamedOptions()) {
    SCOPED_TRACE(Written(option));
    // An option has a topic exactly when its Position is 0, and each such topic must appear among
    // the topics the usage lists.
    EXPECT_EQ(option.Topic.empty(), option.Position != 0);
    if (!option.Topic.empty()) {
      EXPECT_NE(topics.find(option.Topic), std::string::npos);
    }
  }
  // Only the ends of the topic list are pinned: it begins with the info columns and the stops, and
  // ends with the account and the check.
  EXPECT_TRUE(topics.starts_with("the info columns, the stops, ")) << topics;
  EXPECT_TRUE(topics.ends_with(" the account and the check")) << topics;
}

// `text` with every line break a blank.
std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// The manual page and the guide name the same topics where they say what
// options beside the nine give.
TEST(NamedOptionsTest, TheManualPageAndTheGuideNameTheTopicsBesideTheNine) {
  const std::string said =
      "for the settings that the nine do not give (" + TopicsBesideTheNine() + ")";
  // Both files are read from the source tree under ROWLINK_SOURCE. Each must hold the same
  // sentence as --help once its line breaks are blanks.
  for (const char* file : {"/packaging/rowlink.1.in", "/docs/user-guide.html"}) {
    SCOPED_TRACE(file);
    EXPECT_NE(OnOneLine(ReadBytes(ROWLINK_SOURCE + std::string(file))).find(said),
              std::string::npos);
  }
}

// The text of a part of the manual page as the reader sees it, near enough:
// without font changes and escapes before a minus.
std::string ManText(std::string text) {
  // "\f" plus the one font letter after it is removed, so "\fBin\fR" becomes "in". Only the
  // backslash of "\-" is removed, so "\-\-first" becomes "--first".
  for (size_t at; (at = text.find("\\f")) != std::string::npos;) text.erase(at, 3);
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(NamedOptionsTest, TheManualPageListsEveryOptionWithItsDefault) {
  const std::string page = ReadBytes(ROWLINK_SOURCE "/packaging/rowlink.1.in");
  const size_t begin = page.find(".SH NAMED OPTIONS\n");
  ASSERT_NE(begin, std::string::npos);
  // The section runs from its heading to the next ".SH " heading. When no heading follows, npos
  // minus begin makes substr take the rest of the page.
  const std::string section = page.substr(begin, page.find("\n.SH ", begin + 1) - begin);
  // Its entries, each behind a ".TP": the option's line, then its text.
  std::vector<std::pair<std::string, std::string>> entries;
  // Each entry starts after a ".TP" line: its first line is the option as shown, and its text runs
  // to the next ".TP" or to the end of the section.
  for (size_t at = section.find(".TP\n"); at != std::string::npos;) {
    const size_t tag = at + 4;
    const size_t text = section.find('\n', tag) + 1;
    at = section.find(".TP\n", text);
    std::string shown = ManText(section.substr(tag, text - 1 - tag));
    // Tracing ".BI \-\-first= N": ManText gives ".BI --first= N", cutting through the first blank
    // gives "--first= N", and dropping blanks gives "--first=N".
    shown.erase(0, shown.find(' ') + 1);  // the macro: .B, .BI, .BR
    std::erase(shown, ' ');
    // When no ".TP" follows, npos as the length takes the rest of the section as the last entry's
    // text.
    std::string body = ManText(section.substr(text, at == std::string::npos ? at : at - text));
    std::replace(body.begin(), body.end(), '\n', ' ');
    entries.emplace_back(shown, body);
  }
  const std::span<const NamedOption> options = NamedOptions();
  // The page must hold exactly one entry per option, in the table's order, so the entries are
  // compared index by index.
  ASSERT_EQ(entries.size(), options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(Written(options[i]));
    EXPECT_EQ(entries[i].first, WithValueName(options[i]));
    const std::string stated = options[i].Needed ? "Needed in a run by name."
                                                 : "Default: " + DefaultText(options[i]) + ".";
    EXPECT_NE(entries[i].second.find(stated), std::string::npos) << entries[i].second;
  }
  // --help and --version are checked apart, as plain strings on the page; they are not in the
  // named option table.
  for (const char* other : {".BR \\-\\-help \", \" \\-h\n", ".B \\-\\-version\n"}) {
    EXPECT_NE(page.find(other), std::string::npos) << other;
  }
}

// The text of an HTML fragment: tags dropped, the usual entities decoded.
std::string HtmlText(std::string_view html) {
  std::string text;
  for (size_t at = 0; at < html.size();) {
    if (html[at] == '<') {
      // A tag is skipped through its '>'. Only &lt;, &gt; and &amp; are decoded; any other entity
      // becomes "?", so it cannot match an option or a default.
      at = html.find('>', at) + 1;
    } else if (html[at] == '&') {
      const size_t end = html.find(';', at);
      const std::string_view entity = html.substr(at, end + 1 - at);
      text += entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : entity == "&amp;" ? "&" : "?";
      at = end + 1;
    } else {
      text += html[at++];
    }
  }
  return text;
}

TEST(NamedOptionsTest, TheGuideListsEveryOptionWithItsDefault) {
  const std::string guide = ReadBytes(ROWLINK_SOURCE "/docs/user-guide.html");
  // Only rows that start with "<tr><td>" are read, so a heading row of <th> cells is not counted
  // as an option.
  const size_t begin = guide.find("<table id=\"option-list\">");
  ASSERT_NE(begin, std::string::npos);
  const std::string_view table(guide.data() + begin, guide.find("</table>", begin) - begin);
  std::vector<std::vector<std::string>> rows;
  for (size_t at = table.find("<tr><td>"); at != std::string_view::npos;
       at = table.find("<tr><td>", at + 1)) {
    const std::string_view row = table.substr(at, table.find("</tr>", at) - at);
    std::vector<std::string>& cells = rows.emplace_back();
    for (size_t cell = row.find("<td>"); cell != std::string_view::npos;
         cell = row.find("<td>", cell + 1)) {
      // A cell's text runs from just after "<td>" to its "</td>", with tags dropped and entities
      // decoded by HtmlText.
      cells.push_back(HtmlText(row.substr(cell + 4, row.find("</td>", cell) - cell - 4)));
    }
  }
  const std::span<const NamedOption> options = NamedOptions();
  ASSERT_EQ(rows.size(), options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    SCOPED_TRACE(Written(options[i]));
    // Each row must have three cells: the option with its value name, its meaning, and its
    // default, compared in table order.
    ASSERT_EQ(rows[i].size(), 3u) << "option, meaning, default";
    EXPECT_EQ(rows[i][0], WithValueName(options[i]));
    EXPECT_EQ(rows[i][2], DefaultText(options[i]));
  }
}

// Runs of the real program, each in a folder of its own.

const std::string kClubsNetwork =
    "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
    "*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n";

// Three runs must write the same network and leave only clubs.net behind: by position, by name,
// and by name with values as separate arguments in another order. The third gives no --first,
// --second or --undirected, so their defaults must equal what the first run gives.
TEST(NamedOptionsProgramTest, WritesTheWorkedExampleByNameAsByPosition) {
  const std::string clubs = SamplesFolder() + "/clubs.txt";
  const std::vector<std::string> runs[] = {
      {clubs, "clubs.net", "semicolon", "1", "2", "3", "1", "2", "1"},
      {"--input=" + clubs, "--output=clubs.net", "--separator=semicolon", "--first=1", "--second=2",
       "--value=3", "--skip=1", "--two-mode", "--undirected"},
      {"--two-mode", "--output", "clubs.net", "--value", "3", "--input", clubs, "--skip", "1",
       "--separator", "semicolon"},
  };
  for (const std::vector<std::string>& parameters : runs) {
    ProgramFolder dir;
    const ProgramRun r = dir.Run(parameters);
    SCOPED_TRACE(r.Shown());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.errors, "");
    EXPECT_EQ(dir.Read("clubs.net"), kClubsNetwork);
    EXPECT_EQ(dir.Names(), Names{"clubs.net"});
  }
}

TEST(NamedOptionsProgramTest, OptionsBesideTheNineGiveWhatTheNineCannot) {
  ProgramFolder dir;
  dir.Write("in.txt", "from|to|kind|weight\nann|bob|friend|3\nbob|cy|boss|\n");
  // The nine parameters read tab, columns 1 and 2, value 0, skip 1, mode 1 and directed, with info
  // options both before and after them.
  const std::vector<std::string> parameters = {
      "--info1=3", "--prefix1=k:", "in.txt", "out.net",      "tab", "1", "2", "0", "1", "1",
      "0",         "--info2",      "4",      "--suffix2= kg"};
  // The nine read a tab, which the file does not hold: one cell per line.
  ProgramRun r = dir.Run(parameters);
  ASSERT_EQ(r.exit_code, 0) << r.Shown();
  // With no tab in the file, each line is one cell: every second name is unknown, and the info
  // columns are empty, which leaves "k:", a blank and " kg".
  EXPECT_EQ(dir.Read("out.net"),
            "*Vertices 3\r\n1 \"ann|bob|friend|3\"\r\n2 \"***UNKNOWN***\"\r\n"
            "3 \"bob|cy|boss|\"\r\n*Arcs\r\n1 2 1 k:  kg\r\n3 2 1 k:  kg\r\n");
  // With '|' as the separator, the kind and weight become the info columns: "k:friend 3 kg", and
  // "k:boss  kg" with two blanks, since the second row's weight is empty.
  const std::vector<std::string> by_name = {
      "--input=in.txt", "--output=out.net", "--own-separator=|", "--skip=1", "--value=0",
      "--directed",     "--info1=3",        "--prefix1=k:",      "--info2",  "4",
      "--suffix2= kg"};
  r = dir.Run(by_name);
  ASSERT_EQ(r.exit_code, 0) << r.Shown();
  EXPECT_EQ(dir.Read("out.net"),
            "*Vertices 3\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"cy\"\r\n*Arcs\r\n"
            "1 2 1 k:friend 3 kg\r\n2 3 1 k:boss  kg\r\n");
}

TEST(NamedOptionsProgramTest, StopsAtEmptyCellsAndLoopsWhenAsked) {
  // Row 2 has an empty first cell and row 3 is a loop from d to d. Each case must stop at its row.
  const std::string input = "a;b\n;c\nd;d\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--input=in.csv", "--output=out.net", "--separator=semicolon", "--stop-on-empty-cells"},
       "Error: Dataset contains an empty cell! (row number 2:  c)\n"},
      {{"--input=in.csv", "--output=out.net", "--separator=semicolon", "--stop-on-loops"},
       "Error: Dataset contains a loop! (row number 3: d d)\n"},
      {{"--stop-on-loops", "in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "1"},
       "Error: Dataset contains a loop! (row number 3: d d)\n"},
      {{"--loops=stop", "in.csv", "out.net", "semicolon", "1", "2", "-1", "0", "1", "1"},
       "Error: Dataset contains a loop! (row number 3: d d)\n"},
  };
  // A stop fails with exit code 1. It leaves the old network unchanged and no other file, whether
  // the stop option comes by name or beside the nine.
  for (const auto& [parameters, message] : cases) {
    ProgramFolder dir;
    dir.Write("in.csv", input);
    dir.Write("out.net", "the old network");
    const ProgramRun r = dir.Run(parameters);
    SCOPED_TRACE(r.Shown());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.errors, StreamLines(message));
    EXPECT_EQ(dir.Read("out.net"), "the old network");
    EXPECT_EQ(dir.Names(), (Names{"in.csv", "out.net"}));
  }
}

// The guide's vertex table example, by name and beside the nine, and the
// stop at a name that the table lacks, which leaves the old network.
TEST(NamedOptionsProgramTest, AVertexTableNumbersItsVerticesFirst) {
  ProgramFolder dir;
  // With the header skipped, the table numbers bob 1, dee 2 and ann 3. cyd, which it lacks, comes
  // next as 4, so ann-bob is "3 1" and cyd-ann is "4 3".
  dir.Write("ties.txt", "ann;bob\ncyd;ann\n");
  dir.Write("people.txt", "name;club\nbob;chess\ndee;golf\nann;chess\n");
  const std::string network =
      "*Vertices 4\r\n1 \"bob\"\r\n2 \"dee\"\r\n3 \"ann\"\r\n4 \"cyd\"\r\n*Edges\r\n3 1\r\n"
      "4 3\r\n";
  const std::vector<std::string> ways[] = {
      {"--input=ties.txt", "--output=ties.net", "--separator=semicolon",
       "--vertices=people.txt", "--vertices-skip=1"},
      {"ties.txt", "ties.net", "semicolon", "1", "2", "-1", "0", "1", "1", "--vertices",
       "people.txt", "--vertices-skip=1"},
  };
  for (const std::vector<std::string>& parameters : ways) {
    const ProgramRun r = dir.Run(parameters);
    SCOPED_TRACE(r.Shown());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.Read("ties.net"), network);
  }
  dir.Write("ties.net", "the old network");
  std::vector<std::string> stop = ways[0];
  // With --unlisted=stop, cyd in tie row 2 ends the run with exit code 1 and keeps the old
  // network.
  stop.push_back("--unlisted=stop");
  const ProgramRun r = dir.Run(stop);
  SCOPED_TRACE(r.Shown());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, StreamLines("Error: A tie names a vertex that the vertex table does not "
                                  "list! (row number 2: cyd)\n"));
  EXPECT_EQ(dir.Read("ties.net"), "the old network");
  EXPECT_EQ(dir.Names(), (Names{"people.txt", "ties.net", "ties.txt"}));
}

// --loops=drop and --merge=mean by name and beside the nine parameters,
// with the account that counts the loops left out.
TEST(NamedOptionsProgramTest, LoopsDroppedAndTiesMergedByMean) {
  // The loop d;d;5 is left out, but d stays a vertex. Undirected, b;a;2 is the same tie as a;b, so
  // 1, 2 and 2 merge into a mean of 5/3 ≈ 1.666666666667, with 2 ties merged into others.
  const std::string input = "a;b;1\nd;d;5\nb;a;2\na;b;2\n";
  const std::string network =
      "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"d\"\r\n*Edges\r\n1 2 1.666666666667\r\n";
  const std::vector<std::string> cases[] = {
      {"--input=in.csv", "--output=out.net", "--separator=semicolon", "--value=3",
       "--loops=drop", "--merge=mean", "--summary"},
      {"--loops=drop", "in.csv", "out.net", "semicolon", "1", "2", "3", "0", "1", "1",
       "--merge", "mean", "--summary"},
  };
  for (const std::vector<std::string>& parameters : cases) {
    ProgramFolder dir;
    dir.Write("in.csv", input);
    const ProgramRun r = dir.Run(parameters);
    SCOPED_TRACE(r.Shown());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.Read("out.net"), network);
    EXPECT_EQ(r.errors, StreamLines("Lines read: 4 (0 skipped at the top, 0 blank)\n"
                                    "Ties written: 1 (2 merged into others)\n"
                                    "Empty name cells written as unknown names: 0; loops kept: 0\n"
                                    "Loops left out: 1\n"
                                    "Vertices: 3\n"));
  }
}

// colon is not one of the separator choices. The run fails with exit code 1, names the option and
// its value, and writes no network.
TEST(NamedOptionsProgramTest, ARefusalNamesTheOptionAndWritesNothing) {
  ProgramFolder dir;
  dir.Write("in.txt", "a;b\n");
  const std::vector<std::string> parameters = {"--input=in.txt", "--output=out.net",
                                               "--separator=colon"};
  const ProgramRun r = dir.Run(parameters);
  EXPECT_EQ(r.exit_code, 1) << r.Shown();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.errors, StreamLines("Error: Option --separator (colon) is not one of tab, comma, "
                                  "semicolon, blank!\n"));
  EXPECT_EQ(dir.Names(), Names{"in.txt"});
}

#ifdef _WIN32
// The command line is passed unsplit to check Windows quoting: quotes inside an argument, as in
// --input="in put.csv", must keep the blank and drop the quotes, and a quoted ";" must become the
// separator.
TEST(NamedOptionsProgramTest, QuotesMayStandInsideAnOptionOnWindows) {
  ProgramFolder dir;
  dir.Write("in put.csv", "a;b\n");
  std::filesystem::create_directory(FromPathText(dir.File("my nets")));
  TempDir streams;
  ChildProcess program = ChildProcess::WithRawCommandLine(
      ProgramPath(), "--input=\"in put.csv\" \"--output=my nets\\o.net\" --own-separator=\";\"",
      dir.Path(), streams.File("stdout"), streams.File("stderr"));
  ASSERT_EQ(program.Wait(60), 0) << ReadBytes(streams.File("stderr"));
  EXPECT_EQ(dir.Read("my nets\\o.net"), "*Vertices 2\r\n1 \"a\"\r\n2 \"b\"\r\n*Edges\r\n1 2\r\n");
}
#endif

}  // namespace
}  // namespace rowlink::test
