#include "engine/reading/value_cell.h"

#include <gtest/gtest.h>

#include <string>

namespace rowlink {
namespace {

// What ReadValueCell found, in one line: "empty", "no number", or the
// number's parts as "-W.F e P" with its text in brackets.
std::string Found(std::string_view cell, DecimalMarks marks = DecimalMarks::Point) {
  const ValueCell read = ReadValueCell(cell, marks);
  switch (read.Kind) {
    case ValueCellKind::Empty:
      return read.Text.empty() ? "empty" : "empty with text";
    case ValueCellKind::NoNumber:
      return "no number [" + std::string(read.Text) + "]";
    case ValueCellKind::Number:
      break;
  }
  const NumberParts& n = read.Number;
  return std::string(n.Negative ? "-" : "") + std::string(n.Whole) + "." +
         std::string(n.Fraction) + " e " + std::to_string(n.Power) + " [" +
         std::string(read.Text) + "]";
}

// The one rule of every reading and of merging: blanks and tabs around a
// value are no part of it, and a cell of them alone is empty.
TEST(ValueCellTest, BlanksAroundAValueAreNoPartOfIt) {
  struct Case {
    std::string cell, found;
  };
  const Case cases[] = {
      {"", "empty"},
      {" ", "empty"},
      {"\t \t", "empty"},
      {"5", "5. e 0 [5]"},
      {"5 ", "5. e 0 [5]"},
      {" \t5\t ", "5. e 0 [5]"},
      {"  -2.50e-3 ", "-2.50 e -3 [-2.50e-3]"},
      {"+.5", ".5 e 0 [+.5]"},
      {"7.", "7. e 0 [7.]"},
      {"1E+12", "1. e 12 [1E+12]"},
      {"5 5", "no number [5 5]"},
      {" - 3", "no number [- 3]"},
      {"3 e2", "no number [3 e2]"},
      {"\r5", "no number [\r5]"},  // only blanks and tabs are cut
      {"5\n", "no number [5\n]"},
      {"\xC2\xA0" "5", "no number [\xC2\xA0" "5]"},  // nor is a no-break space
      {" N/A ", "no number [N/A]"},
      {".", "no number [.]"},
      {"-", "no number [-]"},
      {"e5", "no number [e5]"},
      {"1e", "no number [1e]"},
      {"1e+", "no number [1e+]"},
      {"1.5.2", "no number [1.5.2]"},
      {"1,5", "no number [1,5]"},
      {"inf", "no number [inf]"},
      {"0x1A", "no number [0x1A]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.cell + "]");
    EXPECT_EQ(Found(c.cell), c.found);
    // The text reading's own question gets the same answer.
    EXPECT_EQ(IsEmptyValueCell(c.cell), c.found == "empty");
  }
}

TEST(ValueCellTest, ADecimalCommaWhenAsked) {
  EXPECT_EQ(Found(" 2,5 ", DecimalMarks::PointOrComma), "2.5 e 0 [2,5]");
  EXPECT_EQ(Found("2.5", DecimalMarks::PointOrComma), "2.5 e 0 [2.5]");
  EXPECT_EQ(Found("1,000.5", DecimalMarks::PointOrComma), "no number [1,000.5]");
  EXPECT_EQ(Found(",", DecimalMarks::PointOrComma), "no number [,]");
}

// Numbers of any length are numbers; a power too long to count stops at
// kLargestPower, still a number.
TEST(ValueCellTest, NumbersOfAnyLengthAndPower) {
  const std::string digits(100000, '7');
  EXPECT_EQ(Found(digits + "." + digits), digits + "." + digits + " e 0 [" + digits + "." + digits + "]");
  const std::string largest = std::to_string(NumberParts::kLargestPower);
  EXPECT_EQ(Found("1e" + digits), "1. e " + largest + " [1e" + digits + "]");
  EXPECT_EQ(Found("1e-" + digits), "1. e -" + largest + " [1e-" + digits + "]");
  EXPECT_EQ(Found("1e999999999"), "1. e 999999999 [1e999999999]");
  EXPECT_EQ(Found("1e100"), "1. e 100 [1e100]");
}

}  // namespace
}  // namespace rowlink
