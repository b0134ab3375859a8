#include "engine/registry/decimal_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/tests/school_decimal.h"

namespace rowlink::test {
namespace {

using namespace std::string_literals;

std::string Zeros(size_t count) { return std::string(count, '0'); }

// The text a cell is written as, or "refused".
std::string Written(std::string_view cell, DecimalMarks marks = DecimalMarks::Point) {
  const std::optional<Decimal> number = Decimal::Parse(cell, marks);
  return number ? number->Text() : "refused";
}

struct TextCase {
  std::string cell;
  std::string written;  // "refused": no number
};

TEST(DecimalTest, ReadsPlainNumbersAndWritesThemWithoutTrailingZeros) {
  const TextCase cases[] = {
      {"3", "3"},
      {"3.0", "3"},
      {"2.50", "2.5"},
      {"0004.500", "4.5"},
      {"+4", "4"},
      {"-0.25", "-0.25"},
      {".5", "0.5"},
      {"5.", "5"},
      {"-.25", "-0.25"},
      {"0", "0"},
      {"-0", "0"},     // zero has no sign
      {"-0.0", "0"},
      {"000", "0"},
      {"0.001", "0.001"},
      {"120000", "120000"},
      {"  7  ", "7"},  // blanks and tabs around the number are no part of it
      {"\t7\t", "7"},
      {"4294967296", "4294967296"},                                    // beyond 32 bits
      {"18446744073709551616", "18446744073709551616"},                // beyond 64 bits
      {"1234567890123456789012345678", "1234567890123456789012345678"},  // 28 digits
      {"-99999999999999999999.99999999", "-99999999999999999999.99999999"},
      {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
      {"1" + Zeros(40), "1" + Zeros(40)},  // zeros behind the last digit cost nothing
      {"0." + Zeros(40) + "7", "0." + Zeros(40) + "7"},
      {"1" + Zeros(30) + "." + Zeros(30), "1" + Zeros(30)},
      // A power of ten, as statistics programs write small numbers.
      {"1e3", "1000"},
      {"1E3", "1000"},
      {"1e-05", "0.00001"},
      {"2.5e+2", "250"},
      {"-1.25e-1", "-0.125"},
      {"12e-1", "1.2"},
      {"0e999999999999", "0"},
      {"0.0e-999999999999", "0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell + "]");
    EXPECT_EQ(Written(c.cell), c.written);
  }
}

TEST(DecimalTest, RefusesWhatIsNoPlainNumber) {
  const std::string_view cells[] = {
      "", " ", "\t", "+", "-", ".", "+.", "-.", "e5", ".e5", "1e", "1e+", "1e-", "1.5.2",
      "1,5",    // a comma only where the run reads decimal commas
      "1 000", "- 3", "1. 5", "3 e2", "--1", "+-1", "1e5e5", "1.5e2.5", "1e2.",
      "inf", "-inf", "Infinity", "nan", "NaN",
      "0x1A", "$1F", "1f", "1d", "0b1", "1,000.5", "\xd9\xa1",  // an Arabic-Indic digit
      "3\n", "3\r", "\v3", std::string_view("3\0", 2),
  };
  for (const std::string_view cell : cells) {
    SCOPED_TRACE("cell [" + std::string(cell) + "]");
    EXPECT_FALSE(Decimal::Parse(cell).has_value());
  }
}

TEST(DecimalTest, ReadsADecimalCommaWhenAsked) {
  const TextCase cases[] = {
      {"2,5", "2.5"},   {"2.5", "2.5"},       {",5", "0.5"},        {"-1,25e1", "-12.5"},
      {"3,", "3"},      {"1,000.5", "refused"}, {"2,5,0", "refused"}, {"1.000,5", "refused"},
      {",", "refused"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell + "]");
    EXPECT_EQ(Written(c.cell, DecimalMarks::PointOrComma), c.written);
  }
}

// A Decimal holds a coefficient below 10^28 at a power from 10^-127 to
// 10^127; every other number is left to a BigDecimal, never rounded.
TEST(DecimalTest, HoldsExactlyWhatFitsAndNothingElse) {
  const std::string held = "not held";
  const TextCase cases[] = {
      {"1234567890123456789012345678", "1234567890123456789012345678"},
      {"12345678901234567890123456789", held},  // 29 digits
      {"123456789012345678901234567800", "123456789012345678901234567800"},  // 28 and zeros
      {"1" + Zeros(27) + "5", held},
      {"0." + std::string(28, '9'), "0." + std::string(28, '9')},
      {"0." + std::string(28, '9') + "5", held},
      {"1e127", "1" + Zeros(127)},
      {"9.999e130", "9999" + Zeros(127)},
      {"1e128", "1" + Zeros(128)},  // 10 * 10^127
      {"1.5e153", "15" + Zeros(152)},
      {"9.99e154", "999" + Zeros(152)},
      {"1e155", held},
      {"1e-127", "0." + Zeros(126) + "1"},
      {"1e-128", held},
      {"0.5e-127", held},
      {"1e100", "1" + Zeros(100)},  // beyond 10^100 a number all the same
      {"-1e-100", "-0." + Zeros(99) + "1"},
      {"1e200", held},
      {"1e999999999999999", held},
      {"0e999999999999999", "0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell + "]");
    const std::optional<Decimal> number = Decimal::Parse(c.cell);
    EXPECT_EQ(number ? number->Text() : held, c.written);
  }
}

TEST(DecimalTest, MakesEveryWholeNumberOf64Bits) {
  for (const int64_t value : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1000}, int64_t{-120},
                              std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Decimal::FromWhole(value).Text(), std::to_string(value));
    EXPECT_EQ(Compare(Decimal::FromWhole(value), *Decimal::Parse(std::to_string(value))), 0);
  }
}

struct SumCase {
  std::vector<std::string> cells;
  std::string sum;
};

std::string Sum(const std::vector<std::string>& cells) {
  Decimal sum;
  for (const std::string& cell : cells) {
    const std::optional<Decimal> number = Decimal::Parse(cell);
    if (!number) return "refused " + cell;
    if (!sum.Add(*number)) return "not held";
  }
  return sum.Text();
}

TEST(DecimalTest, AddsExactly) {
  const SumCase cases[] = {
      {{"0.1", "0.2"}, "0.3"},
      {{"2.50", "1"}, "3.5"},
      {{"0.5", "0.5"}, "1"},
      {{"1", "-1"}, "0"},
      {{"-0.1", "0.1"}, "0"},
      {{"-0.1", "-0.2"}, "-0.3"},
      {{"0.3", "-0.1", "-0.2"}, "0"},
      {{"5", "-7.25"}, "-2.25"},
      {{"1e20", "1"}, "100000000000000000001"},
      {{"1e-20", "1"}, "1.00000000000000000001"},
      {{"18446744073709551615", "1"}, "18446744073709551616"},  // a carry beyond 64 bits
      {{"4294967295", "4294967295"}, "8589934590"},
      {{"-18446744073709551616", "1"}, "-18446744073709551615"},  // a borrow
      {{"1e27", "-0.5"}, "999999999999999999999999999.5"},
      {{"0", "-3"}, "-3"},
      {{"-3", "0"}, "-3"},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE("sum of " + ::testing::PrintToString(c.cells));
    EXPECT_EQ(Sum(c.cells), c.sum);
    std::vector<std::string> reversed(c.cells.rbegin(), c.cells.rend());
    EXPECT_EQ(Sum(reversed), c.sum);
  }
}

// A sum that a Decimal cannot hold is refused whole: the caller goes on
// with a BigDecimal, and the Decimal keeps the sum before.
TEST(DecimalTest, ASumThatItCannotHoldChangesNothing) {
  struct Case {
    std::string a, b;
    std::string sum;  // "not held"
  };
  const std::string a = "1234567890123456789012345678";
  const Case cases[] = {
      {"9999999999999999999999999999", "1", "1" + Zeros(28)},  // one digit and zeros
      {"9999999999999999999999999999", "0.5", "not held"},
      {"1e27", "0.5", "not held"},
      {"1e27", "-0.5", "999999999999999999999999999.5"},  // 28 digits
      {"1e28", "-0.5", "not held"},
      {a, "1e-60", "not held"},
      {a, "-" + a, "0"},
      {"1e99", "1e-100", "not held"},
      {"1e127", "1e127", "2" + Zeros(127)},
      {"9e127", "1e127", "1" + Zeros(128)},  // 10 * 10^127
      {"9e154", "1e154", "not held"},        // 10^155
      {"1e-127", "-1e-127", "0"},
      {"5e-128", "5e-128", "not held"},  // no such Decimal to begin with
  };
  for (const Case& c : cases) {
    for (const bool turned : {false, true}) {
      SCOPED_TRACE(c.a + " + " + c.b + (turned ? ", turned" : ""));
      const std::optional<Decimal> x = Decimal::Parse(turned ? c.b : c.a);
      const std::optional<Decimal> y = Decimal::Parse(turned ? c.a : c.b);
      if (!x || !y) {
        EXPECT_EQ(c.sum, "not held");
        continue;
      }
      Decimal sum = *x;
      const bool held = sum.Add(*y);
      EXPECT_EQ(held ? sum.Text() : "not held", c.sum);
      if (!held) {
        EXPECT_EQ(sum.Text(), x->Text());
      }
    }
  }
}

// A sum may end in zeros (10^27 at the power -20 here, which is 10^7): a
// number far above it is still added to it, and is as far from its last
// digit that is not 0 as the numbers are apart.
TEST(DecimalTest, ZerosAtTheEndOfASumDoNotKeepTheNextOneOut) {
  Decimal sum = *Decimal::Parse("5e-20");
  ASSERT_TRUE(sum.Add(*Decimal::Parse("9999999.99999999999999999995")));
  ASSERT_EQ(sum.Text(), "10000000");
  ASSERT_TRUE(sum.Add(*Decimal::Parse("1e20")));
  EXPECT_EQ(sum.Text(), "100000000000010000000");
  Decimal far = sum;
  EXPECT_FALSE(far.Add(*Decimal::Parse("1e-20")));
  EXPECT_EQ(far.Text(), sum.Text());
}

TEST(DecimalTest, AddsLargeCountsOfValues) {
  struct Case {
    std::string cell;
    int times;
    std::string sum;
  };
  const Case cases[] = {
      {"1", 1000000, "1000000"},
      {"0.1", 1000000, "100000"},
      {"0.000001", 1000000, "1"},
      {"-0.25", 999999, "-249999.75"},
      {"123456789.987654321", 1000000, "123456789987654.321"},
      {"9223372036854775807", 100000, "922337203685477580700000"},  // far beyond 64 bits
      {"0." + Zeros(27) + "1", 300000, "0." + Zeros(22) + "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell + " " + std::to_string(c.times) + " times");
    const Decimal number = *Decimal::Parse(c.cell);
    Decimal sum;
    for (int i = 0; i < c.times; ++i) ASSERT_TRUE(sum.Add(number));
    EXPECT_EQ(sum.Text(), c.sum);
  }
}

TEST(DecimalTest, ComparesByValue) {
  struct Case {
    std::string a, b;
    int order;
  };
  const Case cases[] = {
      {"2.5", "2.50", 0},
      {"12", "1.2e1", 0},
      {"0", "-0", 0},
      {"-1", "1", -1},
      {"1e3", "999", 1},
      {"0.001", "0.0001", 1},
      {"-0.001", "-0.0001", -1},
      {"0", "0.000001", -1},
      {"-5", "0", -1},
      {"1234567890123456789012345678", "1234567890123456789012345679", -1},
      {"1e27", "999999999999999999999999999.9", 1},
      {"-1e99", "1e-100", -1},
      {"1e-100", "0", 1},
      {"3.14159", "3.1416", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    const Decimal a = *Decimal::Parse(c.a), b = *Decimal::Parse(c.b);
    EXPECT_EQ(Compare(a, b), c.order);
    EXPECT_EQ(Compare(b, a), -c.order);
  }
}

// Every number, sum and comparison against school arithmetic on strings of
// digits (engine/tests/school_decimal.h): numbers of up to 28 digits,
// mostly near each other, sometimes anywhere in the range, so that sums are
// held, cancel, or need more than a Decimal has.
TEST(DecimalTest, AgreesWithSchoolArithmeticOnRandomNumbers) {
  std::mt19937_64 random(20261218);  // seeded, so that a failure can be replayed
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  int refused = 0;
  for (int sequence = 0; sequence < 20000; ++sequence) {
    Decimal sum;
    SchoolDecimal reference;
    for (int term = 0; term < 6; ++term) {
      const int count = 1 + below(28);
      std::string digits(1, static_cast<char>('1' + below(9)));
      for (int i = 1; i < count; ++i) digits += static_cast<char>('0' + below(10));
      digits.back() = static_cast<char>('1' + below(9));  // so that the power is the last digit's
      const int lowest = Decimal::kLowestPower, highest = Decimal::kHighestPower;
      const int power = below(5) == 0 ? lowest + below(highest - lowest + 1) : below(41) - 20 - count;
      const std::string cell = (below(2) == 1 ? "-" : "") + digits + "e" + std::to_string(power);
      SCOPED_TRACE("sequence " + std::to_string(sequence) + ", cell " + cell);
      const SchoolDecimal r = *SchoolRead(cell);
      const std::optional<Decimal> number = Decimal::Parse(cell);
      ASSERT_TRUE(number.has_value());
      ASSERT_EQ(number->Text(), SchoolText(r));
      ASSERT_EQ(Compare(sum, *number), SchoolCompare(reference, r));

      const SchoolDecimal exact = SchoolSum(reference, r);
      // Some coefficient below 10^28 at a power from -127 to 127: the
      // exact sum's digits, with zeros behind them for a power above 127.
      const auto length = static_cast<int64_t>(exact.Digits.size());
      const bool fits =
          exact.Digits.empty() ||
          (length <= 28 && exact.Power >= lowest &&
           (exact.Power <= highest || length + exact.Power - highest <= 28));
      const std::string before = sum.Text();
      ASSERT_EQ(sum.Add(*number), fits);
      if (fits) {
        reference = exact;
      } else {
        ++refused;
        ASSERT_EQ(sum.Text(), before);
      }
      ASSERT_EQ(sum.Text(), SchoolText(reference));
    }
  }
  // The table of cases above has them too; here many come from far apart.
  EXPECT_GT(refused, 1000);
}

TEST(DecimalTest, IsSmallAndPlain) {
  // A run keeps one per distinct tie.
  static_assert(sizeof(Decimal) == 16);
  static_assert(std::is_trivially_copyable_v<Decimal>);
  EXPECT_TRUE(Decimal().IsZero());
  EXPECT_EQ(Decimal().Text(), "0");
}

}  // namespace
}  // namespace rowlink::test
