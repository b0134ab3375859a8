#include "ui/window_text.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/tests/fake_views.h"

namespace rowlink::ui {
namespace {

TEST(WindowTextTest, BytesAreShownAsUtf8OrInTheCodePage) {
  const testing::FakeTextSystem system;
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"M\xc3\xbcller", "M\xc3\xbcller"},                 // UTF-8 stays
      {"M\xfcller", "M\xc3\xbcller"},                     // Windows-1252
      {"\x80\x9f\xff", "\xe2\x82\xac\xc5\xb8\xc3\xbf"},   // the euro sign, Y and y with diaeresis
      {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},  // unassigned: controls
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},   // an encoded surrogate is no UTF-8
  };
  for (const auto& [bytes, shown] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(DisplayText(bytes, system), shown);
  }
}

TEST(WindowTextTest, TypedTextIsEncodedLikeTheInput) {
  const testing::FakeTextSystem system;
  EXPECT_EQ(Encode("\xc2\xa7\xe2\x82\xac", /*utf8=*/true, system), "\xc2\xa7\xe2\x82\xac");
  EXPECT_EQ(Encode("\xc2\xa7\xe2\x82\xac", /*utf8=*/false, system), "\xa7\x80");
  // What the code page lacks becomes a question mark.
  EXPECT_EQ(Encode("\xe6\x9d\xb1 x", /*utf8=*/false, system), "? x");
  // Every byte comes back as it went.
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
}

TEST(WindowTextTest, TheOutputPathDropsTheLastFourCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\data\\ties.txt", "C:\\data\\ties.net"},
      {"C:\\data\\ties.text", "C:\\data\\ties..net"},
      {"C:\\data\\ties", "C:\\data\\.net"},
      {"abc", ".net"},
      {"", ".net"},
      {"/home/ann/B\xc3\xbcro.txt", "/home/ann/B\xc3\xbcro.net"},
      // Characters, not bytes: "\xc3\xa4" is one.
      {"/tmp/\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4", "/tmp/\xc3\xa4.net"},
  };
  for (const auto& [input, output] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(DefaultOutputPath(input), output);
  }
}

TEST(WindowTextTest, FileAddresses) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/rowlink/user-guide.html", "file:///opt/rowlink/user-guide.html"},
      {"C:\\Program Files\\Rowlink\\user-guide.html",
       "file:///C:/Program Files/Rowlink/user-guide.html"},
      {"/a 100%/#1?.html", "file:///a 100%25/%231%3F.html"},
      {"/B\xc3\xbcro/guide.html", "file:///B\xc3\xbcro/guide.html"},
  };
  for (const auto& [path, address] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FileAddress(path), address);
  }
}

// What both views' lines-to-ignore boxes take as typed: a number on its way,
// in the user's decimal separator too; never a letter.
TEST(WindowTextTest, TheLinesToIgnoreBoxTakesHalfTypedNumbers) {
  const struct {
    const char* typed;
    const char* decimal;
    bool taken;
  } cases[] = {
      {"", ".", true},         {"7", ".", true},       {"-", ".", true},
      {"+3", ".", true},       {"2.5", ".", true},     {"2,5", ",", true},
      {"2,5", ".", false},     {"1 0", ".", false},    {"25x", ".", false},
      {"$1F", ".", false},     {"2\xc2\xb7" "5", "\xc2\xb7", true},  // a middle dot
      {"\xd9\xa3", ".", false},  // an Arabic-Indic three is no digit the number takes
      {"5", "", true},         {".", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " with " + c.decimal);
    EXPECT_EQ(IsIgnoreBoxText(c.typed, c.decimal), c.taken);
  }
}

TEST(WindowTextTest, FilterEntriesNameTheirPatterns) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"Textdateien (*.txt)", {"*.txt"}},
      {"CSV and TSV (*.csv;*.tsv)", {"*.csv", "*.tsv"}},
      {"Both (*.a *.b; *.c)", {"*.a", "*.b", "*.c"}},
      {"All files (*.*)", {"*.*"}},
      {"*.csv", {"*.csv"}},
      {"Odd (names) (*.x)", {"*.x"}},
  };
  for (const auto& [entry, patterns] : cases) {
    EXPECT_EQ(FilterPatterns(entry), patterns) << entry;
  }
}

}  // namespace
}  // namespace rowlink::ui
