// Conversions between UTF-8, the form in which the program keeps paths and
// parameters, and UTF-16, the form in which Windows takes and gives them.
// Written without system calls, so that every build tests them.
#pragma once

#include <string>
#include <string_view>

namespace rowlink {

// Stores the UTF-16 form of `text` in `out` and returns true; returns false
// (with `out` unspecified) when `text` is not well-formed UTF-8: a stray or
// missing continuation byte, an overlong form, an encoded surrogate, or a
// code point above U+10FFFF. The wstring form is for Windows, where wchar_t
// is a UTF-16 code unit.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);
bool Utf8ToUtf16(std::string_view text, std::wstring& out);

// The UTF-8 form of `text`. A surrogate without its partner, which UTF-8
// cannot hold, becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::string Utf16ToUtf8(std::wstring_view text);

}  // namespace rowlink
