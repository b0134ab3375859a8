/*
 * Tests TextSource, which wraps a ByteSource, names the encoding from a byte order mark at the
 * very start, drops that mark and hands UTF-16 text on as UTF-8. StepSource gives bytes a few at a
 * time, so marks, code units and surrogate pairs fall across its reads, and ReadThrough reads
 * everything back in chunks of a chosen size. The cases check the mark detection, the mark sizes,
 * decoding with a replacement character for broken units, long texts and that the source's path is
 * passed on.
 */
#include "engine/reading/text_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/tests/csv_string_source.h"
#include "engine/utf16.h"

namespace rowlink {
namespace {

// Everything `bytes` gives through a TextSource, read `size` bytes at a
// time from a source that gives `step` at a time.
std::string ReadThrough(const std::string& bytes, size_t step, size_t size) {
  StepSource raw(bytes, step);
  TextSource text(raw);
  std::string out;
  std::string buffer(size, '\0');
  while (const size_t got = text.Read(buffer.data(), size)) out.append(buffer, 0, got);
  EXPECT_EQ(text.Read(buffer.data(), size), 0u);  // the end stays the end
  return out;
}

// `text` in UTF-16, low byte first or high byte first.
std::string Utf16Bytes(std::u16string_view text, bool low_first) {
  std::string bytes;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += low_first ? low : high;
    bytes += low_first ? high : low;
  }
  return bytes;
}
// The FF FE prefix is the mark that EncodingOf maps to Utf16LE; Be prefixes FE FF for Utf16BE.
std::string Le(std::u16string_view text) { return "\xFF\xFE" + Utf16Bytes(text, true); }
std::string Be(std::u16string_view text) { return "\xFE\xFF" + Utf16Bytes(text, false); }

TEST(TextSourceTest, TheByteOrderMarkNamesTheEncoding) {
  struct Case {
    std::string first_bytes;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"", TextEncoding::Bytes},
      {"a,b", TextEncoding::Bytes},
      {"\xEF\xBB\xBF", TextEncoding::Utf8},
      {"\xEF\xBB\xBF" "a", TextEncoding::Utf8},
      {"\xEF\xBB", TextEncoding::Bytes},  // a file of two bytes
      {"\xEF\xBB" "a", TextEncoding::Bytes},
      {"\xFF\xFE", TextEncoding::Utf16LE},
      {"\xFF\xFE" "a", TextEncoding::Utf16LE},
      {"\xFE\xFF", TextEncoding::Utf16BE},
      {"\xFE\xFF\x00", TextEncoding::Utf16BE},
      {"\xFF", TextEncoding::Bytes},
      {"\xFE" "a", TextEncoding::Bytes},
      {"a\xFF\xFE", TextEncoding::Bytes},  // only at the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.first_bytes + "]");
    // The free function sees all the bytes at once, while the TextSource gets them one byte per
    // read, so its detection must gather bytes across reads and still agree.
    EXPECT_EQ(EncodingOf(c.first_bytes), c.encoding);
    StepSource raw(c.first_bytes, 1);
    EXPECT_EQ(TextSource(raw).Encoding(), c.encoding);
  }
  // Plain bytes have no mark, so nothing is dropped from their start.
  EXPECT_EQ(ByteOrderMarkSize(TextEncoding::Bytes), 0u);
  EXPECT_EQ(ByteOrderMarkSize(TextEncoding::Utf8), 3u);
  EXPECT_EQ(ByteOrderMarkSize(TextEncoding::Utf16LE), 2u);
  EXPECT_EQ(ByteOrderMarkSize(TextEncoding::Utf16BE), 2u);
}

TEST(TextSourceTest, GivesTheTextWithoutItsMarkAndUtf16AsUtf8) {
  // These three bytes are U+FFFD in UTF-8, which stands in for every surrogate without its partner
  // and for an odd byte left at the end.
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"bytes pass", "ann;bob\r\n\xE9\xFF\xFE", "ann;bob\r\n\xE9\xFF\xFE"},
      {"one byte", "a", "a"},
      {"two bytes like a mark's start", "\xEF\xBB", "\xEF\xBB"},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF" "ann,b\xC3\xB6" "b\n", "ann,b\xC3\xB6" "b\n"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
      {"a second UTF-8 mark stays", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
      {"UTF-16 LE", Le(u"ann;b\u00F6b\r\n"), "ann;b\xC3\xB6" "b\r\n"},
      {"UTF-16 BE", Be(u"ann;b\u00F6b\r\n"), "ann;b\xC3\xB6" "b\r\n"},
      {"UTF-16 mark alone", "\xFF\xFE", ""},
      {"three bytes in UTF-8", Le(u"\u20AC\uFFFF"), "\xE2\x82\xAC\xEF\xBF\xBF"},
      {"a pair, LE", Le(u"a\U0001F600b"), "a\xF0\x9F\x98\x80" "b"},
      {"a pair, BE", Be(u"a\U0001F600b"), "a\xF0\x9F\x98\x80" "b"},
      {"NUL and Ctrl-Z are characters", Le(std::u16string(u"a\0\x1A", 3)),
       std::string("a\0\x1A", 3)},
      {"a second mark stays, as U+FEFF", Le(u"\uFEFFa"), "\xEF\xBB\xBF" "a"},
      {"a high surrogate before a letter", Le(u"a\xD83D" u"b"), "a" + replacement + "b"},
      {"a high surrogate at the end", Le(u"a\xD83D"), "a" + replacement},
      {"two high surrogates, then a pair's low one", Le(u"\xD83D\xD83D\xDE00"),
       replacement + "\xF0\x9F\x98\x80"},
      {"a low surrogate alone", Be(u"a\xDE00" u"b"), "a" + replacement + "b"},
      {"an odd byte at the end", Le(u"ab") + "c", "ab" + replacement},
      {"an odd byte behind a high surrogate", Le(u"a\xD83D") + "c",
       "a" + replacement + replacement},
      {"the mark and an odd byte", "\xFE\xFF" "a", replacement},
  };
  // Reads of every small size split units, pairs and marks everywhere.
  for (const Case& c : cases) {
    // Every source step is tried with every read size, from single bytes up to sizes larger than
    // any case.
    for (size_t step : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{1000}}) {
      for (size_t size : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{4096}}) {
        SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(step) + ", reads of " +
                     std::to_string(size));
        EXPECT_EQ(ReadThrough(c.bytes, step, size), c.text);
      }
    }
  }
}

// A text far longer than one decoding block, with pairs and three-byte
// characters at every distance from the blocks' ends.
TEST(TextSourceTest, LongUtf16TextsAreDecodedWhole) {
  std::mt19937 random(24);
  const char16_t kinds[][2] = {{u'a', 0}, {u'\n', 0}, {u'\u00E9', 0}, {u'\u4E2D', 0},
                               {0xD83D, 0xDE00}};
  std::u16string text;
  // Pairs add two units, so the text may end one unit past 300000.
  while (text.size() < 300000) {
    const auto& kind = kinds[random() % 5];
    text += kind[0];
    if (kind[1] != 0) text += kind[1];
  }
  // The expected text comes from Utf16ToUtf8 on the same units, so TextSource is checked against
  // that converter.
  const std::string expected = Utf16ToUtf8(text);
  for (bool low_first : {true, false}) {
    SCOPED_TRACE(low_first ? "LE" : "BE");
    const std::string bytes = (low_first ? "\xFF\xFE" : "\xFE\xFF") + Utf16Bytes(text, low_first);
    // The odd sizes 65537 and 4099 move unit and pair boundaries to different places in each read;
    // one call pairs a small source step with large reads, the other the reverse.
    EXPECT_EQ(ReadThrough(bytes, 65537, 1 << 20), expected);
    EXPECT_EQ(ReadThrough(bytes, 1 << 20, 4099), expected);
  }
}

TEST(TextSourceTest, KeepsTheSourcesPath) {
  // The path handed to StepSource must come back unchanged through TextSource::Path.
  StepSource raw("a", 1, "in/ties.csv");
  EXPECT_EQ(TextSource(raw).Path(), "in/ties.csv");
}

}  // namespace
}  // namespace rowlink
