// Conversion of a text into a signed 32-bit whole number, in the forms that
// Rowlink's command line accepts and that users' scripts rely on.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rowlink {

// The number that `text` spells, or nothing. Accepted: leading blanks (byte 32
// only); then either an optional "+" or "-" and one or more decimal digits, or
// one of "$", "x", "X", "0x", "0X" and one or more hexadecimal digits in either
// case, without a sign. Nothing may follow, not even a blank, and the value
// must lie within the signed 32-bit range.
std::optional<int32_t> ParseWholeNumber(std::string_view text);

// True when `text` is written as ParseWholeNumber takes a number, whatever
// its value: for a text of that form that ParseWholeNumber refuses, the
// number lies outside the signed 32-bit range.
bool HasWholeNumberForm(std::string_view text);

// As ParseWholeNumber, but a text that is no whole number throws
// EConvertError with the message "''<text>'' is not a valid integer value".
int32_t StrToInt(std::string_view text);

}  // namespace rowlink
