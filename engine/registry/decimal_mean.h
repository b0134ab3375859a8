// The mean of a merged tie's values, from the exact sum that the merger
// keeps and the number of values: the one division of a merge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rowlink {

// The places behind the point that a mean is written with at most.
inline constexpr int kMeanPlaces = 12;

// Appends `sum` divided by `count` to `out`, rounded to kMeanPlaces places
// behind the point, an exact half to the even last digit, and written as
// Decimal::Format writes a number: a "-" for a negative one, no leading or
// trailing zeros, a point only before a fraction's digits, "0" without a
// sign for a mean that rounds to zero. 1, 2 and 2 give "1.666666666667",
// 1 and 2 "1.5".
//
// `sum` must be a number as Decimal::Format and BigDecimal::AppendText
// write one, of any length; `count` from 1 to 2^59 (the lines of a file are
// far fewer). It reads the sum's digits once, and allocates only when `out`
// must grow.
void AppendMean(std::string_view sum, uint64_t count, std::string& out);

}  // namespace rowlink
