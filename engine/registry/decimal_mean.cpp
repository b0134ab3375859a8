#include "engine/registry/decimal_mean.h"

#include <cstddef>

namespace rowlink {

void AppendMean(std::string_view sum, uint64_t count, std::string& out) {
  const bool negative = !sum.empty() && sum[0] == '-';
  if (negative) sum.remove_prefix(1);
  const size_t point = sum.find('.');
  const std::string_view whole = sum.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : sum.substr(point + 1);

  // Long division of the sum's digits by the count, one digit at a time:
  // the remainder stays below the count, so ten times it and a digit fit in
  // 64 bits. The quotient's digits go to `out` behind its old end, the
  // whole part's first, then kMeanPlaces + 1 places of the fraction; the
  // sum's digits beyond those only tell whether anything stands behind
  // that last place.
  const size_t start = out.size();
  if (negative) out += '-';
  const size_t digits_start = out.size();
  uint64_t remainder = 0;
  const auto divide = [&](char digit) {
    const uint64_t dividend = remainder * 10 + static_cast<uint64_t>(digit - '0');
    remainder = dividend % count;
    return static_cast<char>('0' + dividend / count);
  };
  for (const char digit : whole) {
    const char quotient = divide(digit);
    // Leading zeros are left out as they come; at least one digit stays.
    if (quotient != '0' || out.size() > digits_start) out += quotient;
  }
  if (out.size() == digits_start) out += '0';
  constexpr size_t kPlaces = kMeanPlaces + 1;  // the last one only rounds
  for (size_t place = 0; place < kPlaces; ++place) {
    out += divide(place < fraction.size() ? fraction[place] : '0');
  }
  bool beyond = false;  // a digit that is not 0 behind the rounding place
  for (size_t place = kPlaces; place < fraction.size() && !beyond; ++place) {
    beyond = divide(fraction[place]) != '0';
  }
  beyond = beyond || remainder != 0;

  // Half to even: up beyond a half, and at an exact half when the last kept
  // digit is odd.
  const char rounding = out.back();
  out.pop_back();
  const bool odd = (out.back() - '0') % 2 != 0;
  if (rounding > '5' || (rounding == '5' && (beyond || odd))) {
    size_t at = out.size();
    while (at > digits_start && out[at - 1] == '9') out[--at] = '0';
    if (at == digits_start) {
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(digits_start), '1');
    } else {
      ++out[at - 1];
    }
  }
  // The rounded digits, whole part and fraction side by side: the point
  // goes back in after the whole part, which a carry may have lengthened.
  const size_t whole_end = out.size() - kMeanPlaces;
  size_t end = out.size();
  while (end > whole_end && out[end - 1] == '0') --end;
  out.resize(end);
  if (end > whole_end) out.insert(out.begin() + static_cast<std::ptrdiff_t>(whole_end), '.');
  // A whole part of 0 and no fraction: zero, which has no sign.
  if (negative && out.size() == digits_start + 1 && out[digits_start] == '0') {
    out.erase(start, 1);
  }
}

}  // namespace rowlink
