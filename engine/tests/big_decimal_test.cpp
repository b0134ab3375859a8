#include "engine/registry/big_decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/reading/line_reader.h"
#include "engine/tests/school_decimal.h"

namespace rowlink::test {
namespace {

std::string Zeros(size_t count) { return std::string(count, '0'); }

std::optional<BigDecimal> Read(std::string_view cell) {
  const ValueCell read = ReadValueCell(cell, DecimalMarks::Point);
  if (read.Kind != ValueCellKind::Number) return std::nullopt;
  return BigDecimal::FromParts(read.Number);
}

// The text a cell is written as, or "beyond".
std::string Written(std::string_view cell) {
  const std::optional<BigDecimal> number = Read(cell);
  return number ? number->Text() : "beyond";
}

// `count` digits, none of them 0, in a pattern that shows a shifted one.
std::string Digits(size_t count) {
  std::string digits(count, '0');
  for (size_t i = 0; i < count; ++i) digits[i] = static_cast<char>('1' + i % 9);
  return digits;
}

struct TextCase {
  std::string cell;
  std::string written;
};

TEST(BigDecimalTest, ReadsNumbersOfEveryLengthAndWritesThemPlain) {
  const TextCase cases[] = {
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-" + Digits(500), "-" + Digits(500)},
      {Digits(250) + "." + Digits(250), Digits(250) + "." + Digits(250)},
      {"0." + Zeros(300) + Digits(200) + Zeros(50), "0." + Zeros(300) + Digits(200)},
      {"000" + Digits(40) + Zeros(40) + ".000", Digits(40) + Zeros(40)},
      {"1e999", "1" + Zeros(999)},  // beyond 10^100 a number all the same
      {"-2.5e-999", "-0." + Zeros(998) + "25"},
      {"1e-9", "0.000000001"},  // the limbs' edges
      {"1e9", "1000000000"},
      {"999999999", "999999999"},
      {"1000000001", "1000000001"},
      {"0.999999999", "0.999999999"},
      {"  7  ", "7"},
      {"0", "0"},
      {"-0.000", "0"},
      {"-0e999999999999", "0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("cell [" + c.cell.substr(0, 60) + "]");
    EXPECT_EQ(Written(c.cell), c.written);
  }
}

// Its digits may stand up to 2^26 places on either side of the point, as
// many as a line has bytes; a power of ten may ask for more.
TEST(BigDecimalTest, HoldsDigitsWithin67108864PlacesOfThePoint) {
  struct Case {
    std::string cell;
    bool held;
  };
  const Case cases[] = {
      {"1e67108863", true},       // 67108864 digits before the point
      {"9.99e67108863", true},
      {"1e67108864", false},      // one more
      {"10e67108863", false},
      {"0.1e67108864", true},
      {"1e-67108864", true},      // 67108864 digits behind it
      {"1.5e-67108864", false},
      {"0.5e-67108864", false},
      {"10e-67108865", true},
      {"1e999999999", false},     // a billion digits
      {"-1e-999999999", false},
      {"1e999999999999999999999", false},
      {"0e999999999999999999999", true},  // zero has no digits to place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const ValueCell read = ReadValueCell(c.cell, DecimalMarks::Point);
    ASSERT_EQ(read.Kind, ValueCellKind::Number);
    EXPECT_EQ(BigDecimal::Holds(read.Number), c.held);
    EXPECT_EQ(BigDecimal::FromParts(read.Number).has_value(), c.held);
  }
}

// The longest cell a line can hold, written without a power of ten, is read
// and written back digit for digit: half its digits before the point, half
// behind it.
TEST(BigDecimalTest, ACellAsLongAsALineIsHeldWhole) {
  std::string cell = Digits(kMaxLineBytes);
  cell[kMaxLineBytes / 2] = '.';
  const std::optional<BigDecimal> number = Read(cell);
  ASSERT_TRUE(number.has_value());
  EXPECT_LT(number->AllocatedBytes(), cell.size() / 2);  // 4 bytes for 9 digits
  // Not compared whole, so that a failure does not print 64 MB twice.
  const std::string text = number->Text();
  ASSERT_EQ(text.size(), cell.size());
  const auto [at, _] = std::mismatch(text.begin(), text.end(), cell.begin());
  EXPECT_EQ(at - text.begin(), static_cast<std::ptrdiff_t>(text.size()));
}

// Values worked out with Python's decimal module at 2000 digits, apart from
// this program and from the school arithmetic of the other tests.
TEST(BigDecimalTest, SumsAsPythonsDecimalModuleGivesThem) {
  struct Case {
    std::vector<std::string> cells;
    std::string sum;
  };
  const Case cases[] = {
      {{"1e27", "0.5", "0.5"}, "1000000000000000000000000001"},
      {{"123456789012345678901234567890"}, "123456789012345678901234567890"},
      {{"98765432109876543210987654321.123456789", "-0.000000000000000000000000000001"},
       "98765432109876543210987654321.123456788999999999999999999999"},
      {{"-1e40", "1e-40"},
       "-9999999999999999999999999999999999999999.9999999999999999999999999999999999999999"},
      {{"3.14159265358979323846264338327950288419716939937510",
        "2.71828182845904523536028747135266249775724709369995"},
       "5.85987448204883847382293085463216538195441649307505"},
      {{"999999999999999999999999999999", "1"}, "1000000000000000000000000000000"},
      {{"1e100", "-1e-100"}, std::string(100, '9') + "." + std::string(100, '9')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cells));
    BigDecimal sum;
    for (const std::string& cell : c.cells) sum.Add(*Read(cell));
    EXPECT_EQ(sum.Text(), c.sum);
  }
}

TEST(BigDecimalTest, CarriesAndBorrowsAcrossLimbs) {
  struct Case {
    std::string a, b, sum;
  };
  const Case cases[] = {
      {"999999999999999999", "1", "1000000000000000000"},
      {"999999999.999999999", "0.000000001", "1000000000"},
      {"1000000000000000000", "-1", "999999999999999999"},
      {"1000000000000000000", "-0.000000001", "999999999999999999.999999999"},
      {"1e45", "-1e-45", std::string(45, '9') + "." + std::string(45, '9')},
      {"-1e45", "1e45", "0"},
      {"5e-30", "-5e-30", "0"},
      {"0.5", "0.5", "1"},  // the lowest limb goes
      {"1e18", "-999999999e9", "1000000000"},  // the highest limbs go
      {"-3", "5", "2"},
      {"3", "-5", "-2"},
      {"12345", "0", "12345"},
      {"0", "-12345", "-12345"},
  };
  for (const Case& c : cases) {
    for (const bool turned : {false, true}) {
      SCOPED_TRACE(c.a + " + " + c.b + (turned ? ", turned" : ""));
      BigDecimal sum = *Read(turned ? c.b : c.a);
      sum.Add(*Read(turned ? c.a : c.b));
      EXPECT_EQ(sum.Text(), c.sum);
    }
  }
}

TEST(BigDecimalTest, MakesDecimalsAndWholeNumbers) {
  for (const char* cell : {"0", "2.5", "-0.001", "1234567890123456789012345678", "1e127",
                           "-9.9e-100"}) {
    SCOPED_TRACE(cell);
    const Decimal small = *Decimal::Parse(cell);
    EXPECT_EQ(BigDecimal::FromDecimal(small).Text(), small.Text());
  }
  for (const int64_t value : {int64_t{0}, int64_t{7}, int64_t{-1000000000}, int64_t{1000000000000},
                              std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(BigDecimal::FromWhole(value).Text(), std::to_string(value));
  }
}

// Random numbers of 1 to 600 digits, at powers that mostly overlap and
// sometimes lie far apart, summed and compared as school arithmetic on
// strings of digits does it (engine/tests/school_decimal.h).
TEST(BigDecimalTest, AgreesWithSchoolArithmeticOnRandomNumbers) {
  std::mt19937_64 random(20261219);  // seeded, so that a failure can be replayed
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  for (int sequence = 0; sequence < 3000; ++sequence) {
    BigDecimal sum;
    SchoolDecimal reference;
    for (int term = 0; term < 6; ++term) {
      // Short and long numbers, and runs of 9s and 0s, whose sums carry
      // and borrow across many limbs.
      const int count = below(3) == 0 ? 1 + below(30) : 1 + below(600);
      std::string digits(1, static_cast<char>('1' + below(9)));
      const int style = below(4);
      for (int i = 1; i < count; ++i) {
        digits += style == 0 ? '9' : style == 1 ? '0' : static_cast<char>('0' + below(10));
      }
      const int power = below(4) == 0 ? below(3001) - 1500 : below(61) - 30 - count / 2;
      const std::string cell = (below(2) == 1 ? "-" : "") + digits + "e" + std::to_string(power);
      SCOPED_TRACE("sequence " + std::to_string(sequence) + ", term " + std::to_string(term));
      const SchoolDecimal r = *SchoolRead(cell);
      const std::optional<BigDecimal> number = Read(cell);
      ASSERT_TRUE(number.has_value());
      ASSERT_EQ(number->Text(), SchoolText(r));
      ASSERT_EQ(Compare(sum, *number), SchoolCompare(reference, r));
      ASSERT_EQ(Compare(*number, sum), SchoolCompare(r, reference));
      // Now and then the sum itself, turned, to reach zero.
      BigDecimal term_number = *number;
      SchoolDecimal term_reference = r;
      if (below(8) == 0 && !reference.Digits.empty()) {
        term_reference = reference;
        term_reference.Negative = !term_reference.Negative;
        term_number = *Read(SchoolText(term_reference));
      }
      sum.Add(term_number);
      reference = SchoolSum(reference, term_reference);
      ASSERT_EQ(sum.Text(), SchoolText(reference));
    }
  }
}

}  // namespace
}  // namespace rowlink::test
