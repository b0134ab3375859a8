#include "engine/registry/decimal_mean.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace rowlink::test {
namespace {

std::string Mean(std::string_view sum, uint64_t count) {
  std::string out = "kept|";  // what stands in the buffer before stays
  AppendMean(sum, count, out);
  EXPECT_EQ(out.substr(0, 5), "kept|");
  return out.substr(5);
}

struct MeanCase {
  std::string sum;
  uint64_t count;
  std::string mean;
};

TEST(DecimalMeanTest, DividesTheExactSumAndRoundsHalfToEvenAtTwelvePlaces) {
  const std::string sixty(60, '9');
  const MeanCase cases[] = {
      {"5", 3, "1.666666666667"},    // 1, 2, 2
      {"3", 2, "1.5"},               // 1, 2
      {"-5", 3, "-1.666666666667"},  // -1, -2, -2
      {"6", 3, "2"},
      {"7", 1, "7"},
      {"0", 4, "0"},
      {"-4.5", 3, "-1.5"},
      {"1", 3, "0.333333333333"},
      {"2", 3, "0.666666666667"},
      {"0.25", 1, "0.25"},
      {"10", 4, "2.5"},
      {"100000000000000000000", 8, "12500000000000000000"},
      {"0.000001", 7, "0.000000142857"},
      // An exact half at the 13th place goes to the even 12th digit.
      {"1", 2000000000000, "0"},               // 0.0000000000005
      {"3", 2000000000000, "0.000000000002"},  // 0.0000000000015
      {"5", 2000000000000, "0.000000000002"},  // 0.0000000000025
      {"-3", 2000000000000, "-0.000000000002"},
      {"-1", 2000000000000, "0"},  // zero has no sign
      {"0.0000000000005", 1, "0"},
      {"0.0000000000015", 1, "0.000000000002"},
      // What stands behind the 13th place makes it more than a half.
      {"0.00000000000050000001", 1, "0.000000000001"},
      {"0.0000000000004999", 1, "0"},
      {"-0.00000000000049", 1, "0"},
      {"2.000000000001000000001", 2, "1.000000000001"},
      // A carry through every digit lengthens the whole part.
      {"99.9999999999995", 1, "100"},
      {"0.9999999999995", 1, "1"},
      {"-9.99999999999951", 1, "-10"},
      // Sums of any length.
      {sixty, 3, std::string(60, '3')},
      {sixty + "." + sixty, 1, "1" + std::string(60, '0')},
      {"1" + std::string(40, '0'), 3, std::string(40, '3') + ".333333333333"},
      {"0." + std::string(50, '0') + "7", 1, "0"},
      {"-" + sixty, 9, "-" + std::string(60, '1')},
  };
  for (const MeanCase& c : cases) {
    SCOPED_TRACE(c.sum + " / " + std::to_string(c.count));
    EXPECT_EQ(Mean(c.sum, c.count), c.mean);
  }
}

// The plain text of `number` / 10^places, as the merger writes a sum.
std::string Scaled(int64_t number, int places) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  if (places > 0) {
    if (digits.size() <= static_cast<size_t>(places)) {
      digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<size_t>(places), ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (digits == "0") return digits;
  return number < 0 ? "-" + digits : digits;
}

TEST(DecimalMeanTest, MatchesADivisionOfWholeNumbersOnSeededSums) {
  std::mt19937_64 random(20261218);
  std::uniform_int_distribution<int64_t> numbers(-1000000, 1000000);
  std::uniform_int_distribution<int> places(0, 6);
  std::uniform_int_distribution<uint64_t> counts(1, 1000);
  for (int round = 0; round < 20000; ++round) {
    const int64_t number = numbers(random);
    const int point = places(random);
    const uint64_t count = counts(random);
    // The mean in units of 10^-12, by whole numbers: |number| * 10^(12 -
    // places) / count, below 10^18, then half to even by the remainder.
    uint64_t scaled = static_cast<uint64_t>(number < 0 ? -number : number);
    for (int i = point; i < kMeanPlaces; ++i) scaled *= 10;
    uint64_t quotient = scaled / count;
    const uint64_t twice_remainder = scaled % count * 2;
    if (twice_remainder > count || (twice_remainder == count && quotient % 2 == 1)) ++quotient;
    const int64_t signed_quotient =
        number < 0 ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
    const std::string sum = Scaled(number, point);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + sum + " / " + std::to_string(count));
    ASSERT_EQ(Mean(sum, count), Scaled(signed_quotient, kMeanPlaces));
  }
}

}  // namespace
}  // namespace rowlink::test
