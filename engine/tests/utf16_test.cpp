/*
 * Tests the conversions between UTF-8 and UTF-16 in both directions. Utf8ToUtf16 writes into a
 * string it is given, a std::u16string or a std::wstring, and its result says whether the bytes
 * were well formed. Utf16ToUtf8 returns its text and refuses nothing: a lone surrogate comes out
 * as the replacement character.
 */
#include "engine/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace rowlink {
namespace {

TEST(Utf16Test, WellFormedTextGoesBothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // Strings holding a NUL are built with their length, since the literal alone would end at the
  // NUL.
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII with controls", std::string("a\tb\x01 ~\x7f", 7), u"a\tb\x0001 ~\x007f"},
      {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", u"\x0080\x07FF"},
      {"three bytes", "\xE0\xA0\x80 \xE2\x82\xAC \xEF\xBF\xBF", u"\x0800 \x20AC \xFFFF"},
      {"last before and first after the surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\xD7FF\xE000"},
      {"four bytes become a pair", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       u"\xD800\xDC00\xDBFF\xDFFF"},
      {"a path", "C:\\Daten\\Vereine \xC3\xBC\xE2\x82\xAC.txt", u"C:\\Daten\\Vereine \u00FC\u20AC.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string wide;
    ASSERT_TRUE(Utf8ToUtf16(c.utf8, wide));
    EXPECT_EQ(wide, c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    // The wchar_t form, which Windows uses, gives the same units.
    std::wstring as_wchar;
    ASSERT_TRUE(Utf8ToUtf16(c.utf8, as_wchar));
    // The copy into a u16string goes unit by unit, so each wchar_t must hold one UTF-16 unit and
    // not a whole code point.
    EXPECT_EQ(std::u16string(as_wchar.begin(), as_wchar.end()), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(as_wchar), c.utf8);
  }
}

TEST(Utf16Test, MalformedUtf8IsRefused) {
  const std::pair<const char*, std::string> cases[] = {
      {"lone continuation byte", "a\x80"},
      {"lead byte at the end", "a\xC3"},
      {"three-byte form cut short", "\xE2\x82"},
      {"continuation replaced by ASCII", "\xE2\x82x"},
      {"overlong two bytes", "\xC0\xAF"},
      {"overlong two bytes, C1", "\xC1\xBF"},
      {"overlong three bytes", "\xE0\x80\xAF"},
      {"overlong four bytes", "\xF0\x80\x80\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"byte F5", "\xF5\x80\x80\x80"},
      {"byte FF", "\xFF"},
      {"Latin-1 text", "M\xFC" "ller"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::u16string wide;
    // Only the result is checked, not what a refusal leaves in wide.
    EXPECT_FALSE(Utf8ToUtf16(text, wide));
  }
}

TEST(Utf16Test, LoneSurrogatesBecomeTheReplacementCharacter) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"\xD800", "\xEF\xBF\xBD"},
      {u"a\xDC00" "b", "a\xEF\xBF\xBD" "b"},
      {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair the wrong way round
      {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const auto& [wide, utf8] : cases) {
    SCOPED_TRACE(utf8);
    // Each unpaired unit gives three bytes, and a proper pair after it still gives its four.
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
  }
}

}  // namespace
}  // namespace rowlink
