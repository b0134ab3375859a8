#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/errors.h"
#include "shell/parameter_refusal.h"

namespace rowlink {
namespace {

using Parameters = std::vector<std::string>;

// The settings in one line, so that a table row can state all of them.
std::string Describe(const ConversionSettings& s) {
  std::string text = "in=[" + s.InputPath + "] out=[" + s.OutputPath + "] sep=[" + s.Separator +
                     "] columns=" + std::to_string(s.FirstColumn) + "," +
                     std::to_string(s.SecondColumn) + " value=";
  switch (s.ValueKind) {
    case ValueKind::NoValue: text += "none"; break;
    case ValueKind::ConstantOne: text += "one"; break;
    case ValueKind::FromColumn: text += "column " + std::to_string(s.ValueColumn); break;
  }
  text += " skip=" + std::to_string(s.SkipLines) + (s.TwoMode ? " 2-mode" : " 1-mode") +
          (s.Undirected ? " edges" : " arcs");
  // What only options give, when they give it.
  auto info = [&](int n, int32_t column, const std::string& prefix, const std::string& suffix) {
    if (column != 0 || !prefix.empty() || !suffix.empty()) {
      text += " info" + std::to_string(n) + "=[" + prefix + "]" + std::to_string(column) + "[" +
              suffix + "]";
    }
  };
  info(1, s.Info1Column, s.Info1Prefix, s.Info1Suffix);
  info(2, s.Info2Column, s.Info2Prefix, s.Info2Suffix);
  if (s.BatchChecksCells) {
    text += std::string(" checks") + (s.AllowEmptyCells ? "" : " stop-on-empty") +
            (s.AllowLoops ? "" : " stop-on-loops");
  }
  if (s.DropLoops) text += " drop-loops";
  return text;
}

Parameters With(std::initializer_list<std::pair<size_t, std::string>> changes) {
  Parameters p = {"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1"};
  for (const auto& [position, text] : changes) p[position - 1] = text;
  return p;
}

TEST(SettingsFromCommandLineTest, FillsEveryFieldByPosition) {
  const std::string base = "in=[in.csv] out=[out.net] ";
  const std::pair<Parameters, std::string> cases[] = {
      {With({}), base + "sep=[,] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, "semicolon"}}), base + "sep=[;] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, "blank"}}), base + "sep=[ ] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, "Comma"}}), base + "sep=[\t] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, "tab"}}), base + "sep=[\t] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, ";"}}), base + "sep=[\t] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, ","}}), base + "sep=[\t] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{3, " comma"}}), base + "sep=[\t] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{6, "-1"}}), base + "sep=[,] columns=1,2 value=none skip=1 1-mode edges"},
      {With({{6, "3"}}), base + "sep=[,] columns=1,2 value=column 3 skip=1 1-mode edges"},
      {With({{7, "-3"}}), base + "sep=[,] columns=1,2 value=one skip=-3 1-mode edges"},
      {With({{8, "2"}}), base + "sep=[,] columns=1,2 value=one skip=1 2-mode edges"},
      {With({{8, "0"}}), base + "sep=[,] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{8, "3"}}), base + "sep=[,] columns=1,2 value=one skip=1 1-mode edges"},
      {With({{9, "0"}}), base + "sep=[,] columns=1,2 value=one skip=1 1-mode arcs"},
      {With({{9, "2"}}), base + "sep=[,] columns=1,2 value=one skip=1 1-mode arcs"},
      {With({{4, " 4"}, {5, "+4"}, {6, "$4"}, {7, "0x4"}}),
       base + "sep=[,] columns=4,4 value=column 4 skip=4 1-mode edges"},
      {With({{4, "0"}, {5, "10000"}}), base + "sep=[,] columns=0,10000 value=one skip=1 1-mode edges"},
      {With({{1, " my ties.csv "}, {2, "a folder/out.net"}}),
       "in=[ my ties.csv ] out=[a folder/out.net] sep=[,] columns=1,2 value=one skip=1 1-mode edges"},
  };
  for (const auto& [parameters, description] : cases) {
    SCOPED_TRACE(::testing::PrintToString(parameters));
    EXPECT_EQ(Describe(SettingsFromCommandLine(parameters)), description);
  }
}

TEST(SettingsFromCommandLineTest, FixedFieldsOfABatchRun) {
  Parameters parameters = With({});
  parameters.push_back("a tenth parameter");
  const ConversionSettings s = SettingsFromCommandLine(parameters);
  EXPECT_EQ(Describe(s), Describe(SettingsFromCommandLine(With({}))));
  EXPECT_FALSE(s.Interactive);
  EXPECT_EQ(s.Info1Column, 0);
  EXPECT_EQ(s.Info2Column, 0);
  EXPECT_EQ(s.Info1Prefix + s.Info1Suffix + s.Info2Prefix + s.Info2Suffix, "");
  EXPECT_TRUE(s.AllowEmptyCells);
  EXPECT_TRUE(s.AllowLoops);
  EXPECT_FALSE(s.BatchChecksCells);
}

TEST(SettingsFromCommandLineTest, RefusesBadNumbersInTheOrder4_5_8_7_6_9) {
  struct Case {
    Parameters parameters;
    std::string error;  // "EConvertError: ..." or "refusal: ..."
  };
  const Case cases[] = {
      {{"in.csv", "out.net"}, "EConvertError: '''' is not a valid integer value"},
      {With({{4, "4 "}}), "EConvertError: ''4 '' is not a valid integer value"},
      {With({{4, "4.0"}}), "EConvertError: ''4.0'' is not a valid integer value"},
      {With({{5, "-$4"}}), "EConvertError: ''-$4'' is not a valid integer value"},
      {With({{9, "four"}}), "EConvertError: ''four'' is not a valid integer value"},
      {With({{5, "b5"}, {8, "b8"}}), "EConvertError: ''b5'' is not a valid integer value"},
      {With({{8, "b8"}, {7, "b7"}}), "EConvertError: ''b8'' is not a valid integer value"},
      {With({{7, "b7"}, {6, "b6"}}), "EConvertError: ''b7'' is not a valid integer value"},
      {With({{6, "b6"}, {9, "b9"}}), "EConvertError: ''b6'' is not a valid integer value"},
      {With({{4, "10001"}, {9, "b9"}}), "EConvertError: ''b9'' is not a valid integer value"},
      {With({{4, "10001"}}),
       "refusal: Error: Parameter 4 (10001) is not a column number from 0 to 10000!"},
      {With({{5, "-1"}}), "refusal: Error: Parameter 5 (-1) is not a column number from 0 to 10000!"},
      {With({{6, "$7FFFFFFF"}}),
       "refusal: Error: Parameter 6 (2147483647) is not a column number from 0 to 10000!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.parameters));
    std::string error = "none";
    try {
      SettingsFromCommandLine(c.parameters);
    } catch (const EConvertError& e) {
      error = std::string("EConvertError: ") + e.what();
    } catch (const ParameterRefusal& e) {
      error = std::string("refusal: ") + e.what();
    }
    EXPECT_EQ(error, c.error);
  }
}

TEST(SettingsFromCommandLineTest, NamedOptionsGiveEverySetting) {
  const std::string paths = "in=[in.csv] out=[out.net] ";
  const std::string rest = " skip=0 1-mode edges checks";
  const Parameters named = {"--input=in.csv", "--output=out.net"};
  auto with = [&](std::initializer_list<std::string> options) {
    Parameters p = named;
    p.insert(p.end(), options);
    return p;
  };
  const std::pair<Parameters, std::string> cases[] = {
      // The defaults that --help states.
      {named, paths + "sep=[\t] columns=1,2 value=none" + rest},
      {{"--output", "out.net", "--input", "in.csv"}, paths + "sep=[\t] columns=1,2 value=none" + rest},
      {with({"--separator=comma"}), paths + "sep=[,] columns=1,2 value=none" + rest},
      {with({"--separator", "blank"}), paths + "sep=[ ] columns=1,2 value=none" + rest},
      {with({"--separator=tab"}), paths + "sep=[\t] columns=1,2 value=none" + rest},
      {with({"--own-separator= | "}), paths + "sep=[ | ] columns=1,2 value=none" + rest},
      {with({"--own-separator", "::"}), paths + "sep=[::] columns=1,2 value=none" + rest},
      {with({"--own-separator=="}), paths + "sep=[=] columns=1,2 value=none" + rest},
      {with({"--first=3", "--second", "$A", "--value=0"}), paths + "sep=[\t] columns=3,10 value=one" + rest},
      {with({"--first=0", "--second=10000", "--value=10000"}),
       paths + "sep=[\t] columns=0,10000 value=column 10000" + rest},
      {with({"--value", "-1"}), paths + "sep=[\t] columns=1,2 value=none" + rest},
      {with({"--value=-2147483648"}), paths + "sep=[\t] columns=1,2 value=none" + rest},
      {with({"--skip=1", "--two-mode", "--directed"}),
       paths + "sep=[\t] columns=1,2 value=none skip=1 2-mode arcs checks"},
      {with({"--skip=2147483647", "--one-mode", "--undirected"}),
       paths + "sep=[\t] columns=1,2 value=none skip=2147483647 1-mode edges checks"},
      {with({"--info1=4", "--prefix1= <", "--suffix1=> ", "--info2", "5", "--prefix2", "p",
             "--suffix2="}),
       paths + "sep=[\t] columns=1,2 value=none skip=0 1-mode edges info1=[ <]4[> ] info2=[p]5[] checks"},
      {with({"--prefix2=x"}),
       paths + "sep=[\t] columns=1,2 value=none skip=0 1-mode edges info2=[x]0[] checks"},
      {with({"--stop-on-empty-cells"}), paths + "sep=[\t] columns=1,2 value=none" + rest + " stop-on-empty"},
      {with({"--stop-on-loops", "--stop-on-empty-cells"}),
       paths + "sep=[\t] columns=1,2 value=none" + rest + " stop-on-empty stop-on-loops"},
      // --loops=stop is --stop-on-loops; drop leaves the stop off.
      {with({"--loops=stop"}), paths + "sep=[\t] columns=1,2 value=none" + rest + " stop-on-loops"},
      {with({"--loops", "drop"}), paths + "sep=[\t] columns=1,2 value=none" + rest + " drop-loops"},
      {with({"--loops=keep"}), paths + "sep=[\t] columns=1,2 value=none" + rest},
      {with({"--loops=drop", "--stop-on-empty-cells"}),
       paths + "sep=[\t] columns=1,2 value=none" + rest + " stop-on-empty drop-loops"},
      // Values are taken as they stand, even where they look like options;
      // the run trims the paths, not the command line.
      {{"--input", "-x", "--output= a b "}, "in=[-x] out=[ a b ] sep=[\t] columns=1,2 value=none" + rest},
      {{"--input=--x", "--output=o=p"}, "in=[--x] out=[o=p] sep=[\t] columns=1,2 value=none" + rest},
      // The worked example.
      {{"--input=clubs.txt", "--output=clubs.net", "--separator=semicolon", "--first=1",
        "--second=2", "--value=3", "--skip=1", "--two-mode", "--undirected"},
       "in=[clubs.txt] out=[clubs.net] sep=[;] columns=1,2 value=column 3 skip=1 2-mode edges checks"},
      // Beside the nine parameters, which keep their quirks, wherever the
      // options stand; parameters behind the ninth are still ignored.
      {{"--stop-on-loops", "in.csv", "out.net", "Comma", "1", "2", "0", "-3", "3", "0"},
       paths + "sep=[\t] columns=1,2 value=one skip=-3 1-mode arcs checks stop-on-loops"},
      {{"in.csv", "--info1", "3", "out.net", "comma", "1", "2", "0", "1", "2", "1",
        "--prefix1=#"},
       paths + "sep=[,] columns=1,2 value=one skip=1 2-mode edges info1=[#]3[] checks"},
      // An empty prefix and suffix are given, and are the defaults.
      {with({"--info1=4", "--prefix1=", "--suffix1="}),
       paths + "sep=[\t] columns=1,2 value=none skip=0 1-mode edges info1=[]4[] checks"},
      {with({"--prefix1", "", "--suffix1", ""}), paths + "sep=[\t] columns=1,2 value=none" + rest},
  };
  for (const auto& [parameters, description] : cases) {
    SCOPED_TRACE(::testing::PrintToString(parameters));
    EXPECT_EQ(Describe(SettingsFromCommandLine(parameters)), description);
  }
}

TEST(SettingsFromCommandLineTest, OptionsBesideTheNineRefuseAsTheNineDo) {
  // The options are read first; then the nine, as a run without options
  // reads them.
  const std::pair<Parameters, std::string> cases[] = {
      {{"--info1=3", "in.csv", "out.net"}, "EConvertError: '''' is not a valid integer value"},
      {{"--info1=3", "in.csv", "out.net", "comma", "10001", "2", "0", "1", "1", "1"},
       "refusal: Error: Parameter 4 (10001) is not a column number from 0 to 10000!"},
      {{"--info1=x", "in.csv", "out.net"}, "refusal: Error: Option --info1 (x) is not a whole number!"},
      // Beside options, the nine are all there may be.
      {{"in.csv", "--info1", "3", "out.net", "comma", "1", "2", "0", "1", "2", "1", "tenth",
        "--prefix1=#"},
       "refusal: Error: Unknown parameter tenth!"},
      {{"--info1=3", "in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1", "-1", "x"},
       "refusal: Error: Unknown parameter -1!"},
      // Even before the nine's own refusals.
      {{"--info1=3", "in.csv", "out.net", "comma", "b4", "2", "0", "1", "1", "1", "x"},
       "refusal: Error: Unknown parameter x!"},
  };
  for (const auto& [parameters, error] : cases) {
    SCOPED_TRACE(::testing::PrintToString(parameters));
    std::string caught = "none";
    try {
      SettingsFromCommandLine(parameters);
    } catch (const EConvertError& e) {
      caught = std::string("EConvertError: ") + e.what();
    } catch (const ParameterRefusal& e) {
      caught = std::string("refusal: ") + e.what();
    }
    EXPECT_EQ(caught, error);
  }
}

// Without options the nine read as scripts rely on, and scripts that pass
// more keep working: each one more is ignored with a warning, unless it
// looks like an option.
TEST(SettingsFromCommandLineTest, ParametersBehindTheNinth) {
  struct Case {
    Parameters behind;  // behind the nine of With({})
    std::vector<std::string> warnings;
    std::string refusal = "";
  };
  const Case cases[] = {
      {{}, {}},
      {{"x"}, {"Warning: Parameter 10 (x) was ignored!"}},
      {{"x", "", "0"},
       {"Warning: Parameter 10 (x) was ignored!", "Warning: Parameter 11 () was ignored!",
        "Warning: Parameter 12 (0) was ignored!"}},
      {{"-x"}, {}, "Error: Unknown parameter -x!"},
      {{"-1"}, {}, "Error: Unknown parameter -1!"},
      {{"-"}, {}, "Error: Unknown parameter -!"},
      {{"x", "-merge=sum"}, {}, "Error: Unknown parameter -merge=sum!"},
  };
  for (const Case& c : cases) {
    Parameters parameters = With({});
    parameters.insert(parameters.end(), c.behind.begin(), c.behind.end());
    SCOPED_TRACE(::testing::PrintToString(parameters));
    std::vector<std::string> warnings;
    std::string refusal;
    try {
      const ConversionSettings s = SettingsFromCommandLine(parameters, &warnings);
      EXPECT_EQ(Describe(s), Describe(SettingsFromCommandLine(With({}))));
    } catch (const ParameterRefusal& e) {
      refusal = e.what();
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(refusal, c.refusal);
  }
  // The nine's own refusals come first.
  Parameters bad = With({{4, "b4"}});
  bad.push_back("-x");
  EXPECT_THROW(SettingsFromCommandLine(bad), EConvertError);
}

// Only the nine positional parameters end with the second's pause that
// batch files may wait on; a run by name ends as soon as its files are safe.
TEST(SettingsFromCommandLineTest, OnlyARunByNameSkipsThePause) {
  const std::pair<Parameters, bool> cases[] = {
      {{"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1"}, false},
      {{"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1", "--merge=sum"}, false},
      {{"in.csv", "out.net", "comma", "1", "2", "0", "1", "1", "1", "extra"}, false},
      {{"--input=in.csv", "--output=out.net"}, true},
      // A value behind its option is no positional parameter.
      {{"--input", "in.csv", "--output", "out.net", "--csv"}, true},
  };
  for (const auto& [parameters, by_name] : cases) {
    SCOPED_TRACE(parameters.back());
    EXPECT_EQ(IsRunByName(parameters), by_name);
  }
}

TEST(SplitCommandLineTest, FollowsTheRulesBatchCallersRelyOn) {
  const std::pair<std::string_view, Parameters> cases[] = {
      {"rowlink a b", {"rowlink", "a", "b"}},
      {"", {}},
      {"  \t rowlink   a\t\tb  ", {"rowlink", "a", "b"}},
      {"rowlink a\x01" "b\x1f" "c\x7f" "d", {"rowlink", "a", "b", "c\x7f" "d"}},
      {"\"C:\\Program Files\\rowlink.exe\" in.csv", {"C:\\Program Files\\rowlink.exe", "in.csv"}},
      // No escapes: a folder's closing backslash stays, and the quote ends the stretch.
      {"rowlink \"C:\\My Data\\\" out.net", {"rowlink", "C:\\My Data\\", "out.net"}},
      {"rowlink a\\\\\"b c\"", {"rowlink", "a\\\\b c"}},
      // Stretches that touch make one parameter.
      {"rowlink a\"b c\"d \"e\"\"f\"", {"rowlink", "ab cd", "ef"}},
      {"rowlink \"to the end", {"rowlink", "to the end"}},
      {"rowlink \"\"", {"rowlink"}},
      // An empty quoted argument is no parameter: the next one moves up.
      {"rowlink \"\" in.csv \"\" out.net", {"rowlink", "in.csv", "out.net"}},
      {"rowlink \"\"\"\" x", {"rowlink", "x"}},
      {"rowlink \"\"x a\"\"b", {"rowlink", "x", "ab"}},
      {"rowlink \"\"\" \" x", {"rowlink", " ", "x"}},
      {"rowlink Z\xC3\xBCrich \"\xE6\x9D\xB1 \xE4\xBA\xAC\"", {"rowlink", "Z\xC3\xBCrich", "\xE6\x9D\xB1 \xE4\xBA\xAC"}},
      {std::string_view("rowlink a\0b", 11), {"rowlink", "a"}},
  };
  for (const auto& [command_line, expected] : cases) {
    EXPECT_EQ(SplitCommandLine(command_line), expected) << "[" << command_line << "]";
  }
}

}  // namespace
}  // namespace rowlink
