#include "engine/decimal_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rowlink {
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

TEST(DecimalTest, KeepsMagnitudesFrom10ToTheMinus100To10ToThe100) {
  const TextCase cases[] = {
      {"1e99", "1" + Zeros(99)},
      {"-9.5e99", "-95" + Zeros(98)},
      {"1e100", "refused"},
      {"10e99", "refused"},
      {"1" + Zeros(100), "refused"},
      {"1e-100", "0." + Zeros(99) + "1"},
      {"10e-101", "0." + Zeros(99) + "1"},
      {"1e-101", "refused"},
      {"0.5e-100", "refused"},
      {"0." + Zeros(100) + "1", "refused"},
      // The lowest digit a number can have: 10^-127.
      {"-1.234567890123456789012345678e-100",
       "-0." + Zeros(99) + "1234567890123456789012345678"},
      // 29 nines round up to 10^100.
      {"9." + std::string(28, '9') + "e99", "refused"},
      {"9." + std::string(27, '9') + "e99", std::string(28, '9') + Zeros(72)},
      {"1e999999999999999", "refused"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell + "]");
    EXPECT_EQ(Written(c.cell), c.written);
  }
}

TEST(DecimalTest, RoundsACellBeyond28DigitsToTheNearerNumberAndATieToTheEvenOne) {
  const TextCase cases[] = {
      {"12345678901234567890123456789", "12345678901234567890123456790"},
      {"12345678901234567890123456784", "12345678901234567890123456780"},
      {"1" + Zeros(27) + "5", "1" + Zeros(28)},                // a tie, the even one below
      {"1" + Zeros(26) + "15", "1" + Zeros(26) + "20"},        // a tie, the even one above
      {"1" + Zeros(27) + "51", "1" + Zeros(26) + "100"},       // above the tie
      {"1" + Zeros(27) + "5" + Zeros(40) + "1", "1" + Zeros(26) + "1" + Zeros(42)},
      {"0." + std::string(28, '9') + "5", "1"},
      {"0.1234567890123456789012345678499", "0.1234567890123456789012345678"},
      {"-2." + Zeros(27) + "50", "-2"},  // the even one, with zeros before the tie
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell + "]");
    EXPECT_EQ(Written(c.cell), c.written);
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
    if (!sum.Add(*number)) return "out of range";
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

TEST(DecimalTest, RoundsASumBeyond28Digits) {
  const std::string a = "1234567890123456789012345678";  // 28 digits, the last even
  const SumCase cases[] = {
      {{"9999999999999999999999999999", "1"}, "1" + Zeros(28)},
      {{"9999999999999999999999999999", "0.5"}, "1" + Zeros(28)},  // a tie: the even one
      {{"9999999999999999999999999998", "0.5"}, "9999999999999999999999999998"},
      {{a, "0.5"}, a},
      {{a, "0.4999999999999999999999999999"}, a},
      // Lined up these lie too far apart; what is cut off still decides.
      {{a, "0.5000000000000000000000000001"}, "1234567890123456789012345679"},
      {{a, "-0.5000000000000000000000000001"}, "1234567890123456789012345677"},
      {{a, "-0.5"}, "1234567890123456789012345678"},  // ...677.5: the even one
      {{a, "1e-60"}, a},
      {{a, "-1e-60"}, a},
      {{"1e28", "-0.5"}, "1" + Zeros(28)},
      {{"1e40", "-0.5"}, "1" + Zeros(40)},
      {{"1e50", "1"}, "1" + Zeros(50)},
      {{"1e50", "-1"}, "1" + Zeros(50)},
      {{"1e99", "1e-100"}, "1" + Zeros(99)},
      {{"1e99", "-1e-100"}, "1" + Zeros(99)},
      {{"-1e-100", "1e-72"}, "0." + Zeros(72) + std::string(28, '9')},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE("sum of " + ::testing::PrintToString(c.cells));
    EXPECT_EQ(Sum(c.cells), c.sum);
    std::vector<std::string> reversed(c.cells.rbegin(), c.cells.rend());
    EXPECT_EQ(Sum(reversed), c.sum);
  }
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

TEST(DecimalTest, ASumBeyondTheLargestMagnitudeFailsAndChangesNothing) {
  // No merge comes near it: a cell is below 10^100, and 2^64 of them below
  // 10^120. Doubling gets there, and its last number before is the longest
  // text a Decimal writes.
  for (const char* cell : {"9e99", "-9e99"}) {
    SCOPED_TRACE(cell);
    Decimal number = *Decimal::Parse(cell);
    int doublings = 0;
    for (;;) {
      const Decimal before = number;
      if (!number.Add(before)) {
        EXPECT_EQ(Compare(number, before), 0);
        break;
      }
      ASSERT_LT(++doublings, 200);
    }
    const std::string text = number.Text();
    EXPECT_EQ(text.size(), cell[0] == '-' ? Decimal::kMaxTextBytes : Decimal::kMaxTextBytes - 1);
    EXPECT_EQ(doublings, 182);  // 9e99 * 2^182 < 10^155 <= 9e99 * 2^183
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

// The same numbers by school arithmetic on strings of digits: a slow and
// plain reference for the sums.
struct Reference {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  int exponent = 0;
};

Reference RoundedTo28(Reference r) {
  r.digits.erase(0, std::min(r.digits.find_first_not_of('0'), r.digits.size()));
  if (r.digits.empty()) return Reference();
  if (r.digits.size() <= 28) return r;
  const std::string rest = r.digits.substr(28);
  r.exponent += static_cast<int>(rest.size());
  r.digits.resize(28);
  const bool above = rest.find_first_not_of('0', 1) != std::string::npos;
  if (rest[0] > '5' || (rest[0] == '5' && (above || (r.digits.back() - '0') % 2 == 1))) {
    size_t i = r.digits.size();
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i == 0) {
      r.digits = "1" + r.digits.substr(0, 27);
      ++r.exponent;
    } else {
      ++r.digits[i - 1];
    }
  }
  return r;
}

Reference ReferenceSum(const Reference& x, const Reference& y) {
  if (x.digits.empty()) return y;
  if (y.digits.empty()) return x;
  const int exponent = std::min(x.exponent, y.exponent);
  std::string a = x.digits + Zeros(x.exponent - exponent);
  std::string b = y.digits + Zeros(y.exponent - exponent);
  const size_t width = std::max(a.size(), b.size()) + 1;
  a.insert(0, width - a.size(), '0');
  b.insert(0, width - b.size(), '0');
  Reference sum;
  sum.exponent = exponent;
  if (x.negative == y.negative) {
    sum.negative = x.negative;
    sum.digits.assign(width, '0');
    int carry = 0;
    for (size_t i = width; i-- > 0;) {
      const int d = (a[i] - '0') + (b[i] - '0') + carry;
      sum.digits[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
  } else {
    // The larger magnitude gives the sign.
    sum.negative = a >= b ? x.negative : y.negative;
    if (a < b) std::swap(a, b);
    sum.digits.assign(width, '0');
    int borrow = 0;
    for (size_t i = width; i-- > 0;) {
      int d = (a[i] - '0') - (b[i] - '0') - borrow;
      borrow = d < 0;
      if (d < 0) d += 10;
      sum.digits[i] = static_cast<char>('0' + d);
    }
  }
  return RoundedTo28(sum);
}

std::string ReferenceText(Reference r) {
  if (r.digits.empty()) return "0";
  while (r.digits.back() == '0') {
    r.digits.pop_back();
    ++r.exponent;
  }
  std::string text = r.negative ? "-" : "";
  const int count = static_cast<int>(r.digits.size());
  if (r.exponent >= 0) return text + r.digits + Zeros(r.exponent);
  if (count > -r.exponent) {
    return text + r.digits.substr(0, count + r.exponent) + "." +
           r.digits.substr(count + r.exponent);
  }
  return text + "0." + Zeros(-r.exponent - count) + r.digits;
}

TEST(DecimalTest, AgreesWithSchoolArithmeticOnRandomNumbers) {
  std::mt19937_64 random(20261218);  // seeded, so that a failure can be replayed
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  for (int sequence = 0; sequence < 20000; ++sequence) {
    Decimal sum;
    Reference reference;
    for (int term = 0; term < 6; ++term) {
      // Up to 28 digits, mostly near each other, sometimes anywhere in the
      // range, so that sums are exact, rounded, or lined up from far apart.
      Reference r;
      r.negative = below(2) == 1;
      const int count = 1 + below(28);
      r.digits = std::string(1, static_cast<char>('1' + below(9)));
      for (int i = 1; i < count; ++i) r.digits += static_cast<char>('0' + below(10));
      const int lowest = -100 - (count - 1), highest = 99 - (count - 1);
      r.exponent = below(5) == 0 ? lowest + below(highest - lowest + 1) : below(41) - 20 - count;
      const std::string cell =
          (r.negative ? "-" : "") + r.digits + "e" + std::to_string(r.exponent);
      SCOPED_TRACE("sequence " + std::to_string(sequence) + ", cell " + cell);
      const std::optional<Decimal> number = Decimal::Parse(cell);
      ASSERT_TRUE(number.has_value());
      ASSERT_EQ(number->Text(), ReferenceText(r));

      const std::string sum_text = ReferenceText(reference);
      const int order = Compare(sum, *number);
      if (ReferenceText(r) == sum_text) {
        EXPECT_EQ(order, 0);
      } else {
        Reference negated = r;
        negated.negative = !negated.negative;
        const Reference difference = ReferenceSum(reference, negated);
        // The difference has no more than 28 digits when it is small, and
        // its sign is that of the exact one whenever it is not zero.
        if (!difference.digits.empty()) {
          EXPECT_EQ(order, difference.negative ? -1 : 1);
        }
      }

      ASSERT_TRUE(sum.Add(*number));
      reference = ReferenceSum(reference, r);
      ASSERT_EQ(sum.Text(), ReferenceText(reference));
    }
  }
}

TEST(DecimalTest, IsSmallAndPlain) {
  // A run keeps one per distinct tie.
  static_assert(sizeof(Decimal) == 16);
  static_assert(std::is_trivially_copyable_v<Decimal>);
  EXPECT_TRUE(Decimal().IsZero());
  EXPECT_EQ(Decimal().Text(), "0");
}

}  // namespace
}  // namespace rowlink
