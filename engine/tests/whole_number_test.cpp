/*
 * Checks ParseWholeNumber, which reads a 32-bit whole number in decimal or hexadecimal, and
 * HasWholeNumberForm, which accepts the same form even when its value overflows. It also checks
 * the error that StrToInt throws and the digits that DecimalText and FormatDecimal write for
 * 64-bit values.
 */
#include "engine/whole_number.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/system/errors.h"
#include "engine/text.h"

namespace rowlink {
namespace {

struct NumberCase {
  std::string_view text;
  std::optional<int32_t> value;  // nothing: not a whole number
  bool beyond_range = false;     // of a whole number's form, but outside 32 bits
};

TEST(WholeNumberTest, AcceptsTheClassicForms) {
  // Hexadecimal follows $, x or 0x in either case and takes no sign, so "-$4" and "-0x4" fail,
  // while "$7FFFFFFF" is the largest value.
  const NumberCase cases[] = {
      {"4", 4},
      {"   4", 4},                // leading blanks are skipped
      {"+4", 4},
      {"-4", -4},
      {"0004", 4},
      {"$4", 4},
      {"x1f", 31},
      {"X1F", 31},
      {"0x4", 4},
      {"0XfF", 255},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", 2147483647},
      {"0", 0},
      {"-0", 0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"4 ", std::nullopt},       // nothing may follow, not even a blank
      {"\t4", std::nullopt},      // only blanks are skipped
      {"4.0", std::nullopt},
      {"four", std::nullopt},
      {"-$4", std::nullopt},      // no sign before a hexadecimal number
      {"-0x4", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$4G", std::nullopt},
      {"2147483648", std::nullopt, true},
      {"-2147483649", std::nullopt, true},
      {"$80000000", std::nullopt, true},
      {"99999999999999999999", std::nullopt, true},
      {" 0x1000000000000000000000000", std::nullopt, true},
      {"+99999999999", std::nullopt, true},
      {"99999999999 ", std::nullopt},
      {"1e3", std::nullopt},
      {"4\n", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("text: [") + std::string(c.text) + "]");
    EXPECT_EQ(ParseWholeNumber(c.text), c.value);
    // "2147483648" has the form but gives no value, while "99999999999 " lacks the form because of
    // its trailing blank.
    EXPECT_EQ(HasWholeNumberForm(c.text), c.value.has_value() || c.beyond_range);
  }
}

TEST(WholeNumberTest, StrToIntNamesTheTextInItsError) {
  // A leading blank and a plus sign are accepted, as by ParseWholeNumber.
  EXPECT_EQ(StrToInt(" +12"), 12);
  const std::pair<std::string_view, std::string_view> failures[] = {
      {"4.0", "''4.0'' is not a valid integer value"},
      {"", "'''' is not a valid integer value"},
      {"4 ", "''4 '' is not a valid integer value"},
  };
  for (const auto& [text, message] : failures) {
    SCOPED_TRACE(std::string(text));
    try {
      StrToInt(text);
      // Reached only when StrToInt returns instead of throwing.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
      // The message puts the text between doubled quote marks, so an empty text shows four in a
      // row.
      EXPECT_EQ(std::string_view(error.what()), message);
      EXPECT_STREQ(error.ClassName(), "EConvertError");
    }
  }
}

TEST(FormatDecimalTest, WritesEveryDigitCount) {
  const std::pair<int64_t, std::string_view> cases[] = {
      {0, "0"}, {7, "7"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "100"}, {101, "101"},
      {999999, "999999"}, {1000000, "1000000"}, {-1, "-1"}, {-10, "-10"},
      {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(DecimalText(value), text);
    // 24 bytes hold the 20 characters of INT64_MIN.
    char buffer[24];
    // FormatDecimal returns the position just past its last character, so its distance from the
    // buffer's start is the text's length.
    EXPECT_EQ(FormatDecimal(value, buffer) - buffer, static_cast<ptrdiff_t>(text.size()));
  }
}

}  // namespace
}  // namespace rowlink
